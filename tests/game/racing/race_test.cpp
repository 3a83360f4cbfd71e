// The race scene: the countdown and the clock, the opponents standing still
// until the start, the progress a win writes, the mines by level, pause and
// the back key, the per-cycle objects, and the first outcome sticking.
#include <array>

#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/render/animator.h"
#include "engine/ui/ui_rect.h"
#include "game/racing/race_controller.h"
#include "tests/game/farming/level/level_fixture.h"

namespace glb::test {
namespace {

// The per-cycle objects of one cycle.
struct CycleObjects {
    SceneObject *hud = nullptr, *canvas = nullptr, *cycle = nullptr, *win = nullptr, *lose = nullptr,
                *late = nullptr;
    Text *clock = nullptr, *count = nullptr;
};

// Builds a small race scene by hand and drives it without moving anything into anything: the tests
// call the trigger handlers directly with the colliders kept here. A test calls start() first,
// which builds the scene and fills the pointers below, then usually toRacePhase(). A second
// start() in the same test points them at the new scene's objects, so copies taken before it are
// out of date.
class Race : public FarmTest {
protected:
    void build(Scene& s) {
        // Creates the object switched off, so a later on() check shows that the race code turned
        // it on.
        auto hidden = [&](const std::string& name) { return &panel(s, name, nullptr, false); };
        pause = hidden("Pause");
        failed = hidden("Failed");
        failed1 = hidden("Failed1");
        complete = hidden("Complete");
        timeup = hidden("Timeup");
        celebration = hidden("Celebration");
        mines = &panel(s, "Mines");
        SceneObject& o = s.createObject("GameManager");
        race = o.addComponent<RaceController>();
        race->GamePause = pause;
        race->GameFailed = failed;
        race->GameFailed1 = failed1;
        race->GameComplete = complete;
        race->TimeupFail = timeup;
        race->celebration = celebration;
        // Object names and controller fields count from 1, the array from 0: cycle 3 is cycles[2].
        for (int k = 0; k < 4; ++k) {
            const std::string n = std::to_string(k + 1);
            CycleObjects& c = cycles[k];
            c.hud = hidden("HUD" + n);
            c.canvas = hidden("canvas" + n);
            c.cycle = hidden("Cycle" + n);
            c.win = hidden("win" + n);
            c.lose = hidden("lose" + n);
            c.late = hidden("late" + n);
            c.clock = text(s, "clock" + n, c.hud);
            c.count = text(s, "count" + n, c.hud);
            // A dash marks a text nobody has written yet. Later tests compare against it to tell
            // whether a cycle's clock or count was touched at all.
            c.clock->setText("-");
            c.count->setText("-");
        }
        // The controller has a separate field for each cycle, so the array is spread over them in
        // order here and below. A swapped index would make the per-cycle tests look at the wrong
        // objects.
        race->hud1 = cycles[0].hud, race->hud2 = cycles[1].hud, race->hud3 = cycles[2].hud, race->hud4 = cycles[3].hud;
        race->canvas1 = cycles[0].canvas, race->canvas2 = cycles[1].canvas, race->canvas3 = cycles[2].canvas,
        race->canvas4 = cycles[3].canvas;
        race->cycleRed = cycles[0].cycle, race->cycleBlue = cycles[1].cycle, race->cycleYellow = cycles[2].cycle,
        race->cycleGreen = cycles[3].cycle;
        race->clock1 = cycles[0].clock, race->clock2 = cycles[1].clock, race->clock3 = cycles[2].clock,
        race->clock4 = cycles[3].clock;
        race->count1 = cycles[0].count, race->count2 = cycles[1].count, race->count3 = cycles[2].count,
        race->count4 = cycles[3].count;
        race->win1 = cycles[0].win, race->win2 = cycles[1].win, race->win3 = cycles[2].win, race->win4 = cycles[3].win;
        race->lose1 = cycles[0].lose, race->lose2 = cycles[1].lose, race->lose3 = cycles[2].lose,
        race->lose4 = cycles[3].lose;
        race->lateLose1 = cycles[0].late, race->lateLose2 = cycles[1].late, race->lateLose3 = cycles[2].late,
        race->lateLose4 = cycles[3].late;
        // The rider, an opponent on a path 10 m long, a mine and the level's mine switch.
        SceneObject& rider = s.createObject("Rider");
        rider.setTag("Player");
        player = rider.addComponent<RaceRider>();
        player->script = &o;
        riderCollider = rider.addComponent<BoxCollider>();
        SceneObject& opp = s.createObject("Opponent");
        opp.setTag("Opponentt");
        Animator* path = opp.addComponent<Animator>();
        // Each key is a time followed by x, y and z, so the path runs from z 0 to z 10 in 10 s.
        // That is 1 m a second, or about 0.017 m a frame, which the riding test relies on for its
        // upper bound.
        path->clips.push_back({"", AnimationClip::fromJsonText(
                                       R"({"name": "ride", "loop": false, "tracks": [{"path": "", "property": "position",
                                           "keys": [[0, 0, 0, 0], [10, 0, 0, 10]]}]})",
                                       "test")});
        opponent = &opp;
        opponentFinish = opp.addComponent<OpponentFinish>();
        opponentCollider = opp.addComponent<BoxCollider>();
        // The mine is a child of Mines, the same object the switch is given, so turning Mines off
        // takes the mine with it.
        SceneObject& m = s.createObject("Mine", mines);
        m.setTag("landmine");
        mine = m.addComponent<Landmine>();
        mine->script = &o;
        mineCollider = m.addComponent<BoxCollider>();
        mineSwitch = s.createObject("MineSwitch").addComponent<MineSwitch>();
        mineSwitch->landminn = mines;
        SceneObject& line = s.createObject("Line");
        line.setTag("EndPoint");
        finishCollider = line.addComponent<BoxCollider>();
    }
    void start(int cycle = 1, int level = 1) {
        // The sound player sits in the persistent scene and outlives a change of scene. Tests that
        // call start() several times must therefore create it once.
        if (!engine.persistentScene().findByName("SoundPlayer")) {
            farmSoundPlayer();
            auto* p = engine.persistentScene().findByName("SoundPlayer")->getComponent<SoundPlayer>();
            // 220 samples at 22050 Hz make a 10 ms clip, enough for the explosion to be counted by
            // name.
            p->explosionClip.ptr = AudioClip::fromSamples("explosion", 22050, 1, std::vector<int16_t>(220, 1000));
        }
        // Both choices are static, so they carry over between races and have to be in place before
        // the scene is entered and runs its first frame.
        RaceChoice::chosenCycle = cycle;
        LevelChoice::currentLevel = level;
        sceneFor("GamePlay", [this](Scene& s) { build(s); });
        enter("GamePlay");
        frames(1);
    }
    // Runs whole seconds of frames (60 a second).
    void seconds(float s) { frames(static_cast<int>(s * 60.f + 0.5f)); }
    // Waits without a limit, so the scene must be started and time must be running: at time scale
    // 0 the countdown stands still and this would not return.
    void toRacePhase() {
        while (!race->racing()) frames(1);
    }

    SceneObject *pause = nullptr, *failed = nullptr, *failed1 = nullptr, *complete = nullptr, *timeup = nullptr,
                *celebration = nullptr, *mines = nullptr, *opponent = nullptr;
    std::array<CycleObjects, 4> cycles;
    RaceController* race = nullptr;
    RaceRider* player = nullptr;
    OpponentFinish* opponentFinish = nullptr;
    Landmine* mine = nullptr;
    MineSwitch* mineSwitch = nullptr;
    Collider *riderCollider = nullptr, *opponentCollider = nullptr, *mineCollider = nullptr,
             *finishCollider = nullptr;
};

