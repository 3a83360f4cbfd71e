// Offscreen render tests: known scenes drawn with real GL (EGL surfaceless,
// no display) give known colours at known pixels. The screen is 64x48;
// pixel rows count up from the bottom.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/core/log.h"
#include "engine/core/trace.h"
#include "engine/core/object.h"
#include "engine/render/content_path.h"
#include "engine/render/world_lines.h"
#include "engine/service/settings.h"
#include "tests/engine/render/harness.h"

namespace glb::test {
namespace {

class Offscreen : public ::testing::Test {
protected:
    void SetUp() override {
        h = std::make_unique<RenderHarness>(RenderBackend::Offscreen);
        if (!h->hasGl()) GTEST_SKIP() << "no offscreen GL on this machine";
        h->settings();
    }
    std::unique_ptr<RenderHarness> h;
};

std::shared_ptr<Material> unlitTextured(std::shared_ptr<Texture> tex) {
    auto m = std::make_shared<Material>();
    m->unlit = true;
    m->mainTexture = std::move(tex);
    m->name = "test unlit";
    return m;
}

TEST_F(Offscreen, LitFaceIsBrighterThanTheFaceTurnedAway) {
    // A red cube turned 45 degrees shows two faces; the light shines straight
    // onto the left one and grazes the right one. Were front faces culled
    // instead of back faces, both visible faces would be dark.
    h->camera({0, 0, -3}, {}, Color::blue());
    h->mesh(PrimitiveType::Cube, "color:#FF0000", {}, {0, 45, 0});
    h->light(LightType::Directional, {}, {0, 45, 0});
    h->frames(1);
    const Color32 left = h->screenPixel(28, 24), right = h->screenPixel(36, 24), corner = h->screenPixel(1, 1);
    EXPECT_GT(left.r, 200) << describe(left);
    EXPECT_LT(left.g, 40) << describe(left);
    EXPECT_LT(right.r, 40) << describe(right);
    EXPECT_TRUE(near(corner, {0, 0, 255, 255})) << describe(corner);
}

TEST_F(Offscreen, WithGpuMipsTheSmallLevelsAreBuiltFromThePaintedBase) {
    // A 64x64 texture drawn about 3 pixels wide samples a small level. The
    // CPU levels stay white; only level 0 is painted red and uploaded, and
    // GL's own mips show it. The texture is drawn once before painting, so
    // the second upload is the changed rows only.
    auto tex = Texture::create(64, 64, Color32{255, 255, 255, 255}, true);
    tex->setFilter(TextureFilter::Point);
    tex->setGpuMips(true);
    Camera& cam = h->camera({0, 0, -1}, {}, Color::black());
    cam.orthographic = true;
    cam.orthographicSize = 0.5f;
    h->mesh(PrimitiveType::Quad, "", {}, {}, {0.06f, 0.06f, 1}).setSharedMaterial(unlitTextured(tex));
    h->frames(1);
    EXPECT_TRUE(near(h->screenPixel(32, 24), {255, 255, 255, 255})) << describe(h->screenPixel(32, 24));
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) tex->setPixel(x, y, {255, 0, 0, 255});
    h->frames(1);
    EXPECT_TRUE(near(h->screenPixel(32, 24), {255, 255, 255, 255})) << "shown before upload() was asked for";
    tex->upload();
    h->frames(1);
    EXPECT_TRUE(near(h->screenPixel(32, 24), {255, 0, 0, 255})) << describe(h->screenPixel(32, 24));
    EXPECT_EQ(tex->getPixel(0, 0, 3), (Color32{255, 255, 255, 255})) << "the CPU levels are left as they were";
}

TEST_F(Offscreen, ObjectsReachingIntoTheViewAreDrawnThoughTheirCentreIsOutside) {
    // A long bar whose centre is far off to the right: only its scaled
    // bounds reach into the view. A second bar is wholly behind the camera.
    h->camera({0, 0, -3}, {}, Color::black());
    h->mesh(PrimitiveType::Cube, "unlit", {30, 0, 0}, {}, {60.5f, 0.2f, 0.2f}).color = Color::red();
    h->mesh(PrimitiveType::Cube, "unlit", {0, 0, -10}, {}, {100, 100, 0.2f}).color = Color::green();
    h->frames(1);
    EXPECT_TRUE(near(h->screenPixel(32, 24), {255, 0, 0, 255})) << describe(h->screenPixel(32, 24));
    EXPECT_TRUE(near(h->screenPixel(32, 40), {0, 0, 0, 255})) << describe(h->screenPixel(32, 40));
}

TEST_F(Offscreen, TexturePixelsShowAfterUploadAndTheImageIsUpright) {
    // A 2x2 texture on a quad filling the view of an orthographic camera:
    // texel (0, 0) is the bottom-left quarter of the quad on screen.
    auto tex = Texture::create(2, 2);
    tex->setFilter(TextureFilter::Point);
    tex->setPixel(0, 0, {255, 0, 0, 255});
    tex->setPixel(1, 0, {0, 255, 0, 255});
    tex->setPixel(0, 1, {0, 0, 255, 255});
    tex->setPixel(1, 1, {255, 255, 0, 255});
    Camera& cam = h->camera({0, 0, -1}, {}, Color::black());
    cam.orthographic = true;
    cam.orthographicSize = 0.5f;
    h->mesh(PrimitiveType::Quad, "").setSharedMaterial(unlitTextured(tex));
    h->frames(1);
    // The quad spans x 8..56 on the 64-wide screen.
    EXPECT_TRUE(near(h->screenPixel(20, 12), {255, 0, 0, 255})) << describe(h->screenPixel(20, 12));
    EXPECT_TRUE(near(h->screenPixel(44, 12), {0, 255, 0, 255})) << describe(h->screenPixel(44, 12));
    EXPECT_TRUE(near(h->screenPixel(20, 36), {0, 0, 255, 255})) << describe(h->screenPixel(20, 36));
    EXPECT_TRUE(near(h->screenPixel(44, 36), {255, 255, 0, 255})) << describe(h->screenPixel(44, 36));
    EXPECT_TRUE(near(h->screenPixel(3, 24), {0, 0, 0, 255}));

    // A written pixel changes the CPU copy only, until the texture is uploaded.
    tex->setPixel(1, 1, {255, 255, 255, 255});
    h->frames(1);
    EXPECT_TRUE(near(h->screenPixel(44, 36), {255, 255, 0, 255})) << describe(h->screenPixel(44, 36));
    tex->upload();
    h->frames(1);
    EXPECT_TRUE(near(h->screenPixel(44, 36), {255, 255, 255, 255})) << describe(h->screenPixel(44, 36));

    // Writing a whole level through the span works the same way.
    auto px = tex->pixels(0);
    for (Color32& c : px) c = {10, 20, 30, 255};
    tex->upload();
    h->frames(1);
    EXPECT_TRUE(near(h->screenPixel(20, 12), {10, 20, 30, 255})) << describe(h->screenPixel(20, 12));
}

TEST_F(Offscreen, TintColourAndTextureSwapOnASharedMaterialReachEveryRenderer) {
    // Two quads share one material; a per-renderer copy changes one only.
    auto shared = unlitTextured(Texture::solid({255, 255, 255, 255}));
    Camera& cam = h->camera({0, 0, -1}, {}, Color::black());
    cam.orthographic = true;
    cam.orthographicSize = 0.5f;
    MeshRenderer& left = h->mesh(PrimitiveType::Quad, "", {-0.5f, 0, 0});
    MeshRenderer& right = h->mesh(PrimitiveType::Quad, "", {0.5f, 0, 0});
    left.setSharedMaterial(shared);
    right.setSharedMaterial(shared);

    shared->setTexture("_MainTex", Texture::solid({0, 255, 0, 255}));
    h->frames(1);
    EXPECT_TRUE(near(h->screenPixel(16, 24), {0, 255, 0, 255})) << describe(h->screenPixel(16, 24));
    EXPECT_TRUE(near(h->screenPixel(48, 24), {0, 255, 0, 255})) << describe(h->screenPixel(48, 24));

    shared->setColor("_TintColor", {1, 0, 0, 1});  // green x red tint = black
    right.material().setColor("_TintColor", Color::white());
    right.material().setTexture("_MainTex", Texture::solid({0, 0, 255, 255}));
    h->frames(1);
    EXPECT_TRUE(near(h->screenPixel(16, 24), {0, 0, 0, 255})) << describe(h->screenPixel(16, 24));
    EXPECT_TRUE(near(h->screenPixel(48, 24), {0, 0, 255, 255})) << describe(h->screenPixel(48, 24));
    EXPECT_FALSE(left.hasPrivateMaterial());
    EXPECT_TRUE(right.hasPrivateMaterial());

    // The renderer's own colour multiplies whatever material it draws with.
    left.color = {0.5f, 0.5f, 0.5f, 1};
    shared->setColor("_TintColor", Color::white());
    h->frames(1);
    EXPECT_TRUE(near(h->screenPixel(16, 24), {0, 128, 0, 255}, 4)) << describe(h->screenPixel(16, 24));
}

TEST_F(Offscreen, HigherCameraDepthDrawsOver) {
    struct Case {
        const char* name;
        float depthA, depthB;
        Vec4 viewportB;
        bool enableB;
        Color32 left, right;
    };
    const Color32 red{255, 0, 0, 255}, green{0, 255, 0, 255};
    const Case cases[] = {
        {"B above", 0, 1, {0, 0, 1, 1}, true, green, green},
        {"A above", 1, 0, {0, 0, 1, 1}, true, red, red},
        {"B above on the right half", 0, 1, {0.5f, 0, 0.5f, 1}, true, red, green},
        {"B disabled", 0, 1, {0, 0, 1, 1}, false, red, red},
        {"equal depth: the later one", 0, 0, {0, 0, 1, 1}, true, green, green},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RenderHarness r(RenderBackend::Offscreen);
        Camera& a = r.camera({}, {}, Color::red());
        Camera& b = r.camera({}, {}, Color::green());
        a.depth = c.depthA;
        b.depth = c.depthB;
        b.viewport = c.viewportB;
        b.setEnabled(c.enableB);
        r.frames(1);
        EXPECT_TRUE(near(r.screenPixel(8, 24), c.left)) << describe(r.screenPixel(8, 24));
        EXPECT_TRUE(near(r.screenPixel(56, 24), c.right)) << describe(r.screenPixel(56, 24));
    }
}

TEST_F(Offscreen, CameraRendersIntoItsTargetAndReadsBackItsSize) {
    h->camera({0, 0, -3}, {}, Color::blue());
    Camera& shot = h->camera({0, 0, -3}, {}, Color::magenta());
    shot.depth = 5;  // would cover the screen, were it drawing there
    shot.targetTexture = RenderTexture::create(32, 16);
    h->mesh(PrimitiveType::Cube, "unlit");
    h->frames(1);
    auto px = shot.readPixels();
    ASSERT_EQ(px.size(), 32u * 16u);
    EXPECT_EQ(shot.pixelWidth(), 32);
    EXPECT_EQ(shot.pixelHeight(), 16);
    EXPECT_TRUE(near(px[0], {255, 0, 255, 255})) << describe(px[0]);
    EXPECT_TRUE(near(px[8 * 32 + 16], {255, 255, 255, 255})) << describe(px[8 * 32 + 16]);
    EXPECT_TRUE(near(h->screenPixel(1, 1), {0, 0, 255, 255})) << describe(h->screenPixel(1, 1));

    // Render once on demand, also for a disabled camera and outside the frame.
    shot.setEnabled(false);
    shot.backgroundColor = Color::yellow();
    shot.render();
    px = shot.targetTexture->readPixels();
    EXPECT_TRUE(near(px[0], {255, 255, 0, 255})) << describe(px[0]);

    // Into a texture of the same size; another size is refused.
    auto same = Texture::create(32, 16), other = Texture::create(8, 8);
    EXPECT_TRUE(shot.targetTexture->readInto(*same));
    EXPECT_TRUE(near(same->getPixel(0, 0), {255, 255, 0, 255}));
    LogCapture log;
    EXPECT_FALSE(shot.targetTexture->readInto(*other));
    EXPECT_TRUE(log.contains("cannot read 32x16"));
}

TEST_F(Offscreen, ACameraShowsItsTargetOnADisplay) {
    // A monitor: a camera that sees green renders into a target made from
    // targetSize, shown on a quad that fills the screen camera's view.
    Camera& screen = h->camera({0, 0, -1}, {}, Color::black());
    screen.orthographic = true;
    screen.orthographicSize = 0.5f;
    MeshRenderer& monitor = h->mesh(PrimitiveType::Quad, "unlit");
    SceneObject& o = h->object("Monitor camera", {100, 0, 0});
    o.setActive(false);
    Camera& feed = *o.addComponent<Camera>();
    feed.clearFlags = ClearFlags::Color;
    feed.backgroundColor = Color::green();
    feed.targetSize = {16, 8};
    feed.display = &monitor;
    o.setActive(true);
    ASSERT_TRUE(feed.targetTexture);
    EXPECT_EQ(feed.targetTexture->width(), 16);
    EXPECT_EQ(monitor.texture.get(), feed.targetTexture->texture().get());
    h->frames(1);
    EXPECT_TRUE(near(h->screenPixel(32, 24), {0, 255, 0, 255})) << describe(h->screenPixel(32, 24));
    EXPECT_TRUE(near(h->screenPixel(2, 24), {0, 0, 0, 255})) << describe(h->screenPixel(2, 24));
}

TEST_F(Offscreen, PointAndSpotLightsReachOnlyTheirRangeAndCone) {
    // Looking straight down at a white plane from 5 up; the centre pixel is
    // the origin, pixel x = 60 is about 3.4 units to the side.
    struct Case {
        const char* name;
        LightType type;
        Vec3 position, euler;
        float range, spotAngle, intensity;
        bool enabled;
        bool centreLit, edgeLit;
    };
    const Case cases[] = {
        {"point within range", LightType::Point, {0, 1, 0}, {}, 2, 30, 1, true, true, false},
        {"point switched off", LightType::Point, {0, 1, 0}, {}, 2, 30, 1, false, false, false},
        {"point at intensity 0", LightType::Point, {0, 1, 0}, {}, 2, 30, 0, true, false, false},
        {"spot down, narrow cone", LightType::Spot, {0, 2, 0}, {90, 0, 0}, 10, 40, 1, true, true, false},
        {"spot pointing sideways", LightType::Spot, {0, 2, 0}, {0, 90, 0}, 10, 40, 1, true, false, false},
        {"directional down", LightType::Directional, {}, {90, 0, 0}, 10, 30, 1, true, true, true},
    };
    for (const bool perPixel : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (perPixel ? ", lit per pixel" : ", lit per vertex"));
            RenderHarness r(RenderBackend::Offscreen);
            r.settings();
            r.camera({0, 5, 0}, {90, 0, 0});
            auto m = std::make_shared<Material>();
            m->specular = 0;
            m->perPixel = perPixel;
            r.mesh(PrimitiveType::Plane, "").setSharedMaterial(m);
            Light& l = r.light(c.type, c.position, c.euler, c.intensity);
            l.range = c.range;
            l.spotAngle = c.spotAngle;
            l.setEnabled(c.enabled);
            r.frames(1);
            const Color32 centre = r.screenPixel(32, 24), edge = r.screenPixel(60, 24);
            EXPECT_EQ(centre.r > 60, c.centreLit) << describe(centre);
            EXPECT_EQ(edge.r > 60, c.edgeLit) << describe(edge);
        }
}

