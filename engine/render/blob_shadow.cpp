/*
 * Keeps a dark, see-through square on the ground beneath an object, as a child object with its own
 * mesh renderer. onStart makes the child once, with a mesh and texture shared between patches and
 * a material of its own; onLateFrame then runs place(), which reads the current quality to show or
 * hide the patch and, when it shows, sets its position, heading and size. Without GL patch_ and
 * renderer_ stay null, and the per-frame and disable calls test them before use.
 */
#include "engine/render/blob_shadow.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/module.h"
#include "engine/render/quality.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"

namespace glb {

namespace {

// One unit square facing up, texture 0..1 across.
std::shared_ptr<Mesh> patchMesh() {
    // Built on the first call and shared from then on. Its sides are one unit long, so place() can
    // use the wanted metres as the scale.
    static std::shared_ptr<Mesh> mesh = [] {
        const Vec3 up{0, 1, 0};
        std::vector<MeshVertex> v{{{-0.5f, 0, -0.5f}, up, {0, 0}},
                                  {{0.5f, 0, -0.5f}, up, {1, 0}},
                                  {{0.5f, 0, 0.5f}, up, {1, 1}},
                                  {{-0.5f, 0, 0.5f}, up, {0, 1}}};
        // Both windings: it shows whichever way the front-face rule reads it.
        return Mesh::create(std::move(v), {0, 2, 1, 0, 3, 2, 0, 1, 2, 0, 2, 3});
    }();
    return mesh;
}

// Black: dark over its middle, easing out to clear at the rim.
std::shared_ptr<Texture> patchTexture() {
    static std::shared_ptr<Texture> tex = [] {
        constexpr int kSize = 64;
        std::vector<Color32> px(kSize * kSize);
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                const float dx = (x + 0.5f) / kSize * 2 - 1, dy = (y + 0.5f) / kSize * 2 - 1;
                // Distance from the middle: 0 there and 1 at the middle of a side. The corners lie
                // beyond 1 and clamp to clear, which makes the square look round.
                const float r = std::sqrt(dx * dx + dy * dy);
                // Full strength over the middle half, fading out beyond.
                const float a = std::clamp((1.f - r) * 2.f, 0.f, 1.f);
                // Smoothstep, flat at both ends so that no ring shows where the fade begins or
                // stops. At r = 0.75, a is 0.5 and eased is 0.5, which gives alpha 127.
                const float eased = a * a * (3 - 2 * a);
                px[static_cast<std::size_t>(y) * kSize + x] = {0, 0, 0, static_cast<std::uint8_t>(eased * 255.f)};
            }
        auto t = Texture::fromPixels(kSize, kSize, px);
        t->setWrap(TextureWrap::Clamp);
        t->setFilter(TextureFilter::Bilinear);
        return t;
    }();
    return tex;
}

}  // namespace

void BlobShadow::onStart() {
    if (patch_) return;
    if (!renderHasGl()) {
        setEnabled(false);  // nothing to draw: no per-frame call either
        return;
    }
    SceneObject& p = scene().createObject(object().name() + " blob shadow", &object());
    auto* r = p.addComponent<MeshRenderer>();
    r->setMesh(patchMesh());
    auto m = std::make_shared<Material>();
    m->name = "blob shadow";
    // The opacity is read once, here; size, ground and offset are read again on each visible
    // place().
    m->color = Color(1, 1, 1, std::clamp(opacity, 0.f, 1.f));
    m->mainTexture = patchTexture();
    m->unlit = true;
    m->transparent = true;
    m->specular = 0;
    r->setSharedMaterial(m);
    patch_ = &p;
    renderer_ = r;
    place();
}

void BlobShadow::onLateFrame() {
    if (patch_) place();
}

// The patch is an object of its own, so its renderer has to be turned off separately. The next
// place() turns it on again if the quality still calls for it.
void BlobShadow::onDisable() {
    if (renderer_) renderer_->setEnabled(false);
}

void BlobShadow::place() {
    const bool shown = render::currentQuality().shadowMapSize <= 0;
    if (renderer_ && renderer_->enabled() != shown) renderer_->setEnabled(shown);
    if (!shown) return;
    const Transform& t = transform();
    Vec3 forward = t.forward();
    forward.y = 0;
    const float len = std::sqrt(forward.x * forward.x + forward.z * forward.z);
    // An object pointing straight up or down leaves almost no length on the ground; +Z then stands
    // in, which avoids dividing by zero.
    forward = len > 1e-4f ? forward * (1.f / len) : Vec3{0, 0, 1};
    Vec3 at = t.position() + forward * offset;
    at.y = ground;
    Transform& pt = patch_->transform();
    pt.setPosition(at);
    // Yaw in degrees from the flat heading: +Z gives 0 and +X gives 90. Only yaw is set, so the
    // patch stays level when its parent tilts.
    pt.setEulerAngles({0, std::atan2(forward.x, forward.z) * 57.2957795f, 0});
    const Vec3 s = t.lossyScale();
    // The parent's scale applies to the child too, so it is divided out: a width of 2 under a
    // parent scaled by 4 needs a local 0.5. The lower bound keeps a parent flattened to zero from
    // causing a division by zero.
    pt.setLocalScale({size.x / std::max(std::fabs(s.x), 1e-3f), 1.f / std::max(std::fabs(s.y), 1e-3f),
                      size.y / std::max(std::fabs(s.z), 1e-3f)});
}

void BlobShadow::describe(Schema<BlobShadow>& s) {
    s.field("size", &BlobShadow::size)
        .field("opacity", &BlobShadow::opacity)
        .field("ground", &BlobShadow::ground)
        .field("offset", &BlobShadow::offset);
}

}  // namespace glb
