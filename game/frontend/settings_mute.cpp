/*
 * Switches the whole game's sound through the one global listener and keeps the buttons in step
 * with it. The paired buttons restore their state from a stored number on creation, whereas the
 * single toggle starts with sound on. Both end in setSoundOn, so whichever ran last decides what
 * is heard.
 */
#include "game/frontend/settings_mute.h"

#include "engine/audio/audio_listener.h"
#include "game/core/keys.h"
#include "game/core/prefs.h"
#include "game/core/sound_player.h"

namespace glb {

void setSoundOn(bool on) {
    // Both values are needed: the settings panels write the slider's volume to the listener every
    // frame unless it is muted, so a volume of 0 alone would be overwritten. Turning on gives full
    // volume until a live slider sets its own.
    AudioListener::setMuted(!on);
    AudioListener::setVolume(on ? 1.f : 0.f);
}

// -- the pair of buttons ----------------------------------------------------------------

void SoundPairButtons::onCreate() {
    // With nothing stored yet the pair starts with sound on, and the return skips the stored-value
    // branches.
    if (!prefs::has(keys::soundd)) {
        show(soundOnButton);
        hide(soundOffButton);
        setSoundOn(true);
        firstrun::soundButtons();
        return;
    }
    const int stored = prefs::get(keys::soundd);
    if (stored == flag::on) {
        show(soundOnButton);
        hide(soundOffButton);
        setSoundOn(true);
    } else if (stored == flag::off) {
        hide(soundOnButton);
        show(soundOffButton);
        setSoundOn(false);
        prefs::set(keys::soundd, flag::off);
    }
    // Any other stored value leaves the buttons and the volume as they are.
}

void SoundPairButtons::mute() {
    SoundPlayer::instance().playClick();
    hide(soundOnButton);
    show(soundOffButton);
    setSoundOn(false);
    prefs::set(keys::soundd, flag::off);
}

void SoundPairButtons::unmute() {
    SoundPlayer::instance().playClick();
    show(soundOnButton);
    hide(soundOffButton);
    setSoundOn(true);
    prefs::set(keys::soundd, flag::on);
}

void SoundToggleButtons::describe(Schema<SoundToggleButtons>& s) {
    // The operations are named after the button pressed, not the result: "soundon" belongs to the
    // button shown while sound is on, so it mutes.
    s.field("so", &SoundToggleButtons::soundOnButton).required()
        .field("sof", &SoundToggleButtons::soundOffButton).required()
        .op("soundon", &SoundToggleButtons::soundOnPressed)
        .op("soudoff", &SoundToggleButtons::soundOffPressed);
}

void MuteToggleButtons::describe(Schema<MuteToggleButtons>& s) {
    s.field("so", &MuteToggleButtons::soundOnButton).required()
        .field("sof", &MuteToggleButtons::soundOffButton).required()
        .op("SoundOn", &MuteToggleButtons::soundOnPressed)
        .op("SoundOff", &MuteToggleButtons::soundOffPressed);
}

// -- the one toggle button --------------------------------------------------------------

void MuteToggle::onCreate() {
    firstrun::oneButtonMute();
    // The listener is shared, so this also lifts a mute set elsewhere before this object was
    // created.
    setSoundOn(true);
    hide(muteButton);
    show(enableButton);
    muted = false;
}

void MuteToggle::onClick() {
    // The flag describes the state before the press. Each branch changes buttons, listener, flag
    // and stored text together; leaving one out would put the next press out of step.
    if (muted) {
        hide(muteButton);
        show(enableButton);
        setSoundOn(true);
        muted = false;
        prefs::set(keys::Sound, "enabled");
    } else {
        show(muteButton);
        hide(enableButton);
        setSoundOn(false);
        muted = true;
        prefs::set(keys::Sound, "muted");
    }
}

void MuteToggle::describe(Schema<MuteToggle>& s) {
    s.field("muteButton", &MuteToggle::muteButton).required()
        .field("enableButton", &MuteToggle::enableButton).required()
        .field("muted", &MuteToggle::muted)
        .op("onClick", &MuteToggle::onClick);
}

}  // namespace glb
