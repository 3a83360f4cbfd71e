// Colliders: the shapes of scene objects in the physics world.
//
// A collider on an object with a RigidBody, or below one (the nearest body up
// the parent chain), is part of that body. Any other collider is static: it
// stays where its transform puts it; game code may still move it, and it then
// follows (without pushing anything out of the way) from the next step or
// query on. Shapes are scaled by the object's lossy scale; a shape that cannot
// be made (a radius of 0, an unknown mesh) is a logged content error and the
// collider then takes no part.
//
// A trigger collider (isTrigger) takes no part in the dynamics; it reports
// onTriggerEnter / onTriggerStay / onTriggerExit for colliders that overlap
// it, provided one of the two has a rigid body (or is a character controller).
// A collider that is switched off, or whose object is deactivated or
// destroyed, leaves the world at once; its contacts end there, without exit
// events (see physics.h). Sizes and the trigger flag may change at any time;
// the shape is rebuilt at once.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/registry.h"
#include "engine/math/vec.h"
#include "engine/physics/types.h"

namespace glb {

namespace physics_detail {
struct ColliderSlot;
}

enum class ColliderShape { Box, Sphere, Capsule, Mesh, Controller };

class Collider : public Component {
public:
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void setTrigger(bool on);

    // The rigid body this collider belongs to, or null when it is static.
    RigidBody* attachedRigidbody() const;
    // World bounds of the shape (empty at the object's position while the
    // collider is not in the world).
    Aabb bounds() const;

    virtual ColliderShape shapeKind() const = 0;

    void onEnable() override;
    void onDisable() override;

    // -- physics internals -----------------------------------------------------
    physics_detail::ColliderSlot* slot() const { return slot_; }
    void setSlot(physics_detail::ColliderSlot* s) { slot_ = s; }
    // Rebuilds the shape now (after a size change).
    void touchShape();

protected:
    bool isTrigger_ = false;

private:
    physics_detail::ColliderSlot* slot_ = nullptr;
};

class BoxCollider : public Collider {
public:
    static void describe(Schema<BoxCollider>& s);
    ColliderShape shapeKind() const override { return ColliderShape::Box; }

    Vec3 center() const { return center_; }
    void setCenter(Vec3 c) { center_ = c; touchShape(); }
    Vec3 size() const { return size_; }
    void setSize(Vec3 s) { size_ = s; touchShape(); }

private:
    Vec3 center_;
    Vec3 size_{1, 1, 1};
};

class SphereCollider : public Collider {
public:
    static void describe(Schema<SphereCollider>& s);
    ColliderShape shapeKind() const override { return ColliderShape::Sphere; }

    Vec3 center() const { return center_; }
    void setCenter(Vec3 c) { center_ = c; touchShape(); }
    float radius() const { return radius_; }
    void setRadius(float r) { radius_ = r; touchShape(); }

private:
    Vec3 center_;
    float radius_ = 0.5f;
};

// A capsule: `height` is end to end (hemispheres included); `direction` is
// the local axis it lies along: 0 = X, 1 = Y, 2 = Z.
class CapsuleCollider : public Collider {
public:
    static void describe(Schema<CapsuleCollider>& s);
    ColliderShape shapeKind() const override { return ColliderShape::Capsule; }

    Vec3 center() const { return center_; }
    void setCenter(Vec3 c) { center_ = c; touchShape(); }
    float radius() const { return radius_; }
    void setRadius(float r) { radius_ = r; touchShape(); }
    float height() const { return height_; }
    void setHeight(float h) { height_ = h; touchShape(); }
    int direction() const { return direction_; }
    void setDirection(int axis) { direction_ = axis; touchShape(); }

private:
    Vec3 center_;
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

// Triangles in the object's local space, with optional per-vertex UVs (for
// the texture coordinate of ray hits).
struct CollisionMesh {
    std::vector<Vec3> vertices;
    std::vector<Vec2> uvs;            // empty, or one per vertex
    std::vector<uint32_t> indices;    // three per triangle

    int triangleCount() const { return static_cast<int>(indices.size() / 3); }

    // The built-in primitives, matching the renderer's:
    //   "plane": 10 x 10 on XZ, centred, facing +Y, 10 x 10 cells; u runs from 0
    //            at x = -5 to 1 at x = +5, v from 0 at z = -5 to 1 at z = +5.
    //   "quad":  1 x 1 on XY, centred, facing -Z; u along +X, v along +Y, 0 at
    //            the (-0.5, -0.5) corner.
    //   "cube":  1 x 1 x 1, centred; each face has the full 0..1 UV square.
    // Unknown names give null.
    static std::shared_ptr<const CollisionMesh> primitive(const std::string& name);
};

// A triangle mesh. Static mesh colliders collide with their exact triangles
// and give ray hits their texture coordinates; on a rigid body the mesh
// collides as its convex hull (and hits carry no texture coordinate).
class MeshCollider : public Collider {
public:
    static void describe(Schema<MeshCollider>& s);
    ColliderShape shapeKind() const override { return ColliderShape::Mesh; }

    // A primitive by name (see CollisionMesh::primitive); an unknown name is
    // logged and leaves the collider without shape.
    const std::string& meshName() const { return meshName_; }
    void setMeshName(const std::string& name);
    void setMesh(std::shared_ptr<const CollisionMesh> mesh);
    const std::shared_ptr<const CollisionMesh>& mesh() const { return mesh_; }

private:
    std::string meshName_;
    std::shared_ptr<const CollisionMesh> mesh_;
};

}  // namespace glb
