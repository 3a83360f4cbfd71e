// The sun's shadow map, drawn offscreen: a tall box on a ground plane, a sun
// 45 degrees up shining towards +Z, a camera straight above. The box's
// shadow lies on the ground on its +Z side; the ground around it and the
// box's own top stay as bright as open ground.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/service/settings.h"
#include "tests/engine/render/harness.h"

namespace glb::test {
namespace {

constexpr int kW = 128, kH = 96;

class SunShadow : public ::testing::Test {
protected:
    void SetUp() override {
        // Sun shadows are drawn from the medium quality level up (low, the default, has none).
        settings::loadText(R"({"render": {"quality": "medium"}})");
        h = std::make_unique<RenderHarness>(RenderBackend::Offscreen, kW, kH);
        if (!h->hasGl()) GTEST_SKIP() << "no offscreen GL on this machine";
        h->settings().ambientColor = Color{0.2f, 0.2f, 0.2f, 1};
        cam = &h->camera({0, 12, 0}, {90, 0, 0}, Color::blue());
        h->mesh(PrimitiveType::Plane, "color:#FFFFFF", {}, {}, {4, 1, 4});
        h->mesh(PrimitiveType::Cube, "color:#FFFFFF", {0, 1, 0}, {}, {1, 2, 1});
        sun = &h->light(LightType::Directional, {0, 10, 0}, {45, 0, 0});
        sun->object().setTag("dir");
    }
    void TearDown() override { settings::loadText("{}"); }
    // The screen pixel that shows the ground point (x, y, z).
    Color32 at(Vec3 p) const {
        const Vec4 c = cam->projectionMatrix() * cam->viewMatrix() * Vec4{p.x, p.y, p.z, 1};
        const int px = static_cast<int>((c.x / c.w * 0.5f + 0.5f) * kW);
        const int py = static_cast<int>((c.y / c.w * 0.5f + 0.5f) * kH);
        return h->screenPixel(px, py);
    }
    std::unique_ptr<RenderHarness> h;
    Camera* cam = nullptr;
    Light* sun = nullptr;
};

TEST_F(SunShadow, TheBoxShadowsTheGroundOnTheFarSideOnly) {
    h->frames(1);
    const Color32 open = at({-3, 0, -3});
    // White ground under a sun 45 degrees up and a little ambient: well lit, not the background.
    ASSERT_GT(open.r, 120) << describe(open);
    ASSERT_GT(open.g, 120) << describe(open);
    // Under the box's shadow, two metres long on the +Z side: ambient only.
    for (float z : {0.8f, 1.4f, 2.0f}) {
        const Color32 shade = at({0, 0, z});
        EXPECT_LT(shade.r, open.r / 2) << "z " << z << ": " << describe(shade);
        EXPECT_GT(shade.r, 20) << "the ambient light still reaches the shadow: " << describe(shade);
    }
    // The sides and the sunny side are open ground, and so is the box's top
    // (a surface must not shadow itself); the highlight moves a little across them.
    for (Vec3 p : {Vec3{0, 0, -1.2f}, Vec3{-1.5f, 0, 0.5f}, Vec3{1.5f, 0, 0.5f}, Vec3{0, 0, 3.5f}, Vec3{0, 2, 0}})
        EXPECT_TRUE(near(at(p), open, 16)) << p.x << ", " << p.y << ", " << p.z << ": " << describe(at(p))
                                          << " against open ground " << describe(open);
}

TEST_F(SunShadow, AnotherDirectionalLightDoesNotTakeTheSunsShadow) {
    // A second, stronger directional light shining straight down: the
    // shadow stays the tagged sun's (towards +Z), the other light fills it.
    h->settings().ambientColor = Color::black();
    sun->intensity = 0.4f;
    h->light(LightType::Directional, {}, {90, 0, 0}, 0.6f);
    h->frames(1);
    const Color32 open = at({-3, 0, -3}), shade = at({0, 0, 1.4f}), sunny = at({0, 0, -1.2f});
    EXPECT_LT(shade.r + 40, open.r) << describe(shade) << " against " << describe(open);
    EXPECT_GT(shade.r, 120) << "the other light still reaches the shadow: " << describe(shade);
    EXPECT_TRUE(near(sunny, open, 16)) << describe(sunny) << " against " << describe(open);
}

}  // namespace
}  // namespace glb::test
