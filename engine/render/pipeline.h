// Private to the renderer: the GL side of drawing. Owns the shader programs
// and the per-frame buffers; draws one camera (opaque meshes batched by mesh
// and material, the sky, transparent meshes back to front, particles, trails)
// and the frame's 2D batch. Needs a current GL context for its whole life.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/mat4.h"
#include "engine/render/gl.h"
#include "engine/render/shadow_frustum.h"

namespace glb {
class Camera;
class Light;
class Draw2D;
class Texture;
class Mesh;
}  // namespace glb

namespace glb::render {

class Backend;

struct PipelineStats {
    int drawCalls = 0;
    int meshesDrawn = 0;
    int trianglesDrawn = 0;  // every pass's, instances counted one by one
    int particlesDrawn = 0;
};

class Pipeline {
public:
    Pipeline();
    ~Pipeline();
    Pipeline(const Pipeline&) = delete;
    Pipeline& operator=(const Pipeline&) = delete;

    // Compiles the programs; false (logged) when a program does not build.
    bool init();

    // Renders a camera into its target texture, or into the screen of `screen`.
    void drawCamera(Camera& camera, Backend& screen);
    // Clears the whole bound framebuffer.
    void clear(Color color, int width, int height);
    // Draws a picture texture of pictureWidth x pictureHeight over the whole
    // bound framebuffer of the given size, scaled with bilinear filtering and,
    // when `smooth`, with its edges smoothed (the low level's anti-aliasing).
    void drawPicture(unsigned texture, int pictureWidth, int pictureHeight, int width, int height, bool smooth);
    // The world-line source's lines (engine/render/world_lines.h) of every
    // screen camera drawn since the last call, over the bound framebuffer of
    // the given size: after the 3D picture is on the screen, so that the
    // one-pixel lines are not scaled or multisampled with it.
    void drawWorldLines(int width, int height);
    // Draws the 2D batch over the bound framebuffer of the given size.
    void drawOverlay(const Draw2D& batch, int width, int height);

    // The sun's shadow map's side in texels; 0 turns sun shadows off.
    void setShadowMapSize(int size);
    int shadowMapSize() const { return shadowSize_; }
    // Leaves out meshes whose bounding radius is under `ratio` times their
    // distance ahead of the camera (0: none are left out).
    void setDetailCull(float ratio) { detailCull_ = ratio; }
    float detailCull() const { return detailCull_; }
    // Meshes with a light version draw it from this distance ahead of the
    // camera on (0: always).
    void setLightFrom(float metres) { lightFrom_ = metres; }

    const PipelineStats& stats() const { return stats_; }
    void resetStats() { stats_ = {}; }

private:
    struct Programs;
    struct MeshItem;
    struct SpriteVertex {
        float x, y, z;
        float u, v;
        float r, g, b, a;
    };

    void drawSky(const Mat4& viewProj);
    // Opaque meshes, then the sky when `sky`, then transparent meshes.
    void drawMeshes(const Camera& camera, const Mat4& viewProj, Vec3 cameraPos, bool sky);
    void drawParticles(const Camera& camera, const Mat4& viewProj);
    void drawTrails(const Camera& camera, const Mat4& viewProj, Vec3 cameraPos);
    void drawSprites(const std::vector<SpriteVertex>& vertices, const Mat4& matrix, const Texture* texture,
                     Color tint, bool additive, GLenum mode = GL_TRIANGLES);
    struct LinePass {
        Mat4 viewProj;
        Vec4 viewport;  // the camera's, in shares of the screen
    };
    std::vector<LinePass> linePasses_;
    struct LitProgram;
    struct PassLights {
        int count = 0;
        int ofType[3] = {};  // directional, point, spot (in that order in the arrays)
        float pos[32] = {}, color[32] = {}, spot[32] = {};
    };
    // The lights of a camera pass (up to 8: directional first, then the brightest).
    void gatherLights(Vec3 cameraPos);
    // Gives a lit program the pass's camera, lights, fog and ambient.
    void preparePass(const LitProgram& program, const Mat4& viewProj, Vec3 cameraPos);
    // The lit program for a variant key, built on first use; null when it
    // does not build.
    LitProgram* litProgram(std::uint32_t key);
    // The light that casts the shadows: the directional light tagged "dir",
    // else the strongest directional light; null when none shines.
    static const Light* sunLight();
    // Draws the shadow map for a camera's pass (opaque casters it can see
    // by its culling mask, near it); shadow_.active says whether one is in force.
    void drawShadowMap(const Camera& camera, Vec3 cameraPos);
    // Writes instance data into the shared instance buffer (grown as needed).
    void uploadInstances(const std::vector<float>& data);
    unsigned textureHandle(const Texture* t) const;
    bool ensureMesh(Mesh& mesh);

    std::unique_ptr<Programs> programs_;
    struct ShadowMap {
        gl::TextureObject depth;
        gl::Framebuffer framebuffer;
        int builtSize = 0;  // the size the texture was made at
        ShadowFrustum frustum;
        bool active = false;  // drawn for the current pass
    } shadow_;
    int shadowSize_ = 0;
    float detailCull_ = 0;
    float lightFrom_ = 0;
    std::shared_ptr<Texture> clouds_;
    struct Caster {
        Mesh* mesh;
        Mat4 model;
    };
    std::vector<Caster> casters_;
    gl::VertexArray spriteVao_, overlayVao_, skyVao_;
    gl::Buffer spriteVbo_, overlayVbo_, instanceVbo_;
    std::size_t instanceCapacity_ = 0;
    std::shared_ptr<Texture> white_;
    PassLights passLights_;
    std::vector<MeshItem> items_, sortedItems_;
    struct RunOrder {
        float reach;
        std::size_t index;
    };
    std::vector<RunOrder> runOrder_;
    std::vector<float> instanceData_;
    std::vector<SpriteVertex> spriteScratch_;
    PipelineStats stats_;
    std::uint64_t passId_ = 0;
};

}  // namespace glb::render
