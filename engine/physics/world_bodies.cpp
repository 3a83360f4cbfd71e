// Rigid bodies joining and leaving the world, and the rebuild of a body's
// compound, mass and flags whenever its solids or settings change.
#include "engine/physics/world.h"
#include "engine/physics/world_internal.h"

#include <algorithm>

#include "engine/core/object.h"

namespace glb::physics_detail {

namespace {

// Puts rigid bodies into the Bullet world, takes them out, and rebuilds a body from the solids and
// wheels that belong to it. Adding or removing a body re-homes the colliders and wheels at or
// below its object, then rebuilds the bodies whose solids changed. A rebuild takes the Bullet body
// out of the world, gives it a new compound and mass, and puts it back. It also stores the
// settings snapshot taken here, so that a later refresh can skip a body whose settings still
// match.
BodySettings settingsOf(const RigidBody& rb) {
    BodySettings s;
    s.mass = rb.mass();
    s.kinematic = rb.isKinematic();
    s.gravity = rb.useGravity();
    s.constraints = rb.constraints();
    s.comSet = rb.centerOfMassSet();
    s.com = rb.explicitCenterOfMass();
    return s;
}

}  // namespace

// Does nothing for a body that already has a slot. The Bullet body does not exist until the
// rebuildBody call at the end, which takes in all the gathered solids at once.
void PhysicsWorld::addBody(RigidBody& rb) {
    if (rb.slot()) return;
    auto owned = std::make_unique<BodySlot>();
    BodySlot& b = *owned;
    b.world = this;
    b.comp = &rb;
    b.handle = rb.handle();
    b.index = bodies_.size();
    rb.setSlot(&b);
    bodies_.push_back(std::move(owned));
    // Colliders and wheels below that now have this body as their nearest.
    const SceneObject& home = rb.object();
    auto below = [&](const SceneObject& o) { return &o == &home || o.isDescendantOf(home); };
    for (auto& c : colliders_) {
        if (c->controller() || c->body == &b || !below(c->comp->object())) continue;
        if (findBody(c->comp->object()) != &b) continue;
        BodySlot* old = c->body;
        bool wasSolid = c->inCompound;
        // Dropping the pairs means no exit is reported for the change of body; a trigger still
        // overlapping at the next step is reported as a new enter.
        forgetPairs(*c);
        detach(*c);
        // The old compound still holds this collider's shape as a child, so the old body is
        // rebuilt without it before the collider moves on.
        if (old && wasSolid) rebuildBody(*old);
        if (c->comp->shapeKind() == ColliderShape::Mesh) buildShape(*c);  // hull on a body
        attach(*c, &b);
    }
    for (auto& w : wheels_) {
        if (!below(w->comp->object()) || findBody(w->comp->object()) != &b) continue;
        if (w->body) {
            eraseValue(w->body->wheels, w.get());
            rebuildVehicle(*w->body);
        }
        w->body = &b;
        b.wheels.push_back(w.get());
    }
    rebuildBody(b);
}

// Colliders and wheels outlive their body: each goes to the body findBody now gives. A collider
// left without one gets a static object of its own.
void PhysicsWorld::removeBody(BodySlot& b) {
    if (b.vehicle) {
        world_->removeAction(b.vehicle.get());
        b.vehicle.reset();
    }
    if (b.body) {
        rays_.removed(b.body.get());
        world_->removeRigidBody(b.body.get());
    }
    b.comp->setSlot(nullptr);
    // Keep the slot alive while its colliders move on.
    moveSlotToBack(bodies_, b.index);
    std::unique_ptr<BodySlot> gone = std::move(bodies_.back());
    bodies_.pop_back();

    // A copy, because detach erases from the very lists being walked.
    std::vector<ColliderSlot*> moved = b.solids;
    moved.insert(moved.end(), b.attached.begin(), b.attached.end());
    std::sort(moved.begin(), moved.end(), [](ColliderSlot* x, ColliderSlot* y) { return x->seq < y->seq; });
    std::vector<BodySlot*> touched;
    for (ColliderSlot* c : moved) {
        forgetPairs(*c);
        detach(*c);
    }
    b.children.clear();
    // The compound points at the colliders' shapes, so it goes before buildShape replaces any of
    // them.
    b.compound.reset();
    for (ColliderSlot* c : moved) {
        BodySlot* nb = findBody(c->comp->object());
        if (c->comp->shapeKind() == ColliderShape::Mesh) {
            c->body = nb;  // the mesh shape depends on having a body
            buildShape(*c);
        }
        attach(*c, nb);
        // A receiving body is noted once, and only for solids or wheels: three solids moving to
        // the same parent cost one rebuild, a trigger none.
        if (nb && c->inCompound && std::find(touched.begin(), touched.end(), nb) == touched.end())
            touched.push_back(nb);
    }
    for (WheelSlot* w : b.wheels) {
        w->body = findBody(w->comp->object());
        w->vehicleIndex = -1;
        if (w->body) {
            w->body->wheels.push_back(w);
            if (std::find(touched.begin(), touched.end(), w->body) == touched.end()) touched.push_back(w->body);
        }
    }
    for (BodySlot* nb : touched) rebuildBody(*nb);
}

// Compares settings only; a change to the solids goes unnoticed here and needs rebuildBody
// directly.
void PhysicsWorld::refreshBody(BodySlot& b) {
    if (settingsOf(*b.comp) == b.built) return;
    rebuildBody(b);
}

// Serves the first build and later ones, reusing the btRigidBody if there is one. The body stays
// out of the world while shape and flags change, because Bullet takes its bounds and collision
// filter when it is added.
void PhysicsWorld::rebuildBody(BodySlot& b) {
    RigidBody& rb = *b.comp;
    const BodySettings set = settingsOf(rb);
    btVector3 lin(0, 0, 0), ang(0, 0, 0);
    bool wasActive = true;
    if (b.vehicle) {
        world_->removeAction(b.vehicle.get());
        b.vehicle.reset();
    }
    if (b.body) {
        lin = b.body->getLinearVelocity();
        ang = b.body->getAngularVelocity();
        wasActive = b.body->isActive();
        rays_.removed(b.body.get());
        world_->removeRigidBody(b.body.get());
    }

    // The compound of the solids, around the centre of mass.
    std::sort(b.solids.begin(), b.solids.end(), [](ColliderSlot* x, ColliderSlot* y) { return x->seq < y->seq; });
    // children[i] is child i of the compound, which is how a Bullet child index leads back to a
    // collider. Solids without a shape are left out: with A, B, C and B shapeless, A gets 0, C
    // gets 1 and B keeps -1.
    b.children.clear();
    const Transform& bt = rb.transform();
    const Quat inv = inverse(bt.rotation());
    Vec3 weighted{};
    float volume = 0;
    for (ColliderSlot* c : b.solids) {
        if (c->shapeDirty || c->builtScale != c->comp->transform().lossyScale()) buildShape(*c);
        c->childIndex = -1;
        seenVersion(*c) = c->comp->transform().version();
        if (!c->shape) continue;
        b.children.push_back(c);
        const Transform& ct = c->comp->transform();
        Vec3 centre = inv * (ct.position() + ct.rotation() * c->offset - bt.position());
        weighted += centre * c->volume;
        volume += c->volume;
    }
    // An explicit centre wins; otherwise it is the mean weighted by volume: volume 1 at x = 0 and
    // volume 3 at x = 4 give 12 / 4 = 3. Without any volume it is the body's origin.
    b.com = set.comSet ? set.com : (volume > 0 ? weighted / volume : Vec3{});
    auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(b.children.size()));
    for (std::size_t i = 0; i < b.children.size(); ++i) {
        ColliderSlot* c = b.children[i];
        c->childIndex = static_cast<int>(i);
        compound->addChildShape(childTransform(b, *c), c->shape.get());
    }
    const bool hasShape = !b.children.empty();
    btCollisionShape* shape = hasShape ? static_cast<btCollisionShape*>(compound.get()) : emptyShape_.get();
    const float mass = set.kinematic ? 0.0f : set.mass;
    btVector3 inertia(0, 0, 0);
    if (!set.kinematic) shape->calculateLocalInertia(set.mass, inertia);

