// Sliders, scrollbars and input fields driven by real pointer and keyboard input.
#include "ui_fixture.h"

namespace glb::test {
namespace {

// Injects drags, taps, typed text and key presses through Input, steps frames so that the controls
// handle them, then reads back values, laid-out rects and fired callbacks. Callbacks bound to
// UiProbe leave a line in calls(). Tests with a table build a canvas for each case, then destroy
// it and step on, so that the next case does not meet the old control at the same place.
class UiControlsTest : public UiTest {};

struct SlideCase {
    const char* name;
    SlideDirection direction;
    bool wholeNumbers;
    Vec2 from, to;  // screen points (top-left origin)
    float want;
};

// The value is the pointer's share of the bar times the range of 10: x 740 gives (740 - 440) / 400
// = 0.75, so 7.5. RightToLeft measures from the right end, BottomToTop from y 560 upwards, and
// points beyond an end are clamped. With whole numbers, x 553 gives 2.825, which rounds to 3.
TEST_F(UiControlsTest, SliderValueFollowsTheDrag) {
    // Horizontal sliders span x 440..840; the vertical one y 160..560 (screen).
    const SlideCase cases[] = {
        {"left to right", SlideDirection::LeftToRight, false, {540, 360}, {740, 360}, 7.5f},
        {"past the right end", SlideDirection::LeftToRight, false, {640, 360}, {2000, 360}, 10},
        {"past the left end", SlideDirection::LeftToRight, false, {640, 360}, {0, 360}, 0},
        {"leaving the bar sideways keeps following x", SlideDirection::LeftToRight, false, {640, 360}, {540, 50}, 2.5f},
        {"right to left", SlideDirection::RightToLeft, false, {640, 360}, {540, 360}, 7.5f},
        {"whole numbers round", SlideDirection::LeftToRight, true, {640, 360}, {553, 360}, 3},
        {"bottom to top", SlideDirection::BottomToTop, false, {640, 360}, {640, 260}, 7.5f},
        {"a press alone sets the value", SlideDirection::LeftToRight, false, {740, 360}, {740, 360}, 7.5f},
    };
    for (const SlideCase& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject& cv = canvas();
        const bool vertical = c.direction == SlideDirection::BottomToTop;
        SceneObject& o = image(cv, "Slider", vertical ? Vec2{40, 400} : Vec2{400, 40});
        auto* s = o.addComponent<Slider>();
        s->direction = c.direction;
        s->minValue = 0;
        s->maxValue = 10;
        s->wholeNumbers = c.wholeNumbers;
        // No case expects 5, so a slider that ignores the input cannot pass.
        s->setValue(5, false);
        s->onValueChanged.push_back(bind("UiProbe.level"));
        calls().clear();
        Input::injectDrag(1, c.from, c.to, 5);
        frames(8);
        EXPECT_FLOAT_EQ(s->value(), c.want);
        ASSERT_FALSE(calls().empty());
        // Only the last call is compared, since a drag may report values on its way.
        // std::to_string prints six decimals, so 7.5 is expected as "level:7.500000".
        EXPECT_EQ(calls().back(), "level:" + std::to_string(c.want));
        scene().destroy(cv);
        frames();
    }
}

TEST_F(UiControlsTest, InertSliderKeepsItsValue) {
    SceneObject& cv = canvas();
    SceneObject& o = image(cv, "Slider", {400, 40});
    auto* s = o.addComponent<Slider>();
    s->setValue(0.5f, false);
    s->interactable = false;
    // On a live slider this drag would end at (800 - 440) / 400, or 0.9 of the range, well away
    // from the 0.5 it must keep.
    Input::injectDrag(1, {640, 360}, {800, 360}, 3);
    frames(6);
    EXPECT_FLOAT_EQ(s->value(), 0.5f);
}

TEST_F(UiControlsTest, FillAndHandleShowAValueSetBeforeTheyWereAssigned) {
    // A scene file sets "value" before "fillRect" and "handleRect".
    SceneObject& cv = canvas();
    SceneObject& o = image(cv, "Sun", {400, 40});
    SceneObject& fill = rect(o, "Fill", {0, 0}, {0, 0}, "stretch");
    SceneObject& handle = rect(o, "Handle", {20, 0}, {0, 0}, "stretch-left");
    auto* s = o.addComponent<Slider>();
    // Value 1 with a maximum of 2 is half of the 400-wide bar, so the fill must be 200 wide and
    // the handle centred at 440 + 200 = 640.
    s->maxValue = 2;
    s->setValue(1, false);
    s->fillRect.reset(fill.getComponent<UiRect>());
    s->handleRect.reset(handle.getComponent<UiRect>());
    frames();
    EXPECT_NEAR(fill.getComponent<UiRect>()->screenRect().width, 200, 0.01f);
    EXPECT_NEAR(handle.getComponent<UiRect>()->screenRect().center().x, 640, 0.01f);
}

TEST_F(UiControlsTest, ScrollbarHandleCentreFollowsTheFinger) {
    struct Case {
        float x;
        int steps;
        float want;
    };
    // A 400-wide bar (x 440..840) with a handle a fifth of its length.
    const Case cases[] = {{640, 0, 0.5f}, {480, 0, 0}, {450, 0, 0}, {800, 0, 1}, {700, 0, 0.6875f}, {700, 5, 0.75f}};
    // The handle is 80 wide, so its centre travels 320, from x 480 to 800, and the value is (x -
    // 480) / 320. For x 700 that is 0.6875; five steps allow only quarters, and the nearest is
    // 0.75. At x 450 the finger is still on the bar but before the travel begins, which gives 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        SceneObject& cv = canvas();
        SceneObject& o = image(cv, "Bar", {400, 40});
        SceneObject& handle = rect(o, "Handle", {0, 0}, {0, 0}, "stretch");
        auto* sb = o.addComponent<Scrollbar>();
        sb->size = 0.2f;
        sb->numberOfSteps = c.steps;
        sb->handleRect.reset(handle.getComponent<UiRect>());
        Input::injectDrag(1, {640, 360}, {c.x, 360}, 4);
        frames(7);
        EXPECT_NEAR(sb->value(), c.want, 1e-5f);
        // The handle covers its fifth of the bar at that value.
        const Rect hr = handle.getComponent<UiRect>()->screenRect();
        EXPECT_NEAR(hr.width, 80, 0.01f);
        EXPECT_NEAR(hr.x, 440 + sb->value() * 320, 0.01f);
        scene().destroy(cv);
        frames();
    }
}

TEST_F(UiControlsTest, InputFieldTakesTypingUpToItsCharacterLimit) {
    // Each step is one frame's typing; "\b" is a press of the backspace key.
    struct Case {
        const char* name;
        int limit;
        std::vector<std::string> steps;
        std::string want;
    };
    // The bytes c3 a9 are one UTF-8 character, so a limit of 3 keeps h, that character and l, four
    // bytes in all. After "abcd" and a backspace there is room for one more, so of "xy" only x
    // goes in.
    const Case cases[] = {
        {"twenty characters cut to fifteen", 15, {"abcdefghijklmnopqrst"}, "abcdefghijklmno"},
        {"the limit counts characters, not bytes", 3, {"h\xc3\xa9llo"}, "h\xc3\xa9l"},
        {"no limit", 0, {"abcdefghijklmnopqrst"}, "abcdefghijklmnopqrst"},
        {"typing across frames stops at the limit", 5, {"abc", "defg", "h"}, "abcde"},
        {"backspace removes whole characters", 0, {"h\xc3\xa9", "\b"}, "h"},
        {"room made by backspace can be typed into", 4, {"abcd", "\b", "xy"}, "abcx"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject& cv = canvas();
        SceneObject& o = image(cv, "Name", {300, 60});
        SceneObject& label = rect(o, "Text", {0, 0}, {0, 0}, "stretch");
        auto* shown = label.addComponent<Text>();
        auto* f = o.addComponent<InputField>();
        f->setCharacterLimit(c.limit);
        f->textComponent.reset(shown);
        tap({640, 360});
        ASSERT_TRUE(f->focused());
        for (const std::string& step : c.steps) {
            if (step == "\b") {
                Input::injectKeyPress(Key::Backspace);
                frames(2);
            } else {
                Input::injectText(step);
                frames();
            }
        }
        EXPECT_EQ(f->text(), c.want);
        EXPECT_EQ(shown->text, c.want);
        scene().destroy(cv);
        frames();
    }
}

TEST_F(UiControlsTest, PressElsewhereEndsTheEditAndStopsTyping) {
    SceneObject& cv = canvas();
    SceneObject& o = image(cv, "Name", {300, 60});
    auto* f = o.addComponent<InputField>();
    f->onEndEdit.push_back(bind("UiProbe.named"));
    tap({640, 360});
    Input::injectText("vesk");
    frames();
    // The field covers x 490..790 and y 330..390, so this press lands outside it and ends the
    // edit, firing onEndEdit once with the final text.
    tap({100, 100});
    EXPECT_FALSE(f->focused());
    EXPECT_EQ(calls(), std::vector<std::string>{"named:vesk"});
    Input::injectText("more");
    frames();
    EXPECT_EQ(f->text(), "vesk");

    // A shorter limit set later cuts what is there.
    f->setCharacterLimit(2);
    // No frame is run in between: the cut happens within setCharacterLimit, even though the field
    // has lost focus.
    EXPECT_EQ(f->text(), "ve");
}

}  // namespace
}  // namespace glb::test
