// The GL side of drawing: shader programs, camera passes and the 2D overlay.
//
// A camera pass: bind the target and clear it by the camera's clear flags;
// opaque meshes that pass the frustum test, sorted by (mesh, material,
// texture, near to far) and drawn instanced; the sky gradient on the far
// plane, so only uncovered pixels are shaded; transparent meshes back to
// front; then particles and trails as camera-facing sprites, blended, without
// depth writes. Blending keeps the target's alpha at 1 so read-backs and
// screenshots are opaque.
//
// Tuned for software rasterisers (llvmpipe, the offscreen backend): lighting
// is worked out per vertex unless a material asks for per-pixel lighting,
// untextured surfaces skip the texture lookup, and big batches are flushed so
// that vertex work on this thread overlaps pixel work on the rasteriser's.
#include "engine/render/pipeline.h"
#include "engine/render/world_lines.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/render/backend.h"
#include "engine/render/camera.h"
#include "engine/render/content_path.h"
#include "engine/render/draw2d.h"
#include "engine/render/gpu_mesh.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/particles.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_texture.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/render/trail.h"
#include "engine/render/world.h"

namespace glb::render {
namespace {

// Must equal the literal 8 in uLightPos, uLightColor and uLightSpot, because preparePass uploads
// this many vectors to each array. It also has to stay below 16: LitVariant::key gives each light
// count only four bits.
constexpr int kMaxLights = 8;

// The lit surfaces. One source, built per use: lighting worked out per
// vertex (the default: software rasterisers shade few vertices and many
// pixels) or per pixel (materials that ask for it: large surfaces under
// point and spot lights), with or without a texture, and specialised for the
// pass's lights (how many of each type) and fog mode, so that no lane runs
// code for a light type or fog mode that is not there. Software rasterisers
// run both sides of a branch, so a branch-free shader is the cheap one.
//
// Defines: PIXEL_LIT, TEXTURED, UNLIT, SPECULAR, DIR_LIGHTS, POINT_LIGHTS,
// SPOT_LIGHTS (the light arrays hold directional, then point, then spot
// lights) and FOG_MODE (0 off, 1 linear, 2 exp, 3 exp2).
const char* kLitCommon = R"(
uniform vec3 uAmbient;
uniform vec4 uLightPos[8];    // xyz: direction towards the light, or its position
uniform vec4 uLightColor[8];  // rgb: colour times intensity; a: range
uniform vec4 uLightSpot[8];   // xyz: the spot's forward axis; w: cosine of half the cone
uniform vec3 uCameraPos;
uniform float uSpecular;
uniform vec3 uFogParams;      // density, start, end
void addLight(int i, vec3 l, float att, vec3 n, vec3 v, inout vec3 diffuse, inout vec3 spec) {
    float ndl = max(dot(n, l), 0.0);
    diffuse += uLightColor[i].rgb * (ndl * att);
#ifdef SPECULAR
    vec3 h = normalize(l + v);
    float k = max(dot(n, h), 0.0);  // k^32 by squaring: cheaper than pow()
    k *= k; k *= k; k *= k; k *= k; k *= k;
    spec += ndl > 0.0 ? uLightColor[i].rgb * (k * uSpecular * att) : vec3(0.0);
#endif
}
// Towards a point or spot light from `world`, and the range fall-off.
float falloff(int i, vec3 world, out vec3 l) {
    vec3 d = uLightPos[i].xyz - world;
    float dist = length(d);
    l = d / max(dist, 1e-4);
    float r = dist / max(uLightColor[i].a, 1e-4);
    float att = clamp(1.0 - r * r, 0.0, 1.0);
    return att * att;
}
void shade(vec3 world, vec3 n, out vec3 diffuse, out vec3 spec) {
    diffuse = vec3(1.0);
    spec = vec3(0.0);
#ifndef UNLIT
    diffuse = uAmbient;
#ifdef SPECULAR
    vec3 v = normalize(uCameraPos - world);
#else
    vec3 v = vec3(0.0);
#endif
    for (int i = 0; i < DIR_LIGHTS; ++i) addLight(i, uLightPos[i].xyz, 1.0, n, v, diffuse, spec);
    for (int i = DIR_LIGHTS; i < DIR_LIGHTS + POINT_LIGHTS; ++i) {
        vec3 l;
        float att = falloff(i, world, l);
        addLight(i, l, att, n, v, diffuse, spec);
    }
    for (int i = DIR_LIGHTS + POINT_LIGHTS; i < DIR_LIGHTS + POINT_LIGHTS + SPOT_LIGHTS; ++i) {
        vec3 l;
        float att = falloff(i, world, l);
        float c = dot(-l, uLightSpot[i].xyz);
        float outer = uLightSpot[i].w;
        att *= smoothstep(outer, mix(outer, 1.0, 0.25), c);
        addLight(i, l, att, n, v, diffuse, spec);
    }
#endif
}
#if FOG_MODE != 0
float fogFactor(vec3 world) {
    float d = length(uCameraPos - world);
#if FOG_MODE == 1
    return clamp((uFogParams.z - d) / max(uFogParams.z - uFogParams.y, 1e-4), 0.0, 1.0);
#elif FOG_MODE == 2
    return exp(-uFogParams.x * d);
#else
    float k = uFogParams.x * d;
    return exp(-k * k);
#endif
}
#endif
)";

// Per vertex, the instance colour (constant over a triangle) folds into the
// interpolated light: untextured surfaces interpolate their finished colour
// and the pixels only apply fog.
const char* kLitVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec3 iInvScaleSq;  // 1 / scale^2 per axis: normals of a rotated, scaled object
layout(location = 8) in vec4 iColor;
uniform mat4 uViewProj;
uniform vec4 uUvTransform;
uniform vec4 uColor;
#ifdef TEXTURED
out vec2 vUv;
#endif
#ifdef PIXEL_LIT
out vec4 vColor;
out vec3 vWorld;
out vec3 vNormal;
#else
out vec4 vLit;     // colour times light (plus the highlight when untextured), alpha
#ifdef TEXTURED
out vec3 vSpec;
#endif
#if FOG_MODE != 0
out float vFog;
#endif
#endif
void main() {
    vec4 world = mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPos, 1.0);
    // R * S^-1 * n, the inverse transpose of R * S, as (R * S) * (S^-2 * n).
    vec3 n = mat3(iModel0.xyz, iModel1.xyz, iModel2.xyz) * (aNormal * iInvScaleSq);
#ifdef TEXTURED
    vUv = aUv * uUvTransform.xy + uUvTransform.zw;
#endif
    vec4 color = iColor * uColor;
#ifdef PIXEL_LIT
    vColor = color;
    vWorld = world.xyz;
    vNormal = n;
#else
    vec3 light, spec;
    shade(world.xyz, normalize(n), light, spec);
#ifdef TEXTURED
    vLit = vec4(color.rgb * light, color.a);
    vSpec = spec;
#else
    vLit = vec4(color.rgb * light + spec, color.a);
#endif
#if FOG_MODE != 0
    vFog = fogFactor(world.xyz);
#endif
#endif
    gl_Position = uViewProj * world;
}
)";

