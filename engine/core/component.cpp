/*
 * Drives components through their life: onCreate once, then onEnable and onDisable in turn as the
 * enabled flag and the object's activity change, and onDestroy last. The State flags record how
 * far a component has come, so a repeated or nested call does not run a hook twice. Objects moved
 * while onCreate or onEnable runs are queued and brought up after the outermost hook returns.
 * Scheduled calls and routines are kept by the Engine under the component's handle. attachTo must
 * come before transform() or scene(), which dereference the owner it sets.
 */
#include "engine/core/component.h"

#include <cstring>
#include <set>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/lifecycle.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/scene.h"

namespace glb {

Component::Component() : handle_(handles::acquire(this)) {}

Component::~Component() { handles::release(handle_); }

Transform& Component::transform() const { return object_->transform(); }
Scene& Component::scene() const { return object_->scene(); }
std::string_view Component::typeName() const { return type_ ? std::string_view(type_->name) : "?"; }

void Component::attachTo(SceneObject& owner, const TypeInfo& type) {
    object_ = &owner;
    type_ = &type;
}

bool Component::goingAway() const {
    return state_.destroyed || state_.destroyPending || !object_ || object_->destroyPending();
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && object_ && object_->activeInHierarchy() && state_.live;
}

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // On an inactive object or in a scene that is not live, only the flag changes; bringUp reads
    // it when the object comes up.
    if (!object_ || !object_->activeInHierarchy() || !lifecycle::isLive(*object_)) return;
    if (on) {
        lifecycle::bringUp(*this);
    } else if (state_.live) {
        // Cleared before the hook, so an onDisable that switches the component off again finds
        // nothing left to do.
        state_.live = false;
        onDisable();
    }
}

// -- scheduled calls ---------------------------------------------------------------

std::string operationName(const TypeInfo& type, const void* methodKey, std::size_t keySize) {
    // Compares the raw bytes of the member function pointer with those stored at registration; the
    // size check keeps memcmp inside both buffers.
    for (const OpInfo& op : type.ops) {
        if (op.arg == ArgKind::None && op.methodKey.size() == keySize &&
            std::memcmp(op.methodKey.data(), methodKey, keySize) == 0)
            return op.name;
    }
    return {};
}

void Behaviour::schedule(std::string_view operation, float seconds) {
    const OpInfo* op = typeInfo().op(operation);
    if (!op || op->arg != ArgKind::None) {
        logError("scheduled call of unknown operation \"" + std::string(operation) + "\" on " + object().path());
        return;
    }
    // The call captures the handle rather than `this`, so a component destroyed before the delay
    // ends is looked up, not found, and skipped.
    Handle self = handle();
    auto call = op->call;
    scheduleCall(std::string(operation), [self, call] {
        if (Component* c = handles::component(self)) call(*c, OpArg{});
    }, seconds);
}

void Behaviour::scheduleCall(std::string name, std::function<void()> fn, float seconds) {
    Engine::get().addScheduled(handle(), std::move(name), std::move(fn), seconds);
}

void Behaviour::cancelScheduled(std::string_view name) { Engine::get().cancelScheduled(handle(), name); }
// An empty name matches all calls of this owner in Engine::cancelScheduled.
void Behaviour::cancelAllScheduled() { Engine::get().cancelScheduled(handle(), {}); }
bool Behaviour::isScheduled(std::string_view name) const { return Engine::get().isScheduled(handle(), name); }

// -- routines -----------------------------------------------------------------------

RoutineId Behaviour::startRoutine(Routine routine) {
    if (!routine) return 0;
    if (!object().activeInHierarchy()) {
        logWarning("a routine cannot start on inactive object " + object().path());
        return 0;
    }
    // Runs to its first wait now.
    return Engine::get().startRoutine(handle(), routine.release().address());
}

void Behaviour::stopRoutine(RoutineId id) { Engine::get().stopRoutine(handle(), id); }
void Behaviour::stopAllRoutines() { Engine::get().stopRoutinesOf(handle()); }

// -- references ------------------------------------------------------------------

bool Behaviour::checkRef(const void* refField, bool present) const {
    if (present) return true;
    static std::set<std::pair<uint64_t, const void*>> reported;
    // Packs the handle into one number, index in the high half: index 5, generation 2 gives
    // 0x500000002. Another generation in the same slot therefore reports its own empty fields.
    uint64_t key = (static_cast<uint64_t>(handle().index) << 32) | handle().generation;
    if (!reported.insert({key, refField}).second) return false;
    std::string field = "?";
    // Finds the field's name by comparing addresses inside this component; a reference that is not
    // a registered field is logged as "?".
    for (const FieldInfo& f : typeInfo().fields)
        if (f.address && f.address(*this) == refField) field = f.name;
    logError("content error: scene \"" + scene().name() + "\", object " + object().path() + ", " +
             std::string(typeName()) + "." + field + " is empty");
    return false;
}

