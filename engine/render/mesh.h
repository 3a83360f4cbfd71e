// Meshes: triangle lists with normals and texture coordinates, kept on the CPU
// (ray casts with texture coordinates read them) and copied to GL on first draw.
//
// The primitives, all centred on the origin of their object:
//   cube      1 x 1 x 1
//   sphere    diameter 1
//   cylinder  diameter 1, height 2 (along Y)
//   capsule   diameter 1, height 2 (along Y), round ends
//   plane     10 x 10 in X and Z, facing up, 10 x 10 quads, texture 0..1 across
//   quad      1 x 1 in X and Y, facing -Z (seen by a camera at -Z looking +Z)
// Front faces wind clockwise as seen from the front (left-handed space).
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vec.h"

namespace glb {

enum class PrimitiveType { None, Cube, Sphere, Cylinder, Capsule, Plane, Quad };

struct MeshVertex {
    Vec3 position;
    Vec3 normal;
    Vec2 uv;
};

class Mesh {
public:
    // The shared mesh of a primitive (null for None).
    static std::shared_ptr<Mesh> primitive(PrimitiveType type);
    // A mesh made in code; indices come in threes (triangles) and must be < vertices.size().
    // Bad indices are logged and the mesh is left empty.
    static std::shared_ptr<Mesh> create(std::vector<MeshVertex> vertices, std::vector<uint32_t> indices);

    Mesh();
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    std::span<const MeshVertex> vertices() const { return vertices_; }
    std::span<const uint32_t> indices() const { return indices_; }
    // Per-vertex colours multiplying the surface colour (model files' baked
    // shading); empty = white. A list of the wrong length is logged and dropped.
    std::span<const Color32> colors() const { return colors_; }
    void setColors(std::vector<Color32> colors);
    int triangleCount() const { return static_cast<int>(indices_.size() / 3); }
    // A lighter mesh of the same surface (a model's `_lod` file), drawn at the
    // low level and far off; null when there is none. Bounds, ray casts and
    // everything but drawing keep using this mesh.
    const std::shared_ptr<Mesh>& light() const { return light_; }
    void setLight(std::shared_ptr<Mesh> light) { light_ = std::move(light); }
    // Local bounds.
    Vec3 boundsMin() const { return min_; }
    Vec3 boundsMax() const { return max_; }

    // ---- renderer use ----
    struct Gpu;
    Gpu* gpu() const { return gpu_.get(); }
    void setGpu(std::unique_ptr<Gpu> g);

private:
    std::vector<MeshVertex> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<Color32> colors_;
    Vec3 min_{}, max_{};
    std::unique_ptr<Gpu> gpu_;
    std::shared_ptr<Mesh> light_;
};

}  // namespace glb
