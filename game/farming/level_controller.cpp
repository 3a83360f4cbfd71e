/*
 * Runs a level from its start to its result, with the clock, dialogs, lives, progress and banners,
 * and lets the back key pause it. Each frame the controller first takes a completion reported
 * through the completeBG preference, then runs the clock, then handles the time-out. Either result
 * has two stages, a short text and, two seconds later, a full panel with its ads. When both
 * classes sit on one object they find each other through getComponent, so the back key respects
 * the controller's dialogs and a restart costs the same from either. Both change the global time
 * scale.
 */
#include "game/farming/level_controller.h"

#include <cmath>
#include <cstdio>

#include "engine/audio/audio_listener.h"
#include "engine/input/input.h"
#include "game/ads/ads_manager.h"
#include "game/core/keys.h"
#include "game/core/prefs.h"
#include "game/core/scenes.h"
#include "game/core/shared.h"
#include "game/core/sound_player.h"
#include "game/frontend/settings_mute.h"
#include "platform/lives/lives.h"

namespace glb {

namespace {
void click() { SoundPlayer::instance().playClick(); }

// The banners of play: only the bottom-centre one on screen.
void playBanners(bool centreBeforeMedium) {
    AdController& ads = AdController::instance();
    ads.hideBanner(AdController::Slot::BottomLeft);
    ads.hideBanner(AdController::Slot::BottomRight);
    ads.hideBanner(AdController::Slot::TopLeft);
    ads.hideBanner(AdController::Slot::TopRight);
    ads.hideBanner(AdController::Slot::TopCentre);
    // Both branches end with the same banners on screen; only the order of the two calls differs.
    if (centreBeforeMedium) {
        ads.showBanner(AdController::Slot::BottomCentre);
        ads.hideBanner(AdController::Slot::Medium);
    } else {
        ads.hideBanner(AdController::Slot::Medium);
        ads.showBanner(AdController::Slot::BottomCentre);
    }
}
}  // namespace

// -- gameScript --------------------------------------------------------------

std::string FarmLevelController::timerText(float totalSeconds) {
    // A frame can take the clock just below zero; it reads as zero.
    const double t = totalSeconds > 0.f ? static_cast<double>(totalSeconds) : 0.0;
    long minutes = static_cast<long>(std::floor(t / 60.0));
    // nearbyint rounds halves to the even neighbour in the default mode.
    long seconds = static_cast<long>(std::nearbyint(std::fmod(t, 60.0)));
    // Rounding can give 60: 119.7 is one minute and 59.7 seconds, which rounds to 60 and has to
    // read Timer:02:00, not Timer:01:60.
    if (seconds == 60) {
        ++minutes;
        seconds = 0;
    }
    char buf[48];
    std::snprintf(buf, sizeof buf, "Timer:%02ld:%02ld", minutes, seconds);
    return buf;
}

void FarmLevelController::onStart() {
    completionLifeDue = true;
    Time::setTimeScale(1.f);
    // These two flags are preferences and outlive the scene, so a failure from the last try has to
    // be cleared before the counters and the checkpoint read it.
    prefs::set(keys::fieldRipe, flag::running);
    prefs::set(keys::faileddd, flag::running);
    timeoutHandled = false;
    completionTaken = false;
    const int sound = prefs::get(keys::soundd);
    // Any other stored value leaves the sound as it is.
    if (sound == flag::on) setSoundOn(true);
    else if (sound == flag::off) setSoundOn(false);
    playBanners(true);
}

void FarmLevelController::onFrame() {
    // Polled before the clock and the time-out, so a completion already waiting when the time-out
    // falls due wins over it.
    if (prefs::get(keys::completeBG) == flag::raised) {
        prefs::set(keys::completeBG, flag::answered);
        // Taken once: a second report (the crop counter, then home) changes nothing.
        if (!completionTaken) showCompletedText();
        completionTaken = true;
    }
    // The clock stands still while fieldRipe holds anything but running, and also once the
    // completion is taken.
    if (totalTime_ > 0.f && !completionTaken && prefs::get(keys::fieldRipe) == flag::running) {
        totalTime_ -= Time::delta();
        updateTimer(totalTime_);
        // The frame that uses up the time ends here, and the time-out follows in the next one.
        // With 0.01 left and a step of 0.02, the label reads Timer:00:00 first and the failure
        // comes a frame later.
        return;
    }
    if (totalTime_ <= 0.f && !completionTaken) {
        totalTime_ = 0.f;
        // Written on each frame after the time-out, while timeoutHandled keeps the label update
        // and the failed text to a single run.
        prefs::set(keys::faileddd, flag::failed);
        if (!timeoutHandled) {
            timeoutHandled = true;
            updateTimer(0.f);
            showFailedText();
        }
    }
}

bool FarmLevelController::pausePanelShown() const { return pausePanel && pausePanel->activeInHierarchy(); }
bool FarmLevelController::settingsShown() const {
    return settingsPanel && settingsPanel->activeInHierarchy();
}
bool FarmLevelController::resultShown() const {
    // Covers both stages of both results, so the back key is held off during the short text as
    // well as over the full panel.
    for (const Ref<SceneObject>* r : {&completePanel, &failedPanel, &completedText, &failedText})
        if (*r && (*r)->activeInHierarchy()) return true;
    return false;
}

void FarmLevelController::updateTimer(float totalSeconds) {
    if (!checkRef(&timerLabel, static_cast<bool>(timerLabel))) return;
    timerLabel->setText(timerText(totalSeconds));
}

void FarmLevelController::openSettings() {
    show(settingsPanel);
    click();
}

void FarmLevelController::closeSettings() {
    hide(settingsPanel);
    click();
}

void FarmLevelController::pause() {
    // One pause at a time: the back key's overlay gives way to the pause panel.
    if (BackKeyPause* overlay = object().getComponent<BackKeyPause>(); overlay && overlay->paused) {
        // The overlay is put away by hand, because onPauseExit would also set the time scale back
        // to 1: the pause panel is not up yet at this point.
        hide(overlay->pauseImage);
        show(overlay->interactive);
        overlay->paused = false;
    }
    // failedAds serves for a pause too, being no more than a delayed interstitial. Both routines
    // wait in frames rather than seconds, and the time scale goes to 0 just below.
    startRoutine(failedAds());
    startRoutine(pauseBanners());
    show(pausePanel);
    Time::setTimeScale(0.f);
    click();
}

void FarmLevelController::resume() {
    Time::setTimeScale(1.f);
    hide(pausePanel);
    click();
    // Puts back the banners of play that pauseBanners replaced.
    playBanners(true);
}

void FarmLevelController::restart() {
    // Comes first because both ways out load a scene, and the pause panel leaves the scale at 0.
    Time::setTimeScale(1.f);
    LivesCounter& lives = LivesCounter::instance();
    // With no life left the player goes to the main menu and nothing is consumed; a life is taken
    // only when the level is loaded again.
    if (lives.lives() <= 0) {
        loadScene(scenes::MainMenu, LoadMode::Background);
        return;
    }
    lives.consumeLife();
    // The farming levels play in their own scene; lvlNumber stays, so the
    // same level starts again.
    loadScene(scenes::farm, LoadMode::Background);
    click();
    playBanners(false);
}

void FarmLevelController::toMenu() {
    loadScene(scenes::MainMenu, LoadMode::Background);
    click();
    AdController::instance().hideBanner(AdController::Slot::Medium);
}

void FarmLevelController::nextLevel() {
    // Stored before the load, so it is in place when the menu scene starts. Apart from this flag,
    // the button does what toMenu does.
    prefs::set(keys::completNext, flag::raised);
    toMenu();
}

void FarmLevelController::watchSkipLevelVideo() {
    // Stored before the video is asked for, so the kind of reward is on record by the time the
    // video ends.
    prefs::set(keys::freecash, flag::rewardSkipLevel);
    AdController::instance().showRewardedVideo();
    click();
}

void FarmLevelController::hideHints() {
    for (Ref<SceneObject>& hint : hints)
        if (hint) hint->setActive(false);
}

void FarmLevelController::showCompletedText() {
    hideHints();
    show(completedText);
    schedule(&FarmLevelController::showCompletedPanel, kPanelDelay);
    // Progress is written in two steps: completeSingle with the text, completeFarming when the
    // panel opens two seconds later.
    progress::completeSingle(LevelChoice::currentLevel);
    SoundPlayer::instance().playLevelCompleted();
}

void FarmLevelController::showCompletedPanel() {
    hide(completedText);
    show(completePanel);
    // Gives one life per level start, even if the panel is opened again through the completeBG
    // operation. The progress and ad calls below have no such guard.
    if (completionLifeDue) {
        completionLifeDue = false;
        LivesCounter::instance().giveLife();
    }
    progress::completeFarming(LevelChoice::currentLevel);
    startRoutine(completedAds());
    startRoutine(pauseBanners());
}

void FarmLevelController::showFailedText() {
    // The same two stages as a completion, but no progress is written and no life is given. The
    // failure itself takes no life either; restart does that.
    hideHints();
    show(failedText);
    schedule(&FarmLevelController::showFailedPanel, kPanelDelay);
    SoundPlayer::instance().playLevelFailed();
}

void FarmLevelController::showFailedPanel() {
    hide(failedText);
    show(failedPanel);
    startRoutine(failedAds());
    startRoutine(pauseBanners());
}

Routine FarmLevelController::pauseBanners() {
    // 16 frames against 26 for the interstitial, and both routines start together, so the banners
    // change ten frames before the ad is asked for.
    co_await frames(kBannerFrames);
    AdController& ads = AdController::instance();
    // Ends with the medium, both top corner and bottom-right banners showing. playBanners hides
    // these four again and brings back the bottom-centre one, so a slot added here needs its
    // counterpart there.
    ads.hideBanner(AdController::Slot::TopCentre);
    ads.hideBanner(AdController::Slot::BottomCentre);
    ads.showBanner(AdController::Slot::Medium);
    ads.showBanner(AdController::Slot::TopLeft);
    ads.showBanner(AdController::Slot::TopRight);
    ads.hideBanner(AdController::Slot::BottomLeft);
    ads.showBanner(AdController::Slot::BottomRight);
}

Routine FarmLevelController::completedAds() {
    co_await frames(kAdFrames);
    AdController::instance().showInterstitial();
}

Routine FarmLevelController::failedAds() {
    co_await frames(kAdFrames);
    AdController::instance().showInterstitial();
}

// totalTime_ is private, so the field goes through the getter and setter. A level that gives no
// value starts with kLevelSeconds, 250, which reads Timer:04:10.
void FarmLevelController::describe(Schema<FarmLevelController>& s) {
    s.field("settingPanel", &FarmLevelController::settingsPanel)
        .field("PausePanel", &FarmLevelController::pausePanel).required()
        .field("failedPanel", &FarmLevelController::failedPanel).required()
        .field("completePanel", &FarmLevelController::completePanel).required()
        .field("completePaneltext", &FarmLevelController::completedText).required()
        .field("failedPaneltext", &FarmLevelController::failedText).required()
        .property<float>("totalTime", [](const FarmLevelController& g) { return g.totalTime(); },
                         [](FarmLevelController& g, const float& v) { g.setTotalTime(v); })
        .field("timer", &FarmLevelController::timerLabel).required()
        .field("onetime", &FarmLevelController::timeoutHandled)
        .field("onetimeC", &FarmLevelController::completionTaken)
        .field("isgameover", &FarmLevelController::completionLifeDue)
        .field("hints", &FarmLevelController::hints)
        .op("setingtex", &FarmLevelController::openSettings)
        .op("close", &FarmLevelController::closeSettings)
        .op("pause", &FarmLevelController::pause)
        .op("resumebtn", &FarmLevelController::resume)
        .op("restartbtn", &FarmLevelController::restart)
        .op("menubtn", &FarmLevelController::toMenu)
        .op("nextbtn", &FarmLevelController::nextLevel)
        .op("rewardedVideo", &FarmLevelController::watchSkipLevelVideo)
        .op("completeBGText", &FarmLevelController::showCompletedText)
        .op("completeBG", &FarmLevelController::showCompletedPanel)
        .op("failedBGText", &FarmLevelController::showFailedText)
        .op("failedBG", &FarmLevelController::showFailedPanel)
        .op("UpdateLevelTimer", &FarmLevelController::updateTimer);
}

// -- clicksPlay --------------------------------------------------------------

void BackKeyPause::onStart() {
    show(interactive);
    hide(pauseImage);
    paused = false;
}

// The level controller on the same object, when this toggle sits in a farming
// level: its pause panel and its restart are then the ones that count.
FarmLevelController* BackKeyPause::level() { return object().getComponent<FarmLevelController>(); }

void BackKeyPause::onFrame() {
    if (!Input::backKeyDown()) return;
    if (FarmLevelController* game = level()) {
        // The back key closes the dialog on top and never opens a pause beneath
        // it; over a result panel it does nothing.
        if (game->settingsShown()) {
            // One press closes one dialog: with the settings and the pause panel both up, the
            // settings go first and the panel waits for the next press.
            game->closeSettings();
            return;
        }
        if (game->pausePanelShown()) {
            game->resume();
            return;
        }
        if (game->resultShown()) return;
    }
    if (paused) {
        onPauseExit();
        paused = false;
    } else {
        onPause();
        paused = true;
    }
}

void BackKeyPause::onPause() {
    // Nearly stopped, where the level's own pause uses 0: at 0.0001, ten real seconds move the
    // game on by a thousandth of a second.
    Time::setTimeScale(kPausedScale);
    show(pauseImage);
    hide(interactive);
}

void BackKeyPause::onPauseExit() {
    hide(pauseImage);
    show(interactive);
    // Cleared here as well as in onFrame, because the onPauseExit operation can end the pause
    // without the back key.
    paused = false;
    // The game stays paused while the level's own pause panel is up.
    FarmLevelController* game = level();
    if (!game || !game->pausePanelShown()) Time::setTimeScale(1.f);
}

void BackKeyPause::toMenu() {
    // The overlay left the global scale at 0.0001, so it is restored before the scene with index 0
    // loads.
    Time::setTimeScale(1.f);
    loadScene(0);
}

// In a farming level a restart costs what the panels' restart costs (a life,
// or the main menu when none is left); elsewhere the scene loads again.
void BackKeyPause::restart() {
    if (FarmLevelController* game = level()) {
        game->restart();
        return;
    }
    Time::setTimeScale(1.f);
    // Without a level controller on the object, the active scene is loaded again by name and no
    // life is involved.
    loadScene(Engine::get().scenes().activeName());
}

void BackKeyPause::describe(Schema<BackKeyPause>& s) {
    s.field("interactive", &BackKeyPause::interactive).required()
        .field("pauseImage", &BackKeyPause::pauseImage).required()
        .field("paused", &BackKeyPause::paused)
        .op("onPause", &BackKeyPause::onPause)
        .op("onPauseExit", &BackKeyPause::onPauseExit)
        .op("menu", &BackKeyPause::toMenu)
        .op("Restart", &BackKeyPause::restart);
}

}  // namespace glb
