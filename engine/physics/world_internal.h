// Private to the world's own files: how our Bullet objects are told apart,
// which pairs are wanted, and small helpers for the slot lists.
#pragma once

#include <algorithm>
#include <cmath>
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

// Where the segment from..to (world) enters a box object: the fraction along
// it and the world normal of the face it enters by. No hit when it starts
// inside the box, as Bullet's own ray test against a convex shape.
inline bool rayEntersBox(const btCollisionObject& obj, const btBoxShape& box, const btVector3& from, const btVector3& to,
                  btScalar& fraction, btVector3& normal) {
    const btTransform& t = obj.getWorldTransform();
    const btVector3 a = t.invXform(from), d = t.invXform(to) - a;
    const btVector3 h = box.getHalfExtentsWithMargin();
    btScalar enter = 0, leave = 1;
    int axis = -1;
    btScalar side = 0;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(d[i]) < btScalar(1e-12)) {
            if (a[i] < -h[i] || a[i] > h[i]) return false;
            continue;
        }
        const btScalar inv = btScalar(1) / d[i];
        btScalar t0 = (-h[i] - a[i]) * inv, t1 = (h[i] - a[i]) * inv;
        if (t0 > t1) std::swap(t0, t1);
        if (t0 > enter) {
            enter = t0;
            axis = i;
            side = d[i] > 0 ? btScalar(-1) : btScalar(1);
        }
        leave = std::min(leave, t1);
        if (enter > leave) return false;
    }
    if (axis < 0) return false;  // starts inside (or on) the box
    btVector3 n(0, 0, 0);
    n[axis] = side;
    fraction = enter;
    normal = t.getBasis() * n;
    return true;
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
