// The scene flow: the build order, the timed switches, the load buttons, the
// frame-counted loader and the loading screen, in a running engine.
#include "engine/ui/widgets.h"
#include "game/core/loading_screen.h"
#include "game/core/prefs.h"
#include "game/core/scene_switches.h"
#include "game/core/scenes.h"
#include "tests/game/core/fixture.h"

namespace glb::test {
namespace {

TEST(Build, TheContentBuildPutsTheNumberedScenesInPlace) {
    // The checks below index positions 0, 1 and 8 directly, so the build needs at least nine
    // entries.
    const auto& order = contentBuild();
    EXPECT_EQ(order[0], "splash");
    EXPECT_EQ(order[1], "nxt");
    EXPECT_EQ(order[8], "Start Up");
    EXPECT_TRUE(scenes::checkBuild(order).empty());

    std::vector<std::string> swapped = order;
    std::swap(swapped[0], swapped[1]);
    // Each of the two swapped positions is reported by itself, hence two problems.
    EXPECT_EQ(scenes::checkBuild(swapped).size(), 2u);
    std::vector<std::string> missing(order.begin(), order.begin() + 3);  // no position 8, no levels
    auto problems = scenes::checkBuild(missing);
    EXPECT_FALSE(problems.empty());
    // The full wording is compared, so a change to a message of checkBuild must be made here as
    // well.
    EXPECT_NE(std::find(problems.begin(), problems.end(), "scene \"level1\" is not in the build"), problems.end());
    EXPECT_NE(std::find(problems.begin(), problems.end(), "build position 8 is empty (it must be \"Start Up\")"),
              problems.end());
    // Play scenes are matched by their exact names: "Level 1" with a capital and a space is not
    // "level1".
    EXPECT_TRUE(scenes::isPlayScene("level1"));
    EXPECT_TRUE(scenes::isPlayScene("farm"));
    EXPECT_FALSE(scenes::isPlayScene("Level 1"));
}

using Registration = GameTest;

TEST_F(Registration, SceneFilesFindEveryCoreTypeWithItsFieldsAndOperations) {
    struct Row {
        const char* type;
        std::vector<const char*> ops;
        std::vector<const char*> fields;
    };
    const Row rows[] = {
        {"SPLASHTEST", {"splashsc"}, {}},
        {"splashscene", {"loadscenenow"}, {}},
        {"start", {"nextscene"}, {}},
        {"nextcalling", {"loadingnew"}, {}},
        {"loading", {"MainMenu"}, {}},
        {"GameManager", {"Restart"}, {}},
        {"loadingbtn", {}, {"loadingz", "slidrr", "onet"}},
        {"LoadingBarFill", {}, {"bar", "from", "perFrame"}},
        {"SceneLink", {"go"}, {"scene", "position", "background", "waitFrames", "loadingPanel", "returnRequest"}},
        {"Bgsoundscript",
         {"clicksoundplay", "completedsoundplayed", "failedsoundplayed", "explusionsoundplay", "ringclickplayed",
          "ringclickplay", "nxtTractorplayed", "opentire_played", "typewritersound_played"},
         {"impact", "completedsound", "failedsound", "explusionsound", "ringclick", "nxtTractor", "typewritersound",
          "opentire", "menubgsound", "gameplaysound", "audioSource"}},
    };
    // Lookup is by the name as text, so renaming a registered type, operation or field fails here
    // even though the C++ still compiles. Members beyond those listed do not fail the test. The
    // two ASSERTs stop before a missing type is dereferenced.
    for (const Row& r : rows) {
        const TypeInfo* t = Registry::global().find(r.type);
        ASSERT_NE(t, nullptr) << r.type;
        ASSERT_TRUE(t->create) << r.type;
        for (const char* op : r.ops) EXPECT_NE(t->op(op), nullptr) << r.type << "." << op;
        for (const char* f : r.fields) EXPECT_NE(t->field(f), nullptr) << r.type << "." << f;
    }
}

// -- timed switches ------------------------------------------------------------------

using Switches = GameTest;

struct SwitchCase {
    const char* type;
    float delay;
    const char* target;
    bool background;
};

TEST_F(Switches, EachFiresAfterItsDelayAndLoadsItsTargetInItsMode) {
    const SwitchCase cases[] = {
        {"SPLASHTEST", 3.f, "nxt", false},
        {"splashscene", 4.f, "MainMenu", true},
        {"start", 3.5f, "MainMenu", true},
        {"nextcalling", 3.f, "nxt", false},
    };
    for (const SwitchCase& c : cases) {
        SCOPED_TRACE(c.type);
        const TypeInfo* type = Registry::global().find(c.type);
        ASSERT_NE(type, nullptr);
        // Each case replaces the builder of "splash", and enter() then loads the scene anew with
        // that case's component. The type is captured by value because the lambda runs later,
        // during the load.
        sceneFor("splash", [type](Scene& s) { s.createObject("Switch").addComponent(*type); });
        enter("splash");
        const int64_t createdAt = engine.frame();  // the scene went live at the end of this frame
        // The watch outlives the scenes and keeps its first request, so without this reset a later
        // case would measure the request of an earlier one.
        watch().firstRequest = -1;
        const int64_t switched = runUntilScene(c.target, 400);
        ASSERT_GE(switched, 0) << "never reached " << c.target;
        const int64_t requested = watch().firstRequest;
        // At 60 frames a second a delay of 3.5 s is 210 frames. The scene went live at the end of
        // createdAt, so the first frame that counts is the one after it.
        EXPECT_EQ(requested - createdAt, static_cast<int64_t>(c.delay * 60)) << "fired on the wrong frame";
        // An immediate load switches at the end of the frame that asked for it, a difference of 0.
        // A background load switches one frame later.
        EXPECT_EQ(switched - requested, c.background ? 1 : 0) << "loaded in the wrong mode";
    }
}

TEST_F(Switches, ATimeScaleOfZeroHoldsTheSplash) {
    sceneFor("splash", [](Scene& s) { s.createObject("Switch").addComponent<SplashToLoadingTimer>(); });
    enter("splash");
    const int64_t createdAt = engine.frame();
    frames(100);
    Time::setTimeScale(0.f);
    frames(500);
    EXPECT_EQ(active(), "splash");
    Time::setTimeScale(1.f);
    watch().firstRequest = -1;
    ASSERT_GE(runUntilScene("nxt", 200), 0);
    // The 3 s delay is 180 frames of running time. 100 pass before the stop and 80 after it, and
    // the 500 frames at scale zero are added on top, so the request comes 680 frames after the
    // scene went live.
    EXPECT_EQ(watch().firstRequest - createdAt, 180 + 500);
}

TEST_F(Switches, LoadButtonsLoadTheirSceneThroughTheirOperation) {
    struct Case {
        const char* op;
        const char* target;
        bool background;
    };
    const Case cases[] = {{"loading.MainMenu", "MainMenu", true}, {"GameManager.Restart", "GamePlay", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.op);
        // The text form "type.operation" gives both the type, used to build the button, and the
        // operation that is called on it.
        auto [type, op] = Registry::global().findOp(c.op);
        ASSERT_NE(op, nullptr);
        sceneFor("GameLiveMenu", [type](Scene& s) { s.createObject("Button").addComponent(*type); });
        enter("GameLiveMenu");
        Component* button = scene().find("/Button")->getComponent(*type);
        // Called between frames, so the request is already pending before the next frame runs.
        // That frame completes an immediate load, while a background load needs one more, which is
        // why the active scene is checked twice.
        op->call(*button, {});
        EXPECT_TRUE(engine.scenes().loadPending());
        frames(1);
        EXPECT_EQ(active(), c.background ? "GameLiveMenu" : c.target);
        frames(1);
        EXPECT_EQ(active(), c.target);
    }
}

// -- frame-counted loader and scene links ----------------------------------------------

class Links : public GameTest {
protected:
    // Looks the button up again on each call, because enter() replaces the scene. It is valid only
    // while a scene with "/Play" is active, as the result is not checked for null.
    SceneLinkButton& link() { return *scene().find("/Play")->getComponent<SceneLinkButton>(); }