TEST_F(Race, CountdownThenTheClockFrom200ToTimeUpAndItsPanel) {
    start(1);
    EXPECT_EQ(cycles[0].count->text, "4");
    seconds(1.2f);
    EXPECT_EQ(cycles[0].count->text, "3");
    // 3.2 s in, the count has reached GO but the race phase has not begun, which is why the HUD
    // must still be off.
    seconds(2.f);
    EXPECT_EQ(cycles[0].count->text, "GO");
    EXPECT_FALSE(on(cycles[0].hud)) << "the race HUD waits for the race";
    toRacePhase();
    const int64_t raceStart = engine.frame();
    frames(1);
    EXPECT_TRUE(on(cycles[0].hud));
    EXPECT_FALSE(on(&cycles[0].count->object()));
    EXPECT_EQ(cycles[0].clock->text, "200");
    seconds(100.f);
    EXPECT_EQ(cycles[0].clock->text, "100");
    while (!race->failedTime) frames(1);
    EXPECT_EQ(cycles[0].clock->text, "0");
    // 12,000 frames with 3 to spare, so a clock that drifts by more than 0.05 s over the whole
    // race fails.
    EXPECT_NEAR(static_cast<double>(engine.frame() - raceStart), 200.0 * 60.0, 3.0) << "200 s of racing";
    // The steps bracket each delay from both sides. 0.7 s and 0.8 s lie around the picture's 0.75
    // s; 2.7 s and 2.9 s lie around the panel's 2.75 s.
    seconds(0.7f);
    EXPECT_FALSE(on(cycles[0].late));
    seconds(0.1f);
    EXPECT_TRUE(on(cycles[0].late)) << "the lost-on-time picture 0.75 s after the clock's end";
    EXPECT_FALSE(on(cycles[0].canvas));
    seconds(1.9f);
    EXPECT_FALSE(on(timeup));
    seconds(0.2f);
    EXPECT_TRUE(on(timeup)) << "the time-up panel 2 s later";
    EXPECT_FALSE(on(cycles[0].late));
}