TEST_F(Offscreen, MixedLightTypesInOnePassEachKeepTheirShape) {
    // A bright spot (picked before the dimmer point light) over x = -2 and a
    // small point light over x = +2, seen from 5 up: each lights only its
    // own patch. Were the spot taken for a point light, its light would
    // spill outside the cone.
    for (const bool perPixel : {false, true}) {
        SCOPED_TRACE(perPixel ? "lit per pixel" : "lit per vertex");
        RenderHarness r(RenderBackend::Offscreen);
        r.settings();
        r.camera({0, 5, 0}, {90, 0, 0});
        auto m = std::make_shared<Material>();
        m->specular = 0;
        m->perPixel = perPixel;
        r.mesh(PrimitiveType::Plane, "").setSharedMaterial(m);  // a vertex every unit
        Light& spot = r.light(LightType::Spot, {-2, 2, 0}, {90, 0, 0}, 3);
        spot.range = 10;
        spot.spotAngle = 30;
        Light& point = r.light(LightType::Point, {2, 1, 0}, {}, 1);
        point.range = 1.5f;
        r.frames(1);
        // About 8 pixels a unit: x = -2 is pixel 16, -1 is 24, 0 is 32, +2 is 48.
        const Color32 underSpot = r.screenPixel(16, 24), besideSpot = r.screenPixel(24, 24);
        const Color32 middle = r.screenPixel(32, 24), underPoint = r.screenPixel(48, 24);
        EXPECT_GT(underSpot.r, 60) << describe(underSpot);
        EXPECT_GT(underPoint.r, 60) << describe(underPoint);
        EXPECT_LT(besideSpot.r, 20) << describe(besideSpot);
        EXPECT_LT(middle.r, 20) << describe(middle);
    }
}