// The inputs mirror the vertex stage's outputs under the same defines, so the two must change
// together. shade() and fogFactor() may be called only inside PIXEL_LIT, as litProgram puts
// kLitCommon in front of this source for per-pixel variants alone. Interpolation shortens normals,
// hence the normalize(). Fog comes last, over the highlight too: a factor of 1 leaves the colour
// alone, and 0.25 gives three quarters fog colour.
const char* kLitFragment = R"(
#ifdef TEXTURED
in vec2 vUv;
uniform sampler2D uTex;
#endif
#ifdef PIXEL_LIT
in vec4 vColor;
in vec3 vWorld;
in vec3 vNormal;
#else
in vec4 vLit;
#ifdef TEXTURED
in vec3 vSpec;
#endif
#if FOG_MODE != 0
in float vFog;
#endif
#endif
out vec4 oColor;
uniform vec3 uFogColor;
void main() {
#ifdef PIXEL_LIT
    vec4 base = vColor;
#ifdef TEXTURED
    base *= texture(uTex, vUv);
#endif
    vec3 light, spec;
    shade(vWorld, normalize(vNormal), light, spec);
    vec4 c = vec4(base.rgb * light + spec, base.a);
#if FOG_MODE != 0
    float fog = fogFactor(vWorld);
#endif
#else
#ifdef TEXTURED
    vec4 t = texture(uTex, vUv);
    vec4 c = vec4(t.rgb * vLit.rgb + vSpec, t.a * vLit.a);
#else
    vec4 c = vLit;
#endif
#if FOG_MODE != 0
    float fog = vFog;
#endif
#endif
#if FOG_MODE != 0
    c.rgb = mix(uFogColor, c.rgb, fog);
#endif
    oColor = c;
}
)";

// Particles, trails and the 2D overlay: position, texture coordinate, colour.
const char* kSpriteVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uMatrix;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uMatrix * vec4(aPos, 1.0);
}
)";

// The result is the vertex colour times the uniform tint, times the texel when TEXTURED is
// defined. The plain variant never samples uTex, so its location there is -1, which glUniform1i
// ignores.
const char* kSpriteFragment = R"(
in vec2 vUv;
in vec4 vColor;
out vec4 oColor;
uniform sampler2D uTex;
uniform vec4 uColor;
void main() {
#ifdef TEXTURED
    oColor = texture(uTex, vUv) * vColor * uColor;
#else
    oColor = vColor * uColor;
#endif
}
)";

// The sky: a grid of 8 x 8 cells over the screen on the far plane. The
// colour is worked out at the grid's corners from the view ray there and
// interpolated (a gradient is smooth enough for that); pixels only copy it.
constexpr int kSkyCells = 8;
// Needs no vertex attributes, as everything follows from gl_VertexID. Vertex 62 is cell 10, corner
// 2: cx = 2, cy = 1, dx = dy = 1, so p = (3, 2) / 8 * 2 - 1 = (-0.25, -0.5). The local `cells`
// must stay equal to kSkyCells, which sets how many vertices drawSky asks for.
const char* kSkyVertex = R"(#version 330 core
uniform mat4 uInvViewProj;
uniform vec3 uTop;
uniform vec3 uBottom;
out vec3 vColor;
void main() {
    const int cells = 8;
    int cell = gl_VertexID / 6, corner = gl_VertexID % 6;
    int cx = cell % cells, cy = cell / cells;
    // Two triangles per cell: (0,0) (1,0) (1,1) and (0,0) (1,1) (0,1).
    int dx = (corner == 1 || corner == 2 || corner == 4) ? 1 : 0;
    int dy = (corner == 2 || corner == 4 || corner == 5) ? 1 : 0;
    vec2 p = vec2(cx + dx, cy + dy) / float(cells) * 2.0 - 1.0;
    vec4 a = uInvViewProj * vec4(p, -1.0, 1.0);
    vec4 b = uInvViewProj * vec4(p, 1.0, 1.0);
    vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
    // Bottom colour at and below the horizon, easing into the top colour
    // towards the zenith.
    float t = smoothstep(0.0, 1.0, clamp(dir.y, 0.0, 1.0));
    vColor = mix(uBottom, uTop, t);
    gl_Position = vec4(p, 1.0, 1.0);  // on the far plane: drawn only where nothing else is
}
)";

// Alpha is written as 1 because the sky is drawn with blending off, so this value lands in the
// target as it is.
const char* kSkyFragment = R"(#version 330 core
in vec3 vColor;
out vec4 oColor;
void main() {
    oColor = vec4(vColor, 1.0);
}
)";

void setBlend(bool on, bool additive) {
    if (!on) {
        glDisable(GL_BLEND);
        return;
    }
    glEnable(GL_BLEND);
    // The colour blends; the target's alpha stays as it is (opaque).
    if (additive) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
}

}  // namespace

// One built variant of the lit shader with its uniform locations. A uniform that the variant
// compiled out has location -1, and GL silently ignores writes to -1, so the same upload code
// serves each variant.
struct Pipeline::LitProgram {
    gl::Program program;  // empty when this variant does not build
    GLint viewProj, uvTransform, tex, color, ambient, lightPos, lightColor, lightSpot, cameraPos, specular, fogColor,
        fogParams;
    // Uniform values stay in a GL program until overwritten. While this equals passId_, drawMeshes
    // can return to the program without uploading the camera, lights and fog again.
    std::uint64_t preparedPass = 0;  // the pass whose camera, lights and fog it holds
};

namespace {

// What a lit program is specialised for, packed into a map key.
struct LitVariant {
    // The shader tests these four with #ifdef. drawMeshes never sets perPixel or specular together
    // with unlit, which keeps needless variants from being built.
    bool perPixel = false, textured = false, unlit = false, specular = false;
    int fogMode = 0;  // 0 off, 1 linear, 2 exp, 3 exp2
    // Lights of each type, which become the loop bounds in shade(). They stay 0 for unlit
    // materials, so a change of lights does not call for new unlit variants.
    int dir = 0, point = 0, spot = 0;
    // Flags take bits 0 to 3, the fog mode bits 4 to 7, and the directional, point and spot counts
    // four bits each from bit 8. Specular with one directional light gives 8 | 1 << 8 = 264. A
    // value above 15 would spill into the next field and pick a wrong variant. litProgram unpacks
    // the same layout, so change both together.
    std::uint32_t key() const {
        return (perPixel ? 1u : 0u) | (textured ? 2u : 0u) | (unlit ? 4u : 0u) | (specular ? 8u : 0u) |
               static_cast<std::uint32_t>(fogMode) << 4 | static_cast<std::uint32_t>(dir) << 8 |
               static_cast<std::uint32_t>(point) << 12 | static_cast<std::uint32_t>(spot) << 16;
    }
    // Builds the head of both shader stages. GLSL wants #version before anything else, so the lit
    // sources carry none and this text must come first.
    std::string defines() const {
        std::string d = "#version 330 core\n";
        if (perPixel) d += "#define PIXEL_LIT 1\n";
        if (textured) d += "#define TEXTURED 1\n";
        if (unlit) d += "#define UNLIT 1\n";
        if (specular) d += "#define SPECULAR 1\n";
        // These four are always defined, even as 0, because the shader uses them as values in loop
        // bounds and #if tests. The flags above are tested with #ifdef, so a false one has to be
        // left out rather than defined as 0.
        d += "#define DIR_LIGHTS " + std::to_string(dir) + "\n#define POINT_LIGHTS " + std::to_string(point) +
             "\n#define SPOT_LIGHTS " + std::to_string(spot) + "\n#define FOG_MODE " + std::to_string(fogMode) + "\n";
        return d;
    }
};

}  // namespace

