// The pointer script actions and the {"op": ...} selector, run through the
// real script runner and input layer.
#include "engine/input/script_actions.h"
#include "engine/service/script.h"
#include "engine/ui/gui.h"
#include "engine/ui/script_actions.h"
#include "ui_fixture.h"

namespace glb::test {
namespace {

// Runs scripts against the fixture's canvas. run() parses the text, puts the runner in `early` so
// that its lines act at the start of a frame, before the input layer, and steps frames until the
// script ends or fails. Both constructors register the pointer actions, so they are known before
// any script is parsed.
class UiScriptTest : public UiTest {
public:
    UiScriptTest() {
        registerUiScriptActions();
        registerInputScriptActions();
    }
    UiScriptTest(int w, int h) : UiTest(w, h) {
        registerUiScriptActions();
        registerInputScriptActions();
    }

    // Runs a script (JSON Lines) for up to `n` frames or until it ends.
    ScriptRunner& run(const std::string& text, int n = 30) {
        std::string error;
        auto r = ScriptRunner::parse(text, error, "test");
        EXPECT_TRUE(r) << error;
        // With no runner there is nothing to return a reference to, so the process stops once the
        // parse error is recorded.
        if (!r) std::abort();
        // The plain pointer is taken before the move because `early` owns the runner from here on.
        // The next run() replaces `early` and destroys this runner, so a reference returned
        // earlier must not be used after it.
        runner = r.get();
        early = std::move(r);
        for (int i = 0; i < n && !runner->finished() && !runner->failed(); ++i) frames();
        // Let what the last lines injected play out (a drag takes frames + 2).
        for (int i = 0; i < 120 && Input::injectionPending(); ++i) frames();
        frames(2);
        return *runner;
    }

