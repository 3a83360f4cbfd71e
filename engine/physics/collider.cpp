// Colliders: the component side. Shapes are built and placed by the world
// (world.cpp); here are the fields, the switches and the built-in meshes.
#include "engine/physics/collider.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/physics/world.h"

namespace glb {

using physics_detail::PhysicsWorld;

// Ties a collider component to the physics world of its scene and supplies the meshes a
// MeshCollider can name. slot_ is the link: enabling hands the component to the world, disabling
// or destroying it takes it out, and the methods test slot_ first, so settings can also change
// while no world holds the collider. The describe functions expose settings through getters and
// setters, so values written by way of the schema take the same path as calls from code. Mesh
// changes are checked, stored and then passed on through touchShape.
Collider::~Collider() {
    if (slot_) slot_->world->removeCollider(*slot_);
}

// The scene is asked for its world only here; later calls go through slot_->world.
void Collider::onEnable() { PhysicsWorld::get(scene()).addCollider(*this); }

void Collider::onDisable() {
    if (slot_) slot_->world->removeCollider(*slot_);
}

void Collider::setTrigger(bool on) {
    // Must stay a no-op for an unchanged value, or the re-join below would cut live contacts for
    // nothing.
    if (on == isTrigger_) return;
    // Stored before the re-join so addCollider meets the new value; without a slot, storing it is
    // all that happens.
    isTrigger_ = on;
    // A collider that changes kind leaves and joins again: its contacts end
    // silently and start afresh.
    if (slot_) {
        // Taken out first, because the slot is not to be read again once removeCollider has had
        // it.
        PhysicsWorld* w = slot_->world;
        w->removeCollider(*slot_);
        w->addCollider(*this);
    }
}

RigidBody* Collider::attachedRigidbody() const { return slot_ && slot_->body ? slot_->body->comp : nullptr; }

Aabb Collider::bounds() const {
    Vec3 p = const_cast<Collider*>(this)->transform().position();
    // Without a shape the box is empty, with both corners at the object's position.
    if (!slot_ || !slot_->shape) return {p, p};
    btVector3 mn, mx;
    // The box is aligned to the world axes, so it grows as the shape turns: a unit cube turned 45
    // degrees about Y is about 1.41 wide in X and Z.
    slot_->shape->getAabb(slot_->world->shapeTransform(*slot_), mn, mx);
    return {physics_detail::fromBt(mn), physics_detail::fromBt(mx)};
}

void Collider::touchShape() {
    if (slot_) slot_->world->refreshCollider(*slot_);
}

namespace {
template <class T>
void describeCollider(Schema<T>& s) {
    // s depends on T, so the template keyword is needed for the < to be read as a template
    // argument list.
    s.template property<bool>(
        "isTrigger", [](const T& c) { return c.isTrigger(); }, [](T& c, const bool& v) { c.setTrigger(v); });
}
}  // namespace

void BoxCollider::describe(Schema<BoxCollider>& s) {
    describeCollider(s);
    s.property<Vec3>("center", [](const BoxCollider& c) { return c.center(); },
                     [](BoxCollider& c, const Vec3& v) { c.setCenter(v); })
        .property<Vec3>("size", [](const BoxCollider& c) { return c.size(); },
                        [](BoxCollider& c, const Vec3& v) { c.setSize(v); });
}

void SphereCollider::describe(Schema<SphereCollider>& s) {
    describeCollider(s);
    s.property<Vec3>("center", [](const SphereCollider& c) { return c.center(); },
                     [](SphereCollider& c, const Vec3& v) { c.setCenter(v); })
        .property<float>("radius", [](const SphereCollider& c) { return c.radius(); },
                         [](SphereCollider& c, const float& v) { c.setRadius(v); });
}

void CapsuleCollider::describe(Schema<CapsuleCollider>& s) {
    describeCollider(s);
    s.property<Vec3>("center", [](const CapsuleCollider& c) { return c.center(); },
                     [](CapsuleCollider& c, const Vec3& v) { c.setCenter(v); })
        .property<float>("radius", [](const CapsuleCollider& c) { return c.radius(); },
                         [](CapsuleCollider& c, const float& v) { c.setRadius(v); })
        .property<float>("height", [](const CapsuleCollider& c) { return c.height(); },
                         [](CapsuleCollider& c, const float& v) { c.setHeight(v); })
        .property<int>("direction", [](const CapsuleCollider& c) { return c.direction(); },
                       [](CapsuleCollider& c, const int& v) { c.setDirection(v); });
}

void MeshCollider::describe(Schema<MeshCollider>& s) {
    describeCollider(s);
    // Only the name is exposed. A mesh given through setMesh reads back as an empty name, and
    // writing an empty name removes the mesh.
    s.property<std::string>("mesh", [](const MeshCollider& c) { return c.meshName(); },
                            [](MeshCollider& c, const std::string& v) { c.setMeshName(v); });
}

void MeshCollider::setMeshName(const std::string& name) {
    meshName_ = name;
    if (name.empty()) {
        mesh_.reset();
    } else {
        // An unknown name gives null, which replaces the previous mesh, while meshName_ keeps the
        // name that was asked for. Matching is exact, so "Cube" is unknown.
        mesh_ = CollisionMesh::primitive(name);
        if (!mesh_) logError("MeshCollider: unknown mesh \"" + name + "\" (known: plane, quad, cube)");
    }
    // Runs after a failed lookup too, so the world hears that the old mesh is gone.
    touchShape();
}

void MeshCollider::setMesh(std::shared_ptr<const CollisionMesh> mesh) {
    mesh_ = std::move(mesh);
    // The name would otherwise still claim a built-in mesh.
    meshName_.clear();
    // A null mesh skips the checks and simply clears the collider. Otherwise 7 indices are
    // refused, as are 3 UVs for 4 vertices.
    if (mesh_ && (mesh_->indices.size() % 3 != 0 || (!mesh_->uvs.empty() && mesh_->uvs.size() != mesh_->vertices.size()))) {
        logError("MeshCollider: a mesh needs three indices per triangle and no UVs or one per vertex");
        mesh_.reset();
    }
    // Tested again because the check above may have dropped the mesh.
    if (mesh_)
        for (uint32_t i : mesh_->indices)
            if (i >= mesh_->vertices.size()) {
                logError("MeshCollider: a mesh index points past the vertices");
                mesh_.reset();
                // Needed right after the reset: it may have freed the index array this loop is
                // walking.
                break;
            }
    touchShape();
}

// -- built-in meshes -------------------------------------------------------------------

namespace {
std::shared_ptr<const CollisionMesh> makePlane() {
    auto m = std::make_shared<CollisionMesh>();
    const int n = 10;
    for (int z = 0; z <= n; ++z)
        for (int x = 0; x <= n; ++x) {
            // 11 x 11 vertices, one unit apart, cover -5..5 in X and Z at height 0.
            m->vertices.push_back({-5.0f + x, 0, -5.0f + z});
            m->uvs.push_back({static_cast<float>(x) / n, static_cast<float>(z) / n});
        }
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x) {
            uint32_t a = static_cast<uint32_t>(z * (n + 1) + x);
            // A row holds n + 1 = 11 vertices, so the next row starts 11 further on. The cell x =
            // 2, z = 1 has a = 13, b = 14, c = 25, d = 24. Both triangles share the diagonal a-c
            // and wind the same way, with cross(d - a, c - a) pointing up.
            uint32_t b = a + 1, c = a + n + 2, d = a + n + 1;
            m->indices.insert(m->indices.end(), {a, d, c, a, c, b});
        }
    return m;
}

std::shared_ptr<const CollisionMesh> makeQuad() {
    auto m = std::make_shared<CollisionMesh>();
    m->vertices = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}};
    m->uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // Both triangles wind alike; the cross product of their edges points to -Z.
    m->indices = {0, 2, 1, 0, 3, 2};
    return m;
}

