/*
 * Builds and changes the object tree. A parent owns its children and the scene owns its roots, so
 * a move takes the owning pointer out of one list and hands it to another, then recomputes the
 * inherited active flag and lets the lifecycle functions run hooks. Those hooks may change the
 * tree in the middle of a walk, which is why refreshActive goes by handle.
 */
#include "engine/core/object.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/lifecycle.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/scene.h"

namespace glb {

SceneObject::SceneObject(Scene& scene, std::string name)
    : handle_(handles::acquire(this)), scene_(&scene), name_(std::move(name)), transform_(*this) {}

SceneObject::~SceneObject() {
    // Children first, then components; no hooks run here (see lifecycle::endSubtree).
    children_.clear();
    // Cleared by hand so that component destructors run while transform_ and the handle still
    // exist. Left to member destruction, they would run after both were gone.
    components_.clear();
    handles::release(handle_);
}

SceneObject* SceneObject::child(int i) const {
    if (i < 0 || i >= childCount()) return nullptr;
    return children_[static_cast<std::size_t>(i)].get();
}

// Gives -1 while the object is in neither list, as when its scene has not adopted it yet.
int SceneObject::siblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : scene_->roots();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return -1;
}

namespace {
uint64_t treeChanges_ = 0;
}  // namespace

uint64_t treeChanges() { return treeChanges_; }
void noteTreeChange() { ++treeChanges_; }

void SceneObject::setName(std::string name) {
    if (name == name_) return;
    name_ = std::move(name);
    noteTreeChange();
}

void SceneObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // A root has no parent to inherit from, so it counts as having an active one.
    refreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void SceneObject::refreshActive(bool parentActive) {
    bool now = parentActive && activeSelf_;
    // Ends the walk where nothing changes. If a parent turns on but this child has activeSelf_
    // false, now is true && false, equal to the old flag, and the subtree is left alone.
    if (now == activeInHierarchy_) return;
    // Set before the hooks run, so that they read the new state.
    activeInHierarchy_ = now;
    scene_->markStructureChanged();
    bool live = lifecycle::isLive(*this);
    if (now && live) lifecycle::objectActivated(*this);
    if (!now && live) lifecycle::objectDeactivated(*this);
    // By handle: a hook may add children or move them elsewhere.
    if (children_.empty()) return;
    std::vector<Handle> kids;
    kids.reserve(children_.size());
    for (auto& c : children_) kids.push_back(c->handle());
    // Children that are gone or have moved to another parent are skipped. The flag is read again
    // instead of using now, since a hook may have switched this object back.
    for (Handle h : kids)
        if (SceneObject* c = handles::object(h); c && c->parent_ == this) c->refreshActive(activeInHierarchy_);
}

bool SceneObject::isDescendantOf(const SceneObject& other) const {
    for (const SceneObject* p = parent_; p; p = p->parent_)
        if (p == &other) return true;
    return false;
}

void SceneObject::setParent(SceneObject* parent, bool keepWorldPose) {
    if (parent == parent_) return;
    // A cycle would leave the subtree owning itself, cut off from every root, and walks up parent_
    // would not end.
    if (parent == this || (parent && parent->isDescendantOf(*this))) {
        logError("cannot move \"" + path() + "\" under itself");
        return;
    }
    // World values depend on the parent, so they are read before parent_ changes.
    Vec3 pos = transform_.position();
    Quat rot = transform_.rotation();
    Vec3 scl = transform_.lossyScale();

    // Take this object out of its current list.
    std::unique_ptr<SceneObject> self;
    if (parent_) {
        auto& list = parent_->children_;
        auto it = std::find_if(list.begin(), list.end(), [this](auto& p) { return p.get() == this; });
        // The pointer is moved out before the erase, which would otherwise delete this object.
        self = std::move(*it);
        list.erase(it);
    } else {
        self = scene_->release(*this);
    }
    scene_->markStructureChanged();

    parent_ = parent;
    if (parent) {
        if (&parent->scene() != scene_) setSceneRecursive(parent->scene());
        parent->children_.push_back(std::move(self));
    } else {
        scene_->adopt(std::move(self));
    }
    scene_->markStructureChanged();
    transform_.markDirty();
    if (keepWorldPose) {
        transform_.setPosition(pos);
        transform_.setRotation(rot);
        if (parent) {
            // Dividing by the parent's world scale gives the local one: a world scale of 6 under a
            // parent of 2 becomes 3. On an axis where the parent is 0 the world value is used as
            // it is, avoiding a division by zero.
            Vec3 ps = parent->transform().lossyScale();
            transform_.setLocalScale(Vec3{ps.x != 0 ? scl.x / ps.x : scl.x, ps.y != 0 ? scl.y / ps.y : scl.y,
                                          ps.z != 0 ? scl.z / ps.z : scl.z});
        } else {
            transform_.setLocalScale(scl);
        }
    }
    refreshActive(parent ? parent->activeInHierarchy_ : true);
    // Moved out of a scene that was not live yet (one being built) into a live one.
    lifecycle::bringUpSubtreeAfterHooks(*this);
}

