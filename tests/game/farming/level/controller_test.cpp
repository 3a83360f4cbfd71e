// The level controller: timer text, time-out and completion, the progress
// rules, the panel buttons, and the back-key pause toggle.
#include <cmath>

#include "engine/input/input.h"
#include "game/farming/level_controller.h"
#include "tests/game/farming/level/level_fixture.h"

namespace glb::test {
namespace {

TEST(TimerText, SecondsRoundHalfToEvenAndCarryIntoMinutes) {
    struct Case {
        float seconds;
        const char* text;
    } cases[] = {
        {250.f, "Timer:04:10"}, {59.5f, "Timer:01:00"}, {0.5f, "Timer:00:00"}, {1.5f, "Timer:00:02"},
        {2.5f, "Timer:00:02"},  {119.6f, "Timer:02:00"}, {0.f, "Timer:00:00"}, {-0.01f, "Timer:00:00"},
        {6000.f, "Timer:100:00"},
    };
    for (const Case& c : cases) EXPECT_EQ(FarmLevelController::timerText(c.seconds), c.text) << c.seconds;
}

struct ControllerScene {
    FarmLevelController* game = nullptr;
    SceneObject *settings = nullptr, *pausePanel = nullptr, *failed = nullptr, *complete = nullptr,
                *completeText = nullptr, *failedText = nullptr;
    Text* timer = nullptr;
};

class Controller : public FarmTest {
protected:
    void build(Scene& s) {
        auto hidden = [&](const char* name) { return &panel(s, name, nullptr, false); };
        c.settings = hidden("Settings");
        c.pausePanel = hidden("Pause");
        c.failed = hidden("Failed");
        c.complete = hidden("Complete");
        c.completeText = hidden("CompleteText");
        c.failedText = hidden("FailedText");
        c.timer = text(s, "Timer");
        SceneObject& o = s.createObject("Game");
        c.game = o.addComponent<FarmLevelController>();
        c.game->settingsPanel = c.settings;
        c.game->pausePanel = c.pausePanel;
        c.game->failedPanel = c.failed;
        c.game->completePanel = c.complete;
        c.game->completedText = c.completeText;
        c.game->failedText = c.failedText;
        c.game->timerLabel = c.timer;
    }
    void start(int level = 1, int mode = 1) {
        farmSoundPlayer();
        play(mode, level, [this](Scene& s) { build(s); });
    }
    ControllerScene c;
};

TEST_F(Controller, LevelStartResetsTheFlagsAndTheTimerRunsOnlyWhileTheFieldIsRipe) {
    prefs::set(keys::faileddd, 10);
    prefs::set(keys::fieldRipe, 10);
    start();
    EXPECT_EQ(prefs::get(keys::faileddd), 20);
    EXPECT_EQ(prefs::get(keys::fieldRipe), 20);
    frames(59);  // one second of play with the entry frame
    EXPECT_NEAR(c.game->totalTime(), 249.f, 1e-3);
    EXPECT_EQ(c.timer->text, "Timer:04:09");

    prefs::set(keys::fieldRipe, 10);
    frames(30);
    EXPECT_NEAR(c.game->totalTime(), 249.f, 1e-3);
    prefs::set(keys::fieldRipe, 20);

    // Paused, the timer stands still; the pause also asks for an interstitial.
    c.game->pause();
    EXPECT_TRUE(on(c.pausePanel));
    EXPECT_EQ(Time::timeScale(), 0.f);
    frames(30);
    EXPECT_NEAR(c.game->totalTime(), 249.f, 1e-3);
    c.game->resume();
    EXPECT_FALSE(on(c.pausePanel));
    frames(60);
    EXPECT_NEAR(c.game->totalTime(), 248.f, 1e-3);
}

TEST_F(Controller, TimeOutFailsOnceAndShowsTheFailedPanelTwoSecondsLater) {
    start();
    c.game->setTotalTime(0.05f);
    frames(4);  // 3 frames take it below zero, the 4th handles the time-out
    EXPECT_EQ(prefs::get(keys::faileddd), 10);
    EXPECT_TRUE(on(c.failedText));
    EXPECT_FALSE(on(c.failed));
    EXPECT_EQ(c.timer->text, "Timer:00:00");
    EXPECT_EQ(sounds("failed"), 1);
    frames(120);
    EXPECT_FALSE(on(c.failedText));
    EXPECT_TRUE(on(c.failed));
    EXPECT_EQ(sounds("failed"), 1);
    EXPECT_EQ(c.game->totalTime(), 0.f);
    // A completion after the time-out is still taken; the failure is not undone.
    prefs::set(keys::completeBG, 10);
    frames(1);
    EXPECT_EQ(prefs::get(keys::completeBG), 20);
    EXPECT_TRUE(on(c.completeText));
    EXPECT_TRUE(on(c.failed));
}

TEST_F(Controller, ACompletionInTheFrameOfTheTimeOutWins) {
    start();
    frames(1);
    c.game->setTotalTime(0.f);
    prefs::set(keys::completeBG, 10);
    frames(1);
    EXPECT_EQ(prefs::get(keys::completeBG), 20);
    EXPECT_EQ(prefs::get(keys::faileddd), 20);
    EXPECT_TRUE(on(c.completeText));
    frames(200);
    EXPECT_TRUE(on(c.complete));
    EXPECT_FALSE(on(c.failedText));
    EXPECT_FALSE(on(c.failed));
    EXPECT_EQ(sounds("failed"), 0);
    EXPECT_EQ(sounds("completed"), 1);
}

TEST_F(Controller, CompletionFreezesTheTimerAndGivesOneLife) {
    LivesCounter& lives = livesCounter(2);
    start();
    frames(10);
    const float left = c.game->totalTime();
    prefs::set(keys::completeBG, 10);
    frames(1);
    EXPECT_EQ(c.game->totalTime(), left);
    EXPECT_EQ(lives.lives(), 2);  // given with the full panel
    frames(119);
    EXPECT_FALSE(on(c.complete));
    frames(1);
    EXPECT_TRUE(on(c.complete));
    EXPECT_FALSE(on(c.completeText));
    EXPECT_EQ(lives.lives(), 3);
    frames(200);
    EXPECT_EQ(c.game->totalTime(), left);
    EXPECT_EQ(lives.lives(), 3);
}

// The single slot takes a level at least its value (+2), the mode slot only a
// level above its value (+5); neither goes down.
struct ProgressCase {
    int level, slot, levels;
    int slotAfter, levelsAfter, score;
};

class Progress : public Controller, public ::testing::WithParamInterface<ProgressCase> {};

TEST_P(Progress, KeysRiseByTheirOwnRules) {
    const ProgressCase& k = GetParam();
    prefs::set(keys::levelsSlot, 2, k.slot);
    prefs::set(keys::levels, k.levels);
    prefs::set(keys::Completedscore, 10);
    start(k.level, 2);
    prefs::set(keys::completeBG, 10);
    frames(125);
    EXPECT_TRUE(on(c.complete));
    EXPECT_EQ(prefs::get(keys::levelsSlot, 2), k.slotAfter);
    EXPECT_EQ(prefs::get(keys::levels), k.levelsAfter);
    EXPECT_EQ(prefs::get(keys::Completedscore), 10 + k.score);
    EXPECT_EQ(prefs::get(keys::levelsSlot, 1), 0);  // another mode's slot is left alone
}

INSTANTIATE_TEST_SUITE_P(Completion, Progress,
                         ::testing::Values(ProgressCase{3, 5, 3, 5, 3, 2},   // at-least against less-than
                                           ProgressCase{3, 3, 5, 3, 5, 0},   // both already there
                                           ProgressCase{4, 3, 2, 4, 4, 7},   // both rise
                                           ProgressCase{2, 1, 6, 2, 6, 5})); // only the slot

struct RestartCase {
    int lives;
    const char* scene;
    int livesAfter, clicks;
};

class Restart : public Controller, public ::testing::WithParamInterface<RestartCase> {};

TEST_P(Restart, SpendsALifeOrGoesToTheMenuWithoutOne) {
    const RestartCase& k = GetParam();
    LivesCounter& lives = livesCounter(k.lives);
    start(5);
    c.game->pause();
    const int clicksBefore = clicks();
    c.game->restart();
    EXPECT_EQ(Time::timeScale(), 1.f);
    EXPECT_EQ(lives.lives(), k.livesAfter);
    EXPECT_EQ(clicks() - clicksBefore, k.clicks);
    EXPECT_GE(runUntilScene(k.scene, 3), 0);
    EXPECT_EQ(LevelChoice::currentLevel, 5);
}

INSTANTIATE_TEST_SUITE_P(Lives, Restart,
                         ::testing::Values(RestartCase{1, scenes::farm, 0, 1}, RestartCase{0, scenes::MainMenu, 0, 0},
                                           RestartCase{3, scenes::farm, 2, 1}));

TEST_F(Controller, NextAsksTheMenuForTheLevelListAndSkipArmsTheVideoReward) {
    start(4);
    c.game->watchSkipLevelVideo();
    EXPECT_EQ(prefs::get(keys::freecash), 20);
    c.game->nextLevel();
    EXPECT_EQ(prefs::get(keys::completNext), 10);
    EXPECT_GE(runUntilScene(scenes::MainMenu, 3), 0);
}

TEST_F(Controller, SettingsPanelOpensAndCloses) {
    start();
    c.game->openSettings();
    EXPECT_TRUE(on(c.settings));
    c.game->closeSettings();
    EXPECT_FALSE(on(c.settings));
    EXPECT_EQ(clicks(), 2);
}

TEST_F(Controller, PanelsBringTheirBannersAfter16FramesAndPlayHidesThem) {
    adsManager();
    start();
    frames(kAdLatency + 1);
    EXPECT_EQ(banners(), "");
    prefs::set(keys::completeBG, 10);
    frames(120 + 16);  // the full panel, then 16 frames
    EXPECT_EQ(banners(), "");
    frames(1);
    EXPECT_EQ(banners(), "TL M ");
}

TEST_F(Controller, PausePanelsAskForAnInterstitialAfter26Frames) {
    adsManager();
    start();
    c.game->pause();
    frames(25);
    EXPECT_FALSE(fullScreenShowing());
    EXPECT_TRUE(fullScreenOpens());
}

class BackKey : public FarmTest {};

TEST_F(BackKey, PressedTwicePausesAndRestoresTheControls) {
    SceneObject *controls = nullptr, *overlay = nullptr;
    play(1, 1, [&](Scene& s) {
        controls = &panel(s, "Controls", nullptr, false);
        overlay = &panel(s, "PauseImage");
        auto* p = s.createObject("Back").addComponent<BackKeyPause>();
        p->interactive = controls;
        p->pauseImage = overlay;
    });
    EXPECT_TRUE(on(controls));
    EXPECT_FALSE(on(overlay));
    Input::injectKeyPress(Key::Escape);
    frames(1);
    EXPECT_FLOAT_EQ(Time::timeScale(), BackKeyPause::kPausedScale);
    EXPECT_TRUE(on(overlay));
    EXPECT_FALSE(on(controls));
    frames(2);
    Input::injectKeyPress(Key::Escape);
    frames(1);
    EXPECT_EQ(Time::timeScale(), 1.f);
    EXPECT_FALSE(on(overlay));
    EXPECT_TRUE(on(controls));
}


// The pause button's panel and the back key's overlay are one pause: the game
// stands still exactly while one of them is up, and the back key closes the
// dialog on top instead of opening another beneath it.
class OnePause : public Controller {
protected:
    void startWithBackKey(int lives = 3) {
        livesCounter(lives);
        farmSoundPlayer();
        play(1, 5, [this](Scene& s) {
            build(s);
            controls = &panel(s, "Controls");
            overlay = &panel(s, "PauseImage", nullptr, false);
            intro = &panel(s, "Intro");
            c.game->hints = {intro};
            back = c.game->object().addComponent<BackKeyPause>();
            back->interactive = controls;
            back->pauseImage = overlay;
        });
    }
    void pressBack() {
        frames(2);  // the key is up again
        Input::injectKeyPress(Key::Escape);
        frames(1);
    }
    // Paused (time scale below 1) exactly while a pause panel shows.
    void expectPausedOnlyUnderAPanel(const char* step) {
        const bool panelUp = on(c.pausePanel) || on(overlay) || on(c.settings);
        EXPECT_EQ(Time::timeScale() < 1.f, panelUp) << step;
    }
    SceneObject *controls = nullptr, *overlay = nullptr, *intro = nullptr;
    BackKeyPause* back = nullptr;
};

TEST_F(OnePause, TheGameIsPausedExactlyWhileAPausePanelShows) {
    startWithBackKey();
    c.game->pause();
    expectPausedOnlyUnderAPanel("pause button");
    pressBack();  // closes the pause panel: the game runs again
    EXPECT_FALSE(on(c.pausePanel));
    EXPECT_FALSE(on(overlay));
    expectPausedOnlyUnderAPanel("back over the pause panel");
    pressBack();  // nothing on top now: the back key's own pause
    EXPECT_TRUE(on(overlay));
    expectPausedOnlyUnderAPanel("back while playing");
    c.game->pause();  // the pause panel takes over from the overlay
    EXPECT_TRUE(on(c.pausePanel));
    EXPECT_FALSE(on(overlay));
    EXPECT_TRUE(on(controls));
    expectPausedOnlyUnderAPanel("pause button over the overlay");
    back->onPauseExit();  // a stray exit of the overlay leaves the pause panel's pause alone
    expectPausedOnlyUnderAPanel("overlay exit under the pause panel");
    const float timer = c.game->totalTime();
    frames(30);
    EXPECT_EQ(c.game->totalTime(), timer) << "the timer stands while paused";
    pressBack();
    expectPausedOnlyUnderAPanel("resumed");
}

TEST_F(OnePause, BackClosesTheSettingsAndLeavesAResultAlone) {
    startWithBackKey();
    c.game->openSettings();
    pressBack();
    EXPECT_FALSE(on(c.settings));
    EXPECT_FALSE(on(overlay)) << "no pause opens beneath the settings";
    EXPECT_TRUE(on(intro));
    prefs::set(keys::completeBG, flag::raised);
    frames(1);
    EXPECT_FALSE(on(intro)) << "the play hint goes when the result shows";
    pressBack();
    EXPECT_FALSE(on(overlay));
    EXPECT_EQ(Time::timeScale(), 1.f);
}

// A restart from the back key's overlay costs what the failed panel's does.
TEST_F(OnePause, EveryRestartOfAFailedLevelCostsALife) {
    for (int lives : {1, 0}) {
        SCOPED_TRACE(lives);
        startWithBackKey(lives);
        c.game->setTotalTime(0.01f);
        frames(2);
        EXPECT_TRUE(on(c.failedText));
        EXPECT_FALSE(on(intro));
        c.game->hints.clear();
        Input::injectKeyPress(Key::Escape);  // ignored over the result
        frames(1);
        EXPECT_FALSE(on(overlay));
        back->onPause();  // the overlay's buttons, reached anyway
        back->restart();
        EXPECT_EQ(LivesCounter::instance().lives(), 0);
        EXPECT_GE(runUntilScene(lives > 0 ? scenes::farm : scenes::MainMenu, 3), 0);
    }
}

}  // namespace
}  // namespace glb::test
