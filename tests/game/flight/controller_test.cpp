// The flight level controller in a small scene built in code: the timer, the
// intro and skip rules, the throttle preset, the completion pay and progress,
// the fail flow and the pause banners.
#include "engine/physics/module.h"
#include "engine/physics/rigidbody.h"
#include "game/core/scenes.h"
#include "game/flight/flight_controller.h"
#include "tests/game/menu/menu_fixture.h"

namespace glb::test {
namespace {

// Whole minutes and the remainder, each padded to two digits: 725 is 12 times 60 plus 5 and gives
// 12:05. At 600 the minutes fill both places by themselves.
TEST(FlightTimerText, MinutesAndSecondsWithALeadingZeroBelowTenMinutes) {
    struct Case {
        int seconds;
        const char* text;
    } cases[] = {{399, "06:39"}, {305, "05:05"}, {5, "00:05"}, {600, "10:00"}, {725, "12:05"}, {0, "00:00"}, {60, "01:00"}};
    for (const Case& c : cases) EXPECT_EQ(FlightLevelController::timeText(c.seconds), c.text) << c.seconds;
}

class FlightController : public MenuTest {
protected:
    // The fixture is constructed anew for each test, so the static flag keeps the physics types
    // from being registered more than once in the test program.
    FlightController() {
        static bool registered = false;
        if (!registered) {
            registered = true;
            registerPhysicsTypes();
        }
    }

    SceneObject* hidden(Scene& s, const char* name, SceneObject* parent = nullptr) {
        return &panel(s, name, parent, false);
    }
    // Runs again for each start(), several times in some tests. The containers are emptied first,
    // because they would otherwise keep pointers into the scene that was left.
    void build(Scene& s) {
        big.clear();
        small.clear();
        intro.clear();
        SceneObject& canvas = s.createObject("Canvas");
        hud = hidden(s, "HUD", &canvas);
        instructions = &panel(s, "Instructions", &canvas);
        skip = hidden(s, "Skip", &canvas);
        pausePanel = hidden(s, "Pause", &canvas);
        failed = hidden(s, "Failed", &canvas);
        complete = hidden(s, "Complete", &canvas);
        joystick = hidden(s, "Joystick", &canvas);
        SceneObject& throttleObject = s.createObject("Throttle", hud);
        // The throttle and the timer text are children of the hidden HUD, so they come into view
        // only with it.
        throttle = throttleObject.addComponent<Scrollbar>();
        timerText = s.createObject("Timer", hud).addComponent<Text>();
        mainCam = &panel(s, "Main camera");
        for (int n : {3, 6, 7, 8, 9, 11, 13, 14}) intro[n] = hidden(s, ("democam_M" + std::to_string(n)).c_str());
        SceneObject& planes = s.createObject("Aeroplanes");
        for (int i = 0; i < 11; ++i) big.push_back(hidden(s, ("Big " + std::to_string(i)).c_str(), &planes));
        for (int i = 0; i < 8; ++i) small.push_back(hidden(s, ("Small " + std::to_string(i)).c_str(), &planes));
        // Gravity starts off on all aeroplanes, so finding it on later shows that the controller
        // handed the chosen one over to physics.
        for (SceneObject* p : big) p->addComponent<RigidBody>()->setUseGravity(false);
        for (SceneObject* p : small) p->addComponent<RigidBody>()->setUseGravity(false);
        // These are not assigned to the controller's fields. It has to gather them itself, and the
        // play test expects a list of two.
        s.createObject("Checkpoint A").setTag("CheckPoint");
        s.createObject("Checkpoint B").setTag("CheckPoint");
        SceneObject& o = s.createObject("GameManager");
        gm = o.addComponent<FlightLevelController>();
        gm->gm_canvus = hud;
        gm->Startpanelinstrctn = instructions;
        gm->SkipDemoCanvas = skip;
        gm->pausepanel = pausePanel;
        gm->levelfailpanel = failed;
        gm->levelcompletepanel = complete;
        gm->joystickoff = joystick;
        gm->throttle = throttle;
        gm->timermaintext = timerText;
        gm->maincam_pos = mainCam;
        gm->democam_M3 = intro[3];
        gm->democam_M6 = intro[6];
        gm->democam_M7 = intro[7];
        gm->democam_M8 = intro[8];
        gm->democam_M9 = intro[9];
        gm->democam_M11 = intro[11];
        gm->democam_M13 = intro[13];
        gm->democam_M14 = intro[14];
        for (SceneObject* p : big) gm->planeone.emplace_back(p);
        for (SceneObject* p : small) gm->plansmall.emplace_back(p);
    }
    // The choice of level and the preferences are set before the scene is entered, so they are in
    // place when the controller starts. A "yes" in onetimecaling means the ending has not run yet,
    // as a time-out turns it to "no", and 1 is the timer's normal speed.
    void start(int level) {
        adsManager();
        soundPlayer();
        LevelChoice::chooseLevel(level);
        prefs::set(keys::onetimecaling, "yes");
        prefs::set(keys::powerpluszPP, 1.f);
        sceneFor(scenes::level1, [this](Scene& s) { build(s); });
        enter(scenes::level1);
        frames(1);
    }
    static bool on(SceneObject* o) { return o && o->activeSelf(); }
    // Seconds of play at 60 frames a second.
    void seconds(float s) { frames(static_cast<int>(s * 60.f + 0.5f)); }