    // Not owned; null until the first run().
    ScriptRunner* runner = nullptr;
};

TEST_F(UiScriptTest, OpSelectorTapsTheButtonBoundToThatOperationAndArgument) {
    SceneObject& cv = canvas();
    // Assigning onClick replaces the UiProbe.hit binding that button() installs, so calls() holds
    // only the operations named here.
    button(cv, "Play", {200, 80}, {0, 100}).onClick = {bind("UiProbe.named", arg("Play"))};
    button(cv, "Quit", {200, 80}, {0, -100}).onClick = {bind("UiProbe.named", arg("Quit"))};
    button(cv, "Two", {200, 80}, {300, 0}).onClick = {bind("UiProbe.take", arg(2))};
    // The second line writes the argument as 2.0 while the binding holds the int 2; the tap must
    // still land, so the match is by numeric value.
    ScriptRunner& r = run(R"({"at": 1, "tap": {"op": "UiProbe.named", "arg": "Quit"}}
{"after": 3, "tap": {"op": "UiProbe.take", "arg": 2.0}}
{"after": 3, "tap": {"op": "UiProbe.named"}}
{"after": 3, "tap": "/Canvas/Play"})");
    EXPECT_FALSE(r.failed()) << r.failure();
    // No argument in the selector: the topmost button bound to the operation (Quit, the later one).
    EXPECT_EQ(calls(), (std::vector<std::string>{"named:Quit", "take:2", "named:Quit", "named:Play"}));
}

TEST_F(UiScriptTest, OpSelectorThatFindsNothingOnScreenFailsTheScript) {
    struct Case {
        const char* name;
        std::function<void(UiScriptTest&, SceneObject& canvas, Button& b)> setup;
        const char* logged;  // why the bound element does not count ("" when nothing is bound)
    };
    // Each case spoils one condition of a button that would otherwise match. The setups capture
    // nothing, so the fixture, the canvas and the button are passed in. Cover is created after
    // Play on the same centre and so lies on top of it.
    const Case cases[] = {
        {"nothing is bound to it", [](UiScriptTest&, SceneObject&, Button& b) { b.onClick.clear(); }, ""},
        {"the button is inactive", [](UiScriptTest&, SceneObject&, Button& b) { b.object().setActive(false); }, ""},
        {"its canvas is disabled",
         [](UiScriptTest&, SceneObject& c, Button&) { c.getComponent<Canvas>()->setEnabled(false); }, ""},
        {"the button is not interactable", [](UiScriptTest&, SceneObject&, Button& b) { b.interactable = false; },
         "is not interactable"},
        {"the button is covered",
         [](UiScriptTest& t, SceneObject& c, Button&) { t.image(c, "Cover", {400, 400}); },
         "is covered at its centre by /Canvas/Cover"},
        {"another argument is bound", [](UiScriptTest& t, SceneObject&, Button& b) {
             b.onClick = {t.bind("UiProbe.named", arg("Other"))};
         }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject& cv = canvas();
        Button& b = button(cv, "Play", {200, 80});
        b.onClick = {bind("UiProbe.named", arg("Play"))};
        c.setup(*this, cv, b);
        // Cleared after the setup, so the checks below see only what this script run produced.
        log.clear();
        calls().clear();
        ScriptRunner& r = run(R"({"at": 1, "tap": {"op": "UiProbe.named", "arg": "Play"}})");
        EXPECT_TRUE(r.failed());
        EXPECT_NE(r.failure().find("no visible, interactable element bound to UiProbe.named with \"Play\""),
                  std::string::npos)
            << r.failure();
        if (*c.logged) {
            EXPECT_TRUE(log.contains(c.logged));
        }
        EXPECT_TRUE(calls().empty());
        scene().destroy(cv);
        frames();
    }
}

TEST_F(UiScriptTest, DownAndUpHoldAPedalAndReleaseTheOneThatIsHeld) {
    SceneObject& cv = canvas();
    SceneObject& accel = image(cv, "Accel", {100, 200}, {500, -200});
    auto* a = accel.addComponent<EventTrigger>();
    a->pointerDown.push_back(bind("UiProbe.press"));
    a->pointerUp.push_back(bind("UiProbe.release"));
    // The brake is later (on top) and bound to the same release.
    SceneObject& brake = image(cv, "Brake", {100, 200}, {-500, -200});
    auto* b = brake.addComponent<EventTrigger>();
    b->pointerDown.push_back(bind("UiProbe.take", arg(-1)));
    b->pointerUp.push_back(bind("UiProbe.release"));
    // Both pedals write the same "release", so calls() cannot tell which one an Up reached. This
    // list can: it takes the frame number of each Up that arrives at Accel.
    std::vector<int64_t> accelUps;
    a->addListener(PointerEventType::Up, [&](const PointerEvent&) { accelUps.push_back(engine.frame()); });

    ScriptRunner& r = run(R"({"at": 1, "down": {"op": "UiProbe.press"}}
{"at": 6, "up": {"op": "UiProbe.release"}}
{"at": 8, "down": "/Canvas/Brake"}
{"at": 9, "up": "/Canvas/Brake"})");
    EXPECT_FALSE(r.failed()) << r.failure();
    EXPECT_EQ(calls(), (std::vector<std::string>{"press", "release", "take:-1", "release"}));
    // The selector on line two matches both pedals, and only Accel is held. It must get its Up in
    // frame 6 itself, and the brake's Up in frame 9 must not reach it.
    EXPECT_EQ(accelUps, std::vector<int64_t>{6});
}

TEST_F(UiScriptTest, UpWithoutAFingerOnTheElementFails) {
    SceneObject& cv = canvas();
    SceneObject& p = image(cv, "Pedal", {100, 200});
    p.addComponent<EventTrigger>()->pointerUp.push_back(bind("UiProbe.release"));
    image(cv, "Other", {100, 100}, {300, 0});
    ScriptRunner& r1 = run(R"({"at": 1, "up": {"op": "UiProbe.release"}})");
    EXPECT_NE(r1.failure().find("no scripted finger is down"), std::string::npos) << r1.failure();
    // Here a finger is down, but on Other, and that must not count for Pedal. This run() also
    // destroys the runner behind r1, which is why r1 is checked first.
    ScriptRunner& r2 = run(R"({"down": "/Canvas/Other"}
{"after": 2, "up": "/Canvas/Pedal"})");
    EXPECT_NE(r2.failure().find("no scripted finger is down on /Canvas/Pedal"), std::string::npos) << r2.failure();
}

// Uses a window larger than the fixture's default so that canvas units and pixels differ: 400
// units are 600 px. At a scale of 1 a mix-up of the two would go unnoticed.
class UiScriptDragTest : public UiScriptTest {
public:
    UiScriptDragTest() : UiScriptTest(1920, 1080) {}  // canvas units are 1.5 px
};

TEST_F(UiScriptDragTest, DragOffsetsAreCanvasUnitsFromTheElementCentreWithYUp) {
    SceneObject& cv = canvas();
    SceneObject& steer = image(cv, "Steer", {300, 300}, {-400, -150});
    auto* t = steer.addComponent<EventTrigger>();
    std::vector<std::string> kinds;
    std::vector<Vec2> at;
    auto note = [&](const char* k) {
        // `k` is captured by value because it is a parameter of note() and is gone when the
        // listener runs; the two lists outlive the listeners' use and are shared by reference.
        return [&, k](const PointerEvent& e) {
            kinds.push_back(k);
            at.push_back(e.position);
        };
    };
    t->addListener(PointerEventType::Down, note("down"));
    t->addListener(PointerEventType::Drag, note("drag"));
    t->addListener(PointerEventType::Up, note("up"));
    ScriptRunner& r = run(R"({"at": 1, "drag": "/Canvas/Steer", "from": [0, 80], "to": [80, 0], "frames": 4})");
    EXPECT_FALSE(r.failed()) << r.failure();
    EXPECT_EQ(kinds, (std::vector<std::string>{"down", "drag", "drag", "drag", "drag", "up"}));
    // The centre is at (960 - 600, 540 - 225) px in UI space (y up).
    const Vec2 c{360, 315};
    // An assertion, since front() and back() need a non-empty list. With 1.5 px to a unit, 80
    // units are 120 px, so the finger goes down at (360, 435) and comes up at (480, 315).
    ASSERT_EQ(at.size(), 6u);
    EXPECT_NEAR(at.front().x, c.x, 0.01f);
    EXPECT_NEAR(at.front().y, c.y + 120, 0.01f);
    EXPECT_NEAR(at.back().x, c.x + 120, 0.01f);
    EXPECT_NEAR(at.back().y, c.y, 0.01f);
}

TEST_F(UiScriptTest, BadDragLinesAndHiddenTargetsFailClearly) {
    struct Case {
        const char* line;
        const char* message;
    };
    const Case cases[] = {
        {R"({"drag": "/Canvas/Steer", "from": [0, 0]})", "\"to\" must be [x, y] (missing)"},
        {R"({"drag": "/Canvas/Steer", "to": [1]})", "\"to\" must be [x, y], got [1]"},
        {R"({"drag": "/Canvas/Steer", "to": [1, 1], "frames": 0})", "\"frames\" must be a whole number"},
        {R"({"tap": "/Canvas/Hidden"})", "/Canvas/Hidden is not on screen"},
        {R"({"tap": "/Canvas/Nowhere"})", "no object at /Canvas/Nowhere"},
        {R"({"tap": "/Canvas/Steer"})", "/Canvas/Steer is covered at its centre by /Canvas/Over"},
    };
    SceneObject& cv = canvas();
    // Steer and Over share the canvas centre and Over is created later, so its 50 x 50 is enough
    // to cover the one point a tap aims at, though most of Steer stays in view.
    image(cv, "Steer", {300, 300});
    image(cv, "Over", {50, 50});
    image(cv, "Hidden", {50, 50}, {300, 0}).setActive(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // run() aborts when a script does not parse, so these messages have to come from the line
        // as it runs. The bad drags name the covered Steer, yet the message must be about the
        // value.
        ScriptRunner& r = run(c.line);
        EXPECT_TRUE(r.failed());
        EXPECT_NE(r.failure().find(c.message), std::string::npos) << r.failure();
    }
}

// Draws three 20 x 20 buttons at x = 30, 60 and 90 with the captions "1", "x" and "3", and notes
// the caption of each one that reports a press. The "x" in second place shows that a tap goes by
// caption and not by position.
class GuiButtons : public Behaviour {
public:
    std::vector<std::string> pressed;
    void onGui() override {
        for (int k = 1; k <= 3; ++k) {
            const std::string caption = k == 2 ? "x" : std::to_string(k);
            if (Gui::button({30.0f * k, 30, 20, 20}, caption)) pressed.push_back(caption);
        }
    }
};

TEST_F(UiScriptTest, TapPressesAnImmediateModeButtonByItsCaption) {
    auto* g = scene().createObject("Clouds").addComponent<GuiButtons>();
    ScriptRunner& r = run(R"({"at": 2, "tap": {"gui": "3"}}
{"after": 1, "tap": {"gui": "x"}})");
    EXPECT_FALSE(r.failed()) << r.failure();
    EXPECT_EQ(g->pressed, (std::vector<std::string>{"3", "x"}));

    ScriptRunner& bad = run(R"({"tap": {"gui": "5"}})");
    EXPECT_NE(bad.failure().find(R"(no button "5" (buttons: "1", "x", "3"))"), std::string::npos)
        << bad.failure();
}

}  // namespace
}  // namespace glb::test