std::shared_ptr<const CollisionMesh> makeCube() {
    auto m = std::make_shared<CollisionMesh>();
    // Each face: a centre normal n and two in-face axes u, v (u x v = n in the
    // engine's left-handed sense does not matter for collision).
    const Vec3 faces[6][3] = {
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
        {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
    };
    for (auto& f : faces) {
        // Read before the corners are added, so it is the index of this face's first one. Faces
        // share no vertices, since each has its own UVs: 24 in all.
        uint32_t base = static_cast<uint32_t>(m->vertices.size());
        for (int k = 0; k < 4; ++k) {
            // k walks round the edge of the face: (-, -), (+, -), (+, +), (-, +). The index
            // pattern below relies on that order. For the first face, k = 0 gives (0.5, -0.5,
            // -0.5).
            float su = (k == 1 || k == 2) ? 0.5f : -0.5f;
            float sv = (k >= 2) ? 0.5f : -0.5f;
            m->vertices.push_back(f[0] * 0.5f + f[1] * su + f[2] * sv);
            m->uvs.push_back({su + 0.5f, sv + 0.5f});
        }
        m->indices.insert(m->indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
    }
    return m;
}
}  // namespace

std::shared_ptr<const CollisionMesh> CollisionMesh::primitive(const std::string& name) {
    // All three are built on the first call, whichever name is asked for, and then shared by every
    // caller; hence the pointer to const.
    static const auto plane = makePlane();
    static const auto quad = makeQuad();
    static const auto cube = makeCube();
    if (name == "plane") return plane;
    if (name == "quad") return quad;
    if (name == "cube") return cube;
    return nullptr;
}

}  // namespace glb