    FlightLevelController* gm = nullptr;
    SceneObject *hud = nullptr, *instructions = nullptr, *skip = nullptr, *pausePanel = nullptr, *failed = nullptr,
                *complete = nullptr, *joystick = nullptr, *mainCam = nullptr;
    std::map<int, SceneObject*> intro;
    std::vector<SceneObject*> big, small;
    Scrollbar* throttle = nullptr;
    Text* timerText = nullptr;
};

TEST_F(FlightController, LevelFiveOpensOnTheBriefingWithATimerBetweenFiveAndSixMinutes) {
    start(5);
    EXPECT_TRUE(on(instructions));
    EXPECT_FALSE(on(skip));
    EXPECT_FALSE(on(hud));
    for (auto [n, cam] : intro) EXPECT_FALSE(on(cam)) << n;
    EXPECT_GE(gm->timermain, 299.f);
    EXPECT_LE(gm->timermain, 399.f);
    // Comparing the texts as strings works because both fields have a fixed width of two digits,
    // so alphabetical order is also time order.
    EXPECT_GE(timerText->text, "05:00");
    EXPECT_LE(timerText->text, "06:39");
    // The draw is a whole number of seconds from 300 to 399, both ends reached.
    int lowest = 400, highest = 0;
    // Calling onStart again makes a new draw. The seeds are fixed, so the 400 draws are the same
    // on every run and the two ends are met repeatably.
    for (uint64_t seed = 1; seed <= 400; ++seed) {
        Random::setSeed(seed);
        gm->onStart();
        lowest = std::min(lowest, static_cast<int>(gm->timermain));
        highest = std::max(highest, static_cast<int>(gm->timermain));
        EXPECT_EQ(gm->timermain, static_cast<float>(static_cast<int>(gm->timermain)));
    }
    EXPECT_EQ(lowest, 300);
    EXPECT_EQ(highest, 399);
}

TEST_F(FlightController, IntroLevelsShowTheirCameraAndTheSkipOverlayThenTheBriefingAfterFiveSeconds) {
    struct Case {
        int level;
        int camera;            // the intro camera on at start, 0 for none
        bool stillOnAfterSkip; // levels 8 and 9 keep theirs until play
    } cases[] = {{8, 8, true}, {3, 3, false}, {6, 0, false}, {9, 9, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        start(c.level);
        EXPECT_TRUE(on(skip));
        EXPECT_FALSE(on(instructions));
        // At most one camera may be on. A camera of 0 matches no key in the map, so for level 6
        // this expects all of them to be off, although a camera for that level is assigned.
        for (auto [n, cam] : intro) EXPECT_EQ(on(cam), n == c.camera) << n;
        EXPECT_EQ(on(mainCam), c.camera == 0) << "level 6 has the main camera from the start";
        // The chosen aeroplane is out at once on an intro level.
        EXPECT_TRUE(on(LevelChoice::flownWithBigPlane ? big[0] : small[0]));
        seconds(5.1f);
        EXPECT_TRUE(on(instructions));
        EXPECT_FALSE(on(skip));
        EXPECT_TRUE(on(mainCam));
        EXPECT_EQ(prefs::get(keys::skipp), "skipdemo");
        // Skipped for level 6, as indexing the map with 0 would add an empty entry to it.
        if (c.camera) {
            EXPECT_EQ(on(intro[c.camera]), c.stillOnAfterSkip);
        }
        gm->playbtninstrct();
        for (auto [n, cam] : intro) EXPECT_FALSE(on(cam)) << n;
        EXPECT_EQ(prefs::get(keys::gopressed), "yes");
    }
}

TEST_F(FlightController, PlayHandsOverTheAeroplaneAndTheControlsComeTwoSecondsLaterWithTheLevelsThrottle) {
    struct Case {
        int level;
        float throttle;
    } cases[] = {{9, 1.f}, {10, 0.f}, {2, 1.f}, {1, 0.f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // Both selections are stored because the level decides which size is flown. The two
        // numbers differ, so taking the index from the wrong one would bring out another
        // aeroplane.
        prefs::set(keys::planselectedbig, 4);
        prefs::set(keys::planselectedsmall, 2);
        start(c.level);
        // A value that is neither of the presets 0 and 1, so the checks can tell an untouched
        // throttle from one that was set. They are made at 1.9 s and 2.1 s, on either side of the
        // two-second wait.
        throttle->setValue(0.6f);
        gm->playbtninstrct();
        SceneObject* chosen = LevelChoice::flownWithBigPlane ? big[4] : small[2];
        EXPECT_TRUE(on(chosen));
        EXPECT_TRUE(chosen->getComponent<RigidBody>()->useGravity());
        for (SceneObject* p : LevelChoice::flownWithBigPlane ? small : big) EXPECT_FALSE(on(p));
        EXPECT_EQ(prefs::get(keys::PlanHandBrkez), "no");
        EXPECT_EQ(gm->checkpoint_arry.size(), 2u);
        seconds(1.9f);
        EXPECT_FALSE(on(hud));
        EXPECT_FLOAT_EQ(throttle->value(), 0.6f);
        seconds(0.2f);
        EXPECT_TRUE(on(hud));
        EXPECT_TRUE(on(joystick));
        EXPECT_EQ(prefs::get(keys::Mobilecanvas), "ON");
        EXPECT_FLOAT_EQ(throttle->value(), c.throttle);
    }
}

TEST_F(FlightController, TheTimerStandsStillWhileTimezIsTenAndRunsFromPlay) {
    prefs::set(keys::timez, 10);  // left by a completed level
    start(1);
    const float drawn = gm->timermain;
    seconds(3);
    EXPECT_EQ(gm->timermain, drawn);
    gm->playbtninstrct();
    seconds(2);
    // Two seconds of play take 2 from the timer at normal speed, and the tolerance of 0.05 is
    // three frames. With the speed set to 2 further down, one second takes the same amount.
    EXPECT_NEAR(gm->timermain, drawn - 2.f, 0.05f);
    EXPECT_EQ(prefs::get(keys::timeraward), static_cast<int>(gm->timermain));
    // The speed setting makes it run faster.
    prefs::set(keys::powerpluszPP, 2.f);
    const float before = gm->timermain;
    seconds(1);
    EXPECT_NEAR(gm->timermain, before - 2.f, 0.05f);
}

TEST_F(FlightController, CompletionPaysOnceAndRaisesTheFlightSlotWithinItsCap) {
    // The slot rises to the finished level (2 to 5), is not lowered by replaying an earlier one (7
    // stays 7), and stops at 14 even when level 16 is finished.
    struct Case {
        int level;
        int slotBefore;
        int slotAfter;
    } cases[] = {{5, 2, 5}, {14, 14, 14}, {3, 7, 7}, {16, 3, 14}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        prefs::set(keys::levelsSlot, 0, c.slotBefore);
        prefs::set(keys::totalCash, 500);
        prefs::set(keys::CheckPointraward, 300);
        start(c.level);
        gm->playbtninstrct();
        // One frame takes this to about 123.58, and the award keeps the whole seconds, 123.
        gm->timermain = 123.6f;
        frames(1);
        EXPECT_EQ(prefs::get(keys::timeraward), 123);
        gm->onlevelcompletedd();
        // The second call must add nothing. The 1423 paid is 123 for the time left and 300 from
        // the checkpoints, and the other 1000 is the same in all four cases.
        gm->onlevelcompletedd();
        EXPECT_EQ(prefs::get(keys::totalCash), 500 + 1423);
        EXPECT_EQ(prefs::get(keys::firefired), 20);
        frames(2);
        EXPECT_EQ(prefs::get(keys::levelsSlot, 0), c.slotAfter);
        EXPECT_EQ(prefs::get(keys::pausedgame), "done");
        EXPECT_FALSE(on(hud)) << "the HUD goes once the mission is over";
        EXPECT_NE(banners().find("M"), std::string::npos);
        EXPECT_TRUE(fullScreenOpens());
        // The advertisement is closed so that the next case starts without one showing.
        net().closeFullScreenAd();
        frames(1);
    }
}

TEST_F(FlightController, TheTimeOutFailsOnceAndALaterCrashChangesNothing) {
    start(1);
    gm->playbtninstrct();
    gm->ontimerstop();
    frames(1);
    EXPECT_EQ(prefs::get(keys::onetimecaling), "no");
    EXPECT_EQ(prefs::get(keys::firefired), 10);
    EXPECT_EQ(prefs::get(keys::pausedgame), "done");
    EXPECT_TRUE(gm->isadshow);
    // The failure is recorded within a frame, but the panel waits about three seconds.
    EXPECT_FALSE(on(failed));
    seconds(3.1f);
    EXPECT_TRUE(on(failed));
    // A crash reported now is too late.
    failed->setActive(false);
    gm->onlevelfail();
    seconds(4);
    EXPECT_FALSE(on(failed));
}

TEST_F(FlightController, PauseShowsTheMediumBannerAtOnceAndAsksForAnInterstitialSixteenFramesLater) {
    start(1);
    gm->playbtninstrct();
    seconds(2.5f);
    gm->onpause();
    // Game time stands still from here, so the wait for the interstitial is counted in frames and
    // not in seconds.
    EXPECT_EQ(Time::timeScale(), 0.f);
    EXPECT_TRUE(on(pausePanel));
    EXPECT_EQ(prefs::get(keys::pausedgame), "done");
    frames(kAdLatency + 1);
    EXPECT_NE(banners().find("M"), std::string::npos);
    // Together with the frames above this makes 14 since the pause, whatever kAdLatency is, so the
    // request at 16 has not been made yet. The next line then leaves room for the rest of the wait
    // and the latency.
    frames(16 - kAdLatency - 3);
    EXPECT_FALSE(fullScreenShowing());
    EXPECT_TRUE(fullScreenOpens(kAdLatency + 4));
    net().closeFullScreenAd();
    frames(2);
    gm->onresume();
    frames(kAdLatency + 1);
    EXPECT_EQ(Time::timeScale(), 1.f);
    EXPECT_FALSE(on(pausePanel));
    EXPECT_EQ(banners(), "TL ");
}

}  // namespace
}  // namespace glb::test
