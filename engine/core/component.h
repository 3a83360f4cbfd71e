// Component and Behaviour: the parts of a scene object.
//
// Component is anything an object carries (colliders, renderers, UI widgets,
// the game's behaviours); it has an enabled flag and the life hooks onCreate,
// onEnable, onDisable and onDestroy. Behaviour adds the per-frame hooks,
// contacts, the immediate-mode GUI pass, scheduled calls and routines.
// The order in which the engine calls the hooks is documented in engine.cpp.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/handle.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace glb {

class SceneObject;
class Scene;
class Transform;
struct TypeInfo;
// Defined by the physics layer; the core only passes them through.
class Collider;
struct Collision;
struct ControllerHit;

class Component {
public:
    Component();
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    Handle handle() const { return handle_; }
    SceneObject& object() const { return *object_; }
    Transform& transform() const;
    Scene& scene() const;
    const TypeInfo& typeInfo() const { return *type_; }
    std::string_view typeName() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    // Active in the hierarchy and enabled: the state in which hooks run.
    bool isActiveAndEnabled() const;

    // Life hooks, for every kind of component.
    virtual void onCreate() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}

    // A behaviour gets the per-frame hooks; see Behaviour.
    virtual bool isBehaviour() const { return false; }

    // -- engine internals ------------------------------------------------------
    struct State {
        bool created = false;   // onCreate ran
        bool live = false;      // onEnable ran without a matching onDisable
        bool started = false;   // onStart ran
        bool destroyed = false; // onDestroy ran
        bool destroyPending = false;  // Scene::destroy(component) was asked
    };
    // Destroyed or about to be at the end of the frame (itself or its object).
    bool goingAway() const;
    State& state() { return state_; }
    void attachTo(SceneObject& owner, const TypeInfo& type);

private:
    Handle handle_;
    SceneObject* object_ = nullptr;
    const TypeInfo* type_ = nullptr;
    bool enabled_ = true;
    State state_;
};

class Behaviour : public Component {
public:
    bool isBehaviour() const override { return true; }

    virtual void onStart() {}
    virtual void onPhysicsStep() {}
    virtual void onFrame() {}
    virtual void onLateFrame() {}
    virtual void onGui() {}
    virtual void onAppPause(bool /*paused*/) {}
    virtual void onAppFocus(bool /*focused*/) {}

    virtual void onTriggerEnter(Collider& /*other*/) {}
    virtual void onTriggerStay(Collider& /*other*/) {}
    virtual void onTriggerExit(Collider& /*other*/) {}
    virtual void onCollision(const Collision& /*collision*/) {}
    virtual void onControllerHit(const ControllerHit& /*hit*/) {}
    virtual void onParticleHit(SceneObject& /*other*/) {}

    // Scheduled calls: run `method` after `seconds` of scaled time. They keep
    // running while this behaviour is disabled or its object inactive, and are
    // dropped when the object is destroyed. The name goes to the trace; for a
    // registered operation it is found from the method.
    template <class T>
    void schedule(void (T::*method)(), float seconds);
    // By the name of one of this component's no-argument operations.
    void schedule(std::string_view operation, float seconds);
    void scheduleCall(std::string name, std::function<void()> fn, float seconds);
    void cancelScheduled(std::string_view name);
    void cancelAllScheduled();
    bool isScheduled(std::string_view name) const;

    // Routines: started at once, run to their first wait, then stepped by the
    // engine each frame. They end when this object becomes inactive or is
    // destroyed, or when stopped.
    RoutineId startRoutine(Routine routine);
    void stopRoutine(RoutineId id);
    void stopAllRoutines();

    // Switch referenced objects. An empty reference is a content error, logged
    // once with the scene, the object and the field, never a crash.
    void show(const Ref<SceneObject>& target) const { setShown(target, true); }
    void hide(const Ref<SceneObject>& target) const { setShown(target, false); }
    void setShown(const Ref<SceneObject>& target, bool shown) const;
    bool isShown(const Ref<SceneObject>& target) const;
    // Logs a content error for an empty reference held in one of this
    // component's fields (once per field); returns false when `target` is empty.
    bool checkRef(const void* refField, bool present) const;
};

// Finds the registered name of a no-argument operation of T from its method
// (empty when it is not registered).
std::string operationName(const TypeInfo& type, const void* methodKey, std::size_t keySize);

template <class T>
void Behaviour::schedule(void (T::*method)(), float seconds) {
    static_assert(std::is_base_of_v<Behaviour, T>);
    std::string name = operationName(typeInfo(), &method, sizeof(method));
    if (name.empty()) name = "(unnamed)";
    T* self = static_cast<T*>(this);
    scheduleCall(std::move(name), [self, method] { (self->*method)(); }, seconds);
}

}  // namespace glb