// Lit variants are kept by their LitVariant key. Each sits behind its own pointer, so its address
// holds while the map grows; drawMeshes relies on this when it keeps `bound` across further
// litProgram calls.
struct Pipeline::Programs {
    std::unordered_map<std::uint32_t, std::unique_ptr<LitProgram>> lit;
    // Index 0 is the plain variant and 1 the textured one, and the same index picks the matching
    // uniform locations in `s`.
    gl::Program sprite[2], sky;  // sprite[textured]
    struct {
        GLint matrix, tex, color;
    } s[2]{};
    struct {
        GLint invViewProj, top, bottom;
    } k{};
};

// One mesh that passed culling, valid only within a single drawMeshes call: the pointers are
// borrowed from the world's renderers and nothing here owns them. drawMeshes fills it by position,
// so the order of the fields matters.
struct Pipeline::MeshItem {
    Mesh* mesh;
    const Material* material;
    const Texture* texture;
    const Renderer* renderer;
    // Measured to the centre of the bounds and signed. It can be negative for a large mesh whose
    // centre lies behind the camera while part of it is still in view.
    float depth;  // distance along the view axis
    Mat4 model;
    Vec3 scale;
};

// Constructor and destructor are defined here, after the nested structs, so that the members
// holding them are built and destroyed with complete types.
Pipeline::Pipeline() = default;
Pipeline::~Pipeline() = default;

// Needs a current GL context and must succeed before anything is drawn. It stops at the first
// program that fails to build, and the steps after that point have then not run. programs_ is
// created first because litProgram stores its result there.
bool Pipeline::init() {
    programs_ = std::make_unique<Programs>();
    Programs& p = *programs_;
    auto u = [](const gl::Program& prog, const char* name) { return glGetUniformLocation(prog.get(), name); };
    // The common lit program, built now so that a broken source shows at
    // start-up; the other variants are built when first drawn.
    LitVariant common;
    // Together with one directional light this is key 264: lit per vertex, untextured, with
    // highlights and no fog. It exercises kLitCommon, kLitVertex and kLitFragment in one build.
    common.specular = true;
    common.dir = 1;
    if (!litProgram(common.key())) return false;
    // `t` serves both as the TEXTURED switch and as the index into sprite[] and s[], which is why
    // drawSprites and drawOverlay can pick a program with a plain 0 or 1.
    for (int t = 0; t < 2; ++t) {
        const std::string head = std::string("#version 330 core\n") + (t ? "#define TEXTURED 1\n" : "");
        p.sprite[t] = gl::makeProgram("sprite", (head + kSpriteVertex).c_str(), (head + kSpriteFragment).c_str());
        if (!p.sprite[t]) return false;
        p.s[t] = {u(p.sprite[t], "uMatrix"), u(p.sprite[t], "uTex"), u(p.sprite[t], "uColor")};
        // glUniform writes to the current program, so it has to be bound first. The sampler's unit
        // is kept in the program, so setting it to 0 once is enough; drawing code only binds
        // textures to GL_TEXTURE0.
        glUseProgram(p.sprite[t].get());
        glUniform1i(p.s[t].tex, 0);
    }
    p.sky = gl::makeProgram("sky", kSkyVertex, kSkyFragment);
    if (!p.sky) return false;
    p.k = {u(p.sky, "uInvViewProj"), u(p.sky, "uTop"), u(p.sky, "uBottom")};
    glUseProgram(0);

    instanceVbo_ = gl::makeBuffer();
    // Stays without attributes. The core profile refuses to draw with no vertex array bound, even
    // when the shader takes its positions from gl_VertexID alone.
    skyVao_ = gl::makeVertexArray();

    // One layout for sprites (3D) and the overlay (2D pixels, z = 0).
    spriteVao_ = gl::makeVertexArray();
    spriteVbo_ = gl::makeBuffer();
    // glVertexAttribPointer records the buffer bound at that moment in the bound vertex array, so
    // both binds must come before the pointers. drawSprites can later refill the same buffer with
    // glBufferData without setting the layout again.
    glBindVertexArray(spriteVao_.get());
    glBindBuffer(GL_ARRAY_BUFFER, spriteVbo_.get());
    const GLsizei stride = sizeof(SpriteVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(SpriteVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(SpriteVertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(SpriteVertex, r)));

    overlayVao_ = gl::makeVertexArray();
    overlayVbo_ = gl::makeBuffer();
    glBindVertexArray(overlayVao_.get());
    glBindBuffer(GL_ARRAY_BUFFER, overlayVbo_.get());
    const GLsizei ostride = sizeof(Draw2D::Vertex);
    glEnableVertexAttribArray(0);
    // Only x and y are supplied. GL fills in a missing z with 0, which lets the overlay share the
    // sprite shader and its vec3 position.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, ostride, reinterpret_cast<void*>(offsetof(Draw2D::Vertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, ostride, reinterpret_cast<void*>(offsetof(Draw2D::Vertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, ostride, reinterpret_cast<void*>(offsetof(Draw2D::Vertex, r)));
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);

    // Stands in for a missing texture in textureHandle. Multiplying by white leaves the surface's
    // colour and alpha unchanged.
    white_ = Texture::solid({255, 255, 255, 255});
    white_->setName("(white)");
    return true;
}

// Finds the variant for a key or builds it on first use. The slot is filled even when the build
// fails, so a broken variant is compiled and logged once and later requests get nullptr at once.
// Callers must handle nullptr: init gives up, and drawMeshes skips the surfaces.
Pipeline::LitProgram* Pipeline::litProgram(std::uint32_t key) {
    auto& slot = programs_->lit[key];
    if (slot) return slot->program ? slot.get() : nullptr;
    LitVariant v;
    // The inverse of LitVariant::key. For 264, bit 3 sets specular and 264 >> 8 & 15 gives one
    // directional light; everything else comes out 0 or false.
    v.perPixel = key & 1u, v.textured = key & 2u, v.unlit = key & 4u, v.specular = key & 8u;
    v.fogMode = static_cast<int>(key >> 4 & 15u);
    v.dir = static_cast<int>(key >> 8 & 15u), v.point = static_cast<int>(key >> 12 & 15u);
    v.spot = static_cast<int>(key >> 16 & 15u);
    slot = std::make_unique<LitProgram>();
    LitProgram& l = *slot;
    const std::string head = v.defines();
    // The vertex stage always gets kLitCommon. The fragment stage needs it only when lighting is
    // per pixel, since otherwise light and fog arrive already worked out. `head` leads both
    // because it holds the #version line.
    const std::string vs = head + kLitCommon + kLitVertex;
    const std::string fs = head + (v.perPixel ? kLitCommon : "") + kLitFragment;
    l.program = gl::makeProgram("lit", vs.c_str(), fs.c_str());
    if (!l.program) return nullptr;  // logged by makeProgram; this variant stays empty
    const gl::Program& g = l.program;
    auto u = [&](const char* name) { return glGetUniformLocation(g.get(), name); };
    l.viewProj = u("uViewProj"), l.uvTransform = u("uUvTransform"), l.tex = u("uTex"), l.color = u("uColor");
    l.ambient = u("uAmbient"), l.lightPos = u("uLightPos"), l.lightColor = u("uLightColor");
    l.lightSpot = u("uLightSpot"), l.cameraPos = u("uCameraPos"), l.specular = u("uSpecular");
    l.fogColor = u("uFogColor"), l.fogParams = u("uFogParams");
    // A variant can be built in the middle of a pass. Setting its sampler needs the program bound,
    // so the previous binding is saved and put back, and the caller sees no change of program.
    GLint current = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    glUseProgram(g.get());
    glUniform1i(l.tex, 0);
    glUseProgram(static_cast<GLuint>(current));
    return &l;
}

