// The safe area: the largest rectangle clear of the ads, and a panel laid out
// in it (moved, or scaled down when it does not fit).
#include <gtest/gtest.h>

#include "engine/core/core.h"
#include "engine/core/screen.h"
#include "engine/ui/module.h"
#include "engine/ui/safe_area.h"
#include "engine/ui/ui_rect.h"

namespace glb::test {
namespace {

// The winner is the free rectangle with the greatest area. For the left block, the strip beside it
// is 600x800 = 480000, which beats the full-width band of 1000x300. With ads in three corners and
// a block, 550x640 = 352000 beats the 1000x320 band between y 400 and 720. A covered screen gives
// a zero-sized rectangle at its centre (500, 400).
TEST(SafeAreaFree, TheLargestRectangleClearOfTheAds) {
    const Rect screen{0, 0, 1000, 800};
    struct Case {
        const char* name;
        std::vector<Rect> ads;
        Rect free;
    } cases[] = {
        {"no ad: the whole screen", {}, screen},
        {"a top banner", {{250, 720, 500, 80}}, {0, 0, 1000, 720}},
        {"a tall block at the left", {{0, 0, 400, 500}}, {400, 0, 600, 800}},
        {"banners in three corners and a block",
         {{0, 720, 500, 80}, {500, 720, 500, 80}, {0, 0, 450, 400}, {500, 0, 500, 80}},
         {450, 80, 550, 640}},
        {"the whole screen covered", {{0, 0, 1000, 800}}, {500, 400, 0, 0}},
    };
    for (const Case& c : cases) {
        const Rect r = SafeArea::largestFree(screen, c.ads);
        EXPECT_EQ(r, c.free) << c.name;
    }
}

class SafeAreaLayout : public ::testing::Test {
protected:
    SafeAreaLayout() {
        registerUiTypes();
        // The top edge depends on the screen height: y = 420 at 720, and 468 at 768. Names other
        // than "block" get no rectangle.
        SafeArea::setProvider([](std::string_view name, int, int h) -> std::optional<Rect> {
            // A 400x300 block at the bottom-left of the screen (y down).
            if (name == "block") return Rect{0, static_cast<float>(h) - 300, 400, 300};
            return std::nullopt;
        });
    }
    // The provider is set on the class, not on an object, so it would outlive this fixture unless
    // cleared.
    ~SafeAreaLayout() override { SafeArea::setProvider({}); }
    Engine engine;
};

TEST_F(SafeAreaLayout, APanelMovesOutOfTheAdAndShrinksWhenTheRoomIsTooSmall) {
    struct Case {
        int w, h;
        Vec2 panelSize;
        bool scaled;
    } cases[] = {{1280, 720, {600, 300}, false}, {1024, 768, {900, 600}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        Screen::setSize(c.w, c.h);
        Scene& s = engine.activeScene();
        SceneObject& canvas = s.createObject("Canvas" + std::to_string(c.w));
        canvas.addComponent<Canvas>()->fitReference = true;
        SceneObject& panel = s.createObject("Panel", &canvas);
        UiRect* r = panel.addComponent<UiRect>();
        r->sizeDelta = c.panelSize;
        panel.addComponent<SafeArea>()->reserved = {"block"};
        SceneObject& button = s.createObject("Button", &panel);
        UiRect* corner = button.addComponent<UiRect>();
        // The button sits in the panel corner nearest the ad, so it would be covered first if
        // children did not follow the panel's move or scale.
        corner->setAnchors("bottom-left");
        corner->pivot = {0, 0};  // inside the panel's corner
        engine.runFrames(1);
        // The provider counts y downwards, so the same block goes through toUiRect before it is
        // compared with pixelRect.
        const Rect block = toUiRect(Rect{0, static_cast<float>(c.h) - 300, 400, 300});
        const Rect p = r->pixelRect();
        const Rect b = button.getComponent<UiRect>()->pixelRect();
        EXPECT_FALSE(p.overlaps(block)) << "panel";
        EXPECT_FALSE(b.overlaps(block)) << "its button";
        EXPECT_GE(p.xMin(), 0.f);
        EXPECT_LE(p.xMax(), static_cast<float>(c.w));
        const float k = canvas.getComponent<Canvas>()->scaleFor(c.w, c.h);
        // k turns the panel's size into pixels, and half a pixel is allowed for rounding. With k =
        // 1, a 600 wide panel counts as shrunk below 599.5.
        EXPECT_EQ(p.width < c.panelSize.x * k - 0.5f, c.scaled);
        // Both cases share one scene, so this canvas is switched off before the next is built.
        canvas.setActive(false);
    }
}

}  // namespace
}  // namespace glb::test
