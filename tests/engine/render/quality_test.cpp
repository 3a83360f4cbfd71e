// Render quality levels from the settings: the sun's shadow map and the
// multisampling of the 3D picture follow "render"/"quality".
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "engine/render/quality.h"
#include "engine/service/settings.h"
#include "tests/engine/render/harness.h"

namespace glb::test {
namespace {

using render::Quality;

TEST(RenderQuality, NamesGiveTheirLevelsAndAnythingElseLow) {
    struct Case {
        const char* name;
        Quality quality;
        int shadowMapSize, samples;
    } cases[] = {{"low", Quality::Low, 0, 1},
                 {"medium", Quality::Medium, 1024, 2},
                 {"high", Quality::High, 2048, 4},
                 {"ultra", Quality::Low, 0, 1},
                 {"", Quality::Low, 0, 1},
                 {"HIGH", Quality::Low, 0, 1}};
    for (const Case& c : cases) {
        const render::QualityLevel q = render::qualityLevel(c.name);
        EXPECT_EQ(q.quality, c.quality) << c.name;
        EXPECT_EQ(q.shadowMapSize, c.shadowMapSize) << c.name;
        EXPECT_EQ(q.samples, c.samples) << c.name;
    }
    settings::loadText(R"({"render": {"quality": "high"}})");
    EXPECT_EQ(render::qualityFromSettings().quality, Quality::High);
    settings::loadText(R"({"render": {"quality": 3}})");
    EXPECT_EQ(render::qualityFromSettings().quality, Quality::Low) << "a number is not a level";
    settings::loadText("{}");
    EXPECT_EQ(render::qualityFromSettings().quality, Quality::Low) << "the default";
}

TEST(RenderQuality, TheStartUpPickFollowsWhatALowFrameCost) {
    struct Case {
        float ms;
        Quality picked;
    } cases[] = {{1.5f, Quality::High},  {3.9f, Quality::High}, {4.1f, Quality::Medium},
                 {7.9f, Quality::Medium}, {8.1f, Quality::Low}, {16.5f, Quality::Low},
                 {0, Quality::Low},       {-1, Quality::Low}};  // no figure: the safe level
    for (const Case& c : cases) EXPECT_EQ(render::pickQuality(c.ms), c.picked) << c.ms << " ms";
}

TEST(RenderQuality, TheProbeTimesTheFramesItWasAskedFor) {
    RenderHarness h(RenderBackend::Offscreen, 64, 48);
    if (!h.hasGl()) GTEST_SKIP() << "no offscreen GL on this machine";
    h.camera({0, 0, 0}, {0, 0, 0}, Color::blue());
    render::startQualityProbe(3);
    h.frames(2);
    EXPECT_LT(render::qualityProbeResult(), 0) << "still timing";
    h.frames(1);
    EXPECT_GT(render::qualityProbeResult(), 0);
}

// A white box on a lit white plane seen from above, sun at 45 degrees (the
// shadow on the +Z side), at a quality level: whether the shadow is there,
// and how many grey levels the box's slanted edge against the blue
// background takes (multisampling gives in-between colours).
struct Picture {
    bool hasGl = false;
    int shadowRed = 0, openRed = 0;
    std::set<int> edgeBlues;
};

Picture draw(const std::string& quality, const std::string& more = "") {
    settings::loadText(R"({"render": {"quality": ")" + quality + "\"" + more + "}}");
    RenderHarness h(RenderBackend::Offscreen, 128, 96);
    Picture p;
    p.hasGl = h.hasGl();
    settings::loadText("{}");
    if (!p.hasGl) return p;
    h.settings().ambientColor = Color{0.2f, 0.2f, 0.2f, 1};
    h.camera({0, 12, 0}, {90, 0, 0}, Color::blue());
    h.mesh(PrimitiveType::Plane, "color:#FFFFFF", {8, 0, 0}, {}, {1, 1, 4});  // the right half of the view
    h.mesh(PrimitiveType::Cube, "color:#FFFFFF", {5, 1, 0}, {}, {1, 2, 1});
    // Unlit, so that the box's top is one colour and only its edges vary.
    h.mesh(PrimitiveType::Cube, "color:#FFFFFF", {-4, 0, 0}, {0, 20, 0}, {3, 1, 3}).material().unlit = true;
    h.light(LightType::Directional, {0, 10, 0}, {45, 0, 0}).object().setTag("dir");
    h.frames(1);
    // 12 m up with a 60 degree view: 13.9 m across 96 rows, about 6.9 pixels a metre.
    auto px = [](float x, float z, int& sx, int& sy) {
        sx = 64 + static_cast<int>(x * 96 / 13.86f), sy = 48 + static_cast<int>(z * 96 / 13.86f);
    };
    int sx = 0, sy = 0;
    px(5, 1.4f, sx, sy);
    p.shadowRed = h.screenPixel(sx, sy).r;
    px(5, -3, sx, sy);
    p.openRed = h.screenPixel(sx, sy).r;
    for (int y = 20; y < 76; ++y)
        for (int x = 0; x < 50; ++x) p.edgeBlues.insert(h.screenPixel(x, y).r);
    return p;
}

TEST(RenderQuality, LowDrawsNoShadowAndHardEdgesHighBoth) {
    const Picture low = draw("low"), high = draw("high");
    if (!low.hasGl) GTEST_SKIP() << "no offscreen GL on this machine";
    EXPECT_GT(low.openRed, 120);
    EXPECT_GE(low.shadowRed + 16, low.openRed) << "low has no shadow map";
    EXPECT_LT(high.shadowRed, high.openRed / 2) << "high has the sun's shadow";
    // Without multisampling a pixel is the box's or the background's; with
    // 4x the edge pixels take the steps in between.
    EXPECT_LE(low.edgeBlues.size(), 3u);
    EXPECT_GE(high.edgeBlues.size(), low.edgeBlues.size() + 2);
}

TEST(RenderQuality, SmoothedEdgesAtLowTakeInBetweenColoursAndKeepTheFlatAreas) {
    const Picture plain = draw("low"), smoothed = draw("low", R"(, "smoothEdges": true)");
    if (!plain.hasGl) GTEST_SKIP() << "no offscreen GL on this machine";
    EXPECT_GE(smoothed.edgeBlues.size(), plain.edgeBlues.size() + 2) << "the pass blends across the box's edge";
    EXPECT_NEAR(smoothed.openRed, plain.openRed, 2) << "a flat area keeps its colour";
    EXPECT_FALSE(render::qualityLevel("low").smoothEdges) << "off unless asked for";
}

// Straight ahead of the camera, `distance` metres off, a box of `size`:
// whether its colour reaches the middle of the screen.
bool boxShows(const std::string& quality, float distance, float size) {
    settings::loadText(R"({"render": {"quality": ")" + quality + R"("}})");
    RenderHarness h(RenderBackend::Offscreen, 64, 48);
    settings::loadText("{}");
    if (!h.hasGl()) return true;
    h.camera({0, 0, 0}, {0, 0, 0}, Color::blue()).fieldOfView = 2;  // a narrow view: far things fill it
    h.mesh(PrimitiveType::Cube, "unlit", {0, 0, distance}, {}, {size, size, size});
    h.frames(1);
    return h.screenPixel(32, 24).r > 200;
}

TEST(RenderQuality, LowLeavesOutSmallThingsFarOffOnly) {
    struct Case {
        const char* quality;
        float distance, size;
        bool shown;
    } cases[] = {{"low", 100, 0.5f, false},   // 0.43 m across its bounds at 100 m
                 {"low", 20, 0.5f, true},     // the same near
                 {"low", 100, 4, true},       // a big thing as far
                 {"medium", 100, 0.5f, true},
                 {"high", 300, 0.5f, true}};
    for (const Case& c : cases)
        EXPECT_EQ(boxShows(c.quality, c.distance, c.size), c.shown)
            << c.quality << " at " << c.distance << " m, " << c.size << " m";
}

}  // namespace
}  // namespace glb::test