// Never returns 0 once init has made the white texture: a null texture and one whose glHandle() is
// 0 both fall back to white. Textured shaders can therefore sample without a special case.
unsigned Pipeline::textureHandle(const Texture* t) const {
    unsigned h = t ? t->glHandle() : 0;
    return h ? h : white_->glHandle();
}

// Uploads the mesh the first time it is needed and again when its generation no longer equals
// gl::generation(). Only those two things are checked, so edited vertices reach the GPU only after
// the mesh's Gpu has been dropped. False means there are no indices and nothing to draw.
bool Pipeline::ensureMesh(Mesh& mesh) {
    if (mesh.indices().empty()) return false;
    if (mesh.gpu() && mesh.gpu()->generation == gl::generation()) return true;
    auto g = std::make_unique<Mesh::Gpu>();
    g->generation = gl::generation();
    g->vao = gl::makeVertexArray();
    g->vertices = gl::makeBuffer();
    g->indices = gl::makeBuffer();
    g->indexCount = static_cast<int>(mesh.indices().size());
    glBindVertexArray(g->vao.get());
    glBindBuffer(GL_ARRAY_BUFFER, g->vertices.get());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices().size_bytes()), mesh.vertices().data(),
                 GL_STATIC_DRAW);
    // The element buffer binding belongs to the vertex array, so it must be made while the array
    // is bound. The draw call relies on it by passing a null index offset. The array is unbound
    // before returning, so that a later element buffer bind does not overwrite it.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g->indices.get());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices().size_bytes()), mesh.indices().data(),
                 GL_STATIC_DRAW);
    const GLsizei stride = sizeof(MeshVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
    // Per-instance attributes (model matrix, inverse squared scale, colour)
    // come from the shared instance buffer; their offsets are set per batch.
    for (GLuint a = 3; a <= 8; ++a) {
        glEnableVertexAttribArray(a);
        // A divisor of 1 moves the attribute on once per instance instead of once per vertex, so
        // all the vertices of one copy share its matrix, scale and colour.
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
    mesh.setGpu(std::move(g));
    return true;
}

// Clears the whole of whichever target is bound; it binds none itself. glClear obeys the scissor
// and the write masks, so these are reset first, or a leftover setting would leave parts of the
// target uncleared. The alpha of `c` is ignored and 1 is written.
void Pipeline::clear(Color c, int width, int height) {
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(c.r, c.g, c.b, 1);
    glClearDepth(1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Picks the lights for one pass in two steps: the strongest by weight up to kMaxLights, then those
// regrouped by type for the shader's loops. Must run before variants are chosen and before
// preparePass, as both read passLights_. The choice is made from the camera's position, so all
// meshes in a pass share one set.
void Pipeline::gatherLights(Vec3 cameraPos) {
    struct Pick {
        const Light* light;
        float weight;
    };
    std::vector<Pick> picks;
    for (const Light* l : world().lights.items) {
        // Such a light would still take one of the few slots and cost a shader loop step.
        if (l->intensity <= 0) continue;
        // The brightest channel times intensity; point and spot lights then divide this by 1 +
        // distance / range. A white light of intensity 2 and range 10 that is 30 units away weighs
        // 2 / (1 + 3) = 0.5. The floor of 0.001 on the range keeps a zero range from dividing by
        // zero.
        float w = l->intensity * std::max({l->color.r, l->color.g, l->color.b});
        if (l->type == LightType::Directional) w += 1e6f;  // directional lights first
        else w /= 1 + distance(l->transform().position(), cameraPos) / std::max(l->range, 0.001f);
        picks.push_back({l, w});
    }
    // Being stable, the sort keeps lights of equal weight in world order, so a tie at the cut-off
    // does not change the choice from frame to frame while that order holds. The second sort is
    // stable too, which keeps the stronger lights first within each type.
    std::stable_sort(picks.begin(), picks.end(), [](const Pick& a, const Pick& b) { return a.weight > b.weight; });
    picks.resize(std::min<std::size_t>(kMaxLights, picks.size()));
    // The programs take directional, then point, then spot lights.
    auto rank = [](const Light* l) { return l->type == LightType::Directional ? 0 : (l->type == LightType::Point ? 1 : 2); };
    std::stable_sort(picks.begin(), picks.end(), [&](const Pick& a, const Pick& b) { return rank(a.light) < rank(b.light); });
    PassLights& pl = passLights_;
    // Starts from a fresh value because ofType is counted up below, and counts from the previous
    // pass would otherwise add to it.
    pl = {};
    pl.count = static_cast<int>(picks.size());
    for (const Pick& p : picks) ++pl.ofType[rank(p.light)];
    for (int i = 0; i < pl.count; ++i) {
        const Light& l = *picks[i].light;
        const Transform& t = l.transform();
        Vec3 fwd = t.forward();
        // The shader wants a direction towards a directional light, hence the reversed forward
        // axis. For the other types it wants the position, from which falloff() works out
        // direction and distance.
        Vec3 p = l.type == LightType::Directional ? -fwd : t.position();
        pl.pos[i * 4 + 0] = p.x, pl.pos[i * 4 + 1] = p.y, pl.pos[i * 4 + 2] = p.z;
        pl.pos[i * 4 + 3] = l.type == LightType::Directional ? 0.f : (l.type == LightType::Point ? 1.f : 2.f);
        // Intensity is multiplied in here, once per pass, so the shader does not have to. The
        // fourth component carries the range that falloff() divides by.
        pl.color[i * 4 + 0] = l.color.r * l.intensity, pl.color[i * 4 + 1] = l.color.g * l.intensity;
        pl.color[i * 4 + 2] = l.color.b * l.intensity, pl.color[i * 4 + 3] = l.range;
        pl.spot[i * 4 + 0] = fwd.x, pl.spot[i * 4 + 1] = fwd.y, pl.spot[i * 4 + 2] = fwd.z;
        // Degrees to radians on half the cone: a spotAngle of 60 stores cos(30°), about 0.866. The
        // shader then fades from 0 at that edge to full strength at 0.866 + 0.25 * 0.134, about
        // 0.9. The clamp keeps the half angle between 0.5 and 89.5 degrees, so the two smoothstep
        // edges never meet.
        pl.spot[i * 4 + 3] = std::cos(std::clamp(l.spotAngle, 1.f, 179.f) * 0.5f * 0.0174532925f);
    }
}

// Uploads what stays the same for a whole pass. `l.program` must be current, because glUniform
// writes to the bound program. Colour, texture transform and specular strength belong to the
// material, so drawMeshes sets those itself.
void Pipeline::preparePass(const LitProgram& l, const Mat4& viewProj, Vec3 camPos) {
    const RenderSettings& rs = RenderSettings::current();
    const PassLights& pl = passLights_;
    glUniformMatrix4fv(l.viewProj, 1, GL_FALSE, viewProj.m);
    glUniform3f(l.cameraPos, camPos.x, camPos.y, camPos.z);
    glUniform4fv(l.lightPos, kMaxLights, pl.pos);
    glUniform4fv(l.lightColor, kMaxLights, pl.color);
    glUniform4fv(l.lightSpot, kMaxLights, pl.spot);
    glUniform3f(l.fogColor, rs.fogColor.r, rs.fogColor.g, rs.fogColor.b);
    glUniform3f(l.fogParams, rs.fogDensity, rs.fogStart, rs.fogEnd);
    glUniform3f(l.ambient, rs.ambientColor.r, rs.ambientColor.g, rs.ambientColor.b);
}

// Runs one camera's pass from binding the target to resetting the state. It returns early, with
// nothing cleared or drawn, when the target texture does not bind or the viewport covers no pixel.
// Sprites come after the meshes because they are tested against the meshes' depth and blend over
// their colour.
void Pipeline::drawCamera(Camera& cam, Backend& screen) {
    int tw = 0, th = 0;
    if (cam.targetTexture) {
        if (!cam.targetTexture->bind()) return;
        tw = cam.targetTexture->width();
        th = cam.targetTexture->height();
    } else {
        screen.bindScreen();
        screen.size(tw, th);
    }
    const Vec4 vp = cam.viewport;
    // Both edges are rounded on their own, rather than one edge and a width, so neighbouring
    // viewports meet without a gap or overlap. On a target 101 wide, a left half ends at
    // lround(50.5) = 51 and a right half starting at 0.5 begins at the same 51.
    const int x0 = std::clamp(static_cast<int>(std::lround(vp.x * tw)), 0, tw);
    const int y0 = std::clamp(static_cast<int>(std::lround(vp.y * th)), 0, th);
    const int x1 = std::clamp(static_cast<int>(std::lround((vp.x + vp.z) * tw)), 0, tw);
    const int y1 = std::clamp(static_cast<int>(std::lround((vp.y + vp.w) * th)), 0, th);
    if (x1 <= x0 || y1 <= y0) return;
    glViewport(x0, y0, x1 - x0, y1 - y0);
    // The viewport does not limit glClear, only the scissor does. Without it, a camera that covers
    // part of the target would wipe what other cameras drew beside it.
    glScissor(x0, y0, x1 - x0, y1 - y0);
    glEnable(GL_SCISSOR_TEST);
    // glClear leaves depth and colour untouched where writing is masked off, so both masks must be
    // on before the clears below.
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);

    const Mat4 view = cam.viewMatrix();
    const Mat4 viewProj = cam.projectionMatrix() * view;
    const Vec3 camPos = cam.transform().position();

    switch (cam.clearFlags) {
        case ClearFlags::Sky:
            // The sky is drawn on the far plane wherever nothing else is, so
            // every pixel of the viewport gets a colour: only depth needs clearing.
            glClearDepth(1);
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case ClearFlags::Color: {
            const Color c = cam.backgroundColor;
            glClearColor(c.r, c.g, c.b, 1);
            glClearDepth(1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        }
        // Colours drawn earlier stay, but fresh depth lets this camera's surfaces cover them
        // whatever their distance.
        case ClearFlags::Depth:
            glClearDepth(1);
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        // The old depth stays as well, so new surfaces are still hidden by nearer ones from an
        // earlier pass.
        case ClearFlags::Nothing: break;
    }
    // The sky is handed to drawMeshes instead of being drawn here, because it has to go between
    // the opaque and the transparent surfaces.
    drawMeshes(cam, viewProj, camPos, cam.clearFlags == ClearFlags::Sky);
    drawParticles(cam, viewProj);
    drawTrails(cam, viewProj, camPos);
    if (!cam.targetTexture) drawWorldLines(viewProj);

    // Puts back shared state for whatever draws next. A scissor or a closed depth mask left behind
    // would limit later clears.
    glBindVertexArray(0);
    glUseProgram(0);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    setBlend(false, false);
}

// Changes state that the caller has to allow for: it leaves culling off, blending off, depth
// writes on and its own program and vertex array bound. Within a mesh pass, drawMeshes repairs
// this after the call.
void Pipeline::drawSky(const Mat4& viewProj) {
    // After the opaque surfaces, at the far plane: the depth test leaves
    // only the uncovered pixels to shade.
    const RenderSettings& rs = RenderSettings::current();
    const Programs& p = *programs_;
    glEnable(GL_DEPTH_TEST);
    // The sky's depth is exactly 1, the same as the cleared depth, so GL_LESS would reject it
    // everywhere.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    setBlend(false, false);
    glUseProgram(p.sky.get());
    // Takes points of the clip volume back to world space. The shader does this for a near and a
    // far point at each grid corner, and their difference is the view ray.
    const Mat4 inv = inverse(viewProj);
    glUniformMatrix4fv(p.k.invViewProj, 1, GL_FALSE, inv.m);
    glUniform3f(p.k.top, rs.skyTop.r, rs.skyTop.g, rs.skyTop.b);
    glUniform3f(p.k.bottom, rs.skyBottom.r, rs.skyBottom.g, rs.skyBottom.b);
    glBindVertexArray(skyVao_.get());
    // 8 * 8 cells of 6 vertices, 384 in all, each placed by its index.
    glDrawArrays(GL_TRIANGLES, 0, kSkyCells * kSkyCells * 6);
    ++stats_.drawCalls;
    glDepthMask(GL_TRUE);
}

// Works in stages: cull into items_, sort, write one instance record per item in sorted order,
// gather the lights, then draw runs of equal items. Records and items share an index, so items_
// must not be reordered once instanceData_ is written. On the drawing path it ends with depth
// writes on and blending and culling off.
void Pipeline::drawMeshes(const Camera& cam, const Mat4& viewProj, Vec3 camPos, bool sky) {
    items_.clear();
    const Vec3 camFwd = cam.transform().forward();
    // The view frustum's planes (a, b, c, d with a unit normal pointing in),
    // from the rows of the view-projection matrix.
    Vec4 planes[6];
    // A point is inside when -w <= x <= w, and likewise for y and z, so each plane is row 3 plus
    // or minus row 0, 1 or 2; k / 2 picks the row and k % 2 the sign. Dividing by the normal's
    // length makes the plane test give a distance in world units, which can be compared with a
    // radius.
    for (int k = 0; k < 6; ++k) {
        const Vec4 r3 = viewProj.row(3), rk = viewProj.row(k / 2);
        Vec4 pl = (k % 2) ? r3 - rk : r3 + rk;
        const float n = std::sqrt(pl.x * pl.x + pl.y * pl.y + pl.z * pl.z);
        planes[k] = n > 0 ? pl * (1.0f / n) : pl;
    }
    for (MeshRenderer* r : world().meshes.items) {
        // Layer 3 is drawn only if cullingMask has bit 1 << 3 = 8 set. The & 31 keeps the shift
        // within the width of an int.
        if (!(cam.cullingMask & (1 << (r->object().layer() & 31)))) continue;
        const std::shared_ptr<Mesh>& mesh = r->meshData();
        // Meshes that are absent or have no indices drop out here, so each item's mesh has its
        // gpu() set by the time the draw loop uses it.
        if (!mesh || !ensureMesh(*mesh)) continue;
        const Mat4 model = r->transform().localToWorld();
        // Bounding sphere against the frustum.
        const Vec3 centre = transformPoint(model, (mesh->boundsMin() + mesh->boundsMax()) * 0.5f);
        const Vec3 scale = r->transform().lossyScale();
        // Half the diagonal of the local box times the largest axis scale, so the sphere encloses
        // the scaled mesh. A unit cube scaled by (1, 3, 2) gets 0.866 * 3, about 2.6. fabs is
        // there for mirrored objects, whose scale is negative.
        const float radius = length(mesh->boundsMax() - mesh->boundsMin()) * 0.5f *
                             std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
        bool outside = false;
        // One plane with the whole sphere behind it is enough to reject the mesh. A sphere just
        // outside a corner may still pass, which costs a draw but never hides something visible.
        for (const Vec4& pl : planes)
            if (pl.x * centre.x + pl.y * centre.y + pl.z * centre.z + pl.w < -radius) {
                outside = true;
                break;
            }
        if (outside) continue;
        const Material& m = r->drawMaterial(0);
        // A texture on the renderer takes precedence over the material's. The result, not the
        // material's own texture, is what sorting and batching compare.
        const Texture* tex = r->texture ? r->texture.get() : m.mainTexture.get();
        float depth = dot(centre - camPos, camFwd);
        items_.push_back({mesh.get(), &m, tex, r, depth, model, scale});
    }
    // The sky must be drawn even with no mesh in view, because for sky cameras drawCamera cleared
    // only depth and the colours are still old.
    if (items_.empty()) {
        if (sky) drawSky(viewProj);
        return;
    }
    // Opaque first, grouped so that one draw call covers a run (near to far
    // within it); then transparent, far to near.
    std::sort(items_.begin(), items_.end(), [](const MeshItem& a, const MeshItem& b) {
        if (a.material->transparent != b.material->transparent) return !a.material->transparent;
        // Blending depends on order, so distance alone decides here and mesh or material grouping
        // is given up.
        if (a.material->transparent) return a.depth > b.depth;
        // The pointer order has no meaning in itself. It only brings equal meshes, then materials,
        // then textures next to each other, so that the draw loop finds them as one run.
        if (a.mesh != b.mesh) return a.mesh < b.mesh;
        if (a.material != b.material) return a.material < b.material;
        if (a.texture != b.texture) return a.texture < b.texture;
        return a.depth < b.depth;  // near first, so that hidden pixels fail the depth test early
    });

    // Instance data: model matrix (16), 1 / scale^2 (3), padding (1), colour (4).
    constexpr int kFloats = 24;
    instanceData_.resize(items_.size() * kFloats);
    for (std::size_t i = 0; i < items_.size(); ++i) {
        float* d = &instanceData_[i * kFloats];
        const MeshItem& it = items_[i];
        std::copy(it.model.m, it.model.m + 16, d);
        // A scale of 2 gives 0.25. An axis flattened to nearly zero gives 0 instead of infinity,
        // which keeps the transformed normals finite.
        auto inv2 = [](float v) { return std::fabs(v) > 1e-6f ? 1.0f / (v * v) : 0.0f; };
        d[16] = inv2(it.scale.x), d[17] = inv2(it.scale.y), d[18] = inv2(it.scale.z), d[19] = 0;
        const Color c = it.renderer->color;
        d[20] = c.r, d[21] = c.g, d[22] = c.b, d[23] = c.a;
    }
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_.get());
    const std::size_t bytes = instanceData_.size() * sizeof(float);
    if (bytes > instanceCapacity_) {
        // Growth at least doubles, so a slowly growing scene does not enlarge the buffer every
        // frame. With room for 10 records (960 bytes), an eleventh needs 1056 and the capacity
        // becomes 1920. Passing a null pointer here and below gives the buffer new storage, so the
        // upload need not wait for draws still reading the old data.
        instanceCapacity_ = std::max(bytes, instanceCapacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_STREAM_DRAW);
    } else {
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_STREAM_DRAW);  // orphan
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instanceData_.data());

    gatherLights(camPos);
    // Makes each program's preparedPass out of date, so its camera, light and fog values are
    // uploaded again when it is first used in this pass.
    ++passId_;
    const RenderSettings& rs = RenderSettings::current();
    // Must give the numbers that FOG_MODE has in the shader. A mode that is neither Linear nor Exp
    // falls through to 3.
    const int fogMode = !rs.fog ? 0 : (rs.fogMode == FogMode::Linear ? 1 : (rs.fogMode == FogMode::Exp ? 2 : 3));
    const LitProgram* bound = nullptr;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // left-handed space: front faces wind clockwise on screen
    glActiveTexture(GL_TEXTURE0);

    const Material* boundMaterial = nullptr;
    const Texture* boundTexture = nullptr;
    // Set again after each change of program. Colour, texture transform and specular strength live
    // in the program, so they must be uploaded to the new one even if the material is the same, as
    // when one renderer overrides a texture and another has none.
    bool first = true;
    std::size_t i = 0;
    while (i < items_.size()) {
        const MeshItem& it = items_[i];
        if (sky && it.material->transparent) {
            // The sky goes between the opaque surfaces and the blended ones.
            drawSky(viewProj);
            sky = false;
            // drawSky has bound its own program. Forgetting `bound` forces the next step to
            // rebind, which also sets `first` and so restores the material's blending and depth
            // state. Culling is not covered by that and is switched back on here.
            bound = nullptr;
            glEnable(GL_CULL_FACE);
        }
        // Items i up to, but not including, j go out in one draw. Five equal opaque items starting
        // at 0 give j = 5 and a single call with five instances. A transparent item always forms a
        // run of one.
        std::size_t j = i + 1;
        if (!it.material->transparent)
            while (j < items_.size() && items_[j].mesh == it.mesh && items_[j].material == it.material &&
                   items_[j].texture == it.texture)
                ++j;
        const Material& m = *it.material;
        // Describes the cheapest program that can draw this run. For an unlit material, per-pixel
        // lighting, highlights and light counts all stay off, so only texture and fog tell unlit
        // variants apart.
        LitVariant variant;
        variant.unlit = m.unlit;
        variant.perPixel = m.perPixel && !m.unlit;
        variant.textured = it.texture != nullptr;
        variant.specular = !m.unlit && m.specular > 0;
        variant.fogMode = fogMode;
        if (!m.unlit) {
            variant.dir = passLights_.ofType[0];
            variant.point = passLights_.ofType[1];
            variant.spot = passLights_.ofType[2];
        }
        LitProgram* lp = litProgram(variant.key());
        if (!lp) {  // a variant that does not build: its surfaces are skipped
            // Moves past the whole run; without this step the loop would never end.
            i = j;
            continue;
        }
        LitProgram& l = *lp;
        if (bound != &l) {
            glUseProgram(l.program.get());
            // Must come after glUseProgram, since the upload goes to the current program. If a
            // pass uses programs A, B and A again, the second visit to A finds its values still in
            // place and skips this.
            if (l.preparedPass != passId_) {
                preparePass(l, viewProj, camPos);
                l.preparedPass = passId_;
            }
            bound = &l;
            first = true;
        }
        if (first || boundMaterial != &m) {
            const Color c = m.finalColor();
            glUniform4f(l.color, c.r, c.g, c.b, c.a);
            glUniform4f(l.uvTransform, m.tiling.x, m.tiling.y, m.offset.x, m.offset.y);
            glUniform1f(l.specular, m.specular);
            // Transparent surfaces are still tested against depth but do not write it, so
            // particles and trails drawn later can show through them. The material's blend mode
            // counts only when it is transparent.
            if (m.transparent) {
                setBlend(true, m.blend == BlendMode::Additive);
                glDepthMask(GL_FALSE);
            } else {
                setBlend(false, false);
                glDepthMask(GL_TRUE);
            }
            boundMaterial = &m;
        }
        if (first || boundTexture != it.texture) {
            glBindTexture(GL_TEXTURE_2D, textureHandle(it.texture));
            boundTexture = it.texture;
        }
        first = false;
        glBindVertexArray(it.mesh->gpu()->vao.get());
        // The array buffer binding is not part of the vertex array, and ensureMesh changes it. It
        // has to be the instance buffer when the pointers below are set, because each pointer
        // captures the buffer bound at that moment.
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_.get());
        // Starts the instance attributes at the run's first record: i = 5 gives byte 480. Moving
        // the pointers does the work of a base instance, which GL 3.3 draw calls do not offer.
        const std::size_t base = i * kFloats * sizeof(float);
        const GLsizei stride = kFloats * sizeof(float);
        // A mat4 fills four attribute slots, here 3 to 6, one column of 16 bytes each.
        for (GLuint a = 0; a < 4; ++a)
            glVertexAttribPointer(3 + a, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + a * 16));
        glVertexAttribPointer(7, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + 64));
        glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + 80));
        glDrawElementsInstanced(GL_TRIANGLES, it.mesh->gpu()->indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(j - i));
        ++stats_.drawCalls;
        stats_.meshesDrawn += static_cast<int>(j - i);
        // A software rasteriser shades vertices on this thread and pixels on
        // its own once the work is flushed: flushing after a big batch lets
        // the two overlap.
        if (j - i >= 64) glFlush();
        i = j;
    }
    glDepthMask(GL_TRUE);
    setBlend(false, false);
    glDisable(GL_CULL_FACE);
    // Reached with `sky` still set only when no transparent item came up in the loop, so the
    // opaque surfaces are complete and the sky can fill what is left.
    if (sky) drawSky(viewProj);
}

