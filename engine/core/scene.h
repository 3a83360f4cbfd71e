// Scene: owns a tree of scene objects. One scene is active at a time; a second,
// persistent scene holds the objects kept across scene loads.
//
// Changes to the tree during a frame are safe: destroys are queued and applied
// at the end of the frame; objects made during a phase join the hook lists
// from the next phase on.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/object.h"
#include "engine/math/quat.h"
#include "engine/math/vec.h"

namespace glb {

class Behaviour;

// Per-scene state of an engine layer (the physics world, the canvas list, ...).
class SceneService {
public:
    virtual ~SceneService() = default;
};

class Scene {
public:
    Scene(std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    bool live() const { return live_; }

    // Makes an object (under `parent`, or as a root). Its components' hooks run
    // as they are added once the scene is live.
    SceneObject& createObject(std::string name, SceneObject* parent = nullptr);
    const std::vector<std::unique_ptr<SceneObject>>& roots() const { return roots_; }

    // "/A/B/C" (or "A/B/C") from the scene root; inactive objects are found too.
    SceneObject* find(std::string_view path) const;
    // First object with that name, depth first in scene order.
    SceneObject* findByName(std::string_view name, bool includeInactive = true) const;
    SceneObject* findWithTag(std::string_view tag, bool includeInactive = false) const;
    std::vector<SceneObject*> findAllWithTag(std::string_view tag, bool includeInactive = false) const;
    template <class T> T* findComponent(bool includeInactive = false) const;
    template <class T> std::vector<T*> findComponents(bool includeInactive = false) const;
    // Every object, depth first in scene order.
    std::vector<SceneObject*> allObjects() const;

    // Deep copy of `original` and its subtree with every serialized field;
    // references that point inside the copied subtree point to the copies.
    SceneObject& instantiate(const SceneObject& original, SceneObject* parent = nullptr);
    SceneObject& instantiate(const SceneObject& original, Vec3 position, Quat rotation,
                             SceneObject* parent = nullptr);

    // Deferred to the end of the frame.
    void destroy(SceneObject& object);
    void destroy(Component& component);

    // Holder of prefab templates: never live, never stepped.
    SceneObject& templates();

    template <class T>
    T& service() {
        auto it = services_.find(typeid(T));
        if (it == services_.end()) it = services_.emplace(typeid(T), std::make_unique<T>(*this)).first;
        return static_cast<T&>(*it->second);
    }
    template <class T>
    T* findService() const {
        auto it = services_.find(typeid(T));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
    }

    // -- engine internals ------------------------------------------------------
    // Runs onCreate/onEnable for every active object; from now on hooks run as
    // objects change.
    void goLive();
    // Ends every object (onDisable, onDestroy) and frees them.
    void shutDown();
    // Applies queued destroys; returns whether any ran.
    bool flushDestroys();
    // Behaviours in scene order (rebuilt when the tree changed, except while a
    // walk over them runs: the list stays as it was until the walk ends).
    const std::vector<Behaviour*>& behaviours();
    class BehaviourWalk {
    public:
        explicit BehaviourWalk(Scene& s) : scene_(s), list_(s.behaviours()) { ++scene_.walks_; }
        ~BehaviourWalk() { --scene_.walks_; }
        BehaviourWalk(const BehaviourWalk&) = delete;
        BehaviourWalk& operator=(const BehaviourWalk&) = delete;
        const std::vector<Behaviour*>& list() const { return list_; }

    private:
        Scene& scene_;
        const std::vector<Behaviour*>& list_;
    };
    void markStructureChanged() {
        structureDirty_ = true;
        noteTreeChange();
    }
    // Moves a root object (and its subtree) into this scene.
    void adopt(std::unique_ptr<SceneObject> root);
    std::unique_ptr<SceneObject> release(SceneObject& root);
    void setName(std::string name, int buildIndex) { name_ = std::move(name); buildIndex_ = buildIndex; }

private:
    SceneObject& copyTree(const SceneObject& original, SceneObject* parent);
    void destroyNow(SceneObject& object);

    std::string name_;
    int buildIndex_;
    bool live_ = false;
    bool shuttingDown_ = false;
    std::vector<std::unique_ptr<SceneObject>> roots_;
    std::unique_ptr<SceneObject> templates_;
    std::vector<Handle> pendingObjectDestroys_;
    std::vector<Handle> pendingComponentDestroys_;
    std::vector<Behaviour*> behaviours_;
    bool structureDirty_ = true;
    int walks_ = 0;
    std::unordered_map<std::type_index, std::unique_ptr<SceneService>> services_;
};

template <class T>
T* Scene::findComponent(bool includeInactive) const {
    for (auto& r : roots_)
        if (T* t = r->getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> Scene::findComponents(bool includeInactive) const {
    std::vector<T*> out;
    for (auto& r : roots_) {
        auto v = r->getComponentsInChildren<T>(includeInactive);
        out.insert(out.end(), v.begin(), v.end());
    }
    return out;
}

}  // namespace glb
