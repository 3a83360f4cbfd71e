// Blob shadows: a soft dark patch on the ground under an object while the
// renderer draws no shadow map, following the object; gone once the level
// draws the sun's shadow map.
#include <gtest/gtest.h>

#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/render/blob_shadow.h"
#include "engine/render/quality.h"
#include "engine/service/settings.h"
#include "tests/engine/render/harness.h"

namespace glb::test {
namespace {

// A lit white ground seen from straight above, 12 m up (about 6.9 pixels a
// metre on a 128 x 96 screen), and a blob-shadowed object 1 m above it.
struct Ground {
    static RenderBackend lowLevel() {
        settings::loadText(R"({"render": {"quality": "low"}})");
        return RenderBackend::Offscreen;
    }
    RenderHarness h;
    SceneObject* thing = nullptr;

    // Drawn at the low level (no shadow map), two frames in.
    Ground() : h(lowLevel(), 128, 96) {
        if (!h.hasGl()) return;
        h.settings().ambientColor = Color{0.3f, 0.3f, 0.3f, 1};
        h.camera({0, 12, 0}, {90, 0, 0}, Color::blue());
        h.mesh(PrimitiveType::Plane, "color:#FFFFFF", {0, 0, 0}, {}, {3, 1, 3});
        h.light(LightType::Directional, {0, 10, 0}, {90, 0, 0}).object().setTag("dir");
        thing = &h.object("Thing", {0, 1, 0});
        auto* b = thing->addComponent<BlobShadow>();
        b->size = {3, 3};
        b->opacity = 0.6f;
        b->ground = 0.05f;
        settings::loadText("{}");
        h.frames(2);
    }
    // Red of the ground at a world point (x, z).
    int red(float x, float z) const {
        return h.screenPixel(64 + static_cast<int>(x * 96 / 13.86f), 48 + static_cast<int>(z * 96 / 13.86f)).r;
    }
};

TEST(BlobShadow, DarkensTheGroundUnderItsObjectAndFollowsIt) {
    Ground g;
    if (!g.h.hasGl()) GTEST_SKIP() << "no offscreen GL on this machine";
    const int open = g.red(4, 4), under = g.red(0, 0);
    EXPECT_GT(open, 150);
    EXPECT_LT(under, open * 3 / 4) << "the patch darkens the ground under the object";
    EXPECT_GT(g.red(0.9f, 0), under) << "lighter towards its rim";

    g.thing->transform().setPosition({3, 1, -2});
    g.h.frames(2);
    EXPECT_NEAR(g.red(0, 0), open, 8) << "it has left its old place";
    EXPECT_LT(g.red(3, -2), open * 3 / 4) << "it moved with the object";
}

TEST(BlobShadow, GoesOnceTheShadowMapIsDrawn) {
    Ground g;
    if (!g.h.hasGl()) GTEST_SKIP() << "no offscreen GL on this machine";
    const int open = g.red(4, 4);
    ASSERT_LT(g.red(0, 0), open * 3 / 4);
    // The level switched while playing (the settings panel): the sun's shadow
    // map takes over and the patch is not drawn.
    render::setQuality(render::qualityLevel("high"));
    g.h.frames(2);
    EXPECT_NEAR(g.red(0, 0), open, 8);
    render::setQuality(render::qualityLevel("low"));
    g.h.frames(2);
    EXPECT_LT(g.red(0, 0), open * 3 / 4);
}

}  // namespace
}  // namespace glb::test
