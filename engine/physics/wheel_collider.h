// WheelCollider: one wheel of a vehicle. It sits on a child object of the
// vehicle's RigidBody; the child's position (plus `center`, in the child's
// frame) is the wheel mount. The body and all its wheels form a ray-cast
// vehicle: each physics step every wheel casts a ray down the body's -Y axis
// from its mount, `suspensionDistance + radius` long, against solid colliders
// (never triggers, never the vehicle itself; boxes of any size are hit
// exactly), and while it touches:
//   - the suspension pushes the body up along the ground normal with
//     spring x compression + damper x compression speed (compression from 0
//     at full extension to suspensionDistance);
//   - the motor drives with motorTorque / radius newtons along the wheel's
//     heading (the body's forward turned by steerAngle about its up);
//   - a brake takes up to brakeTorque / radius newtons out of the rolling, so
//     a held brake stops the vehicle and keeps it stopped on flat ground; with
//     motor and brake both set, the brake force is taken off the drive;
//   - with no motor torque, rolling resistance of rollingResistance x the
//     wheel load (or the brake, when stronger) slows it gently, so a vehicle
//     with neither coasts;
//   - sideways grip holds the wheel from sliding across its heading; drive,
//     brake and grip together are limited by the wheel load times
//     kBaseGrip x min(forwardFriction, sidewaysFriction), beyond which the
//     wheel slides. Sideways forces act close to the height of the centre of
//     mass (a tenth of the way from it down to the contact), so vehicles
//     lean into turns but rarely roll over.
// The wheel has no inertia of its own: it rolls at the ground speed under it
// while touching, and spins down slowly in the air. Springs and dampers too
// stiff for the body's mass at a 0.02 s step are softened to the stiffest
// that stays stable, spring <= mass x 0.25 / (wheels x 0.02^2) and
// damper <= mass x 0.5 / (wheels x 0.02), so light bodies do not shake apart.
//
// Units: radius and suspension in metres; spring in N/m and damper in N*s/m
// per wheel; torques in N*m; steerAngle in degrees, positive turns the
// vehicle to the right; rpm is revolutions per minute, negative while rolling
// backwards.
#pragma once

#include "engine/core/component.h"
#include "engine/core/registry.h"
#include "engine/math/quat.h"
#include "engine/math/vec.h"

namespace glb {

class RigidBody;
namespace physics_detail {
struct WheelSlot;
}

class WheelCollider : public Component {
public:
    static constexpr float kBaseGrip = 1.2f;

    ~WheelCollider() override;
    static void describe(Schema<WheelCollider>& s);

    // Set up (content).
    Vec3 center;                     // offset of the mount in the wheel object's frame
    float radius = 0.5f;
    float suspensionDistance = 0.3f; // travel from full extension to full compression
    float spring = 35000.0f;
    float damper = 4500.0f;
    float mass = 20.0f;              // kept for content; the wheel has no inertia of its own
    float forwardFriction = 1.0f;    // grip stiffness along the wheel
    float sidewaysFriction = 1.0f;   // grip stiffness across the wheel
    float rollingResistance = 0.015f;

    // Driving, set every physics step by the vehicle.
    float motorTorque = 0;
    float brakeTorque = 0;
    float steerAngle = 0;

    // Read back.
    float rpm() const;
    bool isGrounded() const;
    // Where the visible wheel goes: centre and rotation (body rotation, then
    // steering, then the rolling angle about the wheel's axle).
    void getWorldPose(Vec3& position, Quat& rotation) const;
    RigidBody* attachedRigidbody() const;

    void onEnable() override;
    void onDisable() override;

    // -- physics internals -----------------------------------------------------
    physics_detail::WheelSlot* slot() const { return slot_; }
    void setSlot(physics_detail::WheelSlot* s) { slot_ = s; }

private:
    physics_detail::WheelSlot* slot_ = nullptr;
};

}  // namespace glb
