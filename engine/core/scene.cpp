/*
 * Builds, searches, copies and takes apart a tree of objects owned through unique pointers, from
 * roots_ down through each object's children. Adding, moving or destroying an object calls
 * markStructureChanged, which lets behaviours() rebuild its flat list on a later call. Destroys
 * wait as handles in two queues until flushDestroys frees those that still resolve. live_ decides
 * whether lifecycle hooks run: goLive sets it and brings up the roots, shutDown ends them and
 * empties the scene. Templates hang under a separate holder outside roots_, so searches and walks
 * from the roots don't reach them.
 */
#include "engine/core/scene.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/component.h"
#include "engine/core/lifecycle.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"

namespace glb {

Scene::Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() { shutDown(); }

SceneObject& Scene::createObject(std::string name, SceneObject* parent) {
    auto obj = std::make_unique<SceneObject>(*this, std::move(name));
    // Taken before the move: obj is null once a children or roots list owns the object.
    SceneObject& ref = *obj;
    if (parent) {
        obj->parent_ = parent;
        // The parent may belong to another scene. The new object then joins that scene, and both
        // scenes are marked as changed.
        obj->scene_ = &parent->scene();
        parent->children_.push_back(std::move(obj));
        parent->scene().markStructureChanged();
    } else {
        roots_.push_back(std::move(obj));
    }
    markStructureChanged();
    // Runs after linking because activity depends on the parent; a root counts as having an active
    // one.
    ref.refreshActive(parent ? parent->activeInHierarchy() : true);
    return ref;
}

SceneObject& Scene::templates() {
    if (!templates_) {
        templates_ = std::make_unique<SceneObject>(*this, "(templates)");
        templates_->activeSelf_ = false;
    }
    return *templates_;
}

// Splits off the first segment to pick a root and leaves the rest to that root. For "/A/B/C" the
// slash is stripped, first is "A" and rest is "B/C". Without a slash, substr(0, npos) takes the
// whole path and rest is empty.
SceneObject* Scene::find(std::string_view path) const {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    if (path.empty()) return nullptr;
    auto slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    // Roots may share a name: the first one that holds the whole path wins.
    for (auto& r : roots_) {
        if (r->name() != first) continue;
        if (SceneObject* found = r->find(rest)) return found;
    }
    return nullptr;
}

namespace {
// Depth-first visit, parent before children. fn returns true to stop the whole walk, and that true
// is passed up to the caller. Without includeInactive, an inactive object is skipped together with
// its subtree.
template <class Fn>
bool walk(SceneObject& o, bool includeInactive, Fn&& fn) {
    if (!includeInactive && !o.activeInHierarchy()) return false;
    if (fn(o)) return true;
    // The index and size are read afresh on each pass, so a child appended by fn doesn't
    // invalidate the loop as it could an iterator.
    for (std::size_t i = 0; i < o.children().size(); ++i)
        if (walk(*o.children()[i], includeInactive, fn)) return true;
    return false;
}
}  // namespace

SceneObject* Scene::findByName(std::string_view name, bool includeInactive) const {
    SceneObject* found = nullptr;
    for (auto& r : roots_)
        if (walk(*r, includeInactive, [&](SceneObject& o) { return o.name() == name ? (found = &o, true) : false; }))
            break;
    return found;
}

SceneObject* Scene::findWithTag(std::string_view tag, bool includeInactive) const {
    SceneObject* found = nullptr;
    for (auto& r : roots_)
        if (walk(*r, includeInactive, [&](SceneObject& o) { return o.tag() == tag ? (found = &o, true) : false; }))
            break;
    return found;
}

std::vector<SceneObject*> Scene::findAllWithTag(std::string_view tag, bool includeInactive) const {
    std::vector<SceneObject*> out;
    for (auto& r : roots_)
        walk(*r, includeInactive, [&](SceneObject& o) {
            if (o.tag() == tag) out.push_back(&o);
            // Returning false keeps the walk going, so every match is collected.
            return false;
        });
    return out;
}

std::vector<SceneObject*> Scene::allObjects() const {
    std::vector<SceneObject*> out;
    for (auto& r : roots_)
        walk(*r, true, [&](SceneObject& o) {
            out.push_back(&o);
            return false;
        });
    return out;
}

// -- copies ----------------------------------------------------------------------

namespace {

using RemapTable = std::unordered_map<const SceneObject*, SceneObject*>;

// Redirects references through the original-to-copy table, going into arrays at any depth. A
// target that isn't in the table lies outside the copied subtree and is left pointing at the same
// object.
void remapValue(FieldValue& v, const RemapTable& map) {
    if (auto* link = std::get_if<ObjectLink>(&v.value)) {
        auto it = map.find(link->object);
        if (it != map.end()) link->object = it->second;
    } else if (auto* b = std::get_if<OpBinding>(&v.value)) {
        auto it = map.find(b->target.get());
        if (it != map.end()) b->target.reset(it->second);
    } else if (auto* a = std::get_if<FieldArray>(&v.value)) {
        for (auto& e : *a) remapValue(e, map);
    }
}

// Copies the object shape and components but no serialized fields. It records each object in map
// and each component couple in pairs, so that copyTree can fill the fields once every copy exists.
void mirror(const SceneObject& src, SceneObject& dst, RemapTable& map,
            std::vector<std::pair<const Component*, Component*>>& pairs, Scene& scene) {
    map[&src] = &dst;
    dst.setTag(src.tag());
    dst.setLayer(src.layer());
    dst.transform().setLocalPosition(src.transform().localPosition());
    dst.transform().setLocalRotation(src.transform().localRotation());
    dst.transform().setLocalScale(src.transform().localScale());
    for (auto& c : src.components()) {
        const TypeInfo& type = c->typeInfo();
        // A type without a create function is left out of the copy with an error; the other
        // components and the children are still copied.
        if (!type.create) {
            logError("cannot copy component " + type.name + " of " + src.path());
            continue;
        }
        auto copy = type.create();
        copy->attachTo(dst, type);
        copy->setEnabled(c->enabled());
        pairs.emplace_back(c.get(), dst.attach(std::move(copy)));
    }
    for (auto& ch : src.children()) {
        SceneObject& d = scene.createObject(ch->name(), &dst);
        d.setActive(ch->activeSelf());
        mirror(*ch, d, map, pairs, scene);
    }
}

}  // namespace

// Works in stages: build the shape, fill the fields, move the root to its final place, then run
// hooks. As the copy grows under the holder, parent may even lie inside original without mirror
// running into its own output.
SceneObject& Scene::copyTree(const SceneObject& original, SceneObject* parent) {
    // Build the copy under the (inactive) template holder, so no hook runs
    // before every field is in place; then move it where it belongs.
    SceneObject& holder = templates();
    SceneObject& root = createObject(original.name(), &holder);
    root.setActive(original.activeSelf());
    RemapTable map;
    std::vector<std::pair<const Component*, Component*>> pairs;
    mirror(original, root, map, pairs, *this);
    // Needs the finished map. If the first child links to the second, the second's copy doesn't
    // exist yet while the first is being mirrored.
    for (auto& [src, dst] : pairs) {
        for (const FieldInfo& f : src->typeInfo().fields) {
            FieldValue v = f.get(*src);
            remapValue(v, map);
            f.set(*dst, v);
        }
    }
    // Out of the holder, without hooks yet.
    auto& list = holder.children_;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &root; });
    // Ownership must leave the list before the erase, or the erase would free the copy. The search
    // finds it because createObject put root under the holder.
    std::unique_ptr<SceneObject> owned = std::move(*it);
    list.erase(it);
    Scene& target = parent ? parent->scene() : *this;
    // The copy was made in this scene, but parent may live in another, so the whole subtree is
    // switched over.
    owned->setSceneRecursive(target);
    if (parent) {
        owned->parent_ = parent;
        parent->children_.push_back(std::move(owned));
    } else {
        owned->parent_ = nullptr;
        target.roots_.push_back(std::move(owned));
    }
    target.markStructureChanged();
    // Recompute the activity flags without hooks, then bring the copy up.
    bool parentActive = parent ? parent->activeInHierarchy() : true;
    root.activeInHierarchy_ = !parentActive;  // force refreshActive to recompute
    {
        bool wasLive = target.live_;
        target.live_ = false;
        root.refreshActive(parentActive);
        // Must be restored before the live_ test below, or a copy in a live scene would never be
        // brought up.
        target.live_ = wasLive;
    }
    // The local values are unchanged, but the parent is no longer the holder, so world values have
    // to be worked out again.
    root.transform().markDirty();
    if (target.live_) lifecycle::bringUpSubtree(root);
    return root;
}

