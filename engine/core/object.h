// SceneObject: a named, tagged node of a scene's tree, with a transform and
// components. An object is active in the hierarchy when it and all its parents
// are active; its components live and get their hooks only then.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/transform.h"

namespace glb {

class Component;
class Scene;
struct TypeInfo;

// Counts changes to the shape of every object tree: objects made, destroyed,
// moved, renamed, switched on or off. While it reads the same, a path looked
// up before still leads to the same object.
uint64_t treeChanges();
void noteTreeChange();

class SceneObject {
public:
    SceneObject(Scene& scene, std::string name);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    Handle handle() const { return handle_; }
    Scene& scene() const { return *scene_; }

    const std::string& name() const { return name_; }
    void setName(std::string name);
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Switches the object on or off. Components below it get onCreate (first
    // time only) and onEnable, or onDisable, at once; routines of behaviours
    // that become inactive end.
    void setActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    SceneObject* parent() const { return parent_; }
    const std::vector<std::unique_ptr<SceneObject>>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    SceneObject* child(int i) const;
    int siblingIndex() const;
    // Moves this object under `parent` (nullptr: a root of its scene).
    void setParent(SceneObject* parent, bool keepWorldPose = true);
    bool isDescendantOf(const SceneObject& other) const;

    // "A/B/C" relative to this object.
    SceneObject* find(std::string_view relativePath) const;
    SceneObject* findChild(std::string_view name) const;
    // "/Root/Child/..." from the scene root.
    std::string path() const;

    // Components.
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    template <class T> T* getComponent() const;
    template <class T> std::vector<T*> getComponents() const;
    template <class T> T* getComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* getComponentInParent() const;
    Component* getComponent(const TypeInfo& type) const;
    Component* getComponent(std::string_view typeName) const;

    template <class T> T* addComponent();
    Component* addComponent(const TypeInfo& type);

    // Marks the object to outlive scene loads (moves it to the persistent scene).
    void keepAcrossScenes();
    bool keptAcrossScenes() const;

    // Destroyed at the end of the frame, with a parent or on its own (see Scene::destroy).
    bool destroyPending() const;

    // -- engine internals ------------------------------------------------------
    // Adds a made component (its type already attached) and runs its life
    // hooks when the object is live.
    Component* attach(std::unique_ptr<Component> c);
    bool created() const { return created_; }

private:
    friend class Scene;
    friend class Transform;

    template <class T> void collectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;
    void refreshActive(bool parentActive);
    void setSceneRecursive(Scene& s);

    Handle handle_;
    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;  // set when the scene goes live
    bool created_ = false;            // onCreate has run for its components
    bool destroyPending_ = false;
    SceneObject* parent_ = nullptr;
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Transform transform_;
};

}  // namespace glb

#include "engine/core/object_inl.h"
