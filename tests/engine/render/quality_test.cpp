// Render quality levels from the settings: the sun's shadow map and the
// multisampling of the 3D picture follow "render"/"quality".
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>

#include "engine/core/subsystem.h"
#include "engine/render/draw2d.h"
#include "engine/render/mesh.h"
#include "engine/render/quality.h"
#include "engine/render/render_system.h"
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

TEST(RenderQuality, SoftwareRasterisersAreKnownByName) {
    struct Case {
        const char* name;
        bool software;
    } cases[] = {{"llvmpipe (LLVM 15.0.6, 256 bits)", true},
                 {"softpipe", true},
                 {"Google SwiftShader", true},
                 {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
                 {"NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
                 {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", false},
                 {"", false}};
    for (const Case& c : cases) EXPECT_EQ(render::isSoftwareRenderer(c.name), c.software) << c.name;
    RenderHarness h(RenderBackend::Offscreen, 16, 16);
    const auto* live = h.hasGl() ? reinterpret_cast<const char*>(glGetString(GL_RENDERER)) : nullptr;
    if (live) {
        EXPECT_EQ(render::softwareRenderer(), render::isSoftwareRenderer(live)) << live;
    }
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

// A mesh with a light version draws the light one at low wherever it stands,
// and at medium and high only from their distances on (or the settings').
TEST(RenderQuality, LightModelsDrawAtLowAndFarOffTheFullOnesNear) {
    auto copyOf = [](PrimitiveType type) {
        const std::shared_ptr<Mesh> p = Mesh::primitive(type);
        return Mesh::create({p->vertices().begin(), p->vertices().end()}, {p->indices().begin(), p->indices().end()});
    };
    struct Case {
        const char* quality;
        const char* more;
        float distance;
        bool light;
    } cases[] = {
        {"low", "", 10, true},          {"low", "", 150, true},
        {"medium", "", 10, false},      {"medium", "", 80, true},
        {"high", "", 10, false},        {"high", "", 150, true},
        {"high", R"(, "lightModelsFrom": 5)", 10, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.quality) + c.more + " at " + std::to_string(c.distance));
        settings::loadText(R"({"render": {"quality": ")" + std::string(c.quality) + "\"" + c.more + "}}");
        RenderHarness h(RenderBackend::Offscreen, 32, 24);
        settings::loadText("{}");
        if (!h.hasGl()) GTEST_SKIP() << "no offscreen GL on this machine";
        const std::shared_ptr<Mesh> full = copyOf(PrimitiveType::Sphere), light = copyOf(PrimitiveType::Cube);
        full->setLight(light);
        h.camera({0, 0, 0}, {0, 0, 0});
        h.mesh(PrimitiveType::None, "color:#FFFFFF", {0, 0, c.distance}, {}, {5, 5, 5}).setMesh(full);
        h.frames(1);
        EXPECT_EQ(render::trianglesLastFrame(), (c.light ? light : full)->triangleCount());
    }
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
    // Low's own edge smoothing is off here: this compares the shadows and
    // the multisampling.
    const Picture low = draw("low", R"(, "smoothEdges": false, "renderScale": 1)"), high = draw("high");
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
    const char* plainLow = R"(, "smoothEdges": false, "renderScale": 1)";
    const Picture plain = draw("low", plainLow), smoothed = draw("low", R"(, "renderScale": 1)");
    if (!plain.hasGl) GTEST_SKIP() << "no offscreen GL on this machine";
    EXPECT_LE(plain.edgeBlues.size(), 3u) << "nothing smooths the full-size picture";
    EXPECT_GE(smoothed.edgeBlues.size(), plain.edgeBlues.size() + 2) << "the pass blends across the box's edge";
    EXPECT_NEAR(smoothed.openRed, plain.openRed, 2) << "a flat area keeps its colour";
    EXPECT_NEAR(smoothed.shadowRed, plain.shadowRed, 2);
    const render::QualityLevel low = render::qualityLevel("low");
    EXPECT_TRUE(low.smoothEdges) << "on at low by default";
    EXPECT_FLOAT_EQ(low.renderScale, render::kLowRenderScale);
    EXPECT_FLOAT_EQ(render::qualityLevel("medium").renderScale, 1) << "medium and high draw at full size";
    EXPECT_FLOAT_EQ(render::qualityLevel("high").renderScale, 1);
}

TEST(RenderQuality, TheScaledPictureRoundsEachSideAndKeepsAPixel) {
    struct Case {
        int w, h;
        float scale;
        int sw, sh;
    } cases[] = {{1280, 720, 0.7f, 896, 504}, {1280, 720, 1, 1280, 720}, {1281, 721, 0.5f, 641, 361},
                 {3, 3, 0.25f, 1, 1},         {1, 1, 0.25f, 1, 1},      {100, 50, 1.5f, 100, 50}};
    for (const Case& c : cases) {
        int w = 0, h = 0;
        render::scaledSize(c.w, c.h, c.scale, w, h);
        EXPECT_EQ(w, c.sw) << c.w << "x" << c.h << " at " << c.scale;
        EXPECT_EQ(h, c.sh) << c.w << "x" << c.h << " at " << c.scale;
    }
    settings::loadText(R"({"render": {"renderScale": 0.1}})");
    EXPECT_FLOAT_EQ(render::qualityFromSettings().renderScale, 0.25f) << "clamped to a quarter";
    settings::loadText(R"({"render": {"quality": "high", "renderScale": 0.5}})");
    EXPECT_FLOAT_EQ(render::qualityFromSettings().renderScale, 0.5f) << "the setting wins at any level";
    settings::loadText("{}");
}

// Draws a white UI rectangle from x = 100 to 110 and y = 10 to 40 (top-left
// origin) over whatever the cameras drew, every frame.
class UiBar final : public Subsystem {
public:
    void render(Scene&) override {
        if (Draw2D* d = Draw2D::current()) d->rect({100, 10, 10, 30}, Color::white());
    }
};

// An unlit white box on the left over a blue background, and the UI bar, on a
// 128x96 screen at a quality level: where the box's right edge crosses the
// row through the middle, how many steps it takes, and the UI bar's edges.
struct Edges {
    bool hasGl = false;
    float crossing = 0;  // the column where the red channel passes half way
    int steps = 0;       // columns of that row between background and box
    bool barSharp = false;
};

Edges edgesAt(const std::string& settingsJson, const std::function<void(RenderHarness&)>& between = {}) {
    settings::loadText(settingsJson);
    RenderHarness h(RenderBackend::Offscreen, 128, 96);
    settings::loadText("{}");
    Edges e;
    e.hasGl = h.hasGl();
    if (!e.hasGl) return e;
    h.engine().addSubsystem(std::make_unique<UiBar>());
    h.camera({0, 12, 0}, {90, 0, 0}, Color::blue());
    h.mesh(PrimitiveType::Cube, "unlit", {-3.03f, 0, 0}, {}, {6, 1, 30});
    h.frames(1);
    if (between) {
        between(h);
        h.frames(1);
    }
    auto px = render::readScreenPixels();
    const int y = 48;
    auto red = [&](int x) { return static_cast<int>(px[static_cast<std::size_t>(y) * 128 + x].r); };
    for (int x = 0; x + 1 < 128; ++x) {
        if (red(x) > 5 && red(x) < 250) ++e.steps;
        if (red(x) >= 128 && red(x + 1) < 128)
            e.crossing = static_cast<float>(x) + static_cast<float>(red(x) - 128) / static_cast<float>(red(x) - red(x + 1));
    }
    // The bar covers rows 96 - 40 .. 96 - 10 counted from the bottom.
    auto at = [&](int x, int row) { return px[static_cast<std::size_t>(row) * 128 + x]; };
    e.barSharp = true;
    for (int row = 60; row < 82; ++row)
        e.barSharp = e.barSharp && at(100, row).r == 255 && at(109, row).r == 255 && at(99, row).r == 0 &&
                     at(110, row).r == 0;
    return e;
}

TEST(RenderQuality, TheScaledPictureCoversTheScreenAndTheUiStaysSharp) {
    const Edges full = edgesAt(R"({"render": {"quality": "low", "renderScale": 1, "smoothEdges": false}})");
    if (!full.hasGl) GTEST_SKIP() << "no offscreen GL on this machine";
    EXPECT_LE(full.steps, 1) << "a full-size picture without smoothing has a hard edge";
    struct Case {
        const char* settings;
        int minSteps;
    } cases[] = {{R"({"render": {"quality": "low"}})", 1},  // scaled to 0.7 and smoothed
                 {R"({"render": {"quality": "low", "renderScale": 0.5, "smoothEdges": false}})", 2},
                 {R"({"render": {"quality": "low", "renderScale": 0.25, "smoothEdges": true}})", 4},
                 {R"({"render": {"quality": "medium"}})", 1}};
    for (const Case& c : cases) {
        const Edges e = edgesAt(c.settings);
        // Drawn smaller, the picture still fills the screen: the edge stays
        // where the full-size picture has it (a picture drawn into a corner of
        // its target, or stretched from one, moves it by tens of pixels).
        EXPECT_NEAR(e.crossing, full.crossing, 1.5f) << c.settings;
        EXPECT_GE(e.steps, c.minSteps) << c.settings;
        EXPECT_TRUE(e.barSharp) << c.settings << ": the UI is drawn at the screen's own size";
    }
}

TEST(RenderQuality, AChangedScaleRemakesThePictureAtItsNewSize) {
    const Edges before = edgesAt(R"({"render": {"quality": "low", "renderScale": 0.25, "smoothEdges": false}})");
    if (!before.hasGl) GTEST_SKIP() << "no offscreen GL on this machine";
    const Edges after = edgesAt(R"({"render": {"quality": "low", "renderScale": 0.25, "smoothEdges": false}})",
                                [](RenderHarness&) {
                                    render::QualityLevel q = render::qualityLevel("low");
                                    q.renderScale = 1;
                                    q.smoothEdges = false;
                                    render::setQuality(q);
                                });
    EXPECT_GE(before.steps, 4);
    EXPECT_LE(after.steps, 1) << "the full-size picture is drawn from the next frame on";
    EXPECT_NEAR(after.crossing, before.crossing, 1.5f);
    // And to a level without the picture (multisampled) and back.
    const Edges back = edgesAt(R"({"render": {"quality": "medium"}})", [](RenderHarness&) {
        render::setQuality(render::qualityLevel("low"));
    });
    EXPECT_TRUE(back.barSharp);
    EXPECT_NEAR(back.crossing, before.crossing, 1.5f);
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