TEST_F(Offscreen, IntensityScalesTheLight) {
    h->camera({0, 5, 0}, {90, 0, 0});
    auto m = std::make_shared<Material>();
    m->color = {0.4f, 0.4f, 0.4f, 1};
    m->specular = 0;
    h->mesh(PrimitiveType::Plane, "").setSharedMaterial(m);
    Light& l = h->light(LightType::Directional, {}, {90, 0, 0}, 1);
    h->frames(1);
    const int once = h->screenPixel(32, 24).r;
    l.intensity = 2;
    h->frames(1);
    const int twice = h->screenPixel(32, 24).r;
    EXPECT_NEAR(once, 102, 3);
    EXPECT_NEAR(twice, 204, 3);
}

TEST_F(Offscreen, SkyGradientAndFog) {
    RenderSettings& s = h->settings();
    s.skyTop = {1, 0, 0, 1};
    s.skyBottom = {0, 0, 1, 1};
    Camera& cam = h->camera({}, {-90, 0, 0});  // looking up
    cam.clearFlags = ClearFlags::Sky;
    h->frames(1);
    EXPECT_TRUE(near(h->screenPixel(32, 24), {255, 0, 0, 255}, 12)) << describe(h->screenPixel(32, 24));
    cam.transform().setLocalEulerAngles({90, 0, 0});  // looking down: below the horizon
    h->frames(1);
    EXPECT_TRUE(near(h->screenPixel(32, 24), {0, 0, 255, 255})) << describe(h->screenPixel(32, 24));

    // A red unlit cube 5 units away: hidden in a linear fog that ends at 2.
    cam.transform().setLocalEulerAngles({});
    cam.transform().setLocalPosition({0, 0, -5.5f});
    h->mesh(PrimitiveType::Cube, "unlit").color = Color::red();
    h->frames(1);
    EXPECT_TRUE(near(h->screenPixel(32, 24), {255, 0, 0, 255})) << describe(h->screenPixel(32, 24));
    s.fog = true;
    s.fogMode = FogMode::Linear;
    s.fogStart = 0;
    s.fogEnd = 2;
    s.fogColor = Color::green();
    h->frames(1);
    EXPECT_TRUE(near(h->screenPixel(32, 24), {0, 255, 0, 255})) << describe(h->screenPixel(32, 24));
    s.fogMode = FogMode::Exp2;
    s.fogDensity = 0.1f;  // exp(-(0.5)^2) = 0.78 of the surface colour
    h->frames(1);
    Color32 c = h->screenPixel(32, 24);
    EXPECT_NEAR(c.r, 199, 6) << describe(c);
    EXPECT_NEAR(c.g, 56, 6) << describe(c);
}

