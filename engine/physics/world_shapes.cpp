// The shapes of colliders: building the Bullet shape of each kind from its
// component's sizes and the object's scale, where a shape sits in the world
// and on its body, and whether a point lies inside one.
#include "engine/physics/world.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/math/scalar.h"

namespace glb::physics_detail {

namespace {

// Turns a collider's sizes into a Bullet shape and answers where that shape is. buildShape fills
// the slot with the shape, its scaled offset and a volume; shapeTransform and childTransform then
// use that offset as it is, so it must not be scaled a second time. contains rests on both steps:
// it takes the pose from shapeTransform and tests the point in the shape's own space. A slot whose
// sizes are refused keeps a null shape, which contains answers with false. Sizes use the scale's
// magnitude, while offsets and mesh vertices use the signed scale, so a mirrored object mirrors
// them.
Vec3 absVec(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

}  // namespace

// Rebuilds the slot from nothing. The old shape goes first because a triangle shape points into
// the mesh array and grid released after it. The dirty flag is cleared before any size is checked,
// so a refused collider is not left marked for another build.
void PhysicsWorld::buildShape(ColliderSlot& s) {
    s.shape.reset();
    s.meshGrid.reset();
    s.meshArray.reset();
    s.meshVertices.clear();
    s.meshIndices.clear();
    s.mesh.reset();
    s.triangleShape = false;
    s.volume = 0;
    s.shapeDirty = false;
    const Transform& tr = s.comp->transform();
    const Vec3 scl = tr.lossyScale();
    const Vec3 sc = absVec(scl);
    // Kept with its sign: syncCollider compares it with the transform's current scale to tell a
    // resize from a plain move.
    s.builtScale = scl;
    auto bad = [&](const std::string& what) {
        logError(std::string(s.comp->typeName()) + " on \"" + s.comp->object().path() + "\": " + what +
                 "; it has no shape");
    };
    switch (s.comp->shapeKind()) {
        case ColliderShape::Box: {
            auto& c = static_cast<BoxCollider&>(*s.comp);
            Vec3 half = scale(c.size(), sc) * 0.5f;
            s.offset = scale(c.center(), scl);
            // Written as a negated test so that a NaN, which fails every comparison, lands here
            // too. The inner test then refuses NaN and negative sizes and lets zeros through. A
            // size of (2, 0, 4) at scale 1 gives half sizes (1, 0.001, 2) and a volume of 0.016.
            if (!(half.x > 0 && half.y > 0 && half.z > 0)) {
                if (!(half.x >= 0 && half.y >= 0 && half.z >= 0)) return bad("the size is not a number");
                // A flat box (one size 0) is allowed: it gets a hair of thickness.
                half = max(half, Vec3{1e-3f, 1e-3f, 1e-3f});
            }
            s.shape = std::make_unique<btBoxShape>(toBt(half));
            s.volume = 8 * half.x * half.y * half.z;
            break;
        }
        case ColliderShape::Sphere: {
            auto& c = static_cast<SphereCollider&>(*s.comp);
            // A sphere cannot be stretched, so the largest axis scale wins: radius 0.5 under scale
            // (1, 2, 3) becomes 1.5.
            float r = c.radius() * std::max({sc.x, sc.y, sc.z});
            s.offset = scale(c.center(), scl);
            if (!(r > 0)) return bad("the radius must be above 0");
            s.shape = std::make_unique<btSphereShape>(r);
            s.volume = 4.0f / 3.0f * kPi * r * r * r;
            break;
        }
        case ColliderShape::Capsule: {
            auto& c = static_cast<CapsuleCollider&>(*s.comp);
            int axis = std::clamp(c.direction(), 0, 2);
            // The radius follows the larger scale of the two axes across the capsule; for axis 1
            // those are 2 and 0.
            float r = c.radius() * std::max(sc[(axis + 1) % 3], sc[(axis + 2) % 3]);
            float h = c.height() * sc[axis];
            // The component's height includes both round ends, while Bullet wants only the
            // straight part between them. Height 2 with radius 0.5 leaves 1; a height below twice
            // the radius leaves 0, which is a sphere.
            float cyl = std::max(0.0f, h - 2 * r);
            s.offset = scale(c.center(), scl);
            if (!(r > 0)) return bad("the radius must be above 0");
            if (axis == 0) s.shape = std::make_unique<btCapsuleShapeX>(r, cyl);
            else if (axis == 2) s.shape = std::make_unique<btCapsuleShapeZ>(r, cyl);
            else s.shape = std::make_unique<btCapsuleShape>(r, cyl);
            s.volume = kPi * r * r * (cyl + 4.0f / 3.0f * r);
            break;
        }
        case ColliderShape::Mesh: {
            auto& c = static_cast<MeshCollider&>(*s.comp);
            // The vertices are scaled about the object's origin below, so a mesh needs no offset
            // of its own.
            s.offset = {};
            s.mesh = c.mesh();
            // A mesh collider with no name set is left without a shape silently; only a name that
            // finds nothing is logged.
            if (!s.mesh) {
                if (!c.meshName().empty()) bad("unknown mesh \"" + c.meshName() + "\"");
                return;
            }
            if (s.mesh->triangleCount() == 0) return bad("the mesh has no triangles");
            for (Vec3 v : s.mesh->vertices) {
                Vec3 w = scale(v, scl);
                s.meshVertices.insert(s.meshVertices.end(), {w.x, w.y, w.z});
            }
            for (uint32_t i : s.mesh->indices) s.meshIndices.push_back(static_cast<int>(i));
            Vec3 mn{kInfinity, kInfinity, kInfinity}, mx = -mn;
            for (Vec3 v : s.mesh->vertices) {
                mn = min(mn, scale(v, scl));
                mx = max(mx, scale(v, scl));
            }
            Vec3 ext = mx - mn;
            // This is the volume of the scaled bounding box, not of the mesh itself. Each side
            // counts as at least 0.001, so a flat mesh does not come out as 0.
            s.volume = std::max(ext.x, 1e-3f) * std::max(ext.y, 1e-3f) * std::max(ext.z, 1e-3f);
            // On a body the mesh is its convex hull; elsewhere its exact triangles.
            BodySlot* body = s.comp->isTrigger() ? nullptr : findBody(s.comp->object());
            if (body) {
                auto hull = std::make_unique<btConvexHullShape>();
                for (std::size_t i = 0; i < s.meshVertices.size(); i += 3)
                    hull->addPoint(btVector3(s.meshVertices[i], s.meshVertices[i + 1], s.meshVertices[i + 2]),
                                   false);
                // The points were added without updating the bounds each time, so this one call
                // has to follow the last of them.
                hull->recalcLocalAabb();
                s.shape = std::move(hull);
            } else {
                // Bullet keeps pointers into the slot's vertex and index vectors and copies
                // nothing. They must not be changed or resized while this shape lives.
                s.meshArray = std::make_unique<btTriangleIndexVertexArray>(
                    s.mesh->triangleCount(), s.meshIndices.data(), 3 * static_cast<int>(sizeof(int)),
                    static_cast<int>(s.mesh->vertices.size()), s.meshVertices.data(),
                    3 * static_cast<int>(sizeof(btScalar)));
                s.shape = std::make_unique<btBvhTriangleMeshShape>(s.meshArray.get(), true);
                s.meshGrid = std::make_unique<MeshGrid>(s.meshVertices.data(), s.meshIndices.data(),
                                                        static_cast<int>(s.mesh->triangleCount()));
                s.shape->setUserPointer(s.meshGrid.get());
                s.triangleShape = true;
            }
            break;
        }
        case ColliderShape::Controller: {
            auto& c = static_cast<CharacterController&>(*s.comp);
            float r = c.radius * std::max(sc.x, sc.z);
            // A height below twice the radius is raised to it, so the straight part passed to the
            // capsule is never negative.
            float h = std::max(c.height * sc.y, 2 * r);
            s.offset = scale(c.center, scl);
            // The unscaled fields are recorded before the radius check. A refused radius of 0
            // therefore still matches at the next sync, which would otherwise ask for a refresh
            // every time.
            s.builtCenter = c.center;
            s.builtRadius = c.radius;
            s.builtHeight = c.height;
            if (!(r > 0)) return bad("the radius must be above 0");
            s.shape = std::make_unique<btCapsuleShape>(r, h - 2 * r);
            s.volume = 0;
            break;
        }
    }
}

// A solid inside a compound takes its pose from the Bullet body, which can be ahead of the
// object's transform until the write-back. Other colliders are placed from their transform.
btTransform PhysicsWorld::shapeTransform(const ColliderSlot& s) const {
    if (s.inCompound && s.body && s.body->body && s.childIndex >= 0)
        return s.body->body->getWorldTransform() * s.body->compound->getChildTransform(s.childIndex);
    const Transform& t = s.comp->transform();
    Quat r = t.rotation();
    // Worked out with the object's full rotation, before a controller's is dropped: its capsule
    // stands upright, but its centre still turns with the object.
    Vec3 p = t.position() + r * s.offset;
    // Controllers stay upright whatever their object's rotation.
    if (s.controller()) r = Quat::identity();
    return toBt(p, r);
}

// Gives the collider's pose relative to the body's centre of mass, which is the origin of the
// Bullet body. With an unrotated body at (10, 0, 0), a centre of mass of (0, 1, 0) and a collider
// centred at (12, 0, 0), the result is (2, -1, 0). syncCollider compares this pose with the one in
// the compound to see whether a solid moved on its body.
btTransform PhysicsWorld::childTransform(const BodySlot& b, const ColliderSlot& s) const {
    const Transform& bt = b.comp->transform();
    const Transform& ct = s.comp->transform();
    Quat inv = inverse(bt.rotation());
    Quat rel = normalized(inv * ct.rotation());
    Vec3 centre = ct.position() + ct.rotation() * s.offset;
    Vec3 relPos = inv * (centre - bt.position());
    return toBt(relPos - b.com, rel);
}

// Points exactly on the surface count as inside.
bool PhysicsWorld::contains(const ColliderSlot& s, Vec3 p) const {
    if (!s.shape) return false;
    const btTransform t = shapeTransform(s);
    const btVector3 l = t.invXform(toBt(p));
    switch (s.shape->getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: {
            btVector3 h = static_cast<const btBoxShape&>(*s.shape).getHalfExtentsWithMargin();
            return std::fabs(l.x()) <= h.x() && std::fabs(l.y()) <= h.y() && std::fabs(l.z()) <= h.z();
        }
        case SPHERE_SHAPE_PROXYTYPE:
        {
            const btScalar r = static_cast<const btSphereShape&>(*s.shape).getRadius();
            return l.length2() <= r * r;
        }
        case CAPSULE_SHAPE_PROXYTYPE: {
            auto& c = static_cast<const btCapsuleShape&>(*s.shape);
            int axis = c.getUpAxis();
            btScalar half = c.getHalfHeight();
            btVector3 q(0, 0, 0);  // the nearest point of the capsule's core segment
            // With radius 0.5 and a half height of 0.5, the point (0, 0.9, 0) clamps to (0, 0.5,
            // 0); it is 0.4 away, so inside.
            q[axis] = std::clamp(l[axis], -half, half);
            return (l - q).length2() <= c.getRadius() * c.getRadius();
        }
        // Hulls and triangle meshes are tested by their local bounds only, so a point in an empty
        // corner of the box counts as inside.
        default: {
            btVector3 mn, mx;
            s.shape->getAabb(btTransform::getIdentity(), mn, mx);
            return l.x() >= mn.x() && l.y() >= mn.y() && l.z() >= mn.z() && l.x() <= mx.x() && l.y() <= mx.y() &&
                   l.z() <= mx.z();
        }
    }
}

}  // namespace glb::physics_detail