SceneObject* SceneObject::findChild(std::string_view name) const {
    for (auto& c : children_)
        if (c->name_ == name) return c.get();
    return nullptr;
}

// "A/B" takes A, cuts the text to "B", finds no further slash, takes B and stops. Empty parts are
// skipped, so "/A//B" leads to the same object and an empty path returns this one. A missing name
// makes cur null, which ends the loop and is returned.
SceneObject* SceneObject::find(std::string_view relativePath) const {
    const SceneObject* cur = this;
    while (!relativePath.empty() && cur) {
        auto slash = relativePath.find('/');
        std::string_view part = relativePath.substr(0, slash);
        if (!part.empty()) cur = cur->findChild(part);
        if (slash == std::string_view::npos) break;
        relativePath.remove_prefix(slash + 1);
    }
    return const_cast<SceneObject*>(cur);
}

std::string SceneObject::path() const {
    if (!parent_) return "/" + name_;
    return parent_->path() + "/" + name_;
}

// Compares the address of the type record, so it matches the exact type only, unlike the template
// version, which accepts derived classes too.
Component* SceneObject::getComponent(const TypeInfo& type) const {
    for (auto& c : components_)
        if (&c->typeInfo() == &type) return c.get();
    return nullptr;
}

Component* SceneObject::getComponent(std::string_view typeName) const {
    for (auto& c : components_)
        if (c->typeName() == typeName) return c.get();
    return nullptr;
}

Component* SceneObject::addComponent(const TypeInfo& type) {
    if (!type.create) {
        logError("component type \"" + type.name + "\" cannot be made from content");
        return nullptr;
    }
    auto c = type.create();
    // Owner and type are set first because attach may run the hooks straight away.
    c->attachTo(*this, type);
    return attach(std::move(c));
}

Component* SceneObject::attach(std::unique_ptr<Component> c) {
    // Points at the component itself, not at its vector entry, so it stays good if a hook adds
    // components and the vector grows.
    Component* raw = c.get();
    components_.push_back(std::move(c));
    scene_->markStructureChanged();
    if (activeInHierarchy_ && lifecycle::isLive(*this)) lifecycle::bringUp(*raw);
    return raw;
}

void SceneObject::keepAcrossScenes() {
    Engine* engine = Engine::current();
    if (!engine) return;
    if (parent_) {
        logWarning("\"" + path() + "\" is kept across scenes, so it leaves its parent");
        // Makes the object a root of its scene, since the release below takes it from the scene
        // and not from a parent's list.
        setParent(nullptr, true);
    }
    Scene& persistent = engine->persistentScene();
    if (scene_ == &persistent) return;
    auto self = scene_->release(*this);
    scene_->markStructureChanged();
    setSceneRecursive(persistent);
    persistent.adopt(std::move(self));
    persistent.markStructureChanged();
    // Kept while its scene was still being built: it comes up now.
    lifecycle::bringUpSubtreeAfterHooks(*this);
}

bool SceneObject::destroyPending() const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (o->destroyPending_) return true;
    return false;
}

bool SceneObject::keptAcrossScenes() const {
    Engine* engine = Engine::current();
    return engine && scene_ == &engine->persistentScene();
}

// Children keep their own scene pointer, so the whole subtree has to be changed along with its
// top.
void SceneObject::setSceneRecursive(Scene& s) {
    scene_ = &s;
    for (auto& c : children_) c->setSceneRecursive(s);
}

}  // namespace glb
