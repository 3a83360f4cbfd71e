// Pointer routing: which element a finger reaches, and where its drag goes.
#include <functional>

#include "ui_fixture.h"

namespace glb::test {
namespace {

class UiRoutingTest : public UiTest {};

// Two 200x100 buttons, "Under" and "Over" (a later sibling, so on top),
// overlapping in the middle; each case changes the scene and says which
// button's click runs when the overlap is tapped.
struct OverlapCase {
    const char* name;
    // Runs once both buttons have their click bound and before the tap. It gets the fixture so
    // that a case can add images or canvases of its own.
    std::function<void(UiRoutingTest&, SceneObject& canvas, Button& under, Button& over)> setup;
    const char* clicked;  // "under", "over" or "" (none)
};

TEST_F(UiRoutingTest, TopmostElementUnderTheFingerTakesThePress) {
    const OverlapCase cases[] = {
        {"the later sibling is on top", [](UiRoutingTest&, SceneObject&, Button&, Button&) {}, "over"},
        {"a non-interactable button still blocks what is below",
         [](UiRoutingTest&, SceneObject&, Button&, Button& over) { over.interactable = false; }, ""},
        {"a non-interactable button that is no raycast target lets the press through",
         [](UiRoutingTest&, SceneObject&, Button&, Button& over) {
             // Being inert is not enough to let the press through, as the case before shows; the
             // image must also stop being a raycast target.
             over.interactable = false;
             over.object().getComponent<Image>()->raycastTarget = false;
         },
         "under"},
        {"a canvas group that does not block raycasts lets the press through",
         [](UiRoutingTest&, SceneObject&, Button&, Button& over) {
             over.object().addComponent<CanvasGroup>()->blocksRaycasts = false;
         },
         "under"},
        {"a canvas group that is not interactable makes its buttons inert but still blocks",
         [](UiRoutingTest&, SceneObject&, Button&, Button& over) {
             over.object().addComponent<CanvasGroup>()->interactable = false;
         },
         ""},
        {"an inactive button is not there",
         [](UiRoutingTest&, SceneObject&, Button&, Button& over) { over.object().setActive(false); }, "under"},
        {"a disabled image is not hit",
         [](UiRoutingTest&, SceneObject&, Button&, Button& over) {
             // Only the image is switched off. The button component stays enabled, yet without its
             // image the press goes to what lies below.
             over.object().getComponent<Image>()->setEnabled(false);
         },
         "under"},
        {"a plain image on top swallows the press",
         [](UiRoutingTest& t, SceneObject& c, Button&, Button&) { t.image(c, "Cover", {50, 50}); }, ""},
        {"a canvas with a higher sort order is on top whatever the scene order",
         [](UiRoutingTest& t, SceneObject& c, Button& under, Button&) {
             // Under moves to a canvas of order 5 while Over stays on this one at order 0, so
             // Under wins although Over is the later sibling in the first canvas.
             c.getComponent<Canvas>()->sortOrder = 0;
             SceneObject& top = t.canvas("Top", 5);
             under.object().setParent(&top, false);
         },
         "under"},
        {"a plain child image passes the press up to its button",
         [](UiRoutingTest& t, SceneObject&, Button& under, Button& over) {
             // Under's centre is at x 590, so an offset of 50 puts the label right on the tap
             // point at 640. Over is switched off to leave the label on top.
             t.image(under.object(), "Label", {60, 60}, {50, 0});
             over.object().setActive(false);
         },
         "under"},
    };
    for (const OverlapCase& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject& cv = canvas("Canvas" + std::to_string(&c - cases));
        // On the 1280 wide screen Under spans x 490 to 690 and Over 590 to 790, so the tap at x
        // 640 is in the shared strip from 590 to 690.
        Button& under = button(cv, "Under", {200, 100}, {-50, 0});
        under.onClick = {bind("UiProbe.named", arg("under"))};
        Button& over = button(cv, "Over", {200, 100}, {50, 0});
        over.onClick = {bind("UiProbe.named", arg("over"))};
        c.setup(*this, cv, under, over);
        calls().clear();
        tap({640, 360});
        // An empty name means that no call at all may have been recorded; otherwise exactly one,
        // such as "named:over".
        const std::vector<std::string> want =
            *c.clicked ? std::vector<std::string>{std::string("named:") + c.clicked} : std::vector<std::string>{};
        EXPECT_EQ(calls(), want);
        // Takes away each root canvas, also the extra one a case may have made, as its elements
        // would otherwise still lie under the next tap. The probe is left in place for the next
        // round.
        for (auto& root : scene().roots())
            if (root->getComponent<Canvas>()) scene().destroy(*root);
        frames();
    }
}

TEST_F(UiRoutingTest, ClickNeedsTheReleaseOverTheSameButton) {
    SceneObject& cv = canvas();
    button(cv, "A", {100, 100}, {-200, 0});
    button(cv, "B", {100, 100}, {200, 0});
    // Down on A, up on B: neither clicks.
    Input::injectDrag(1, {440, 360}, {840, 360}, 3);
    // More frames than the drag has steps, so that the release is handled too before the check.
    frames(6);
    EXPECT_TRUE(calls().empty());
    // Down and up on A, having wandered off and back: A clicks.
    Input::injectPointerDown(1, {440, 360});
    frames();
    Input::injectPointerMove(1, {840, 360});
    frames();
    // Back inside A, though not at the point of the press. The finger has been 400 px away, which
    // does not cost the click, since no element here takes drags over.
    Input::injectPointerMove(1, {445, 362});
    frames();
    Input::injectPointerUp(1);
    frames();
    EXPECT_EQ(calls(), std::vector<std::string>{"hit"});
}

TEST_F(UiRoutingTest, CanvasKeptAcrossScenesStillTakesPointersAfterTheSwitch) {
    auto source = std::make_shared<CodeSceneSource>();
    // Runs when the scene is loaded, not here, and uses the fixture's helpers to fill the new
    // scene.
    source->add("Next", [this](Scene& s) {
        // The new scene's own canvas is under the kept one (same sort order, enabled later).
        SceneObject& c = s.createObject("Canvas");
        c.addComponent<Canvas>();
        button(c, "Below", {400, 400}).onClick = {bind("UiProbe.named", arg("below"))};
    });
    engine.scenes().setSource(source);
    engine.scenes().setBuild({"First", "Next"});
    SceneObject& overlay = canvas("Overlay", 1);
    button(overlay, "Ad", {200, 200}).onClick = {bind("UiProbe.named", arg("kept"))};
    overlay.keepAcrossScenes();
    // The clicks are recorded through the probe, so it has to live through the switch along with
    // the overlay.
    probe->keepAcrossScenes();
    ASSERT_TRUE(engine.scenes().load("Next"));
    frames(2);
    ASSERT_EQ(scene().name(), "Next");
    // The first point is over both buttons and must reach only the kept one. The second, 160 px
    // below the centre, is outside the 200 px button but inside the 400 px one, so the new scene's
    // canvas takes it.
    tap({640, 360});
    tap({640, 520});
    EXPECT_EQ(calls(), (std::vector<std::string>{"named:kept", "named:below"}));
}

// Writes each pointer event an EventTrigger gets, by kind and object name.
void listenAll(EventTrigger& t, std::vector<std::string>& out) {
    const std::string who = t.object().name();
    const std::pair<PointerEventType, const char*> kinds[] = {
        {PointerEventType::Down, "down"}, {PointerEventType::Up, "up"}, {PointerEventType::Drag, "drag"},
        {PointerEventType::Exit, "exit"}, {PointerEventType::Enter, "enter"},
    };
    for (auto [k, name] : kinds) {
        // Each listener keeps its own copy of the label, but writes to the caller's list by
        // reference, so that list must outlive the trigger's events.
        std::string label = who + "." + name;
        t.addListener(k, [&out, label](const PointerEvent&) {
            if (out.empty() || out.back() != label) out.push_back(label);  // runs of drags count once
        });
    }
}

TEST_F(UiRoutingTest, DragFollowsTheFingerThatStartedItOffTheElement) {
    SceneObject& cv = canvas();
    SceneObject& wheel = image(cv, "Wheel", {200, 200}, {-300, 0});
    SceneObject& other = image(cv, "Other", {200, 200}, {300, 0});
    std::vector<std::string> seen;
    listenAll(*wheel.addComponent<EventTrigger>(), seen);
    listenAll(*other.addComponent<EventTrigger>(), seen);
    std::vector<Vec2> dragAt;
    // A second listener for the same event, since the list above folds repeated drags and could
    // not count them.
    wheel.getComponent<EventTrigger>()->addListener(PointerEventType::Drag,
                                                    [&](const PointerEvent& e) { dragAt.push_back(e.position); });

    // From the wheel's centre across the other element, released on it.
    Input::injectDrag(1, {340, 360}, {940, 360}, 6);
    frames(9);
    // Enter and exit follow what is under the finger, while drag and up stay with the element that
    // took the press: Other gets no down, drag or up although the finger is released on it.
    // Wheel.drag stands twice because Other.enter breaks the run.
    EXPECT_EQ(seen, (std::vector<std::string>{"Wheel.enter", "Wheel.down", "Wheel.exit", "Wheel.drag",
                                               "Other.enter", "Wheel.drag", "Wheel.up", "Other.exit"}));
    // One drag for each of the six steps asked for.
    ASSERT_EQ(dragAt.size(), 6u);
    // Positions are UI space (y up) and end where the finger ended.
    EXPECT_NEAR(dragAt.back().x, 940, 0.01f);
    EXPECT_NEAR(dragAt.back().y, 360, 0.01f);
}

TEST_F(UiRoutingTest, EachFingerIsRoutedOnItsOwn) {
    SceneObject& cv = canvas();
    SceneObject& pedal = image(cv, "Pedal", {100, 200}, {500, 0});
    auto* trig = pedal.addComponent<EventTrigger>();
    // The pedal reports through bound calls and the wheel through a counter, so the two fingers'
    // events can be checked apart.
    trig->pointerDown.push_back(bind("UiProbe.press"));
    trig->pointerUp.push_back(bind("UiProbe.release"));
    SceneObject& wheel = image(cv, "Wheel", {200, 200}, {-300, 0});
    int drags = 0;
    wheel.addComponent<EventTrigger>()->addListener(PointerEventType::Drag, [&](const PointerEvent& e) {
        EXPECT_EQ(e.fingerId, 2);
        ++drags;
    });

    Input::injectPointerDown(1, {1140, 360});  // pedal held
    frames();
    Input::injectDrag(2, {340, 360}, {340, 200}, 4);  // steering meanwhile
    frames(6);
    // Finger 2 has come and gone by now; its release must not let go of the pedal that finger 1
    // still holds.
    EXPECT_EQ(calls(), std::vector<std::string>{"press"});
    EXPECT_EQ(drags, 4);
    Input::injectPointerUp(1);
    frames();
    EXPECT_EQ(calls(), (std::vector<std::string>{"press", "release"}));
}

// A behaviour that takes drags itself, like a page swiper under level buttons.
class Swiper : public Behaviour, public PointerHandler {
public:
    int drags = 0, ends = 0;
    float lastTravel = 0;
    // Claims the drag events only. Presses and clicks are left to the buttons on the panel, which
    // is what lets one finger serve both.
    bool handlesPointer(PointerEventType t) const override {
        return t == PointerEventType::BeginDrag || t == PointerEventType::Drag || t == PointerEventType::EndDrag;
    }
    void onPointer(PointerEventType t, const PointerEvent& e) override {
        if (t == PointerEventType::Drag) ++drags;
        if (t == PointerEventType::EndDrag) {
            ++ends;
            // Positive for a swipe to the left: pressed at x 640 and ended at 580 gives 60.
            lastTravel = e.pressPosition.x - e.position.x;
        }
    }
};

// A short wobble on a button of the swipe panel is still a click; a real
// swipe takes the finger over and cancels the click.
TEST_F(UiRoutingTest, SwipePanelTakesOverOnlyPastTheThreshold) {
    struct Case {
        float travel;
        bool clicked;
        bool swiped;
    };
    // The middle case sits one unit under the threshold, to pin down where a click stops being
    // one.
    const Case cases[] = {{4, true, false}, {kDragThreshold - 1, true, false}, {60, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.travel);
        SceneObject& cv = canvas();
        SceneObject& panel = image(cv, "Panel", {1000, 400});
        auto* swipe = panel.addComponent<Swiper>();
        // A child of the panel, so the press lands on the button and the drag has to find its
        // handler further up.
        Button& b = button(panel, "Level", {150, 150});
        calls().clear();
        // Even the longest swipe ends at x 580, still over the button, which spans 565 to 715. The
        // click is therefore lost to the takeover and not to a release outside the button.
        Input::injectDrag(1, {640, 360}, {640 - c.travel, 360}, 4);
        frames(7);
        EXPECT_EQ(!calls().empty(), c.clicked);
        EXPECT_EQ(swipe->drags > 0, c.swiped);
        EXPECT_EQ(swipe->ends, c.swiped ? 1 : 0);
        if (c.swiped) {
            // Travel counts from the press itself, not from where the threshold was passed, so the
            // full 60 is expected.
            EXPECT_FLOAT_EQ(swipe->lastTravel, c.travel);
        }
        // Holds for both outcomes: a button that lost its finger to the swipe must not stay
        // pressed.
        EXPECT_FALSE(b.pressed());
        scene().destroy(cv);
        frames();
    }
}

}  // namespace
}  // namespace glb::test
