// Private to the physics layer: the slots that tie components to Bullet
// objects, and the conversions between our math types and Bullet's.
//
// Who owns what:
//   - every RigidBody in the world has a BodySlot: a btRigidBody whose shape is
//     a compound of the body's solid colliders (in the frame of its centre of
//     mass), plus the wheels of the body and their vehicle;
//   - every collider has a ColliderSlot. Solid colliders of a body are children
//     of the body's compound; all others (static colliders, triggers, also
//     triggers on a body, and character controllers) have a collision object
//     of their own.
// Static objects are added asleep and their bounds are refreshed only when
// their transform moves (the world does not refresh every bound each step).
#pragma once

#include <btBulletDynamicsCommon.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/math/quat.h"
#include "engine/math/vec.h"
#include "engine/physics/physics.h"
#include "engine/physics/ray_index.h"

namespace glb::physics_detail {

inline btVector3 toBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline btQuaternion toBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Vec3 fromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quat fromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
inline btTransform toBt(Vec3 p, Quat q) { return btTransform(toBt(q), toBt(p)); }

class PhysicsWorld;
struct BodySlot;
struct ColliderSlot;
struct WheelSlot;

// The user pointer of every Bullet collision object of ours, with what the
// pair filter needs to know about it.
struct Owner {
    BodySlot* body = nullptr;          // the body it moves with (a body's own btRigidBody too)
    ColliderSlot* collider = nullptr;  // set on a collider's own object
    bool trigger = false;
    bool moving = false;      // a body, a trigger on a body, or a controller
    bool dynamic = false;     // a dynamic (not kinematic) body's own object
    bool controller = false;
};

struct ColliderSlot {
    PhysicsWorld* world = nullptr;
    Collider* comp = nullptr;
    const Transform* xf = nullptr;  // the object's transform (the version it last saw: PhysicsWorld::watched_)
    bool isController = false;
    Handle handle;
    uint64_t seq = 0;       // order of joining the world: fixes the order of contact events
    std::size_t index = 0;  // position in PhysicsWorld::colliders_
    TransformWatch watch;   // puts the slot on its world's list of moved colliders
    Owner owner;
    std::unique_ptr<btCollisionShape> shape;  // null: no usable shape (bad size, unknown mesh)
    // Triangle data kept alive for mesh shapes (scaled into the object's frame).
    std::unique_ptr<btTriangleIndexVertexArray> meshArray;
    std::vector<btScalar> meshVertices;
    std::vector<int> meshIndices;
    // Upright rays onto a static mesh find its triangles here (the shape's
    // user pointer points at it).
    std::unique_ptr<MeshGrid> meshGrid;
    std::shared_ptr<const CollisionMesh> mesh;  // the mesh the shape was built from
    bool triangleShape = false;                 // exact triangles (UVs available)
    Vec3 offset;        // the shape's centre in the object's frame (scaled)
    Vec3 builtScale{0, 0, 0};
    float volume = 0;   // for the centre of mass of a body
    bool shapeDirty = true;
    // Controller sizes the shape was built with (their fields are plain).
    Vec3 builtCenter;
    float builtRadius = 0, builtHeight = 0;
    // Own collision object (static, trigger, controller), or null.
    std::unique_ptr<btCollisionObject> object;
    BodySlot* body = nullptr;  // the body it belongs to, or null (static)
    int childIndex = -1;       // index in the body's compound (solids of a body)
    bool inCompound = false;   // linked as a solid of `body`
    bool rider = false;  // below a character controller (PhysicsWorld::riders_)
    btTransform before;  // a trigger on a body: its pose before the step

    bool trigger() const { return comp->isTrigger() && comp->shapeKind() != ColliderShape::Controller; }
    bool controller() const { return isController; }
    bool solidOfBody() const { return body && !trigger() && !controller(); }
};

// The wheels' rays of one body's vehicle: solid colliders only, never the
// vehicle itself (world_vehicles.cpp).
class WheelRaycaster : public btVehicleRaycaster {
public:
    WheelRaycaster(PhysicsWorld& w, BodySlot& b) : world_(w), body_(b) {}
    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override;

private:
    PhysicsWorld& world_;
    BodySlot& body_;
};

// What a body was last built with, to notice changes.
struct BodySettings {
    float mass = -1;
    bool kinematic = false;
    bool gravity = true;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    bool comSet = false;
    Vec3 com;
    bool operator==(const BodySettings&) const = default;
};

struct BodySlot {
    PhysicsWorld* world = nullptr;
    RigidBody* comp = nullptr;
    Handle handle;
    std::size_t index = 0;
    Owner owner;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    std::vector<ColliderSlot*> solids;    // solid colliders of the body, in join order
    std::vector<ColliderSlot*> children;  // the compound's children (solids with a shape)
    std::vector<ColliderSlot*> attached;  // triggers on the body (own objects)
    std::vector<WheelSlot*> wheels;
    std::unique_ptr<WheelRaycaster> raycaster;
    std::unique_ptr<btRaycastVehicle> vehicle;
    bool vehicleDirty = false;
    uint64_t writtenVersion = ~0ull;
    Vec3 com;  // centre of mass in use, object frame
    BodySettings built;
    // Pose before the step, for frozen axes.
    btVector3 heldPosition;
    btQuaternion heldRotation;
    // Pose of the centre of mass before the step, for the sweeps.
    btTransform before;
    float thickness = 0;  // smallest size of the compound's bounds (0: no shape)
    btVector3 probeCentre{0, 0, 0};  // middle of those bounds, centre-of-mass frame
};

struct WheelSlot {
    PhysicsWorld* world = nullptr;
    WheelCollider* comp = nullptr;
    Handle handle;
    std::size_t index = 0;
    uint64_t seq = 0;
    BodySlot* body = nullptr;
    int vehicleIndex = -1;  // wheel index in the body's vehicle
    float rpm = 0;
    bool grounded = false;
    float rollDegrees = 0;
    float suspensionLength = 0;
};

struct PairRecord {
    uint64_t a = 0, b = 0;  // collider seqs, a < b
    Handle ha, hb;          // the colliders' components
    bool trigger = false;
    friend bool operator<(const PairRecord& x, const PairRecord& y) {
        return x.a != y.a ? x.a < y.a : x.b < y.b;
    }
    friend bool operator==(const PairRecord& x, const PairRecord& y) { return x.a == y.a && x.b == y.b; }
};

}  // namespace glb::physics_detail