TEST_F(Race, OpponentsStandStillThroughTheCountdownAndRideFromTheFirstRaceFrame) {
    start(1);
    const Vec3 before = opponent->transform().position();
    while (!race->racing()) {
        frames(1);
        // Compared exactly, and also on the frame that ends the countdown, since the check comes
        // after the step and before the loop condition. Even one frame of early riding would show.
        EXPECT_EQ(opponent->transform().position().z, before.z);
    }
    frames(2);
    EXPECT_GT(opponent->transform().position().z, before.z);
    // Two frames at 1 m a second give about 0.033 m. An opponent whose path had been running
    // through the countdown would be metres along.
    EXPECT_LT(opponent->transform().position().z, 0.1f) << "a frame or two of riding, not more";
}

TEST_F(Race, AWinRaisesLevelsAndTheScoreOnlyFromTheHighestLevelUp) {
    // The columns are the saved level, the race won, the saved level afterwards and the score
    // gained. Winning race 3 with 5 saved changes nothing; with 2 saved it raises the level to 3
    // and pays 2; with 3 saved it pays 2 again but leaves the level at 3.
    struct Case {
        int levelsBefore, level, levelsAfter, scoreGain;
    } cases[] = {{5, 3, 5, 0}, {2, 3, 3, 2}, {3, 3, 3, 2}, {0, 1, 1, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "levels " << c.levelsBefore << ", race " << c.level);
        // Saved progress carries over from one case to the next, so both values are written before
        // each race. Otherwise the 5 of the first case would hide the raise in the second.
        prefs::set(keys::levels, c.levelsBefore);
        prefs::set(keys::Completedscore, 10);
        start(2, c.level);
        toRacePhase();
        // Four races run in one test, so the sound is measured against the count before this win.
        const int completed = sounds("completed");
        player->onTriggerEnter(*finishCollider);
        EXPECT_TRUE(on(celebration));
        EXPECT_TRUE(on(cycles[1].win));
        EXPECT_EQ(prefs::get(keys::alreadyCompleted), 100);
        seconds(1.05f);
        player->onTriggerEnter(*finishCollider);  // back over the line: it counts once
        seconds(1.05f);
        EXPECT_EQ(prefs::get(keys::levels), c.levelsAfter);
        // A crossing counted twice would show as a gain of 4 instead of 2.
        EXPECT_EQ(prefs::get(keys::Completedscore), 10 + c.scoreGain);
        // 1.05 + 1.05 + 0.35 makes 2.45 s, just short of the panel's 2.5 s; the next 0.1 s carries
        // it past.
        seconds(0.35f);
        EXPECT_FALSE(on(complete));
        seconds(0.1f);
        EXPECT_TRUE(on(complete)) << "the complete panel 2.5 s after the line";
        EXPECT_FALSE(on(cycles[1].win));
        EXPECT_GE(sounds("completed"), completed + 2);
        EXPECT_EQ(Time::timeScale(), 1.f);
        // Brings the time since the line to 4.65 s, past the freeze at 4.5 s.
        seconds(2.1f);
        EXPECT_EQ(Time::timeScale(), 0.f) << "the race freezes 4.5 s after the line";
        // The time scale is global. Left at 0, it could hold the next case's countdown still and
        // keep toRacePhase() waiting.
        Time::setTimeScale(1.f);
    }
}

TEST_F(Race, AnOpponentFirstMakesTheLineALoss) {
    start(1, 4);
    toRacePhase();
    // The opponent's crossing records the failure right away, and the player's own crossing
    // afterwards then shows the lose picture instead of a win.
    opponentFinish->onTriggerEnter(*finishCollider);
    EXPECT_EQ(prefs::get(keys::alreadyFailed), 100);
    player->onTriggerEnter(*finishCollider);
    EXPECT_TRUE(on(cycles[0].lose));
    EXPECT_FALSE(on(celebration));
    // The panel is up by 1.6 s, while the sound falls between 1.6 s and 2.1 s after the player's
    // crossing.
    seconds(1.6f);
    EXPECT_TRUE(on(failed));
    EXPECT_FALSE(on(complete));
    EXPECT_EQ(sounds("failed"), 0);
    seconds(0.5f);
    EXPECT_EQ(sounds("failed"), 1);
    EXPECT_EQ(prefs::get(keys::levels), 0);
}

