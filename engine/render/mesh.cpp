// Mesh data and the primitive generators.
#include "engine/render/mesh.h"

#include <array>
#include <cmath>

#include "engine/core/log.h"
#include "engine/render/gpu_mesh.h"

namespace glb {
namespace {
constexpr float kPi = 3.14159265358979f;

// Collects vertices and indices for one mesh; the generators move both into Mesh::create at the
// end.
struct Builder {
    std::vector<MeshVertex> v;
    std::vector<uint32_t> i;

    uint32_t add(Vec3 p, Vec3 n, Vec2 uv) {
        v.push_back({p, n, uv});
        return static_cast<uint32_t>(v.size() - 1);
    }
    // Adds a triangle wound so that its face normal agrees with the vertex normals.
    void tri(uint32_t a, uint32_t b, uint32_t c) {
        Vec3 n = cross(v[b].position - v[a].position, v[c].position - v[a].position);
        Vec3 avg = v[a].normal + v[b].normal + v[c].normal;
        // Callers need not care about winding: when the face normal points against the vertex
        // normals, two corners are swapped. The first triangle of plane() has edges (1, 0, 0) and
        // (1, 0, 1), whose cross product is (0, -1, 0); against normals of (0, 1, 0) that is
        // negative, so b and c change places.
        if (dot(n, avg) < 0) std::swap(b, c);
        i.insert(i.end(), {a, b, c});
    }
    // Corners must go round the outline, since the split is along a-c.
    void quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        tri(a, b, c);
        tri(a, c, d);
    }
};

std::shared_ptr<Mesh> cube() {
    Builder b;
    const std::array<Vec3, 6> normals = {Vec3{1, 0, 0}, Vec3{-1, 0, 0}, Vec3{0, 1, 0},
                                         Vec3{0, -1, 0}, Vec3{0, 0, 1}, Vec3{0, 0, -1}};
    // Each face gets four vertices of its own, so normals stay flat and every face has the full
    // texture: 24 vertices and 36 indices in all. The axis u is chosen never to be parallel to n,
    // or the cross product would be zero.
    for (Vec3 n : normals) {
        // Two axes across the face.
        Vec3 u = std::fabs(n.y) > 0.5f ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
        Vec3 w = cross(n, u);
        Vec3 c = n * 0.5f;
        uint32_t a = b.add(c - u * 0.5f - w * 0.5f, n, {0, 0});
        uint32_t bb = b.add(c + u * 0.5f - w * 0.5f, n, {1, 0});
        uint32_t cc = b.add(c + u * 0.5f + w * 0.5f, n, {1, 1});
        uint32_t d = b.add(c - u * 0.5f + w * 0.5f, n, {0, 1});
        b.quad(a, bb, cc, d);
    }
    return Mesh::create(std::move(b.v), std::move(b.i));
}

// A surface of revolution about Y from a profile of (radius, y, normal) rings.
struct Ring {
    float radius, y;
    Vec2 normal;  // (outward, up)
    float v;
};
void lathe(Builder& b, const std::vector<Ring>& rings, int segments) {
    // Indices count from here, so the surface can be added to a builder that already holds
    // vertices.
    uint32_t base = static_cast<uint32_t>(b.v.size());
    for (const Ring& r : rings) {
        // The last vertex of a ring repeats the position of the first but has u = 1 instead of 0.
        // Without it the last segment would run the texture backwards across the seam.
        for (int s = 0; s <= segments; ++s) {
            float a = 2 * kPi * s / segments;
            float cx = std::sin(a), cz = std::cos(a);
            b.add({r.radius * cx, r.y, r.radius * cz}, normalized(Vec3{r.normal.x * cx, r.normal.y, r.normal.x * cz}),
                  {static_cast<float>(s) / segments, r.v});
        }
    }
    const uint32_t row = static_cast<uint32_t>(segments + 1);
    for (std::size_t k = 0; k + 1 < rings.size(); ++k) {
        // Two rings of radius 0 enclose no surface.
        if (rings[k].radius == 0 && rings[k + 1].radius == 0) continue;
        for (int s = 0; s < segments; ++s) {
            uint32_t a = base + static_cast<uint32_t>(k) * row + s;
            // The vertex straight across on the next ring. With 24 segments a row is 25 long, so k
            // = 1, s = 2 gives a = base + 27 and c = base + 52.
            uint32_t c = a + row;
            // At a pole one edge of the strip shrinks to a point, so one triangle is enough; a
            // quad would add one with no area. The test is for exactly 0, which the generators
            // must therefore write.
            if (rings[k].radius == 0) b.tri(a, c, c + 1);
            else if (rings[k + 1].radius == 0) b.tri(a, a + 1, c);
            else b.quad(a, a + 1, c + 1, c);
        }
    }
}

// A flat cap with its own rim vertices, so its normals do not mix with those of the side wall it
// closes. The texture is laid on as a circle around (0.5, 0.5).
void disc(Builder& b, float y, float radius, int segments, bool up) {
    Vec3 n{0, up ? 1.f : -1.f, 0};
    uint32_t centre = b.add({0, y, 0}, n, {0.5f, 0.5f});
    uint32_t first = static_cast<uint32_t>(b.v.size());
    for (int s = 0; s <= segments; ++s) {
        float a = 2 * kPi * s / segments;
        b.add({radius * std::sin(a), y, radius * std::cos(a)}, n, {0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a)});
    }
    for (int s = 0; s < segments; ++s) b.tri(centre, first + s, first + s + 1);
}

