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
    AdController& ads = AdController::Instance();
    ads.hideBanner(AdController::Slot::BottomLeft);
    ads.hideBanner(AdController::Slot::BottomRight);
    ads.hideBanner(AdController::Slot::TopLeft);
    ads.hideBanner(AdController::Slot::TopRight);
    ads.hideBanner(AdController::Slot::TopCentre);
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
    if (seconds == 60) {
        ++minutes;
        seconds = 0;
    }
    char buf[48];
    std::snprintf(buf, sizeof buf, "Timer:%02ld:%02ld", minutes, seconds);
    return buf;
}

void FarmLevelController::onStart() {
    isgameover = true;
    Time::setTimeScale(1.f);
    prefs::set(keys::fieldRipe, flag::running);
    prefs::set(keys::faileddd, flag::running);
    onetime = false;
    onetimeC = false;
    const int sound = prefs::get(keys::soundd);
    if (sound == flag::on) setSoundOn(true);
    else if (sound == flag::off) setSoundOn(false);
    playBanners(true);
}

void FarmLevelController::onFrame() {
    if (prefs::get(keys::completeBG) == flag::raised) {
        prefs::set(keys::completeBG, flag::answered);
        // Taken once: a second report (the crop counter, then home) changes nothing.
        if (!onetimeC) completeBGText();
        onetimeC = true;
    }
    if (totalTime_ > 0.f && !onetimeC && prefs::get(keys::fieldRipe) == flag::running) {
        totalTime_ -= Time::delta();
        UpdateLevelTimer(totalTime_);
        return;
    }
    if (totalTime_ <= 0.f && !onetimeC) {
        totalTime_ = 0.f;
        prefs::set(keys::faileddd, flag::failed);
        if (!onetime) {
            onetime = true;
            UpdateLevelTimer(0.f);
            failedBGText();
        }
    }
}

bool FarmLevelController::pausePanelShown() const { return PausePanel && PausePanel->activeInHierarchy(); }
bool FarmLevelController::settingsShown() const { return settingPanel && settingPanel->activeInHierarchy(); }
bool FarmLevelController::resultShown() const {
    for (const Ref<SceneObject>* r : {&completePanel, &failedPanel, &completePaneltext, &failedPaneltext})
        if (*r && (*r)->activeInHierarchy()) return true;
    return false;
}

void FarmLevelController::UpdateLevelTimer(float totalSeconds) {
    if (!checkRef(&timer, static_cast<bool>(timer))) return;
    timer->setText(timerText(totalSeconds));
}

void FarmLevelController::setingtex() {
    show(settingPanel);
    click();
}

void FarmLevelController::close() {
    hide(settingPanel);
    click();
}

void FarmLevelController::pause() {
    // One pause at a time: the back key's overlay gives way to the pause panel.
    if (BackKeyPause* overlay = object().getComponent<BackKeyPause>(); overlay && overlay->paused) {
        hide(overlay->pauseImage);
        show(overlay->interactive);
        overlay->paused = false;
    }
    startRoutine(failedads());
    startRoutine(pausedbanner());
    show(PausePanel);
    Time::setTimeScale(0.f);
    click();
}

void FarmLevelController::resumebtn() {
    Time::setTimeScale(1.f);
    hide(PausePanel);
    click();
    playBanners(true);
}

