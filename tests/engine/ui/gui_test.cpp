// The immediate-mode GUI pass: layout at pixel rectangles, what is recorded,
// and presses from fingers and from scripts.
#include <functional>

#include "engine/ui/gui.h"
#include "ui_fixture.h"

namespace glb::test {
namespace {

// Runs whatever function a test puts in draw as its GUI pass, so the Gui calls stand in the test
// body and can write to its locals. With draw empty the pass does nothing.
class GuiProbe : public Behaviour {
public:
    std::function<void()> draw;
    void onGui() override {
        if (draw) draw();
    }
};

class UiGuiTest : public UiTest {
protected:
    // Puts a new object with its own probe into the scene on each call, so a test that calls it in
    // a loop must destroy the object itself. What fn captures by reference has to outlive the
    // frames that run it.
    GuiProbe& drawer(std::function<void()> fn) {
        auto* g = scene().createObject("Gui").addComponent<GuiProbe>();
        g->draw = std::move(fn);
        return *g;
    }
    // Copies the recorded items, so references into the result hold whatever a later pass records.
    std::vector<GuiItem> pass() { return {Gui::lastPass().begin(), Gui::lastPass().end()}; }
};

TEST_F(UiGuiTest, AreaWithAVerticalListOfLabelsAndRows) {
    const float W = 1280, H = 720;
    // Whole-number division: 1280 / 28 gives 45, the font size compared exactly further down.
    const int size = 1280 / 28;
    drawer([&] {
        Gui::beginArea({W * 0.031f, H * 0.19f, W * 0.55f, H});
        Gui::beginVertical();
        GuiStyle style;
        style.fontSize = size;
        style.color = Color::yellow();
        Gui::label("Toper of the Games are:", style);
        for (const char* row : {"vesk|120", "ann|95"}) {
            std::string s(row);
            Gui::beginHorizontal();
            Gui::label(s.substr(0, s.find('|')), style);
            Gui::label(s.substr(s.find('|') + 1), style);
            Gui::endHorizontal();
        }
        Gui::endVertical();
        Gui::endArea();
    });
    frames();
    const auto items = pass();
    // One area, one title and two labels for each of the two rows; the vertical and horizontal
    // groups record no item of their own.
    ASSERT_EQ(items.size(), 6u);
    EXPECT_EQ(items[0].kind, GuiItemKind::Area);
    const Rect area = items[0].rect;
    EXPECT_NEAR(area.x, 39.68f, 0.01f);
    EXPECT_NEAR(area.y, 136.8f, 0.01f);

    const GuiItem& title = items[1];
    EXPECT_EQ(title.text, "Toper of the Games are:");
    EXPECT_EQ(title.style.fontSize, size);
    EXPECT_EQ(title.style.color, Color::yellow());
    EXPECT_EQ(title.rect.x, area.x);
    EXPECT_EQ(title.rect.y, area.y);
    EXPECT_EQ(title.rect.width, area.width);  // a column gives its items its width
    EXPECT_GE(title.rect.height, size);

    // Rows: name then score side by side, each row below the one before.
    float below = title.rect.yMax();
    for (int row = 0; row < 2; ++row) {
        const GuiItem& name = items[2 + row * 2];
        const GuiItem& score = items[3 + row * 2];
        EXPECT_EQ(name.rect.x, area.x);
        EXPECT_NEAR(name.rect.y, below + 4, 0.01f) << row;
        EXPECT_EQ(score.rect.y, name.rect.y);
        EXPECT_NEAR(score.rect.x, name.rect.xMax() + 4, 0.01f);
        EXPECT_GT(name.rect.width, 0);
        EXPECT_LT(name.rect.width, area.width);  // a row's items are as wide as their text
        // The next row starts under the taller of the two labels, plus the gap of 4.
        below = std::max(name.rect.yMax(), score.rect.yMax());
    }
    EXPECT_EQ(items[2].text, "vesk");
    EXPECT_EQ(items[5].text, "95");
}

TEST_F(UiGuiTest, ExplicitRectanglesInsideAnAreaAreRelativeToIt) {
    drawer([] {
        Gui::beginArea({100, 50, 400, 300});
        Gui::label({10, 20, 200, 20}, "inside");
        Gui::endArea();
        Gui::label({10, 20, 200, 20}, "outside");
    });
    frames();
    const auto items = pass();
    ASSERT_EQ(items.size(), 3u);
    // The area's corner is added and the size kept: 100 + 10 = 110 and 50 + 20 = 70. After endArea
    // the same numbers count from the screen's corner again.
    EXPECT_EQ(items[1].rect, (Rect{110, 70, 200, 20}));
    EXPECT_EQ(items[2].rect, (Rect{10, 20, 200, 20}));
}

TEST_F(UiGuiTest, ButtonIsPressedInTheFrameAFingerGoesDownOnIt) {
    struct Case {
        const char* name;
        std::function<void()> act;
        std::vector<int> pressedFrames;  // frames after the act in which the button returned true
    };
    // The first button spans 30 to 50 on both axes and the second starts at x 90, so a tap at (60,
    // 40) falls between them.
    const Case cases[] = {
        {"a tap on it", [] { Input::injectTap(1, {40, 40}); }, {0}},
        {"a tap beside it", [] { Input::injectTap(1, {60, 40}); }, {}},
        {"an injected press by caption", [] { Gui::injectPress("2"); }, {0}},
        {"an injected press of another caption", [] { Gui::injectPress("3"); }, {}},
        {"a finger held on it presses it once", [] { Input::injectPointerDown(1, {35, 35}); }, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> pressed;
        int frame = 0;
        GuiProbe& g = drawer([&] {
            // Two buttons with one caption: an injected press goes to the first.
            if (Gui::button({30, 30, 20, 20}, "2")) pressed.push_back(frame);
            // The result is ignored on purpose: a press that went to this button would leave the
            // pressed list empty.
            Gui::button({90, 30, 20, 20}, "2");
        });
        c.act();
        // The loop counter is the variable the probe's function captured, so the list holds the
        // numbers of the frames that returned true. A held finger that pressed again would give
        // {0, 1}.
        for (frame = 0; frame < 3; ++frame) frames();
        EXPECT_EQ(pressed, c.pressedFrames);
        // The probe holds references to this round's locals, so it must go before they do.
        scene().destroy(g.object());
        // The last case leaves its finger down; lifting it here ends each round with no finger on
        // the screen.
        Input::injectPointerUp(1);
        frames(2);
    }
    EXPECT_TRUE(log.contains("no button \"3\""));
}

TEST_F(UiGuiTest, HorizontalSliderFollowsTheFingerThatHoldsIt) {
    float density = 1;
    bool held = false;
    drawer([&] {
        // The new value comes back as the result and is passed in again on the next pass, so the
        // variable in the test carries it from frame to frame.
        density = Gui::horizontalSlider({300, 45, 130, 20}, density, 0.5f, 1.5f);
        // The slider is the item recorded last at this point, so its active flag can be read while
        // the pass is still running.
        const GuiItem* item = &Gui::items().back();
        held = item->active;
    });
    frames();
    EXPECT_FLOAT_EQ(density, 1);
    // The knob is 12 px wide, so the track runs from x 306 to 424.
    Input::injectPointerDown(1, {306 + 59 * 0.5f, 55});
    frames();
    // The press is 29.5 px along a track of 118 px, a quarter of the way, and 0.5 + 0.25 * (1.5 -
    // 0.5) = 0.75.
    EXPECT_NEAR(density, 0.75f, 1e-5f);
    EXPECT_TRUE(held);
    Input::injectPointerMove(1, {900, 400});  // off the slider: still held
    frames();
    EXPECT_FLOAT_EQ(density, 1.5f);
    Input::injectPointerUp(1);
    frames(2);
    EXPECT_FALSE(held);
    Input::injectPointerDown(1, {900, 400});  // a finger elsewhere does nothing
    // This is the left end of the track, where a slider that took hold would drop to 0.5.
    Input::injectPointerMove(1, {306, 55});
    frames(2);
    EXPECT_FLOAT_EQ(density, 1.5f);
}

TEST_F(UiGuiTest, TextFieldTypesWhileFocusedAndCutsAtItsLength) {
    std::string name = "ab";
    drawer([&] { name = Gui::textField({10, 10, 200, 30}, name, 5); });
    Input::injectText("zzz");  // not focused yet
    frames();
    EXPECT_EQ(name, "ab");
    Input::injectTap(1, {20, 20});
    frames(2);
    // "ab" and these six letters make eight, cut to the first five. The earlier "zzz" must not
    // turn up now that the field has focus.
    Input::injectText("cdefgh");
    frames();
    EXPECT_EQ(name, "abcde");
}

TEST_F(UiGuiTest, UnbalancedGroupsAreLoggedAndThePassStillEnds) {
    drawer([] {
        Gui::endVertical();
        Gui::beginArea({0, 0, 100, 100});
        Gui::label("x");
    });
    frames(2);
    EXPECT_TRUE(log.contains("endVertical without its begin"));
    EXPECT_TRUE(log.contains("still open"));
    // The area and its label, from the last pass alone: two frames ran, and the stray endVertical
    // records nothing.
    EXPECT_EQ(pass().size(), 2u);
}

}  // namespace
}  // namespace glb::test
