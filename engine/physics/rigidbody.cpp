// RigidBody: the component side of a simulated body. The Bullet body lives in
// the scene's world (world.cpp); every setter applies at once when the body is
// in the world, and is kept for when it joins otherwise.
#include "engine/physics/rigidbody.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/physics/world.h"

namespace glb {

using namespace physics_detail;

namespace {
// One factor per world axis, 0 where frozen and 1 where free. Bullet multiplies vectors component
// by component, so with only FreezePositionY set a velocity of (3, 4, 5) becomes (3, 0, 5).
btVector3 linearMask(RigidbodyConstraints c) {
    return {hasFlag(c, RigidbodyConstraints::FreezePositionX) ? 0.0f : 1.0f,
            hasFlag(c, RigidbodyConstraints::FreezePositionY) ? 0.0f : 1.0f,
            hasFlag(c, RigidbodyConstraints::FreezePositionZ) ? 0.0f : 1.0f};
}
btVector3 angularMask(RigidbodyConstraints c) {
    return {hasFlag(c, RigidbodyConstraints::FreezeRotationX) ? 0.0f : 1.0f,
            hasFlag(c, RigidbodyConstraints::FreezeRotationY) ? 0.0f : 1.0f,
            hasFlag(c, RigidbodyConstraints::FreezeRotationZ) ? 0.0f : 1.0f};
}
}  // namespace

RigidBody::RigidBody() = default;

RigidBody::~RigidBody() {
    if (slot_) slot_->world->removeBody(*slot_);
}

// Values written through the schema go through the public setters, so they get the same checks and
// reach a live body as calls from code do. The constraints travel as the enum's integer value.
void RigidBody::describe(Schema<RigidBody>& s) {
    s.property<float>("mass", [](const RigidBody& b) { return b.mass(); },
                      [](RigidBody& b, const float& v) { b.setMass(v); })
        .property<float>("drag", [](const RigidBody& b) { return b.drag(); },
                         [](RigidBody& b, const float& v) { b.setDrag(v); })
        .property<float>("angularDrag", [](const RigidBody& b) { return b.angularDrag(); },
                         [](RigidBody& b, const float& v) { b.setAngularDrag(v); })
        .property<bool>("useGravity", [](const RigidBody& b) { return b.useGravity(); },
                        [](RigidBody& b, const bool& v) { b.setUseGravity(v); })
        .property<bool>("isKinematic", [](const RigidBody& b) { return b.isKinematic(); },
                        [](RigidBody& b, const bool& v) { b.setKinematic(v); })
        .property<int>("constraints", [](const RigidBody& b) { return static_cast<int>(b.constraints()); },
                       [](RigidBody& b, const int& v) { b.setConstraints(static_cast<RigidbodyConstraints>(v)); })
        .op("freezeAll", &RigidBody::freezeAll)
        .op("freezeNone", &RigidBody::freezeNone)
        .op("wakeUp", &RigidBody::wakeUp);
}

// Without a slot this does nothing: the setter has already stored the value in its member.
void RigidBody::touch() {
    if (slot_) slot_->world->refreshBody(*slot_);
}

void RigidBody::setMass(float kg) {
    // Written as a negated test so that NaN is refused too; kg <= 0 would let it through.
    if (!(kg > 0)) {
        logError("RigidBody on \"" + object().path() + "\": mass must be above 0 (kept " +
                 std::to_string(mass_) + ")");
        return;
    }
    mass_ = kg;
    touch();
}

void RigidBody::setUseGravity(bool on) {
    useGravity_ = on;
    touch();
}

void RigidBody::setKinematic(bool on) {
    isKinematic_ = on;
    touch();
}

void RigidBody::setConstraints(RigidbodyConstraints c) {
    constraints_ = c;
    touch();
    // The body is looked up only after touch(), since applying the setting may rebuild it and a
    // pointer taken earlier could be stale. Masking then stops motion already under way along the
    // newly frozen axes.
    if (slot_ && slot_->body) {
        btRigidBody& b = *slot_->body;
        b.setLinearVelocity(b.getLinearVelocity() * linearMask(c));
        b.setAngularVelocity(b.getAngularVelocity() * angularMask(c));
        if (c == RigidbodyConstraints::None) b.activate(true);
    }
}

Vec3 RigidBody::centerOfMass() const {
    // A centre set by hand wins over the slot's; with neither, the answer is the object's origin.
    if (comSet_) return com_;
    return slot_ ? slot_->com : Vec3{};
}

void RigidBody::setCenterOfMass(Vec3 local) {
    comSet_ = true;
    com_ = local;
    touch();
}

void RigidBody::resetCenterOfMass() {
    // com_ keeps its old value, which centerOfMass() ignores while the flag is off.
    comSet_ = false;
    touch();
}

Vec3 RigidBody::worldCenterOfMass() const {
    if (slot_ && slot_->body) return fromBt(slot_->body->getCenterOfMassPosition());
    return transform().transformPoint(centerOfMass());
}

Vec3 RigidBody::velocity() const { return slot_ && slot_->body ? fromBt(slot_->body->getLinearVelocity()) : Vec3{}; }

void RigidBody::setVelocity(Vec3 v) {
    if (!slot_ || !slot_->body || isKinematic_) return;
    slot_->body->setLinearVelocity(toBt(v) * linearMask(constraints_));
    // A zero velocity does not wake the body, so stopping one that is asleep leaves it asleep.
    if (sqrLength(v) > 0) slot_->body->activate(true);
}

Vec3 RigidBody::angularVelocity() const {
    return slot_ && slot_->body ? fromBt(slot_->body->getAngularVelocity()) : Vec3{};
}

void RigidBody::setAngularVelocity(Vec3 w) {
    if (!slot_ || !slot_->body || isKinematic_) return;
    slot_->body->setAngularVelocity(toBt(w) * angularMask(constraints_));
    if (sqrLength(w) > 0) slot_->body->activate(true);
}

Vec3 RigidBody::pointVelocity(Vec3 worldPoint) const {
    if (!slot_ || !slot_->body) return {};
    const btRigidBody& b = *slot_->body;
    // Bullet wants the offset from the centre of mass, along world axes, and returns v + w x
    // offset. With v = (1, 0, 0), w = (0, 2, 0) and an offset of (3, 0, 0) that is (1, 0, -6).
    return fromBt(b.getVelocityInLocalPoint(toBt(worldPoint) - b.getCenterOfMassPosition()));
}

Vec3 RigidBody::position() const { return transform().position(); }
Quat RigidBody::rotation() const { return transform().rotation(); }

void RigidBody::setPosition(Vec3 p) {
    transform().setPosition(p);
    // teleport() is handed only the slot, not a pose, so the transform must hold the new position
    // before the call.
    if (slot_) slot_->world->teleport(*slot_);
}

void RigidBody::setRotation(Quat r) {
    transform().setRotation(r);
    if (slot_) slot_->world->teleport(*slot_);
}

// Force and Acceleration add to Bullet's force total, which acts over the step; Impulse and
// VelocityChange alter the velocity at once. For mass 2 and f = (10, 0, 0), one 0.02 s step gives
// 0.1 m/s as Force and 0.2 as Acceleration, while Impulse gives 5 and VelocityChange 10.
void RigidBody::addForce(Vec3 f, ForceMode mode) {
    if (!slot_ || !slot_->body || isKinematic_) return;
    btRigidBody& b = *slot_->body;
    btVector3 v = toBt(f);
    switch (mode) {
        case ForceMode::Force: b.applyCentralForce(v); break;
        case ForceMode::Acceleration: b.applyCentralForce(v * mass_); break;
        case ForceMode::Impulse: b.applyCentralImpulse(v); break;
        case ForceMode::VelocityChange:
            // Bullet's force and impulse calls scale by the body's linear factor, but
            // setLinearVelocity does not, so the frozen axes are masked here.
            b.setLinearVelocity(b.getLinearVelocity() + v * linearMask(constraints_));
            break;
    }
    // Applying a force does not wake a sleeping body in Bullet, so it is woken explicitly.
    b.activate(true);
}

// Only the rotation is applied, so the object's scale and position do not change the force's size.
void RigidBody::addRelativeForce(Vec3 localF, ForceMode mode) { addForce(transform().rotation() * localF, mode); }

void RigidBody::addTorque(Vec3 t, ForceMode mode) {
    if (!slot_ || !slot_->body || isKinematic_) return;
    btRigidBody& b = *slot_->body;
    btVector3 v = toBt(t);
    switch (mode) {
        case ForceMode::Force: b.applyTorque(v); break;
        case ForceMode::Acceleration: {
            // torque = I * alpha, with the world inertia tensor.
            btMatrix3x3 inv = b.getInvInertiaTensorWorld();
            // Bullet keeps the inverse inertia, so it is inverted back to get the torque. With 0.5
            // about y and v = (0, 3, 0) the torque is 6, which Bullet turns into 6 * 0.5 = 3
            // rad/s². A determinant of 0 has no inverse, and then no torque is added.
            if (inv.determinant() != 0) b.applyTorque(inv.inverse() * v);
            break;
        }
        case ForceMode::Impulse: b.applyTorqueImpulse(v); break;
        case ForceMode::VelocityChange:
            b.setAngularVelocity(b.getAngularVelocity() + v * angularMask(constraints_));
            break;
    }
    b.activate(true);
}

void RigidBody::addRelativeTorque(Vec3 localT, ForceMode mode) { addTorque(transform().rotation() * localT, mode); }

void RigidBody::addForceAtPosition(Vec3 f, Vec3 worldPoint, ForceMode mode) {
    if (!slot_ || !slot_->body || isKinematic_) return;
    btRigidBody& b = *slot_->body;
    // The offset is in world axes from the centre of mass; a push whose line misses that centre
    // also turns the body.
    btVector3 rel = toBt(worldPoint) - b.getCenterOfMassPosition();
    btVector3 v = toBt(f);
    switch (mode) {
        case ForceMode::Force: b.applyForce(v, rel); break;
        case ForceMode::Acceleration: b.applyForce(v * mass_, rel); break;
        case ForceMode::Impulse: b.applyImpulse(v, rel); break;
        // Bullet divides an impulse by the mass, so multiplying by it first makes the centre's
        // velocity change by v whatever the mass. The spin added still depends on the inertia.
        case ForceMode::VelocityChange: b.applyImpulse(v * mass_, rel); break;
    }
    b.activate(true);
}

// The velocities are cleared first because Bullet keeps them on a sleeping body, which would move
// off with them once woken. setActivationState does not change a body whose deactivation is
// disabled.
void RigidBody::sleep() {
    if (!slot_ || !slot_->body) return;
    slot_->body->setLinearVelocity(btVector3(0, 0, 0));
    slot_->body->setAngularVelocity(btVector3(0, 0, 0));
    slot_->body->setActivationState(ISLAND_SLEEPING);
}

void RigidBody::wakeUp() {
    if (slot_ && slot_->body) slot_->body->activate(true);
}

// A body that is not in the world counts as not sleeping.
bool RigidBody::isSleeping() const { return slot_ && slot_->body && !slot_->body->isActive(); }

void RigidBody::onEnable() { PhysicsWorld::get(scene()).addBody(*this); }

void RigidBody::onDisable() {
    if (slot_) slot_->world->removeBody(*slot_);
}

}  // namespace glb
