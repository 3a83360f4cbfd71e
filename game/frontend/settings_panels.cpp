#include "game/frontend/settings_panels.h"

#include "engine/audio/audio_listener.h"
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
    onoff = false;
    const float volume = prefs::get(keys::soundslider);
    if (checkRef(&soundslider, static_cast<bool>(soundslider))) soundslider->setValue(volume, false);
    if (!AudioListener::muted()) AudioListener::setVolume(volume);
    schedule(&MenuSettingsPanel::sonoff, kSliderHold);
}

// The main menu keeps the marks of "manual" as the scene (or the first run) placed them.
void MenuSettingsPanel::showStoredScheme(const std::string& stored) {
    if (stored == kTilt) markOnly(Scheme::Tilt);
    else if (stored == kJoystick) markOnly(Scheme::Joystick);
}

void MenuSettingsPanel::markOnly(Scheme scheme) {
    setShown(tick1, scheme == Scheme::Manual);
    setShown(tick2, scheme == Scheme::Tilt);
    setShown(tick3, scheme == Scheme::Joystick);
}

void MenuSettingsPanel::applyScheme(Scheme scheme) { markOnly(scheme); }

void MenuSettingsPanel::manualcntbtn() {
    prefs::set(keys::controlcheck, kManual);
    applyScheme(Scheme::Manual);
    SoundPlayer::instance().playClick();
}

void MenuSettingsPanel::tiltcntbtn() {
    prefs::set(keys::controlcheck, kTilt);
    applyScheme(Scheme::Tilt);
    SoundPlayer::instance().playClick();
}

void MenuSettingsPanel::joystickbtn() {
    prefs::set(keys::controlcheck, kJoystick);
    applyScheme(Scheme::Joystick);
    SoundPlayer::instance().playClick();
}

// Opening the panel during a level above level 1 pauses it behind an interstitial.
void MenuSettingsPanel::soundpanelfun() {
    show(soundpanel);
    if (scenes::isPlayScene(Engine::get().scenes().activeName()) && LevelChoice::currentLevel > 1) {
        AdController::Instance().ShowInterstitialAd();
        Time::setTimeScale(0.f);
    }
    SoundPlayer::instance().playClick();
}

void MenuSettingsPanel::closedfun() {
    Time::setTimeScale(1.f);
    hide(soundpanel);
    if (Engine::get().scenes().activeName() == scenes::MainMenu) AdController::Instance().ShowInterstitialAd();
    SoundPlayer::instance().playClick();
}

void MenuSettingsPanel::sonoff() { onoff = true; }

void MenuSettingsPanel::onFrame() {
    // While muted the slider is only remembered: the sound stays off until unmuted.
    if (onoff && soundslider) {
        prefs::set(keys::soundslider, soundslider->value());
        if (!AudioListener::muted()) AudioListener::setVolume(prefs::get(keys::soundslider));
    }
}

template <class T>
void MenuSettingsPanel::describeCommon(Schema<T>& s) {
    s.field("soundpanel", &T::soundpanel).required()
        .field("soundslider", &T::soundslider).required()
        .field("tick1", &T::tick1).required()
        .field("tick2", &T::tick2).required()
        .field("tick3", &T::tick3).required()
        .field("onoff", &T::onoff)
        .op("manualcntbtn", &T::manualcntbtn)
        .op("tiltcntbtn", &T::tiltcntbtn)
        .op("joystickbtn", &T::joystickbtn)
        .op("soundpanelfun", &T::soundpanelfun)
        .op("closedfun", &T::closedfun)
        .op("sonoff", &T::sonoff);
}

void MenuSettingsPanel::describe(Schema<MenuSettingsPanel>& s) { describeCommon(s); }

// -- soundmanager -----------------------------------------------------------------------

void GameplaySettingsPanel::applyScheme(Scheme scheme) {
    markOnly(scheme);
    for (Ref<SceneObject>* m : {&manual1, &manual2, &manual3, &manual4}) setShown(*m, scheme == Scheme::Manual);
    setShown(tilt1, scheme == Scheme::Tilt);
    setShown(tilt2, scheme == Scheme::Tilt);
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
        .field("tilt1", &GameplaySettingsPanel::tilt1).required()
        .field("tilt2", &GameplaySettingsPanel::tilt2).required()
        .field("manual1", &GameplaySettingsPanel::manual1).required()
        .field("manual2", &GameplaySettingsPanel::manual2).required()
        .field("manual3", &GameplaySettingsPanel::manual3).required()
        .field("manual4", &GameplaySettingsPanel::manual4).required();
}

}  // namespace glb
