// Template members of SceneObject (included by object.h).
#pragma once

#include "engine/core/component.h"

namespace glb {

// Finds components by C++ type through dynamic_cast, so asking for a base class also matches
// classes derived from it. The searches cover one object, its line of parents, or its subtree
// through collectInChildren, which both InChildren methods share. Matches come in the order
// components were attached, an object's own before those of its children.
template <class T>
T* SceneObject::getComponent() const {
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::getComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class T>
void SceneObject::collectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const {
    // An inactive object ends its whole branch, as nothing below it can be active in the
    // hierarchy.
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto& c : components_) {
        if (auto* t = dynamic_cast<T*>(c.get())) {
            out.push_back(t);
            if (firstOnly) return;
        }
    }
    for (auto& ch : children_) {
        ch->collectInChildren(out, includeInactive, firstOnly);
        // The return above leaves only the child's call, so each level must stop here too.
        if (firstOnly && !out.empty()) return;
    }
}

template <class T>
T* SceneObject::getComponentInChildren(bool includeInactive) const {
    std::vector<T*> out;
    collectInChildren(out, includeInactive, true);
    return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> SceneObject::getComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    collectInChildren(out, includeInactive, false);
    return out;
}

template <class T>
T* SceneObject::getComponentInParent() const {
    // Starts at this object itself and ignores active flags.
    for (const SceneObject* o = this; o; o = o->parent_)
        if (T* t = o->getComponent<T>()) return t;
    return nullptr;
}

}  // namespace glb
