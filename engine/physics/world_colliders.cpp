// Colliders joining and leaving the world: a solid of a body becomes a child
// of the body's compound, every other collider gets a collision object of
// its own (static ones asleep, placed by hand when they move).
#include "engine/physics/world.h"
#include "engine/physics/world_internal.h"

#include <algorithm>

#include "engine/core/object.h"

namespace glb::physics_detail {

// Sorts colliders into solids of a body and all the rest. A solid is only listed with its body, so
// whoever attaches or detaches one must call rebuildBody to bring the compound in line; the rest
// get a collision object straight away if they have a shape. Joining order lives in seq, because
// removal swaps slots inside colliders_. The watched_ list runs parallel to colliders_ by index,
// so both must change together.
void PhysicsWorld::addOwnObject(ColliderSlot& s) {
    if (!s.shape) return;
    auto obj = std::make_unique<btCollisionObject>();
    obj->setCollisionShape(s.shape.get());
    obj->setUserPointer(&s.owner);
    int flags = 0;
    if (s.owner.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    const bool moving = s.owner.moving;
    flags |= moving ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    obj->setCollisionFlags(flags);
    s.object = std::move(obj);
    // Placed before it is added: without a broadphase handle only the pose is written, and adding
    // then takes the bounds from that pose.
    placeOwnObject(s);
    if (moving) {
        s.object->setActivationState(DISABLE_DEACTIVATION);
        world_->addCollisionObject(s.object.get(), kMovingGroup, btBroadphaseProxy::AllFilter);
    } else {
        world_->addCollisionObject(s.object.get(), kStaticGroup, kStaticMask);
        // Asleep: the world leaves its bounds alone until it is placed again.
        s.object->setActivationState(ISLAND_SLEEPING);
    }
    rays_.added(s.object.get());
}

void PhysicsWorld::removeOwnObject(ColliderSlot& s) {
    if (!s.object) return;
    rays_.removed(s.object.get());
    world_->removeCollisionObject(s.object.get());
    s.object.reset();
}

// Records the transform version even for a collider without an object. Both transforms get the
// same pose, so Bullet derives no velocity from the jump.
void PhysicsWorld::placeOwnObject(ColliderSlot& s) {
    seenVersion(s) = s.comp->transform().version();
    if (!s.object) return;
    btTransform t = shapeTransform(s);
    s.object->setWorldTransform(t);
    s.object->setInterpolationWorldTransform(t);
    if (!s.object->getBroadphaseHandle()) return;
    world_->updateSingleAabb(s.object.get());
    if (!s.owner.moving) rays_.moved(s.object.get());
}

// Expects a detached collider. Only a collider with its own object gets owner.collider; for a
// solid it stays unset, and a hit on the shared body is resolved through the child index instead.
void PhysicsWorld::attach(ColliderSlot& s, BodySlot* body) {
    s.body = body;
    s.owner = {};
    s.owner.body = body;
    s.owner.trigger = s.trigger();
    s.owner.controller = s.controller();
    s.owner.moving = body != nullptr || s.owner.controller;
    s.inCompound = s.solidOfBody();
    s.childIndex = -1;
    if (s.inCompound) {
        body->solids.push_back(&s);
        return;
    }
    s.owner.collider = &s;
    if (body) body->attached.push_back(&s);
    addOwnObject(s);
}

// Clears body and inCompound, so a caller that must rebuild the old body saves both first. Erasing
// from a list that lacks the collider does nothing.
void PhysicsWorld::detach(ColliderSlot& s) {
    removeOwnObject(s);
    if (s.body) {
        eraseValue(s.body->solids, &s);
        eraseValue(s.body->attached, &s);
        eraseValue(s.body->children, &s);
    }
    s.body = nullptr;
    s.inCompound = false;
    s.childIndex = -1;
}

// A second call for the same collider does nothing. A controller is never given to a body, even
// below one.
void PhysicsWorld::addCollider(Collider& c) {
    if (c.slot()) return;
    auto owned = std::make_unique<ColliderSlot>();
    ColliderSlot& s = *owned;
    s.world = this;
    s.comp = &c;
    s.xf = &c.transform();
    s.isController = c.shapeKind() == ColliderShape::Controller;
    s.handle = c.handle();
    s.seq = nextSeq_++;
    s.index = colliders_.size();
    c.setSlot(&s);
    colliders_.push_back(std::move(owned));
    watched_.push_back({s.xf, ~0ull});
    s.watch.watch(c.transform(), moved_, &s);
    buildShape(s);
    BodySlot* body = s.controller() ? nullptr : findBody(c.object());
    attach(s, body);
    if (s.inCompound) rebuildBody(*body);
    if (s.isController) {
        controllers_.push_back(&s);
        // Colliders already below it ride on it from now on.
        for (auto& o : colliders_)
            if (!o->isController && o->comp->object().isDescendantOf(c.object())) setRider(*o, true);
    } else {
        setRider(s, ridesOnController(s));
    }
}

void PhysicsWorld::removeCollider(ColliderSlot& s) {
    forgetPairs(s);
    BodySlot* body = s.body;
    bool wasSolid = s.inCompound;
    detach(s);
    if (body && wasSolid) rebuildBody(*body);
    if (s.isController) eraseValue(controllers_, &s);
    setRider(s, false);
    s.comp->setSlot(nullptr);
    s.watch.stop();
    const std::size_t i = s.index;
    moveSlotToBack(colliders_, i);
    colliders_.pop_back();
    // Mirrors the swap in colliders_: removing index 1 of 5 puts the last entry, 4, at index 1 in
    // both lists.
    watched_[i] = watched_.back();
    watched_.pop_back();
}

// An own object is removed before buildShape, since it points at the shape about to be replaced.
void PhysicsWorld::refreshCollider(ColliderSlot& s) {
    BodySlot* body = s.body;
    if (s.inCompound) {
        buildShape(s);
        rebuildBody(*body);
        return;
    }
    removeOwnObject(s);
    buildShape(s);
    s.owner.collider = &s;
    addOwnObject(s);
}

// Neither side hears an exit for these pairs. remove_if keeps the order of the rest, which the set
// operations on pairs_ depend on.
void PhysicsWorld::forgetPairs(const ColliderSlot& s) {
    pairs_.erase(std::remove_if(pairs_.begin(), pairs_.end(),
                                [&](const PairRecord& p) { return p.a == s.seq || p.b == s.seq; }),
                 pairs_.end());
}

// Leaves out colliders without a shape and returns the others in joining order, whatever removals
// did to colliders_.
std::vector<ColliderSlot*> PhysicsWorld::collidersTagged(std::string_view tag) {
    std::vector<ColliderSlot*> out;
    for (auto& c : colliders_)
        if (c->shape && c->comp->object().compareTag(tag)) out.push_back(c.get());
    std::sort(out.begin(), out.end(), [](ColliderSlot* a, ColliderSlot* b) { return a->seq < b->seq; });
    return out;
}

}  // namespace glb::physics_detail