TEST_F(Offscreen, ParticlesAndTrailsDrawAsCameraFacingSprites) {
    h->camera({0, 0, -3}, {});
    SceneObject& o = h->object("Sparks");
    ParticleSystem& ps = *o.addComponent<ParticleSystem>();
    ps.playOnAwake = false;
    ps.startSpeed = 0;
    ps.shapeRadius = 0;
    ps.startColor = Color::green();
    ps.startSize = 1;
    ps.emit(1);
    h->frames(1);
    const Color32 c = h->screenPixel(32, 24);
    EXPECT_GT(c.g, 150) << describe(c);
    EXPECT_LT(c.r, 20) << describe(c);

    // A switched-off particle renderer hides the system.
    ParticleRenderer& pr = *o.addComponent<ParticleRenderer>();
    pr.setEnabled(false);
    h->frames(1);
    EXPECT_LT(h->screenPixel(32, 24).g, 10);
    ps.clear();

    // A red trail behind an object that crosses the view from left to right.
    SceneObject& mover = h->object("Mover", {-2, 0, 0});
    TrailRenderer& tr = *mover.addComponent<TrailRenderer>();
    tr.startWidth = tr.endWidth = 0.4f;
    tr.colors = {Color::red()};
    for (int i = 0; i <= 8; ++i) {
        mover.transform().setLocalPosition({-2.0f + 0.5f * i, 0, 0});
        h->frames(1);
    }
    EXPECT_GE(tr.positionCount(), 8);
    const Color32 t = h->screenPixel(32, 24);
    EXPECT_GT(t.r, 200) << describe(t);
    EXPECT_LT(t.g, 20) << describe(t);
}