SceneObject& Scene::instantiate(const SceneObject& original, SceneObject* parent) {
    return copyTree(original, parent);
}

SceneObject& Scene::instantiate(const SceneObject& original, Vec3 position, Quat rotation, SceneObject* parent) {
    // In a live scene copyTree has already brought the copy up, so its creation hooks run before
    // the position and rotation below are applied.
    SceneObject& copy = copyTree(original, parent);
    copy.transform().setPosition(position);
    copy.transform().setRotation(rotation);
    return copy;
}

// -- destroys ----------------------------------------------------------------------

void Scene::destroy(SceneObject& object) {
    // The flag keeps an object from being queued twice. The queue holds a handle, not a pointer,
    // because the object may be freed earlier, for example along with its parent.
    if (object.destroyPending_) return;
    object.destroyPending_ = true;
    pendingObjectDestroys_.push_back(object.handle());
}

void Scene::destroy(Component& component) {
    if (component.state().destroyPending) return;
    component.state().destroyPending = true;
    pendingComponentDestroys_.push_back(component.handle());
}

// Ends the subtree's hooks while it is still linked, then takes it out of its parent's list or the
// roots. owned frees it on return, which keeps object valid for the scene() call after the
// unlinking.
void Scene::destroyNow(SceneObject& object) {
    if (live_) lifecycle::endSubtree(object);
    std::unique_ptr<SceneObject> owned;
    if (SceneObject* p = object.parent_) {
        auto& list = p->children_;
        auto it = std::find_if(list.begin(), list.end(), [&](auto& x) { return x.get() == &object; });
        if (it != list.end()) {
            owned = std::move(*it);
            list.erase(it);
        }
    } else {
        owned = object.scene().release(object);
    }
    object.scene().markStructureChanged();
    markStructureChanged();
}