    if (!b.body) {
        btRigidBody::btRigidBodyConstructionInfo ci(mass, nullptr, shape, inertia);
        b.body = std::make_unique<btRigidBody>(ci);
    } else {
        b.body->setCollisionShape(shape);
        b.body->setMassProps(mass, inertia);
    }
    b.compound = std::move(compound);  // the old compound goes only after the body let go of it
    btRigidBody& body = *b.body;
    body.setUserPointer(&b.owner);
    b.owner = {};
    b.owner.body = &b;
    b.owner.moving = true;
    b.owner.dynamic = !set.kinematic;
    int flags = body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (set.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body.setCollisionFlags(flags);
    // Without this flag addRigidBody would overwrite the gravity set on the next line with the
    // world's.
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(set.gravity && !set.kinematic ? toBt(physics::gravity()) : btVector3(0, 0, 0));
    body.setDamping(0, 0);
    body.setLinearFactor(btVector3(hasFlag(set.constraints, RigidbodyConstraints::FreezePositionX) ? 0.0f : 1.0f,
                                   hasFlag(set.constraints, RigidbodyConstraints::FreezePositionY) ? 0.0f : 1.0f,
                                   hasFlag(set.constraints, RigidbodyConstraints::FreezePositionZ) ? 0.0f : 1.0f));
    body.setAngularFactor(btVector3(hasFlag(set.constraints, RigidbodyConstraints::FreezeRotationX) ? 0.0f : 1.0f,
                                    hasFlag(set.constraints, RigidbodyConstraints::FreezeRotationY) ? 0.0f : 1.0f,
                                    hasFlag(set.constraints, RigidbodyConstraints::FreezeRotationZ) ? 0.0f : 1.0f));
    // Bullet's body origin is the centre of mass, not the transform's position: at height 2 with
    // com (0, -0.5, 0) and no rotation it sits at 1.5.
    btTransform t = toBt(bt.position() + bt.rotation() * b.com, bt.rotation());
    body.setWorldTransform(t);
    body.setInterpolationWorldTransform(t);
    body.setInterpolationLinearVelocity(btVector3(0, 0, 0));
    body.setInterpolationAngularVelocity(btVector3(0, 0, 0));
    if (set.kinematic) {
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
    } else {
        body.setLinearVelocity(lin);
        body.setAngularVelocity(ang);
    }
    b.thickness = 0;
    if (hasShape && !set.kinematic) {
        btVector3 mn, mx;
        b.compound->getAabb(btTransform::getIdentity(), mn, mx);
        const btVector3 size = mx - mn;
        b.thickness = std::min({size.x(), size.y(), size.z()});
        b.probeCentre = (mn + mx) * 0.5f;
    }
    // Filter mask 0 lets a body without solids move but pair with nothing.
    world_->addRigidBody(&body, kMovingGroup, hasShape ? int(btBroadphaseProxy::AllFilter) : 0);
    rays_.added(&body);
    // The other branch forces the state because setActivationState cannot leave
    // DISABLE_DEACTIVATION, which a body that was kinematic still carries.
    if (set.kinematic || !b.wheels.empty()) body.setActivationState(DISABLE_DEACTIVATION);
    else body.forceActivationState(wasActive ? ACTIVE_TAG : ISLAND_SLEEPING);
    b.built = set;
    b.writtenVersion = bt.version();
    for (ColliderSlot* c : b.attached) {
        c->owner.body = &b;
        placeOwnObject(*c);
    }
    rebuildVehicle(b);
}

// Moves the Bullet body to its transform without a rebuild, so compound, mass and velocity stay.
// It relies on the centre of mass found by the last rebuildBody.
void PhysicsWorld::teleport(BodySlot& b) {
    if (!b.body) return;
    const Transform& t = b.comp->transform();
    btTransform x = toBt(t.position() + t.rotation() * b.com, t.rotation());
    b.body->setWorldTransform(x);
    // A kinematic body keeps its last pose as the interpolation pose: Bullet
    // takes its velocity from the difference, so it pushes what it moves into.
    if (!b.built.kinematic) b.body->setInterpolationWorldTransform(x);
    world_->updateSingleAabb(b.body.get());
    b.body->activate(true);
    b.writtenVersion = t.version();
    for (ColliderSlot* c : b.attached) placeOwnObject(*c);
}

}  // namespace glb::physics_detail
