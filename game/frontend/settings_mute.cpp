#include "game/frontend/settings_mute.h"

#include "engine/audio/audio_listener.h"
#include "game/core/keys.h"
#include "game/core/prefs.h"
#include "game/core/sound_player.h"

namespace glb {

namespace {
constexpr int kOn = 10;
constexpr int kOff = 20;
}  // namespace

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
    if (stored == kOn) {
        show(so);
        hide(sof);
        AudioListener::setVolume(1.f);
    } else if (stored == kOff) {
        hide(so);
        show(sof);
        AudioListener::setVolume(0.f);
        prefs::set(keys::soundd, kOff);
    }
    // Any other stored value leaves the buttons and the volume as they are.
}

void SoundPairButtons::mute() {
    Bgsoundscript::Instance().clicksoundplay();
    hide(so);
    show(sof);
    AudioListener::setVolume(0.f);
    prefs::set(keys::soundd, kOff);
}

void SoundPairButtons::unmute() {
    Bgsoundscript::Instance().clicksoundplay();
    show(so);
    hide(sof);
    AudioListener::setVolume(1.f);
    prefs::set(keys::soundd, kOn);
}

void soundsbtn::describe(Schema<soundsbtn>& s) {
    s.field("so", &soundsbtn::so).required()
        .field("sof", &soundsbtn::sof).required()
        .op("soundon", &soundsbtn::soundon)
        .op("soudoff", &soundsbtn::soudoff);
}

void mutesounds::describe(Schema<mutesounds>& s) {
    s.field("so", &mutesounds::so).required()
        .field("sof", &mutesounds::sof).required()
        .op("SoundOn", &mutesounds::SoundOn)
        .op("SoundOff", &mutesounds::SoundOff);
}

// -- the one toggle button --------------------------------------------------------------

void mutescript::onCreate() {
    firstrun::oneButtonMute();
    AudioListener::setVolume(1.f);
    hide(muteButton);
    show(enableButton);
    muted = false;
}

void mutescript::onClick() {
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

void mutescript::describe(Schema<mutescript>& s) {
    s.field("muteButton", &mutescript::muteButton).required()
        .field("enableButton", &mutescript::enableButton).required()
        .field("muted", &mutescript::muted)
        .op("onClick", &mutescript::onClick);
}

}  // namespace glb