TEST_F(Offscreen, WorldLinesDrawOverTheSceneOnScreenCamerasOnly) {
    // A vertical yellow line through the middle, behind a wall that covers
    // the view: debug outlines show through what is in front of them. One
    // pixel wide, so drawn without multisampling, which would halve it.
    h.reset();  // one render system at a time
    settings::loadText(R"({"render": {"quality": "low"}})");
    h = std::make_unique<RenderHarness>(RenderBackend::Offscreen);
    settings::loadText("{}");
    Camera& cam = h->camera({0, 0, -3}, {}, Color::black());
    h->mesh(PrimitiveType::Cube, "unlit", {0, 0, 0}, {}, {10, 10, 0.1f}).color = Color::blue();
    setWorldLineSource([](std::vector<WorldLine>& out) {
        out.push_back({{0, -2, 2}, {0, 2, 2}, Color{1, 1, 0, 1}});
    });
    h->frames(1);
    // A one-pixel line at the centre lands on column 31 or 32.
    const Color32 a = h->screenPixel(31, 24), b = h->screenPixel(32, 24);
    const Color32 onLine = a.r > b.r ? a : b, beside = h->screenPixel(20, 24);
    EXPECT_GT(onLine.r, 200) << describe(onLine);
    EXPECT_GT(onLine.g, 200) << describe(onLine);
    EXPECT_TRUE(near(beside, {0, 0, 255, 255})) << describe(beside);

    // A camera that renders into a target (a minimap, a monitor) never gets them.
    cam.targetTexture = RenderTexture::create(64, 48);
    cam.render();
    const std::vector<Color32> px = cam.readPixels();
    ASSERT_EQ(px.size(), 64u * 48u);
    EXPECT_TRUE(near(px[24 * 64 + 32], {0, 0, 255, 255})) << describe(px[24 * 64 + 32]);

    setWorldLineSource({});
    cam.targetTexture.reset();
    h->frames(1);
    EXPECT_TRUE(near(h->screenPixel(32, 24), {0, 0, 255, 255})) << describe(h->screenPixel(32, 24));
}