// The shared path for particles, trails and world lines, with one draw per call. Blending is
// always on here, while depth test, depth writes and culling are the caller's to set beforehand.
// The vertices are uploaded before returning, so the caller may reuse its vector at once.
void Pipeline::drawSprites(const std::vector<SpriteVertex>& v, const Mat4& matrix, const Texture* tex, Color tint,
                           bool additive, GLenum mode) {
    if (v.empty()) return;
    const Programs& p = *programs_;
    const int t = tex ? 1 : 0;
    glUseProgram(p.sprite[t].get());
    glUniformMatrix4fv(p.s[t].matrix, 1, GL_FALSE, matrix.m);
    glUniform4f(p.s[t].color, tint.r, tint.g, tint.b, tint.a);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, textureHandle(tex));
    setBlend(true, additive);
    glBindVertexArray(spriteVao_.get());
    glBindBuffer(GL_ARRAY_BUFFER, spriteVbo_.get());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(SpriteVertex)), v.data(), GL_STREAM_DRAW);
    glDrawArrays(mode, 0, static_cast<GLsizei>(v.size()));
    ++stats_.drawCalls;
}

// Holds the one callback shared by all pipelines, created on first use. It is returned by
// reference so that setWorldLineSource can replace it. An empty source means there are no lines.
static WorldLineSource& worldLineSource() {
    static WorldLineSource source;
    return source;
}

