#include "game/frontend/settings_panels.h"

#include "engine/audio/audio_listener.h"
#include "engine/profile/profile.h"
#include "engine/render/quality.h"
#include "game/ads/ads_manager.h"
#include "game/core/keys.h"
#include "game/core/prefs.h"
#include "game/core/scenes.h"
#include "game/core/shared.h"
#include "game/core/sound_player.h"
#include "platform/joystick/joystick.h"

namespace glb {

namespace {
constexpr const char* kManual = "manual";
constexpr const char* kTilt = "tilt";
constexpr const char* kJoystick = "joystick";
}  // namespace

// -- soundmanagermain -------------------------------------------------------------------

void MenuSettingsPanel::onCreate() { startUp(); }

void MenuSettingsPanel::startUp() {
    if (!prefs::has(keys::controlcheck)) {
        firstrun::settingsPanel();
        markOnly(Scheme::Manual);
    }
    showStoredScheme(prefs::get(keys::controlcheck));
    sliderLive = false;
    const float volume = prefs::get(keys::soundslider);
    if (checkRef(&volumeSlider, static_cast<bool>(volumeSlider))) volumeSlider->setValue(volume, false);
    if (!AudioListener::muted()) AudioListener::setVolume(volume);
    schedule(&MenuSettingsPanel::startSlider, kSliderHold);
    markQuality();
}

void MenuSettingsPanel::markQuality() {
    // The row is optional: a panel without it has nothing to mark.
    const render::Quality q = render::currentQuality().quality;
    if (lowTick) setShown(lowTick, q == render::Quality::Low);
    if (mediumTick) setShown(mediumTick, q == render::Quality::Medium);
    if (highTick) setShown(highTick, q == render::Quality::High);
}

// The level draws from the next frame on and is the one later runs start with.
void MenuSettingsPanel::chooseQuality(const std::string& level) {
    const render::QualityLevel q = render::qualityLevel(level);
    render::setQuality(q);
    Profile::current().setString(render::kStoredQualityKey, render::qualityName(q.quality));
    markQuality();
    SoundPlayer::instance().playClick();
}

// The main menu keeps the marks of "manual" as the scene (or the first run) placed them.
void MenuSettingsPanel::showStoredScheme(const std::string& stored) {
    if (stored == kTilt) markOnly(Scheme::Tilt);
    else if (stored == kJoystick) markOnly(Scheme::Joystick);
}

void MenuSettingsPanel::markOnly(Scheme scheme) {
    setShown(manualTick, scheme == Scheme::Manual);
    setShown(tiltTick, scheme == Scheme::Tilt);
    setShown(joystickTick, scheme == Scheme::Joystick);
}

void MenuSettingsPanel::applyScheme(Scheme scheme) { markOnly(scheme); }

void MenuSettingsPanel::chooseManual() {
    prefs::set(keys::controlcheck, kManual);
    applyScheme(Scheme::Manual);
    SoundPlayer::instance().playClick();
}

void MenuSettingsPanel::chooseTilt() {
    prefs::set(keys::controlcheck, kTilt);
    applyScheme(Scheme::Tilt);
    SoundPlayer::instance().playClick();
}

void MenuSettingsPanel::chooseJoystick() {
    prefs::set(keys::controlcheck, kJoystick);
    applyScheme(Scheme::Joystick);
    SoundPlayer::instance().playClick();
}

// Opening the panel during a level above level 1 pauses it behind an interstitial.
void MenuSettingsPanel::openPanel() {
    show(settingsPanel);
    if (scenes::isPlayScene(Engine::get().scenes().activeName()) && LevelChoice::currentLevel > 1) {
        AdController::instance().showInterstitial();
        Time::setTimeScale(0.f);
    }
    SoundPlayer::instance().playClick();
}

void MenuSettingsPanel::closePanel() {
    Time::setTimeScale(1.f);
    hide(settingsPanel);
    if (Engine::get().scenes().activeName() == scenes::MainMenu) AdController::instance().showInterstitial();
    SoundPlayer::instance().playClick();
}

void MenuSettingsPanel::startSlider() { sliderLive = true; }

void MenuSettingsPanel::onFrame() {
    // While muted the slider is only remembered: the sound stays off until unmuted.
    if (sliderLive && volumeSlider) {
        prefs::set(keys::soundslider, volumeSlider->value());
        if (!AudioListener::muted()) AudioListener::setVolume(prefs::get(keys::soundslider));
    }
}

template <class T>
void MenuSettingsPanel::describeCommon(Schema<T>& s) {
    s.field("soundpanel", &T::settingsPanel).required()
        .field("soundslider", &T::volumeSlider).required()
        .field("tick1", &T::manualTick).required()
        .field("tick2", &T::tiltTick).required()
        .field("tick3", &T::joystickTick).required()
        .field("onoff", &T::sliderLive)
        .op("manualcntbtn", &T::chooseManual)
        .op("tiltcntbtn", &T::chooseTilt)
        .op("joystickbtn", &T::chooseJoystick)
        .field("qualityTick1", &T::lowTick)
        .field("qualityTick2", &T::mediumTick)
        .field("qualityTick3", &T::highTick)
        .op("qualityLow", &T::chooseLow)
        .op("qualityMedium", &T::chooseMedium)
        .op("qualityHigh", &T::chooseHigh)
        .op("soundpanelfun", &T::openPanel)
        .op("closedfun", &T::closePanel)
        .op("sonoff", &T::startSlider);
}

void MenuSettingsPanel::describe(Schema<MenuSettingsPanel>& s) { describeCommon(s); }

// -- soundmanager -----------------------------------------------------------------------

// The flight level whose aeroplane only taxis: on the ground it is steered by
// the LEFT and RIGHT buttons alone, whatever the scheme.
constexpr int kTaxiLevel = 11;

void GameplaySettingsPanel::applyScheme(Scheme scheme) {
    markOnly(scheme);
    const bool manual = scheme == Scheme::Manual;
    // Without LEFT and RIGHT the taxi level could not be finished with tilt or
    // the joystick, so they stay on screen there in every scheme.
    const bool taxiing = prefs::get(keys::lvlnum_selected) == kTaxiLevel;
    setShown(manualWidget1, manual);
    setShown(manualWidget2, manual);
    setShown(manualWidget3, manual || taxiing);
    setShown(manualWidget4, manual || taxiing);
    setShown(tiltWidget1, scheme == Scheme::Tilt);
    setShown(tiltWidget2, scheme == Scheme::Tilt);
    setShown(joystick, scheme == Scheme::Joystick);
}

// The gameplay panel shows the whole row of the stored scheme, "manual" included.
void GameplaySettingsPanel::showStoredScheme(const std::string& stored) {
    if (stored == kManual) applyScheme(Scheme::Manual);
    else if (stored == kTilt) applyScheme(Scheme::Tilt);
    else if (stored == kJoystick) applyScheme(Scheme::Joystick);
}

void GameplaySettingsPanel::onFrame() {
    if (prefs::get(keys::controlcheck) == kJoystick) {
        const Joystick* stick = Joystick::named(kJoystickName);
        if (!stick && joystick) stick = joystick->getComponentInChildren<Joystick>();
        if (stick) {
            prefs::set(keys::horizonnt, stick->horizontal() * kAxisScale);
            prefs::set(keys::verticnt, stick->vertical() * kAxisScale);
        }
    }
    MenuSettingsPanel::onFrame();
}

void GameplaySettingsPanel::describe(Schema<GameplaySettingsPanel>& s) {
    describeCommon(s);
    s.field("joystick", &GameplaySettingsPanel::joystick).required()
        .field("tilt1", &GameplaySettingsPanel::tiltWidget1).required()
        .field("tilt2", &GameplaySettingsPanel::tiltWidget2).required()
        .field("manual1", &GameplaySettingsPanel::manualWidget1).required()
        .field("manual2", &GameplaySettingsPanel::manualWidget2).required()
        .field("manual3", &GameplaySettingsPanel::manualWidget3).required()
        .field("manual4", &GameplaySettingsPanel::manualWidget4).required();
}

}  // namespace glb
