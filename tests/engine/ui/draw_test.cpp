// The canvas and the GUI pass drawn on the offscreen GL backend: read back
// from a screenshot of the finished frame.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "engine/render/module.h"
#include "engine/render/texture.h"
#include "engine/ui/gui.h"
#include "ui_fixture.h"

namespace glb::test {
namespace {

class Panel : public Behaviour {
public:
    void onGui() override {
        GuiStyle s;
        s.fontSize = 40;
        s.color = Color::yellow();
        Gui::box({0, 0, 200, 100});
        Gui::label({20, 290, 600, 60}, "Toper of the Games are: 120", s);
    }
};

TEST(UiDrawTest, CanvasThenGuiOnTopOfIt) {
    const std::string shot =
        (std::filesystem::temp_directory_path() / ("glb_ui_draw_test_" + std::to_string(::getpid()) + ".png"))
            .string();
    std::filesystem::remove(shot);
    {
        registerUiTypes();
        registerRenderTypes();
        Screen::setSize(640, 360);
        Input::reset();
        AppConfig cfg;
        cfg.headless = true;
        cfg.render = RenderBackend::Offscreen;
        cfg.width = 640;
        cfg.height = 360;
        cfg.screenshots.push_back({2, shot});
        Engine engine;
        engine.addSubsystem(makeInputSystem(cfg));
        engine.addSubsystem(makeRenderSystem(cfg));
        engine.addSubsystem(makeUiSystem(cfg));
        if (!renderHasGl()) GTEST_SKIP() << "no GL here";
        Scene& sc = engine.activeScene();
        SceneObject& canvas = sc.createObject("Canvas");
        canvas.addComponent<Canvas>();
        // The left half red, the right half a half-transparent blue over it.
        SceneObject& left = sc.createObject("Left", &canvas);
        auto* lr = left.addComponent<UiRect>();
        lr->setAnchors(Vec2{0, 0}, Vec2{0.5f, 1});
        lr->sizeDelta = {0, 0};
        left.addComponent<Image>()->color = Color::red();
        SceneObject& bar = sc.createObject("Bar", &canvas);
        auto* br = bar.addComponent<UiRect>();
        br->setAnchors("stretch");
        br->sizeDelta = {0, 0};
        auto* fill = bar.addComponent<Image>();
        fill->color = Color{0, 0, 1, 1};
        fill->fillMethod = FillMethod::Horizontal;
        fill->setFillAmount(0.25f);
        // A canvas text on the clear right half.
        SceneObject& title = sc.createObject("Title", &canvas);
        auto* tr = title.addComponent<UiRect>();
        tr->setAnchors("top-right");
        tr->pivot = {1, 1};
        tr->sizeDelta = {600, 120};
        auto* text = title.addComponent<Text>();
        text->text = "GLEBARROW";
        text->fontSize = 80;
        text->color = Color::white();
        text->alignment = TextAlign::UpperRight;
        // A needle turned a quarter about the screen axis, and a quarter of a
        // radial fill from the top, clockwise.
        SceneObject& needle = sc.createObject("Needle", &canvas);
        auto* nr = needle.addComponent<UiRect>();
        nr->setAnchors("bottom-right");
        nr->sizeDelta = {200, 20};
        nr->anchoredPosition = {-300, 200};
        needle.addComponent<Image>()->color = Color::white();
        needle.transform().setLocalEulerAngles({0, 0, 90});
        SceneObject& dial = sc.createObject("Dial", &canvas);
        auto* dr = dial.addComponent<UiRect>();
        dr->setAnchors("bottom-right");
        dr->sizeDelta = {160, 160};
        dr->anchoredPosition = {-100, 200};
        auto* di = dial.addComponent<Image>();
        di->color = Color::green();
        di->fillMethod = FillMethod::Radial360;
        di->fillOrigin = 2;
        di->setFillAmount(0.25f);
        sc.createObject("Gui").addComponent<Panel>();
        engine.runFrames(3);
    }
    auto img = Texture::loadPng(shot);
    ASSERT_TRUE(img);
    ASSERT_EQ(img->width(), 640);
    // Pixel rows are bottom-up: y = 359 - screenY.
    auto at = [&](int x, int screenY) { return img->getPixel(x, 359 - screenY); };
    // The GUI box covers the top-left corner (dark, over the blue fill).
    Color32 box = at(100, 50);
    EXPECT_LT(box.b, 200);
    EXPECT_LT(box.r, 100);
    // Below the box the horizontal fill: blue over the first quarter.
    Color32 blue = at(100, 200);
    EXPECT_GT(blue.b, 200);
    EXPECT_LT(blue.r, 50);
    // Then the red half, then the clear right side (black).
    Color32 red = at(250, 200);
    EXPECT_GT(red.r, 200);
    EXPECT_LT(red.b, 50);
    auto lit = [&](int x, int y) {
        Color32 p = at(x, y);
        return p.r + p.g + p.b > 200;
    };
    // The needle stands upright about its centre (490, 260).
    EXPECT_TRUE(lit(490, 220));
    EXPECT_TRUE(lit(490, 300));
    EXPECT_FALSE(lit(530, 260));
    // The dial (centre 590, 260) is filled in its top-right quarter only.
    EXPECT_TRUE(lit(610, 240));
    EXPECT_FALSE(lit(570, 240));
    EXPECT_FALSE(lit(610, 280));
    EXPECT_FALSE(lit(570, 280));
    Color32 black = at(400, 200);
    EXPECT_LT(black.r + black.g + black.b, 30);
    // Some pixels of the canvas text (white, top right) and of the GUI label
    // (yellow, along the bottom) are lit.
    auto count = [&](int x0, int y0, int x1, int y1, auto pred) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += pred(at(x, y)) ? 1 : 0;
        return n;
    };
    const int white = count(330, 0, 640, 60, [](Color32 c) { return c.r > 200 && c.g > 200 && c.b > 200; });
    const int yellow = count(20, 290, 620, 350, [](Color32 c) { return c.r > 200 && c.g > 200 && c.b < 80; });
    EXPECT_GT(white, 300);
    // Aligned upper-right in its 300 px box: its right end is lit, its left end is not.
    auto isWhite = [](Color32 c) { return c.r > 200 && c.g > 200 && c.b > 200; };
    EXPECT_GT(count(600, 0, 640, 60, isWhite), 20);
    EXPECT_EQ(count(330, 0, 370, 60, isWhite), 0);
    EXPECT_GT(yellow, 300);
    if (!std::getenv("GLB_KEEP_SHOT")) std::filesystem::remove(shot);
}

}  // namespace
}  // namespace glb::test