// Asks the source for fresh lines on each call and draws them as vertex pairs, already in world
// space. The depth test is off, so lines show through surfaces. drawCamera calls this last, which
// keeps later drawing from covering them.
void Pipeline::drawWorldLines(const Mat4& viewProj) {
    const WorldLineSource& source = worldLineSource();
    if (!source) return;
    std::vector<WorldLine> lines;
    source(lines);
    if (lines.empty()) return;
    // The scratch vector is shared with particles and trails. Each user clears it first, and its
    // memory is kept for the next.
    spriteScratch_.clear();
    spriteScratch_.reserve(lines.size() * 2);
    for (const WorldLine& l : lines) {
        const Color c = l.color;
        spriteScratch_.push_back({l.from.x, l.from.y, l.from.z, 0, 0, c.r, c.g, c.b, c.a});
        spriteScratch_.push_back({l.to.x, l.to.y, l.to.z, 0, 0, c.r, c.g, c.b, c.a});
    }
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    drawSprites(spriteScratch_, viewProj, nullptr, Color{1, 1, 1, 1}, false, GL_LINES);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
}

// Builds a quad per particle on the CPU, spanned by the camera's right and up axes so that it
// faces the view, and draws each system with one call. Particles are hidden by nearer surfaces but
// write no depth, so they do not cut holes into each other.
void Pipeline::drawParticles(const Camera& cam, const Mat4& viewProj) {
    if (world().particles.items.empty()) return;
    const Vec3 right = cam.transform().right(), up = cam.transform().up();
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    for (const ParticleSystem* ps : world().particles.items) {
        if (ps->particleCount() == 0) continue;
        if (!(cam.cullingMask & (1 << (ps->object().layer() & 31)))) continue;
        const ParticleRenderer* pr = ps->object().getComponent<ParticleRenderer>();
        if (pr && !pr->isActiveAndEnabled()) continue;  // a switched-off renderer hides the system
        // Declared outside the branch so that the loaded material outlives it: `m` and possibly
        // `tex` point into it until drawSprites has run. Used for systems that have no
        // ParticleRenderer.
        std::shared_ptr<Material> fallback;
        const Material* m = nullptr;
        if (pr) m = &pr->drawMaterial(0);
        else {
            fallback = loadMaterialAsset("particle");
            m = fallback.get();
        }
        const Texture* tex = pr && pr->texture ? pr->texture.get() : m->mainTexture.get();
        bool additive = m->blend == BlendMode::Additive;
        // The renderer's own blend setting wins unless it is ParticleBlend::Material, which leaves
        // the choice to the material.
        if (pr && pr->blend != ParticleBlend::Material) additive = pr->blend == ParticleBlend::Additive;
        Color tint = m->finalColor() * (pr ? pr->color : Color::white());

        auto& v = spriteScratch_;
        v.clear();
        v.reserve(static_cast<std::size_t>(ps->particleCount()) * 6);
        for (const Particle& q : ps->particles()) {
            const float h = q.size * 0.5f;
            const Vec3 r = right * h, u = up * h;
            const Vec3 c[4] = {q.position - r - u, q.position + r - u, q.position + r + u, q.position - r + u};
            const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            // Splits the corners, listed around the quad, into two triangles along the diagonal
            // 0-2. There is no index buffer, so corners 0 and 2 are stored twice, which makes the
            // six vertices per particle reserved above.
            static constexpr int order[6] = {0, 1, 2, 0, 2, 3};
            for (int k : order)
                v.push_back({c[k].x, c[k].y, c[k].z, uv[k][0], uv[k][1], q.color.r, q.color.g, q.color.b, q.color.a});
        }
        stats_.particlesDrawn += ps->particleCount();
        drawSprites(v, viewProj, tex, tint, additive);
    }
    glDepthMask(GL_TRUE);
}

