// Private to the world's own files: how our Bullet objects are told apart,
// which pairs are wanted, and small helpers for the slot lists.
#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/physics/world.h"

namespace glb::physics_detail {

inline Owner* ownerOf(const btCollisionObject* o) {
    return o ? static_cast<Owner*>(o->getUserPointer()) : nullptr;
}

// Which pairs the broadphase keeps: one side must move (a body, a trigger on a
// body, or a controller); solid pairs need a dynamic body; never within one body.
inline bool pairWanted(const Owner& a, const Owner& b) {
    if (a.body && a.body == b.body) return false;
    if (!a.moving && !b.moving) return false;
    if (a.trigger || b.trigger) return true;
    return a.dynamic || b.dynamic;
}

// Collision filter groups: static objects never pair with each other.
inline constexpr int kMovingGroup = btBroadphaseProxy::DefaultFilter;
inline constexpr int kStaticGroup = btBroadphaseProxy::StaticFilter;
inline constexpr int kStaticMask = btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter;

// The collider behind a hit on one of our objects: its own collider, or the
// child `index` of a body's compound.
inline ColliderSlot* colliderFor(const Owner& o, int index) {
    if (o.collider) return o.collider;
    if (!o.body) return nullptr;
    const auto& kids = o.body->children;
    if (index >= 0 && index < static_cast<int>(kids.size())) return kids[index];
    return kids.size() == 1 ? kids[0] : nullptr;
}

template <class T>
void eraseValue(std::vector<T*>& v, const T* x) {
    v.erase(std::remove(v.begin(), v.end(), x), v.end());
}

// Moves slot `i` of a list of owned slots to the end (the last one takes its
// place and learns its new index), so that the caller can pop it.
template <class Slot>
void moveSlotToBack(std::vector<std::unique_ptr<Slot>>& slots, std::size_t i) {
    if (i + 1 == slots.size()) return;
    std::swap(slots[i], slots.back());
    slots[i]->index = i;
}

}  // namespace glb::physics_detail
