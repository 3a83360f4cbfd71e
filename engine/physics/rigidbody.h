// RigidBody: makes its object (and the colliders below it that have no nearer
// body) a simulated body of the scene's physics world.
//
// The body and the object's transform move together both ways: after each
// physics step the transform gets the body's pose; when game code moves the
// transform (or a parent), the body is teleported there before the next step,
// keeping its velocity.
//
// Units: metres, kilograms, seconds; velocity in m/s; angular velocity in
// radians per second (about the world axes, positive by the left-hand rule of
// the engine's rotations, so +y turns right).
//
// Settings apply at once (the Bullet body is rebuilt when the mass, the
// kinematic flag, gravity, the frozen axes or the colliders change).
//
// Drag: at the end of every physics step of dt seconds
//     velocity        *= 1 / (1 + drag * dt)
//     angularVelocity *= 1 / (1 + angularDrag * dt)
// so a body with drag 1 keeps 1/1.02 of its speed each 0.02 s step.
#pragma once

#include "engine/core/component.h"
#include "engine/core/registry.h"
#include "engine/math/quat.h"
#include "engine/math/vec.h"
#include "engine/physics/types.h"

namespace glb {

namespace physics_detail {
struct BodySlot;
class PhysicsWorld;
}  // namespace physics_detail

class RigidBody : public Component {
public:
    RigidBody();
    ~RigidBody() override;
    static void describe(Schema<RigidBody>& s);

    // Settings (defaults: mass 1, drag 0, angularDrag 0.05, gravity on, not
    // kinematic, nothing frozen, centre of mass from the colliders).
    float mass() const { return mass_; }
    void setMass(float kg);
    float drag() const { return drag_; }
    void setDrag(float d) { drag_ = d < 0 ? 0 : d; }
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float d) { angularDrag_ = d < 0 ? 0 : d; }
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool on);
    // A kinematic body is moved only by its transform; it pushes dynamic
    // bodies and sets off triggers but nothing pushes it.
    bool isKinematic() const { return isKinematic_; }
    void setKinematic(bool on);

    RigidbodyConstraints constraints() const { return constraints_; }
    // Freezing an axis also zeroes the velocity along it.
    void setConstraints(RigidbodyConstraints c);
    void freezeAll() { setConstraints(RigidbodyConstraints::FreezeAll); }
    void freezeNone() { setConstraints(RigidbodyConstraints::None); }

    // Centre of mass in the object's local frame (rotation applied, scale
    // not). Until set, it is the volume-weighted centre of the colliders.
    Vec3 centerOfMass() const;
    void setCenterOfMass(Vec3 local);
    void resetCenterOfMass();
    Vec3 worldCenterOfMass() const;

    // State. Velocities, forces and sleep act only while the body is in the
    // world (enabled, on an active object; zero otherwise); a kinematic body
    // ignores them. Velocity writes and forces leave frozen axes alone.
    Vec3 velocity() const;
    void setVelocity(Vec3 v);
    Vec3 angularVelocity() const;  // rad/s
    void setAngularVelocity(Vec3 w);
    // The velocity of a point of the body (world position).
    Vec3 pointVelocity(Vec3 worldPoint) const;

    Vec3 position() const;
    Quat rotation() const;
    // Teleports the body (same as moving its transform).
    void setPosition(Vec3 p);
    void setRotation(Quat r);

    void addForce(Vec3 f, ForceMode mode = ForceMode::Force);
    void addRelativeForce(Vec3 localF, ForceMode mode = ForceMode::Force);
    void addTorque(Vec3 t, ForceMode mode = ForceMode::Force);
    void addRelativeTorque(Vec3 localT, ForceMode mode = ForceMode::Force);
    void addForceAtPosition(Vec3 f, Vec3 worldPoint, ForceMode mode = ForceMode::Force);

    void sleep();
    void wakeUp();
    bool isSleeping() const;

    // Life hooks: the body joins its scene's world when enabled.
    void onEnable() override;
    void onDisable() override;

    // -- physics internals -----------------------------------------------------
    physics_detail::BodySlot* slot() const { return slot_; }
    void setSlot(physics_detail::BodySlot* s) { slot_ = s; }
    bool centerOfMassSet() const { return comSet_; }
    Vec3 explicitCenterOfMass() const { return com_; }

private:
    void touch();  // applies changed settings to the body in the world

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    bool comSet_ = false;
    Vec3 com_;
    physics_detail::BodySlot* slot_ = nullptr;
};

}  // namespace glb