// Turns each trail into a flat ribbon facing the camera. Each point first gets an edge across the
// trail, and then neighbouring edges are joined by quads. Because the edges depend on camPos, the
// ribbon is built anew for each camera.
void Pipeline::drawTrails(const Camera& cam, const Mat4& viewProj, Vec3 camPos) {
    if (world().trails.items.empty()) return;
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    for (const TrailRenderer* tr : world().trails.items) {
        const auto& pts = tr->points();
        const int n = static_cast<int>(pts.size());
        // A ribbon needs two points. This also keeps n - 1 from being zero in the division below.
        if (n < 2) continue;
        if (!(cam.cullingMask & (1 << (tr->object().layer() & 31)))) continue;
        const Material& m = tr->drawMaterial(0);
        const Texture* tex = tr->texture ? tr->texture.get() : m.mainTexture.get();
        auto& v = spriteScratch_;
        v.clear();
        struct Edge {
            Vec3 a, b;
            Color c;
            float u;
        };
        std::vector<Edge> edges(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            const Vec3 p = pts[static_cast<std::size_t>(i)].position;
            // Neighbours are clamped at the ends, so an inner point takes its direction from both
            // sides while the first and last use the one segment they have.
            const Vec3 prev = pts[static_cast<std::size_t>(std::max(0, i - 1))].position;
            const Vec3 next = pts[static_cast<std::size_t>(std::min(n - 1, i + 1))].position;
            Vec3 tangent = prev - next;
            Vec3 side = cross(tangent, camPos - p);
            float l = length(side);
            // The cross product vanishes when neighbouring points coincide or the trail runs
            // straight towards the camera. Dividing by that length would give invalid positions,
            // so the camera's right axis is used instead.
            side = l > 1e-6f ? side / l : cam.transform().right();
            // Runs from 0 at the first point to 1 at the last by index, not by length: with 5
            // points, point 1 is at 0.25 however far apart they lie. It drives width, colour and
            // the texture's u.
            const float t = static_cast<float>(i) / static_cast<float>(n - 1);
            const float w = tr->widthAt(t) * 0.5f;
            edges[static_cast<std::size_t>(i)] = {p - side * w, p + side * w, tr->colorAt(t), t};
        }
        // Two triangles per pair of edges, so 5 points give 4 quads and 24 vertices. Neighbouring
        // quads reuse the same edge positions, which leaves no cracks at bends.
        for (int i = 0; i + 1 < n; ++i) {
            const Edge& e0 = edges[static_cast<std::size_t>(i)];
            const Edge& e1 = edges[static_cast<std::size_t>(i + 1)];
            auto put = [&](Vec3 p, float u, float vv, Color c) { v.push_back({p.x, p.y, p.z, u, vv, c.r, c.g, c.b, c.a}); };
            put(e0.a, e0.u, 0, e0.c);
            put(e0.b, e0.u, 1, e0.c);
            put(e1.b, e1.u, 1, e1.c);
            put(e0.a, e0.u, 0, e0.c);
            put(e1.b, e1.u, 1, e1.c);
            put(e1.a, e1.u, 0, e1.c);
        }
        // drawSprites blends in either case. The material's additive mode is used only if the
        // material is also marked transparent; otherwise the trail blends normally.
        drawSprites(v, viewProj, tex, m.finalColor() * tr->color, m.blend == BlendMode::Additive && m.transparent);
    }
    glDepthMask(GL_TRUE);
}

