// WheelCollider: the component side of a wheel. The vehicle model runs in the
// world's step (world.cpp); here are the fields and what the game reads back.
#include "engine/physics/wheel_collider.h"

#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/physics/world.h"

namespace glb {

using namespace physics_detail;

// The slot pointer is borrowed from the world, which sets it to null when it ends first, so a
// wheel that outlives its world skips the removal here.
WheelCollider::~WheelCollider() {
    if (slot_) slot_->world->removeWheel(*slot_);
}

void WheelCollider::describe(Schema<WheelCollider>& s) {
    s.field("center", &WheelCollider::center)
        .field("radius", &WheelCollider::radius)
        .field("suspensionDistance", &WheelCollider::suspensionDistance)
        .field("spring", &WheelCollider::spring)
        .field("damper", &WheelCollider::damper)
        .field("mass", &WheelCollider::mass)
        .field("forwardFriction", &WheelCollider::forwardFriction)
        .field("sidewaysFriction", &WheelCollider::sidewaysFriction)
        .field("rollingResistance", &WheelCollider::rollingResistance)
        .field("motorTorque", &WheelCollider::motorTorque)
        .field("brakeTorque", &WheelCollider::brakeTorque)
        .field("steerAngle", &WheelCollider::steerAngle);
}

void WheelCollider::onEnable() { PhysicsWorld::get(scene()).addWheel(*this); }

void WheelCollider::onDisable() {
    if (slot_) slot_->world->removeWheel(*slot_);
}

// The slot can exist without a body; the wheel then reads 0 whatever rpm the slot still holds.
float WheelCollider::rpm() const { return slot_ && slot_->body ? slot_->rpm : 0.0f; }

bool WheelCollider::isGrounded() const { return slot_ && slot_->body && slot_->grounded; }

RigidBody* WheelCollider::attachedRigidbody() const { return slot_ && slot_->body ? slot_->body->comp : nullptr; }

void WheelCollider::getWorldPose(Vec3& position, Quat& rotation) const {
    const Transform& t = transform();
    Vec3 mount = t.transformPoint(center);
    // With no body there is no suspension axis to hang from: the wheel sits at its mount,
    // unsteered and unrolled.
    if (!slot_ || !slot_->body) {
        position = mount;
        rotation = t.rotation();
        return;
    }
    // Axes come from the body, not the wheel's object, so turning the child moves the mount at
    // most and never tilts the wheel.
    const Quat body = slot_->body->comp->transform().rotation();
    // The suspension hangs along the body's down axis.
    const float length = slot_->vehicleIndex >= 0 ? slot_->suspensionLength : suspensionDistance;
    // A wheel not yet in a vehicle hangs at full extension: on an upright body, a mount at height
    // 1.0 with suspensionDistance 0.3 puts the centre at 0.7.
    position = mount + (body * Vec3::down()) * length;
    // The rightmost turn applies first: rolling must precede steering, or the wheel would spin
    // about the unsteered axle.
    rotation = normalized(body * Quat::angleAxis(steerAngle, Vec3::up()) *
                          Quat::angleAxis(slot_->rollDegrees, Vec3::right()));
}

}  // namespace glb