std::shared_ptr<Mesh> sphere() {
    Builder b;
    std::vector<Ring> rings;
    const int stacks = 16;
    for (int k = 0; k <= stacks; ++k) {
        float phi = kPi * k / stacks;  // 0 at the bottom
        float y = -std::cos(phi), r = std::sin(phi);
        // The float sine of pi is not quite 0, and lathe only recognises a pole by an exact 0.
        if (k == 0 || k == stacks) r = 0;
        // On a sphere the normal is the direction from the centre, so the unit (r, y) serves as
        // both normal and scaled position.
        rings.push_back({0.5f * r, 0.5f * y, {r, y}, static_cast<float>(k) / stacks});
    }
    lathe(b, rings, 24);
    return Mesh::create(std::move(b.v), std::move(b.i));
}

std::shared_ptr<Mesh> cylinder() {
    Builder b;
    // Radius 0.5 and y from -1 to 1, so the cylinder is 2 high and 1 across.
    lathe(b, {{0.5f, -1, {1, 0}, 0}, {0.5f, 1, {1, 0}, 1}}, 24);
    disc(b, 1, 0.5f, 24, true);
    disc(b, -1, 0.5f, 24, false);
    return Mesh::create(std::move(b.v), std::move(b.i));
}

std::shared_ptr<Mesh> capsule() {
    Builder b;
    // Both caps go into one profile. The straight wall needs no rings of its own: it is the strip
    // lathe makes between the last bottom ring (y = -0.5, v = 0.25) and the first top ring (y =
    // 0.5, v = 0.75). The poles are at y = -1 and 1.
    std::vector<Ring> rings;
    const int half = 8;
    for (int k = 0; k <= half; ++k) {  // bottom cap, centre at y = -0.5
        float phi = 0.5f * kPi * k / half;
        float y = -std::cos(phi), r = std::sin(phi);
        rings.push_back({k == 0 ? 0.f : 0.5f * r, -0.5f + 0.5f * y, {r, y}, 0.25f * k / half});
    }
    for (int k = 0; k <= half; ++k) {  // top cap, centre at y = 0.5
        float phi = 0.5f * kPi * k / half;
        float y = std::sin(phi), r = std::cos(phi);
        rings.push_back({k == half ? 0.f : 0.5f * r, 0.5f + 0.5f * y, {r, y}, 0.75f + 0.25f * k / half});
    }
    lathe(b, rings, 24);
    return Mesh::create(std::move(b.v), std::move(b.i));
}

