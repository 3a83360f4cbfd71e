// The "none" backend: no GL at all, and every component keeps working on its data.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "tests/engine/render/harness.h"

namespace glb::test {
namespace {

TEST(NoneBackend, ComponentsKeepTheirDataWithoutGl) {
    const std::string path = (std::filesystem::temp_directory_path() / "glb_none_shot.png").string();
    // A picture left by an earlier run would make the check at the end fail.
    std::filesystem::remove(path);
    // Made before the harness, so messages logged while the harness starts are captured too.
    LogCapture log;
    RenderHarness r(RenderBackend::None, 64, 48, {{1, path}});
    EXPECT_FALSE(r.hasGl());
    EXPECT_EQ(Draw2D::current(), nullptr);

    Camera& cam = r.camera({0, 0, -3}, {});
    cam.targetTexture = RenderTexture::create(16, 8);
    r.mesh(PrimitiveType::Sphere, "color:#00FF00");
    r.light(LightType::Point, {0, 2, 0}, {});
    ParticleSystem& ps = *r.object("Sparks").addComponent<ParticleSystem>();
    ps.rateOverTime = 60;
    SceneObject& mover = r.object("Mover");
    TrailRenderer& tr = *mover.addComponent<TrailRenderer>();
    auto tex = Texture::create(4, 4);

    for (int i = 0; i < 10; ++i) {
        // Moved before each frame, from x = 0 to 4.5, so the trail has a new place to record every
        // time.
        mover.transform().setLocalPosition({0.5f * i, 0, 0});
        r.frames(1);
    }
    EXPECT_EQ(ps.particleCount(), 10);  // 60 a second for 10 frames of 1/60 s
    EXPECT_EQ(tr.positionCount(), 10);

    tex->setPixel(1, 2, {1, 2, 3, 4});
    tex->upload();  // nothing to upload to
    EXPECT_EQ(tex->getPixel(1, 2), (Color32{1, 2, 3, 4}));
    // GL never gives out 0 as a texture name, so 0 means no texture was made.
    EXPECT_EQ(tex->glHandle(), 0u);

    cam.render();
    auto px = cam.readPixels();
    // The size follows the target, 16 x 8 = 128 pixels. Once the target is dropped, it follows the
    // 64 x 48 the harness was given.
    EXPECT_EQ(px.size(), 16u * 8u);
    cam.targetTexture.reset();
    EXPECT_EQ(cam.readPixels().size(), 64u * 48u);
    EXPECT_EQ(cam.pixelWidth(), 64);

    // The picture was asked for at frame 1 and ten frames have run, so it is missing because none
    // was written, not because it is still to come.
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_TRUE(log.contains("no screenshot"));
}

TEST(NoneBackend, AWindowThatCannotOpenFallsBackToOffscreen) {
    // With SDL's dummy video driver no GL window can be made.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    LogCapture log;
    RenderHarness r(RenderBackend::Window, 32, 32);
    // The variable matters only while the harness opens its window, and later tests should not
    // inherit it.
    unsetenv("SDL_VIDEODRIVER");
    // Checked before the skip below, so the fallback is tested even where offscreen GL is missing
    // as well.
    EXPECT_TRUE(log.contains("rendering offscreen instead")) << "the window opened after all";
    if (!r.hasGl()) GTEST_SKIP() << "no offscreen GL either";
    r.camera({}, {}, Color::red());
    r.frames(1);
    EXPECT_TRUE(near(r.screenPixel(5, 5), {255, 0, 0, 255}));
}

}  // namespace
}  // namespace glb::test