void Behaviour::setShown(const Ref<SceneObject>& target, bool shown) const {
    SceneObject* o = target.get();
    if (!checkRef(&target, o != nullptr)) return;
    o->setActive(shown);
}

bool Behaviour::isShown(const Ref<SceneObject>& target) const {
    SceneObject* o = target.get();
    if (!checkRef(&target, o != nullptr)) return false;
    return o->activeSelf();
}

// -- life hooks -----------------------------------------------------------------

namespace lifecycle {

bool isLive(const SceneObject& o) { return o.scene().live(); }

namespace {
// onCreate/onEnable calls now running, and the objects moved meanwhile.
int g_hookDepth = 0;
std::vector<Handle> g_movedDuringHooks;

void bringUpMoved() {
    static bool running = false;
    // Hooks run from the loop below bring the depth back to 0 and call this again. The inner call
    // returns, and the outer loop reaches the new entries because it rereads size().
    if (running) return;
    running = true;
    // By index: bringing one up may move more.
    for (std::size_t i = 0; i < g_movedDuringHooks.size(); ++i)
        if (SceneObject* o = handles::object(g_movedDuringHooks[i])) bringUpSubtree(*o);
    g_movedDuringHooks.clear();
    running = false;
}
}  // namespace

void bringUp(Component& c) {
    auto& st = c.state();
    if (st.destroyed) return;
    ++g_hookDepth;
    if (!st.created) {
        // Set before the hook, so a nested bringUp from inside onCreate does not create the
        // component again. If that nested call already enabled it, the live test below skips a
        // second onEnable.
        st.created = true;
        c.onCreate();
    }
    // onCreate may have switched things off.
    if (!(st.destroyed || st.live || !c.enabled() || !c.object().activeInHierarchy())) {
        st.live = true;
        c.onEnable();
    }
    // Only the outermost bringUp handles moved objects, when no onCreate or onEnable is still on
    // the stack.
    if (--g_hookDepth == 0 && !g_movedDuringHooks.empty()) bringUpMoved();
}

void bringUpSubtreeAfterHooks(SceneObject& o) {
    if (g_hookDepth == 0) {
        bringUpSubtree(o);
    } else {
        g_movedDuringHooks.push_back(o.handle());
    }
}

void bringDown(Component& c) {
    auto& st = c.state();
    if (st.live) {
        st.live = false;
        c.onDisable();
    }
    // Runs even when the component was not live, since a disabled behaviour may still have
    // routines. Scheduled calls are left alone.
    if (c.isBehaviour()) Engine::get().stopRoutinesOf(c.handle());
}

void objectActivated(SceneObject& o) {
    // By index: a hook may add components.
    for (std::size_t i = 0; i < o.components().size(); ++i) {
        // A hook may have deactivated the object; the remaining components then wait for its next
        // activation.
        if (!o.activeInHierarchy()) return;
        bringUp(*o.components()[i]);
    }
}

void bringUpSubtree(SceneObject& o) {
    if (!o.activeInHierarchy() || !isLive(o)) return;
    objectActivated(o);
    // By handle: a hook may move children away (kept across scenes) or add some
    // (those came up when they were made).
    if (o.children().empty()) return;
    std::vector<Handle> kids;
    kids.reserve(o.children().size());
    for (auto& c : o.children()) kids.push_back(c->handle());
    // A child that was destroyed or given another parent by an earlier hook is skipped here.
    for (Handle h : kids)
        if (SceneObject* c = handles::object(h); c && c->parent() == &o) bringUpSubtree(*c);
}

void objectDeactivated(SceneObject& o) {
    for (std::size_t i = 0; i < o.components().size(); ++i) bringDown(*o.components()[i]);
}

void endComponent(Component& c) {
    auto& st = c.state();
    if (st.destroyed) return;
    // onDisable comes before onDestroy, and a component whose onCreate never ran gets neither.
    bringDown(c);
    st.destroyed = true;
    if (st.created) c.onDestroy();
}

// Ends an object's own components before those of its children, so a parent's onDestroy runs while
// its children are not yet ended.
void endSubtree(SceneObject& o) {
    for (std::size_t i = 0; i < o.components().size(); ++i) endComponent(*o.components()[i]);
    for (std::size_t i = 0; i < o.children().size(); ++i) endSubtree(*o.children()[i]);
}

}  // namespace lifecycle
}  // namespace glb