TEST_F(Race, AnOpponentJustAfterTheWinnerLeavesNoPanel) {
    start(1, 2);
    toRacePhase();
    player->onTriggerEnter(*finishCollider);
    seconds(1.f);
    opponentFinish->onTriggerEnter(*finishCollider);
    // Now 3 s after the win, beyond the 2.5 s at which an undisturbed win opens its panel. The
    // saved level shows that the win was written even though no panel came.
    seconds(2.f);
    EXPECT_FALSE(on(complete));
    EXPECT_FALSE(on(failed));
    EXPECT_EQ(prefs::get(keys::levels), 2) << "the win was already written";
}

TEST_F(Race, TheFirstOfAMineAndTheFinishDecides) {
    // The mine first: the fail panel at once, and the finish after it is a loss.
    start(1, 2);
    toRacePhase();
    // A contact is reported to both objects, so both handlers are called, the mine's with the
    // rider and the rider's with the mine. One explosion must come of the pair.
    mine->onTriggerEnter(*riderCollider);
    player->onTriggerEnter(*mineCollider);
    EXPECT_TRUE(on(failed)) << "the mine fails the race at once";
    EXPECT_TRUE(race->failedTime);
    EXPECT_EQ(sounds("explosion"), 1);
    player->onTriggerEnter(*finishCollider);
    // Waits past the 2.5 s at which a win would open the complete panel, so its absence means
    // something.
    seconds(3.f);
    EXPECT_FALSE(on(complete));
    EXPECT_EQ(prefs::get(keys::levels), 0);
    EXPECT_EQ(prefs::get(keys::alreadyCompleted), 0);

    // The finish first: the mine after it changes nothing.
    prefs::set(keys::levels, 0);
    // The scene, its controller and its colliders are new from here on, while saved values carry
    // over from the first half, hence the level set back above.
    start(1, 2);
    toRacePhase();
    player->onTriggerEnter(*finishCollider);
    // The same pair of calls as before, now after the finish: neither handler may overturn a race
    // that is already decided.
    mine->onTriggerEnter(*riderCollider);
    player->onTriggerEnter(*mineCollider);
    EXPECT_FALSE(on(failed));
    seconds(3.f);
    EXPECT_TRUE(on(complete));
    EXPECT_FALSE(on(failed));
    EXPECT_EQ(prefs::get(keys::levels), 2);
}

// The fail panel opens the moment a mine goes off but stays clear, and takes
// no taps, for its first second, so the blast shows; then it comes in. It
// does so again each time it opens, and also while the game is frozen.
TEST_F(Race, TheFailPanelLetsTheBlastShowForASecondThenComesIn) {
    start(1, 2);
    // Added while the panel is still off, so the mine causes the first opening these two see.
    auto* group = failed->addComponent<CanvasGroup>();
    auto* reveal = failed->addComponent<PanelReveal>();
    reveal->delay = 1.f;
    reveal->speed = 2.5f;
    // A child of the panel, standing for one of its buttons: whether it takes taps depends on the
    // group above it.
    SceneObject& restart = panel(scene(), "Restart", failed);
    toRacePhase();
    mine->onTriggerEnter(*riderCollider);
    ASSERT_TRUE(on(failed)) << "the panel still opens at once";
    struct Moment {
        float at;      // seconds after the mine
        float alpha;   // the panel's opacity then
        bool taps;     // whether its buttons take taps
    };
    // The opacity rises by 2.5 a second once the 1 s delay is over. At 1.2 s it is 0.2 x 2.5 =
    // 0.5, and at 1.4 s it is full, so by 1.45 s the taps are let through.
    const Moment moments[] = {{0.f, 0.f, false}, {0.95f, 0.f, false}, {1.2f, 0.5f, false}, {1.45f, 1.f, true},
                              {3.f, 1.f, true}};
    auto follow = [&](const char* when) {
        float t = 0.f;
        for (const Moment& m : moments) {
            // Runs just the time since the previous moment, so the table must be in rising order.
            // The first step is zero frames and checks the panel at the very moment it opens.
            seconds(m.at - t);
            t = m.at;
            EXPECT_NEAR(group->alpha, m.alpha, 0.05f) << when << ", " << m.at << " s after opening";
            EXPECT_EQ(groupsAllowInteraction(restart), m.taps) << when << ", " << m.at << " s after opening";
        }
    };
    follow("after the mine");
    // Closing and reopening has to start the reveal from clear again with no frame in between.
    // With the time scale at 0, the same table holds only if the reveal does not run on scaled
    // game time.
    failed->setActive(false);
    Time::setTimeScale(0.f);
    failed->setActive(true);
    follow("opened again with the game frozen");
}