TEST(OffscreenScreenshot, IsTheFinishedFrameWithTheOverlayOnTopWrittenOffTheMainThread) {
    const std::string path = (std::filesystem::temp_directory_path() / "glb_render_shot.png").string();
    std::filesystem::remove(path);
    std::vector<TraceFields> files;
    trace::setSink([&](std::string_view event, const TraceFields& fields) {
        if (event == "file") files.push_back(fields);
    });
    auto r = std::make_unique<RenderHarness>(RenderBackend::Offscreen, 64, 48, std::vector<Screenshot>{{2, path}});
    if (!r->hasGl()) {
        trace::setSink({});
        GTEST_SKIP() << "no offscreen GL on this machine";
    }
    r->camera({}, {}, Color::blue());

    // A behaviour that draws a red rectangle at the top-left in the 2D batch
    // each frame, after the 3D pass.
    struct Overlay : Behaviour {
        void onLateFrame() override {
            if (Draw2D* d = Draw2D::current()) d->rect({0, 0, 16, 12}, Color::red());
        }
    };
    r->scene().createObject("Overlay").addComponent<Overlay>();
    r->frames(2);
    EXPECT_FALSE(std::filesystem::exists(path)) << "written before its frame";
    // The frame's pixels are read back in that frame and written by the
    // writer thread; shutting down waits for what is still being written.
    r->frames(1);
    r.reset();
    trace::setSink({});
    ASSERT_TRUE(std::filesystem::exists(path));
    ASSERT_EQ(files.size(), 1u) << "one file event for one screenshot";
    EXPECT_EQ(std::get<std::string>(files[0][0].value), path);
    EXPECT_EQ(std::get<int64_t>(files[0][1].value), static_cast<int64_t>(std::filesystem::file_size(path)));
    auto shot = Texture::loadPng(path);
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->width(), 64);
    EXPECT_EQ(shot->height(), 48);
    // Texture rows go bottom-up: the top-left of the screen is row 47.
    EXPECT_TRUE(near(shot->getPixel(2, 46), {255, 0, 0, 255})) << describe(shot->getPixel(2, 46));
    EXPECT_TRUE(near(shot->getPixel(60, 2), {0, 0, 255, 255})) << describe(shot->getPixel(60, 2));
    EXPECT_EQ(shot->getPixel(60, 2).a, 255);
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace glb::test