// Draws the 2D batches in the order they were recorded, later ones on top, since depth is neither
// tested nor written. It draws into whichever target is bound, and resets the viewport because a
// camera may have narrowed it.
void Pipeline::drawOverlay(const Draw2D& d, int width, int height) {
    if (d.vertices().empty() || width <= 0 || height <= 0) return;
    const Programs& p = *programs_;
    // Pixels with the origin at the top-left to clip space.
    Mat4 m;
    // At width 800, x = 0 maps to -1 and x = 800 to 1. The y scale is negative, so y = 0 is the
    // top edge at 1 and y = height the bottom at -1. That flip also reverses the winding, so
    // culling must be off.
    m.at(0, 0) = 2.0f / static_cast<float>(width);
    m.at(1, 1) = -2.0f / static_cast<float>(height);
    m.at(0, 3) = -1;
    m.at(1, 3) = 1;
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    // Both programs are set up before the loop, which can then switch between them with
    // glUseProgram alone. The tint is reset to white because drawSprites leaves its last tint in
    // these same programs.
    for (int t = 0; t < 2; ++t) {
        glUseProgram(p.sprite[t].get());
        glUniformMatrix4fv(p.s[t].matrix, 1, GL_FALSE, m.m);
        glUniform4f(p.s[t].color, 1, 1, 1, 1);
    }
    int boundProgram = -1;
    int blending = -1, scissoring = -1;  // -1: not set yet in this pass
    Rect boundClip;
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(overlayVao_.get());
    glBindBuffer(GL_ARRAY_BUFFER, overlayVbo_.get());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.vertices().size() * sizeof(Draw2D::Vertex)),
                 d.vertices().data(), GL_STREAM_DRAW);
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    for (const Draw2D::Batch& b : d.batches()) {
        if (b.count == 0) continue;
        // The scissor only for a clip smaller than the screen.
        const bool clipped = b.clip.xMin() > 0 || b.clip.yMin() > 0 || b.clip.xMax() < w ||
                             b.clip.yMax() < h;
        if (scissoring < 0 || clipped != (scissoring == 1)) {
            if (clipped) glEnable(GL_SCISSOR_TEST);
            else glDisable(GL_SCISSOR_TEST);
            scissoring = clipped ? 1 : 0;
        }
        if (clipped && b.clip != boundClip) {
            // Rounded outwards, with floor for the near edges and ceil for the far ones, so a
            // pixel that is only partly inside the clip is still drawn.
            const int sx = static_cast<int>(std::floor(b.clip.xMin()));
            const int sy = static_cast<int>(std::floor(b.clip.yMin()));
            const int ex = static_cast<int>(std::ceil(b.clip.xMax()));
            const int ey = static_cast<int>(std::ceil(b.clip.yMax()));
            // glScissor counts from the bottom while the clip counts from the top. At height 600,
            // a clip from y 10.5 to 50.2 gives sy = 10 and ey = 51, so the box starts at 549 and
            // is 41 high. Negative sizes are a GL error, hence the max with 0.
            glScissor(sx, height - ey, std::max(0, ex - sx), std::max(0, ey - sy));
            boundClip = b.clip;
        }
        // Blending only where something shows through: plain rectangles
        // whose corners are all opaque are written as they are.
        bool opaque = b.texture == nullptr;
        // Stops at the first vertex that is not fully opaque. Textured batches skip the scan,
        // since `opaque` starts false and their texels may be transparent.
        for (int v = b.first; opaque && v < b.first + b.count; ++v)
            opaque = d.vertices()[static_cast<std::size_t>(v)].a >= 1.0f;
        // True when the current state is the opposite of what is needed: opaque with blending on,
        // or not opaque with it off. GL state is then changed only between batches that differ.
        if (blending < 0 || opaque == (blending == 1)) {
            setBlend(!opaque, false);
            blending = opaque ? 0 : 1;
        }
        const int t = b.texture ? 1 : 0;  // plain rectangles need no texture lookup
        if (t != boundProgram) {
            glUseProgram(p.sprite[t].get());
            boundProgram = t;
        }
        if (t) glBindTexture(GL_TEXTURE_2D, textureHandle(b.texture));
        glDrawArrays(GL_TRIANGLES, b.first, b.count);
        ++stats_.drawCalls;
    }
    glBindVertexArray(0);
    glUseProgram(0);
    // Scissor and depth mask both limit glClear, so they go back to their open state before
    // anything else clears a target.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    setBlend(false, false);
}

}  // namespace glb::render

namespace glb {
// Replaces the source for all pipelines, and the next pass to the screen asks the new one. Passing
// an empty source turns the lines off.
void setWorldLineSource(WorldLineSource source) { render::worldLineSource() = std::move(source); }
}  // namespace glb