TEST_F(Race, OpponentsAndOtherObjectsDoNotSetOffMines) {
    start(1, 2);
    toRacePhase();
    // The handler is given the opponent's collider, so it has to look at what touched the mine
    // before failing the race.
    mine->onTriggerEnter(*opponentCollider);
    EXPECT_FALSE(on(failed));
    EXPECT_FALSE(race->failedTime);
}

TEST_F(Race, MinesAreArmedOnEveryRaceButTheFirst) {
    for (int level : {1, 2, 10}) {
        start(1, level);
        // start() has run one frame by now, so the switch must have settled the mines within it.
        EXPECT_EQ(on(mines), level != 1) << "race " << level;
    }
}

TEST_F(Race, TheBackKeyPausesDuringTheCountdownAndResumes) {
    start(3);
    // Half a second in, well before the race phase, so the key has to work during the countdown.
    frames(30);
    Input::injectKeyPress(Key::Escape);
    frames(1);
    EXPECT_TRUE(race->paused());
    EXPECT_TRUE(on(pause));
    EXPECT_FALSE(on(cycles[2].canvas));
    EXPECT_EQ(Time::timeScale(), 0.f);
    const float held = race->countdown();
    frames(120);
    // An exact match over two seconds of frames: even a tiny time step leaking through the pause
    // would fail it.
    EXPECT_EQ(race->countdown(), held) << "the countdown is frozen while paused";
    Input::injectKeyPress(Key::Escape);
    // Gives the countdown time to move after the resume, so that it can be seen below the held
    // value.
    frames(2);
    EXPECT_FALSE(race->paused());
    EXPECT_FALSE(on(pause));
    EXPECT_TRUE(on(cycles[2].canvas));
    EXPECT_EQ(Time::timeScale(), 1.f);
    EXPECT_LT(race->countdown(), held);
}

TEST_F(Race, OnlyTheChosenCyclesObjectsAreUsed) {
    start(4);
    seconds(1.f);
    toRacePhase();
    frames(2);
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k + 1);
        // The underscore keeps this apart from the fixture's mine pointer, which a plain name
        // would hide.
        const bool mine_ = k == 3;
        EXPECT_EQ(on(cycles[k].cycle), mine_);
        EXPECT_EQ(on(cycles[k].canvas), mine_);
        EXPECT_EQ(on(cycles[k].hud), mine_);
        EXPECT_EQ(cycles[k].clock->text != "-", mine_);
        EXPECT_EQ(cycles[k].count->text != "-", mine_);
    }
}

TEST_F(Race, WithNoCycleChosenNothingOfACycleShows) {
    start(0);
    // GO shows at 3.2 s with a cycle chosen, so five seconds run past the countdown, to where a
    // HUD and a clock would otherwise be in use.
    seconds(5.f);
    for (const CycleObjects& c : cycles) {
        EXPECT_FALSE(on(c.cycle));
        EXPECT_FALSE(on(c.hud));
        EXPECT_EQ(c.clock->text, "-");
    }
}

TEST_F(Race, ExitsClearTheOutcomesAndRestoreTheTimeScale) {
    // Next() leaves for the race menu, so an empty scene of that name has to exist.
    sceneFor("GameLiveMenu", [](Scene&) {});
    start(1, 2);
    toRacePhase();
    player->onTriggerEnter(*finishCollider);
    // Past the freeze at 4.5 s, so Next() is called with time stopped and has to start it again
    // itself.
    seconds(5.f);
    ASSERT_EQ(Time::timeScale(), 0.f);
    race->Next();
    EXPECT_EQ(prefs::get(keys::alreadyCompleted), 0);
    EXPECT_EQ(prefs::get(keys::completNext), 10) << "the race menu opens on its race list";
    EXPECT_EQ(Time::timeScale(), 1.f);
    // The saved values and the time scale change inside the call, but the new scene is checked
    // after further frames.
    frames(2);
    EXPECT_EQ(active(), "GameLiveMenu");
}

}  // namespace
}  // namespace glb::test
