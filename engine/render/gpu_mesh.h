// Private to the renderer: a mesh's GL buffers.
#pragma once

#include "engine/render/gl.h"
#include "engine/render/mesh.h"

namespace glb {

struct Mesh::Gpu {
    gl::VertexArray vao;
    gl::Buffer vertices;
    gl::Buffer indices;
    gl::Buffer colors;  // only for meshes with vertex colours
    int indexCount = 0;
    uint64_t generation = 0;
};

}  // namespace glb
