#include "game/frontend/settings_mute.h"

#include "engine/audio/audio_listener.h"
#include "game/core/keys.h"
#include "game/core/prefs.h"
#include "game/core/sound_player.h"

namespace glb {

// -- the pair of buttons ----------------------------------------------------------------

void SoundPairButtons::onCreate() {
    if (!prefs::has(keys::soundd)) {
        show(so);
        hide(sof);
        AudioListener::setVolume(1.f);
        firstrun::soundButtons();
        return;
    }
    const int stored = prefs::get(keys::soundd);
    if (stored == flag::on) {
        show(so);
        hide(sof);
        AudioListener::setVolume(1.f);
    } else if (stored == flag::off) {
        hide(so);
        show(sof);
        AudioListener::setVolume(0.f);
        prefs::set(keys::soundd, flag::off);
    }
    // Any other stored value leaves the buttons and the volume as they are.
}

void SoundPairButtons::mute() {
    SoundPlayer::instance().playClick();
    hide(so);
    show(sof);
    AudioListener::setVolume(0.f);
    prefs::set(keys::soundd, flag::off);
}

void SoundPairButtons::unmute() {
    SoundPlayer::instance().playClick();
    show(so);
    hide(sof);
    AudioListener::setVolume(1.f);
    prefs::set(keys::soundd, flag::on);
}

void SoundToggleButtons::describe(Schema<SoundToggleButtons>& s) {
    s.field("so", &SoundToggleButtons::so).required()
        .field("sof", &SoundToggleButtons::sof).required()
        .op("soundon", &SoundToggleButtons::soundon)
        .op("soudoff", &SoundToggleButtons::soudoff);
}

void MuteToggleButtons::describe(Schema<MuteToggleButtons>& s) {
    s.field("so", &MuteToggleButtons::so).required()
        .field("sof", &MuteToggleButtons::sof).required()
        .op("SoundOn", &MuteToggleButtons::SoundOn)
        .op("SoundOff", &MuteToggleButtons::SoundOff);
}

// -- the one toggle button --------------------------------------------------------------

void MuteToggle::onCreate() {
    firstrun::oneButtonMute();
    AudioListener::setVolume(1.f);
    hide(muteButton);
    show(enableButton);
    muted = false;
}

void MuteToggle::onClick() {
    if (muted) {
        hide(muteButton);
        show(enableButton);
        AudioListener::setVolume(1.f);
        muted = false;
        prefs::set(keys::Sound, "enabled");
    } else {
        show(muteButton);
        hide(enableButton);
        AudioListener::setVolume(0.f);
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
