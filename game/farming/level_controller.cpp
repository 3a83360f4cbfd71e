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
#include "platform/lives/lives.h"

namespace glb {

namespace {
void click() { Bgsoundscript::Instance().clicksoundplay(); }

// The banners of play: only the bottom-centre one on screen.
void playBanners(bool centreBeforeMedium) {
    AdsManager& ads = AdsManager::Instance();
    ads.hideBannerbottomLeft();
    ads.hideBannerbottomRight();
    ads.hideBannertopLeft();
    ads.hideBannertopRight();
    ads.hideBannertopCentre();
    if (centreBeforeMedium) {
        ads.showBannerBottomCenter();
        ads.hideBannerMedium();
    } else {
        ads.hideBannerMedium();
        ads.showBannerBottomCenter();
    }
}
}  // namespace

// -- gameScript --------------------------------------------------------------

std::string gameScript::timerText(float totalSeconds) {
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

void gameScript::onStart() {
    isgameover = true;
    Time::setTimeScale(1.f);
    prefs::set(keys::fieldRipe, 20);
    prefs::set(keys::faileddd, 20);
    onetime = false;
    onetimeC = false;
    const int sound = prefs::get(keys::soundd);
    if (sound == 10) AudioListener::setVolume(1.f);
    else if (sound == 20) AudioListener::setVolume(0.f);
    playBanners(true);
}

void gameScript::onFrame() {
    if (prefs::get(keys::completeBG) == 10) {
        prefs::set(keys::completeBG, 20);
        // Taken once: a second report (the crop counter, then home) changes nothing.
        if (!onetimeC) completeBGText();
        onetimeC = true;
    }
    if (totalTime_ > 0.f && !onetimeC && prefs::get(keys::fieldRipe) == 20) {
        totalTime_ -= Time::delta();
        UpdateLevelTimer(totalTime_);
        return;
    }
    if (totalTime_ <= 0.f && !onetimeC) {
        totalTime_ = 0.f;
        prefs::set(keys::faileddd, 10);
        if (!onetime) {
            onetime = true;
            UpdateLevelTimer(0.f);
            failedBGText();
        }
    }
}

void gameScript::UpdateLevelTimer(float totalSeconds) {
    if (!checkRef(&timer, static_cast<bool>(timer))) return;
    timer->setText(timerText(totalSeconds));
}

void gameScript::setingtex() {
    show(settingPanel);
    click();
}

void gameScript::close() {
    hide(settingPanel);
    click();
}

void gameScript::pause() {
    startRoutine(failedads());
    startRoutine(pausedbanner());
    show(PausePanel);
    Time::setTimeScale(0.f);
    click();
}

void gameScript::resumebtn() {
    Time::setTimeScale(1.f);
    hide(PausePanel);
    click();
    playBanners(true);
}

void gameScript::restartbtn() {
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

void gameScript::menubtn() {
    loadScene(scenes::MainMenu, LoadMode::Background);
    click();
    AdsManager::Instance().hideBannerMedium();
}

void gameScript::nextbtn() {
    prefs::set(keys::completNext, 10);
    menubtn();
}

void gameScript::rewardedVideo() {
    prefs::set(keys::freecash, 20);
    AdsManager::Instance().rewardedvideoAD();
    click();
}

void gameScript::completeBGText() {
    show(completePaneltext);
    schedule(&gameScript::completeBG, kPanelDelay);
    progress::completeSingle(GuiManagersStatics::lvlNumber);
    Bgsoundscript::Instance().completedsoundplayed();
}

void gameScript::completeBG() {
    hide(completePaneltext);
    show(completePanel);
    if (isgameover) {
        isgameover = false;
        LivesCounter::instance().giveLife();
    }
    progress::completeFarming(GuiManagersStatics::lvlNumber);
    startRoutine(completads());
    startRoutine(pausedbanner());
}

void gameScript::failedBGText() {
    show(failedPaneltext);
    schedule(&gameScript::failedBG, kPanelDelay);
    Bgsoundscript::Instance().failedsoundplayed();
}

void gameScript::failedBG() {
    hide(failedPaneltext);
    show(failedPanel);
    startRoutine(failedads());
    startRoutine(pausedbanner());
}

Routine gameScript::pausedbanner() {
    co_await frames(kBannerFrames);
    AdsManager& ads = AdsManager::Instance();
    ads.hideBannertopCentre();
    ads.hideBannerbottomCentre();
    ads.showBannerMediums();
    ads.showBannerTopLeft();
    ads.showBannerTopRight();
    ads.hideBannerbottomLeft();
    ads.showBannerBottomRight();
}

Routine gameScript::completads() {
    co_await frames(kAdFrames);
    AdsManager::Instance().ShowInterstitialAd();
}

Routine gameScript::failedads() {
    co_await frames(kAdFrames);
    AdsManager::Instance().ShowInterstitialAd();
}

void gameScript::describe(Schema<gameScript>& s) {
    s.field("settingPanel", &gameScript::settingPanel)
        .field("PausePanel", &gameScript::PausePanel).required()
        .field("failedPanel", &gameScript::failedPanel).required()
        .field("completePanel", &gameScript::completePanel).required()
        .field("completePaneltext", &gameScript::completePaneltext).required()
        .field("failedPaneltext", &gameScript::failedPaneltext).required()
        .property<float>("totalTime", [](const gameScript& g) { return g.totalTime(); },
                         [](gameScript& g, const float& v) { g.setTotalTime(v); })
        .field("timer", &gameScript::timer).required()
        .field("onetime", &gameScript::onetime)
        .field("onetimeC", &gameScript::onetimeC)
        .field("isgameover", &gameScript::isgameover)
        .op("setingtex", &gameScript::setingtex)
        .op("close", &gameScript::close)
        .op("pause", &gameScript::pause)
        .op("resumebtn", &gameScript::resumebtn)
        .op("restartbtn", &gameScript::restartbtn)
        .op("menubtn", &gameScript::menubtn)
        .op("nextbtn", &gameScript::nextbtn)
        .op("rewardedVideo", &gameScript::rewardedVideo)
        .op("completeBGText", &gameScript::completeBGText)
        .op("completeBG", &gameScript::completeBG)
        .op("failedBGText", &gameScript::failedBGText)
        .op("failedBG", &gameScript::failedBG)
        .op("UpdateLevelTimer", &gameScript::UpdateLevelTimer);
}

// -- clicksPlay --------------------------------------------------------------

void clicksPlay::onStart() {
    show(interactive);
    hide(pauseImage);
    paused = false;
}

void clicksPlay::onFrame() {
    if (!Input::backKeyDown()) return;
    if (paused) {
        onPauseExit();
        paused = false;
    } else {
        onPause();
        paused = true;
    }
}

void clicksPlay::onPause() {
    Time::setTimeScale(kPausedScale);
    show(pauseImage);
    hide(interactive);
}

void clicksPlay::onPauseExit() {
    Time::setTimeScale(1.f);
    hide(pauseImage);
    show(interactive);
}

void clicksPlay::menu() {
    Time::setTimeScale(1.f);
    loadScene(0);
}

void clicksPlay::Restart() {
    Time::setTimeScale(1.f);
    loadScene(Engine::get().scenes().activeName());
}

void clicksPlay::describe(Schema<clicksPlay>& s) {
    s.field("interactive", &clicksPlay::interactive).required()
        .field("pauseImage", &clicksPlay::pauseImage).required()
        .field("paused", &clicksPlay::paused)
        .op("onPause", &clicksPlay::onPause)
        .op("onPauseExit", &clicksPlay::onPauseExit)
        .op("menu", &clicksPlay::menu)
        .op("Restart", &clicksPlay::Restart);
}

}  // namespace glb