void FarmLevelController::restartbtn() {
    Time::setTimeScale(1.f);
    LivesCounter& lives = LivesCounter::instance();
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

void FarmLevelController::menubtn() {
    loadScene(scenes::MainMenu, LoadMode::Background);
    click();
    AdController::Instance().hideBanner(AdController::Slot::Medium);
}

void FarmLevelController::nextbtn() {
    prefs::set(keys::completNext, flag::raised);
    menubtn();
}

void FarmLevelController::rewardedVideo() {
    prefs::set(keys::freecash, flag::rewardSkipLevel);
    AdController::Instance().rewardedvideoAD();
    click();
}

void FarmLevelController::hideHints() {
    for (Ref<SceneObject>& hint : hints)
        if (hint) hint->setActive(false);
}

void FarmLevelController::completeBGText() {
    hideHints();
    show(completePaneltext);
    schedule(&FarmLevelController::completeBG, kPanelDelay);
    progress::completeSingle(LevelChoice::currentLevel);
    SoundPlayer::instance().playLevelCompleted();
}

void FarmLevelController::completeBG() {
    hide(completePaneltext);
    show(completePanel);
    if (isgameover) {
        isgameover = false;
        LivesCounter::instance().giveLife();
    }
    progress::completeFarming(LevelChoice::currentLevel);
    startRoutine(completads());
    startRoutine(pausedbanner());
}

void FarmLevelController::failedBGText() {
    hideHints();
    show(failedPaneltext);
    schedule(&FarmLevelController::failedBG, kPanelDelay);
    SoundPlayer::instance().playLevelFailed();
}

void FarmLevelController::failedBG() {
    hide(failedPaneltext);
    show(failedPanel);
    startRoutine(failedads());
    startRoutine(pausedbanner());
}

Routine FarmLevelController::pausedbanner() {
    co_await frames(kBannerFrames);
    AdController& ads = AdController::Instance();
    ads.hideBanner(AdController::Slot::TopCentre);
    ads.hideBanner(AdController::Slot::BottomCentre);
    ads.showBanner(AdController::Slot::Medium);
    ads.showBanner(AdController::Slot::TopLeft);
    ads.showBanner(AdController::Slot::TopRight);
    ads.hideBanner(AdController::Slot::BottomLeft);
    ads.showBanner(AdController::Slot::BottomRight);
}

Routine FarmLevelController::completads() {
    co_await frames(kAdFrames);
    AdController::Instance().ShowInterstitialAd();
}

Routine FarmLevelController::failedads() {
    co_await frames(kAdFrames);
    AdController::Instance().ShowInterstitialAd();
}

void FarmLevelController::describe(Schema<FarmLevelController>& s) {
    s.field("settingPanel", &FarmLevelController::settingPanel)
        .field("PausePanel", &FarmLevelController::PausePanel).required()
        .field("failedPanel", &FarmLevelController::failedPanel).required()
        .field("completePanel", &FarmLevelController::completePanel).required()
        .field("completePaneltext", &FarmLevelController::completePaneltext).required()
        .field("failedPaneltext", &FarmLevelController::failedPaneltext).required()
        .property<float>("totalTime", [](const FarmLevelController& g) { return g.totalTime(); },
                         [](FarmLevelController& g, const float& v) { g.setTotalTime(v); })
        .field("timer", &FarmLevelController::timer).required()
        .field("onetime", &FarmLevelController::onetime)
        .field("onetimeC", &FarmLevelController::onetimeC)
        .field("isgameover", &FarmLevelController::isgameover)
        .field("hints", &FarmLevelController::hints)
        .op("setingtex", &FarmLevelController::setingtex)
        .op("close", &FarmLevelController::close)
        .op("pause", &FarmLevelController::pause)
        .op("resumebtn", &FarmLevelController::resumebtn)
        .op("restartbtn", &FarmLevelController::restartbtn)
        .op("menubtn", &FarmLevelController::menubtn)
        .op("nextbtn", &FarmLevelController::nextbtn)
        .op("rewardedVideo", &FarmLevelController::rewardedVideo)
        .op("completeBGText", &FarmLevelController::completeBGText)
        .op("completeBG", &FarmLevelController::completeBG)
        .op("failedBGText", &FarmLevelController::failedBGText)
        .op("failedBG", &FarmLevelController::failedBG)
        .op("UpdateLevelTimer", &FarmLevelController::UpdateLevelTimer);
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
            game->close();
            return;
        }
        if (game->pausePanelShown()) {
            game->resumebtn();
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
    Time::setTimeScale(kPausedScale);
    show(pauseImage);
    hide(interactive);
}

void BackKeyPause::onPauseExit() {
    hide(pauseImage);
    show(interactive);
    paused = false;
    // The game stays paused while the level's own pause panel is up.
    FarmLevelController* game = level();
    if (!game || !game->pausePanelShown()) Time::setTimeScale(1.f);
}

void BackKeyPause::menu() {
    Time::setTimeScale(1.f);
    loadScene(0);
}

// In a farming level a restart costs what the panels' restart costs (a life,
// or the main menu when none is left); elsewhere the scene loads again.
void BackKeyPause::Restart() {
    if (FarmLevelController* game = level()) {
        game->restartbtn();
        return;
    }
    Time::setTimeScale(1.f);
    loadScene(Engine::get().scenes().activeName());
}

void BackKeyPause::describe(Schema<BackKeyPause>& s) {
    s.field("interactive", &BackKeyPause::interactive).required()
        .field("pauseImage", &BackKeyPause::pauseImage).required()
        .field("paused", &BackKeyPause::paused)
        .op("onPause", &BackKeyPause::onPause)
        .op("onPauseExit", &BackKeyPause::onPauseExit)
        .op("menu", &BackKeyPause::menu)
        .op("Restart", &BackKeyPause::Restart);
}

}  // namespace glb