    // Loads a menu with a link button and a hidden loading panel. The callback is captured by
    // value since it runs later, when the scene is built, and it runs last so that it can change
    // anything set before it.
    void menuWith(std::function<void(SceneLinkButton&)> setUp) {
        sceneFor("MainMenu", [setUp](Scene& s) {
            SceneObject& panel = s.createObject("LoadingPanel");
            // The panel starts hidden, so finding it active later proves that the link showed it.
            panel.setActive(false);
            SceneLinkButton* l = s.createObject("Play").addComponent<SceneLinkButton>();
            l->loadingPanel.reset(&panel);
            setUp(*l);
        });
        enter("MainMenu");
    }
};

TEST_F(Links, FrameCountedLoadShowsThePanelAndLoadsOnTheLastFrame) {
    struct Case {
        int waitFrames;
        bool paused;  // the time scale is 0 while it counts
    };
    // The paused case shows that the wait counts frames and not scaled time. A wait of 1 is the
    // shortest case: the request comes in the frame after the press.
    for (Case c : {Case{71, false}, Case{151, false}, Case{26, true}, Case{1, false}}) {
        SCOPED_TRACE(c.waitFrames);
        menuWith([c](SceneLinkButton& l) {
            l.scene = "level1";
            l.background = true;
            l.waitFrames = c.waitFrames;
            l.click = false;
            // With resumeTime left on, go() would set the time scale back to 1 and the paused case
            // would no longer count while stopped.
            l.resumeTime = !c.paused;
        });
        if (c.paused) Time::setTimeScale(0.f);
        // engine.frame() is the frame that has just ended, so the press lands in the second frame
        // from here. It runs through the doer so that it happens inside a frame, as a real button
        // press would.
        const int64_t pressed = engine.frame() + 2;
        doAt(pressed, [this] {
            link().go();
            EXPECT_TRUE(scene().find("/LoadingPanel")->activeSelf());
        });
        // If this tap restarted the count, the request would come one frame later than expected
        // below.
        doAt(pressed + 1, [this] { link().go(); });  // a second tap changes nothing
        watch().firstRequest = -1;
        const int64_t switched = runUntilScene("level1", 400);
        ASSERT_GE(switched, 0);
        // For a wait of 71 the request must come exactly 71 frames after the press, with the frame
        // of the press itself not counted.
        EXPECT_EQ(watch().firstRequest - pressed, c.waitFrames) << "loaded on the wrong frame";
        EXPECT_EQ(switched, watch().firstRequest + 1) << "a background load switches one frame later";
        // The next case enters its menu with time running again.
        Time::setTimeScale(1.f);
    }
}

TEST_F(Links, ImmediateLinkResumesTimeWritesTheReturnRequestAndLoadsByPosition) {
    menuWith([](SceneLinkButton& l) {
        // The target is given by build position instead of name; the splash position resolves to
        // "splash".
        l.position = scenes::kSplashPosition;
        l.click = false;
        l.returnRequest = true;
    });
    Time::setTimeScale(0.f);
    link().go();
    // Time resumes and the return request is stored within the call itself, before another frame
    // has run.
    EXPECT_EQ(Time::timeScale(), 1.f);
    EXPECT_EQ(prefs::get(keys::completNext), 10);
    frames(1);
    EXPECT_EQ(active(), "splash");
}

TEST_F(Links, LinkWithoutATargetIsAContentError) {
    menuWith([](SceneLinkButton& l) { l.click = false; });
    // Neither a scene name nor a position was set, so the link logs the error once and asks for no
    // load.
    link().go();
    EXPECT_EQ(log.count("names no scene"), 1);
    EXPECT_FALSE(engine.scenes().loadPending());
}

// -- loading screen -------------------------------------------------------------------------

TEST(LoadingText, CaptionAndRoundedPercentByPhase) {
    struct Row {
        float v;
        std::optional<std::string> text;
    };
    // The values 20, 40, 60 and 80 belong to no phase, while 0 and 100 do give text and anything
    // above 100 gives none. The phase is chosen from the unrounded value: 19.5 shows 20 % under
    // the first caption, and 80.5 shows 80 % under the last. 62.5 going to 62 is again a half
    // rounded to even.
    const Row rows[] = {
        {0.f, "Delicacy Plane  0 %"},
        {0.5f, "Delicacy Plane  0 %"},       // halves go to the even neighbour
        {19.5f, "Delicacy Plane  20 %"},
        {20.f, std::nullopt},                // the boundaries leave the text as it was
        {20.5f, "Panacea Experience  20 %"},
        {39.9f, "Panacea Experience  40 %"},
        {40.f, std::nullopt},
        {47.6f, "Challenging Missions  48 %"},
        {60.f, std::nullopt},
        {62.5f, "Most Trending  62 %"},
        {80.f, std::nullopt},
        {80.5f, "Entering Now  80 %"},
        {100.f, "Entering Now  100 %"},
        {100.5f, std::nullopt},
    };
    for (const Row& r : rows) EXPECT_EQ(loadingText(r.v), r.text) << "at " << r.v;
}

class LoadingScreen : public GameTest {
protected:
    // "nxt" with the bar, its text, the screen and (when perFrame > 0) the filler.
    void buildNxt(float from, float perFrame, bool slider = false) {
        // Captures by value because the builder runs on enter(), after buildNxt has returned and
        // its parameters are gone.
        sceneFor("nxt", [=](Scene& s) {
            SceneObject& canvas = s.createObject("Canvas");
            SceneObject& bar = s.createObject("Bar", &canvas);
            if (slider) {
                Slider* sl = bar.addComponent<Slider>();
                sl->maxValue = 100;
                sl->setValue(from, false);
            } else {
                Image* img = bar.addComponent<Image>();
                img->fillMethod = FillMethod::Horizontal;
                // An Image holds its fill as a fraction from 0 to 1, so the percentage is divided
                // by 100. The slider above takes the percentage as it is.
                img->setFillAmount(from / 100.f);
            }
            Text* text = s.createObject("Progress", &canvas).addComponent<Text>();
            // A marker that no phase produces, so a text that was not updated can be told from a
            // real caption.
            text->text = "(start)";
            LoadingProgress* screen = s.createObject("Loading").addComponent<LoadingProgress>();
            screen->progressText.reset(text);
            screen->progressBar.reset(&bar);
            // With perFrame at 0 no filler is added and the bar stays at its starting value, which
            // lets a test hold one percentage.
            if (perFrame > 0) {
                LoadingBarFiller* fill = bar.addComponent<LoadingBarFiller>();
                fill->from = from;
                fill->perFrame = perFrame;
            }
        });
    }
    std::string text() { return engine.activeScene().find("/Canvas/Progress")->getComponent<Text>()->text; }
    // Gives a percentage for both kinds of bar. The result is dereferenced unchecked, so
    // "/Canvas/Bar" must carry an Image or a Slider.
    float bar() { return *readProgressBar(*engine.activeScene().find("/Canvas/Bar")); }
};

TEST_F(LoadingScreen, FillsToAHundredThenLoadsTheMainMenuWithFullVolume) {
    // A stored volume other than 1 shows that entering the screen overwrites it.
    prefs::set(keys::soundslider, 0.3f);
    buildNxt(0.f, 1.f);
    enter("nxt");
    EXPECT_EQ(prefs::get(keys::soundslider), 1.f);
    const int64_t entered = engine.frame();
    std::map<int, std::string> seen;  // bar value -> text at the end of that frame
    int64_t switched = -1;
    for (int i = 0; i < 200 && switched < 0; ++i) {
        frames(1);
        // text() and bar() search the active scene, so they may be read only until the switch. The
        // bar value is rounded to the nearest whole number because the fill is a float fraction,
        // and 0.2 need not come back as exactly 20.
        if (active() == "MainMenu") switched = engine.frame();
        else seen[static_cast<int>(std::lround(bar()))] = text();
    }
    ASSERT_GE(switched, 0);
    // The bar reaches 100 in the hundredth frame, and the screen asks for an immediate load in
    // that same frame.
    EXPECT_EQ(switched - entered, 100) << "one step a frame from 0 to 100";
    // Bar and text agree at the end of the first frame, so the bar has to move before the screen
    // reads it.
    EXPECT_EQ(seen[1], "Delicacy Plane  1 %");
    EXPECT_EQ(seen[20], "Delicacy Plane  19 %") << "at exactly 20 the caption of the phase before stays";
    EXPECT_EQ(seen[40], "Panacea Experience  39 %");
    EXPECT_EQ(seen[48], "Challenging Missions  48 %");
    EXPECT_EQ(seen[81], "Entering Now  81 %");
    EXPECT_EQ(seen[99], "Entering Now  99 %");
}

TEST_F(LoadingScreen, ReadsASliderBarToo) {
    // 47.6 lies inside a phase and below 100, so the text is updated but no load is asked for.
    buildNxt(47.6f, 0.f, true);
    enter("nxt");
    frames(1);
    EXPECT_EQ(text(), "Challenging Missions  48 %");
    EXPECT_EQ(active(), "nxt");
}

TEST_F(LoadingScreen, AsksForTheMainMenuOncePerScene) {
    // Without "MainMenu" in the build every request fails and is logged, so the
    // log counts the requests.
    std::vector<std::string> build = contentBuild();
    // The erase needs "MainMenu" to be in the build, since erasing the end iterator is undefined.
    build.erase(std::find(build.begin(), build.end(), "MainMenu"));
    setBuild(build);
    // The bar is at 100 from the first frame and stays there, so a screen that did not remember
    // its request would ask again in each of the ten frames.
    buildNxt(100.f, 0.f);
    enter("nxt");
    frames(10);
    EXPECT_EQ(log.count("\"MainMenu\" is not in the build"), 1);
    // The flag stays set although the load failed: a failed request is not tried again.
    EXPECT_TRUE(engine.activeScene().find("/Loading")->getComponent<LoadingProgress>()->menuRequested);
    EXPECT_EQ(text(), "Entering Now  100 %");
}

TEST_F(LoadingScreen, ABarObjectWithoutABarIsReportedOnce) {
    sceneFor("nxt", [](Scene& s) {
        SceneObject& bare = s.createObject("Bar");
        LoadingProgress* screen = s.createObject("Loading").addComponent<LoadingProgress>();
        screen->progressBar.reset(&bare);
    });
    enter("nxt");
    frames(5);
    // Five frames run but one line is logged, so the screen remembers that it has reported the
    // bar. With no value to read it also does not move on to the menu.
    EXPECT_EQ(log.count("carries no Image or Slider"), 1);
    EXPECT_EQ(active(), "nxt");
}

}  // namespace
}  // namespace glb::test