std::shared_ptr<Mesh> plane() {
    Builder b;
    // Ten cells of one unit each way, from -5 to 5: 121 vertices and 200 triangles.
    const int n = 10;
    for (int z = 0; z <= n; ++z)
        for (int x = 0; x <= n; ++x)
            b.add({-5.f + x, 0, -5.f + z}, {0, 1, 0}, {static_cast<float>(x) / n, static_cast<float>(z) / n});
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x) {
            uint32_t a = static_cast<uint32_t>(z * (n + 1) + x);
            // Rows are n + 1 = 11 vertices apart, so a + 11 is the neighbour in z and a + 12 the
            // opposite corner.
            b.quad(a, a + 1, a + n + 2, a + n + 1);
        }
    return Mesh::create(std::move(b.v), std::move(b.i));
}

std::shared_ptr<Mesh> quadMesh() {
    Builder b;
    Vec3 n{0, 0, -1};
    uint32_t a = b.add({-0.5f, -0.5f, 0}, n, {0, 0});
    uint32_t c = b.add({0.5f, -0.5f, 0}, n, {1, 0});
    uint32_t d = b.add({0.5f, 0.5f, 0}, n, {1, 1});
    uint32_t e = b.add({-0.5f, 0.5f, 0}, n, {0, 1});
    b.quad(a, c, d, e);
    return Mesh::create(std::move(b.v), std::move(b.i));
}
}  // namespace

Mesh::Mesh() = default;
// Defined here, where gpu_mesh.h makes Gpu a complete type, as destroying the owned pointer
// requires.
Mesh::~Mesh() = default;
void Mesh::setGpu(std::unique_ptr<Gpu> g) { gpu_ = std::move(g); }

std::shared_ptr<Mesh> Mesh::create(std::vector<MeshVertex> vertices, std::vector<uint32_t> indices) {
    auto m = std::make_shared<Mesh>();
    // Whole triangles only, and every index within the vertices. A mesh that fails is returned
    // empty, not null, so callers can use the result without a test.
    bool ok = indices.size() % 3 == 0;
    for (uint32_t i : indices) ok = ok && i < vertices.size();
    if (!ok) {
        logError("mesh: " + std::to_string(indices.size()) + " indices do not make triangles of " +
                 std::to_string(vertices.size()) + " vertices; the mesh is left empty");
        return m;
    }
    if (!vertices.empty()) {
        // The bounds start at a real vertex; starting from zero would stretch them to the origin.
        // This has to happen before the vertices are moved away below.
        m->min_ = m->max_ = vertices[0].position;
        for (const MeshVertex& v : vertices) {
            m->min_ = min(m->min_, v.position);
            m->max_ = max(m->max_, v.position);
        }
    }
    m->vertices_ = std::move(vertices);
    m->indices_ = std::move(indices);
    return m;
}

void Mesh::setColors(std::vector<Color32> colors) {
    // An empty list is accepted and removes the colours. A list of the wrong length is refused,
    // and the colours set earlier stay.
    if (!colors.empty() && colors.size() != vertices_.size()) {
        logError("mesh: " + std::to_string(colors.size()) + " vertex colours for " + std::to_string(vertices_.size()) +
                 " vertices; colours dropped");
        return;
    }
    colors_ = std::move(colors);
    // The GL buffers were made for the old colours, so they are let go with them.
    gpu_.reset();
}

std::shared_ptr<Mesh> Mesh::primitive(PrimitiveType type) {
    // One shared mesh per type, built on first use and kept until the program ends, so setColors
    // on a primitive shows wherever it is used. The enum value is the index: a new type needs a
    // larger array as well as a case below.
    static std::shared_ptr<Mesh> cache[7];
    auto& slot = cache[static_cast<int>(type)];
    if (slot) return slot;
    switch (type) {
        case PrimitiveType::None: return nullptr;
        case PrimitiveType::Cube: slot = cube(); break;
        case PrimitiveType::Sphere: slot = sphere(); break;
        case PrimitiveType::Cylinder: slot = cylinder(); break;
        case PrimitiveType::Capsule: slot = capsule(); break;
        case PrimitiveType::Plane: slot = plane(); break;
        case PrimitiveType::Quad: slot = quadMesh(); break;
    }
    return slot;
}

}  // namespace glb