// Hooks run here may queue more destroys, which the next round picks up. After 16 rounds whatever
// is left stays queued for the next call, so hooks that keep destroying can't hang the frame.
bool Scene::flushDestroys() {
    bool any = false;
    for (int round = 0; round < 16; ++round) {
        if (pendingObjectDestroys_.empty() && pendingComponentDestroys_.empty()) break;
        // The queues are emptied before any hook runs, so new requests collect in them without
        // disturbing the loops below.
        auto comps = std::move(pendingComponentDestroys_);
        auto objs = std::move(pendingObjectDestroys_);
        pendingComponentDestroys_.clear();
        pendingObjectDestroys_.clear();
        for (Handle h : comps) {
            Component* c = handles::component(h);
            if (!c) continue;
            any = true;
            if (live_) lifecycle::endComponent(*c);
            SceneObject& owner = c->object();
            auto& list = owner.components_;
            // Looked up after endComponent, since a hook may have changed the list and made an
            // earlier position stale.
            auto it = std::find_if(list.begin(), list.end(), [&](auto& x) { return x.get() == c; });
            if (it != list.end()) list.erase(it);
            owner.scene().markStructureChanged();
        }
        for (Handle h : objs) {
            SceneObject* o = handles::object(h);
            // If a parent and its child are both queued, parent first, freeing the parent frees
            // the child too, and the child's handle is skipped here.
            if (!o) continue;
            any = true;
            destroyNow(*o);
        }
    }
    return any;
}

// -- life ----------------------------------------------------------------------------

void Scene::goLive() {
    if (live_) return;
    // Set before the roots are brought up, so that objects made by their hooks get hooks of their
    // own; they aren't in the list taken below.
    live_ = true;
    markStructureChanged();
    // By handle: an onCreate may move its object to the persistent scene
    // (single instances), which takes it out of this list.
    std::vector<Handle> roots;
    roots.reserve(roots_.size());
    for (auto& r : roots_) roots.push_back(r->handle());
    for (Handle h : roots)
        if (SceneObject* o = handles::object(h)) lifecycle::bringUpSubtree(*o);
}

void Scene::shutDown() {
    if (shuttingDown_) return;
    // Stops a hook or destructor from entering again. A later call, such as the one from ~Scene,
    // finds live_ false and runs no hooks twice.
    shuttingDown_ = true;
    if (live_) {
        // All hooks end before anything is freed, so they can still reach other objects. The size
        // is read on each pass, so a root added meanwhile is ended too.
        for (std::size_t i = 0; i < roots_.size(); ++i) lifecycle::endSubtree(*roots_[i]);
    }
    live_ = false;
    noteTreeChange();
    roots_.clear();
    templates_.reset();
    pendingObjectDestroys_.clear();
    pendingComponentDestroys_.clear();
    behaviours_.clear();
    // Cleared after the objects, so that component destructors can still find a service.
    services_.clear();
    shuttingDown_ = false;
}

const std::vector<Behaviour*>& Scene::behaviours() {
    // A rebuild would clear the vector that a running BehaviourWalk refers to. The dirty flag
    // stays set, and the first call after the walk rebuilds.
    if (structureDirty_ && walks_ == 0) {
        structureDirty_ = false;
        behaviours_.clear();
        for (auto& r : roots_)
            walk(*r, false, [&](SceneObject& o) {
                for (auto& c : o.components())
                    if (c->isBehaviour()) behaviours_.push_back(static_cast<Behaviour*>(c.get()));
                return false;
            });
    }
    return behaviours_;
}

void Scene::adopt(std::unique_ptr<SceneObject> root) {
    root->parent_ = nullptr;
    root->scene_ = this;
    roots_.push_back(std::move(root));
    markStructureChanged();
}

// Passes ownership to the caller, or returns null when root isn't in this scene's roots. The scene
// pointer inside the object stays as it was until adopt sets it.
std::unique_ptr<SceneObject> Scene::release(SceneObject& root) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [&](auto& p) { return p.get() == &root; });
    if (it == roots_.end()) return nullptr;
    auto owned = std::move(*it);
    roots_.erase(it);
    markStructureChanged();
    return owned;
}

}  // namespace glb
