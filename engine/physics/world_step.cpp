// The fixed step, the write-back of the bodies' poses and the continuous
// collision of fast bodies.
//
// One step (PhysicsWorld::step), in this order:
//   1. sync: bodies whose transform game code moved are teleported (keeping
//      their velocity), static colliders that moved are placed again (their
//      bounds refreshed only then), changed shapes are rebuilt;
//   2. wheels: suspension, motor, brake and steering settings go to the
//      vehicles;
//   3. the Bullet step, exactly one internal step of dt;
//   4. write-back: frozen axes are held, drag is applied, transforms get the
//      bodies' poses, triggers riding on bodies follow;
//   5. contacts: this step's pairs against the last step's, then exits,
//      enters and stays are delivered (see physics.h).
#include "engine/physics/world.h"
#include "engine/physics/world_internal.h"

#include "engine/core/log.h"

namespace glb::physics_detail {

void PhysicsWorld::step(float dt) {
    ++steps_;
    sync();
    for (auto& bp : bodies_) {
        BodySlot& b = *bp;
        if (b.body && b.built.constraints != RigidbodyConstraints::None) {
            b.heldPosition = b.body->getWorldTransform().getOrigin();
            b.heldRotation = b.body->getWorldTransform().getRotation();
        }
    }
    for (auto& bp : bodies_) {
        BodySlot& b = *bp;
        if (!b.body || b.built.kinematic) continue;
        b.before = b.body->getWorldTransform();
        for (ColliderSlot* c : b.attached)
            if (c->object) c->before = c->object->getWorldTransform();
    }
    prepareVehicles(dt);
    int done = world_->stepSimulation(dt, 1, dt);
    if (done != 1) logError("physics: the world did not take its step");
    stopFastBodies();
    readVehicles(dt);
    const bool wasSynced = synced();
    writeBack(dt);
    ownMovesDone(wasSynced);
    collectAndDispatch();
}

void PhysicsWorld::writeBack(float dt) {
    for (auto& bp : bodies_) {
        BodySlot& b = *bp;
        if (!b.body || b.built.kinematic) continue;
        btRigidBody& r = *b.body;
        const RigidbodyConstraints c = b.built.constraints;
        if (c != RigidbodyConstraints::None) {
            // Frozen axes keep their coordinate and their rotation exactly.
            btTransform t = r.getWorldTransform();
            btVector3 p = t.getOrigin();
            btVector3 v = r.getLinearVelocity();
            if (hasFlag(c, RigidbodyConstraints::FreezePositionX)) { p.setX(b.heldPosition.x()); v.setX(0); }
            if (hasFlag(c, RigidbodyConstraints::FreezePositionY)) { p.setY(b.heldPosition.y()); v.setY(0); }
            if (hasFlag(c, RigidbodyConstraints::FreezePositionZ)) { p.setZ(b.heldPosition.z()); v.setZ(0); }
            t.setOrigin(p);
            if (hasFlag(c, RigidbodyConstraints::FreezeRotation)) {
                t.setRotation(b.heldRotation);
                r.setAngularVelocity(btVector3(0, 0, 0));
            }
            r.setWorldTransform(t);
            r.setLinearVelocity(v);
        }
        const float drag = b.comp->drag(), angularDrag = b.comp->angularDrag();
        if (drag > 0) r.setLinearVelocity(r.getLinearVelocity() * (1.0f / (1.0f + drag * dt)));
        if (angularDrag > 0) r.setAngularVelocity(r.getAngularVelocity() * (1.0f / (1.0f + angularDrag * dt)));
        if (!r.isActive()) continue;
        const btTransform& t = r.getWorldTransform();
        Quat rot = fromBt(t.getRotation());
        Vec3 pos = fromBt(t.getOrigin()) - rot * b.com;
        Transform& tr = b.comp->transform();
        tr.setPositionAndRotation(pos, rot);
        b.writtenVersion = tr.version();
        for (ColliderSlot* a : b.attached) placeOwnObject(*a);
    }
}

// Continuous collision: a body that moved more than half its thickness in the
// step sweeps a sphere (0.4 of its thickness, from the middle of its bounds)
// along the way; if that meets a solid it is moving into, the body stops where
// the sphere touched, keeping its velocity, and the next step resolves the
// contact. So fast bodies do not tunnel through thin solids. (Bullet's own
// sweep takes convex bodies only; ours are compounds.)
void PhysicsWorld::stopFastBodies() {
    struct Callback : btCollisionWorld::ClosestConvexResultCallback {
        Callback(const btVector3& a, const btVector3& b, const BodySlot* self)
            : ClosestConvexResultCallback(a, b), self(self), motion(b - a) {}
        bool needsCollision(btBroadphaseProxy* p) const override {
            const Owner* o = ownerOf(static_cast<btCollisionObject*>(p->m_clientObject));
            return o && !o->trigger && o->body != self;
        }
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
            btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                             : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            if (n.dot(motion) >= 0) return m_closestHitFraction;  // moving away
            return ClosestConvexResultCallback::addSingleResult(r, true);
        }
        const BodySlot* self;
        btVector3 motion;
    };
    for (auto& bp : bodies_) {
        BodySlot& b = *bp;
        if (!b.body || b.built.kinematic || b.thickness <= 0 || !b.body->isActive()) continue;
        btTransform now = b.body->getWorldTransform();
        const btVector3 move = now.getOrigin() - b.before.getOrigin();
        const btScalar threshold = 0.5f * b.thickness;
        if (move.length2() <= threshold * threshold) continue;
        // The probe sits in the middle of the body's bounds (the centre of mass
        // may lie outside the shapes).
        btSphereShape probe(0.4f * b.thickness);
        btTransform from(btQuaternion::getIdentity(), b.before * b.probeCentre);
        btTransform to(btQuaternion::getIdentity(), now * b.probeCentre);
        Callback cb(from.getOrigin(), to.getOrigin(), &b);
        world_->convexSweepTest(&probe, from, to, cb, 0.0f);
        if (!cb.hasHit()) continue;
        now.setOrigin(b.before.getOrigin() + move * cb.m_closestHitFraction);
        now.setRotation(b.before.getRotation().slerp(now.getRotation(), cb.m_closestHitFraction));
        b.body->setWorldTransform(now);
        b.body->setInterpolationWorldTransform(now);
        world_->updateSingleAabb(b.body.get());
    }
}

}  // namespace glb::physics_detail
