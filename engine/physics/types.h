// Plain types of the physics layer: force modes, constraints, contacts, hits,
// bounds and debug lines. No Bullet in here: the game includes this.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vec.h"

namespace glb {

class Collider;
class RigidBody;
class SceneObject;

// How addForce / addTorque act (f is the vector passed in):
//   Force           f in newtons, applied over the next physics step (dv = f / m * dt)
//   Acceleration    f in m/s^2 regardless of mass, over the next step (dv = f * dt)
//   Impulse         f in N*s, at once (dv = f / m)
//   VelocityChange  f in m/s, at once regardless of mass (dv = f)
// For torques the same, with the inertia tensor in place of the mass.
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// Frozen axes of a rigid body, in world axes. Frozen position axes keep their
// coordinate; frozen rotation axes keep the body from turning about them.
enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 1 << 1,
    FreezePositionY = 1 << 2,
    FreezePositionZ = 1 << 3,
    FreezeRotationX = 1 << 4,
    FreezeRotationY = 1 << 5,
    FreezeRotationZ = 1 << 6,
    FreezePosition = (1 << 1) | (1 << 2) | (1 << 3),
    FreezeRotation = (1 << 4) | (1 << 5) | (1 << 6),
    FreezeAll = FreezePosition | FreezeRotation,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool hasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<int>(set) & static_cast<int>(flag)) == static_cast<int>(flag);
}

// Axis-aligned box in world space.
struct Aabb {
    Vec3 min;
    Vec3 max;
    Vec3 center() const { return (min + max) * 0.5f; }
    Vec3 size() const { return max - min; }
    Vec3 extents() const { return size() * 0.5f; }
    bool contains(Vec3 p) const {
        return p.x >= min.x && p.y >= min.y && p.z >= min.z && p.x <= max.x && p.y <= max.y && p.z <= max.z;
    }
};

struct ContactPoint {
    Vec3 point;        // world position of the contact
    Vec3 normal;       // points from the other collider towards this one
    float separation;  // negative while the two overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// What onCollision(const Collision&) gets: the contact as seen from the
// receiving object. Valid during the call only.
struct Collision {
    Collider* collider = nullptr;    // the other object's collider
    SceneObject* object = nullptr;   // the other object
    RigidBody* rigidbody = nullptr;  // the other's rigid body, or null (static)
    std::vector<ContactPoint> contacts;
    // Velocity of the other body minus this body's (m/s), at their centres of mass.
    Vec3 relativeVelocity;
    // Total impulse the contact applied to this object in the step (N*s).
    Vec3 impulse;

    SceneObject& gameObject() const { return *object; }
};

// What onControllerHit(const ControllerHit&) gets during CharacterController::move.
struct ControllerHit {
    Collider* collider = nullptr;  // what the controller ran into
    SceneObject* object = nullptr;
    Vec3 point;          // world contact point
    Vec3 normal;         // surface normal at the contact, towards the controller
    Vec3 moveDirection;  // normalised direction of the move that hit
    float moveLength = 0;
};

struct RaycastHit {
    Vec3 point;
    Vec3 normal;
    float distance = 0;
    Collider* collider = nullptr;
    SceneObject* object = nullptr;
    RigidBody* rigidbody = nullptr;
    // Texture coordinate at the hit, interpolated over the triangle hit (mesh
    // colliders with UVs only; (0, 0) otherwise).
    Vec2 textureCoord;
    int triangleIndex = -1;
};

struct DebugLine {
    Vec3 from;
    Vec3 to;
    Color color;
};

// Layer masks for queries: bit n set = objects on layer n are hit.
inline constexpr uint32_t kAllLayers = 0xffffffffu;
inline constexpr int kIgnoreRaycastLayer = 2;
inline constexpr uint32_t kDefaultRaycastLayers = ~(1u << kIgnoreRaycastLayer);

}  // namespace glb
