/*
 * Plays the game's one-shot sounds and balances two music layers by the active scene. One instance
 * claims the single place and becomes live; an instance that is not live neither touches the music
 * nor plays sounds. Each frame the live one reads the scene name and the stored slider and sets
 * both volumes, so a slider change is heard without any notification. The play methods all pass
 * through playOneShot.
 */
#include "game/core/sound_player.h"

#include "game/core/keys.h"
#include "game/core/prefs.h"
#include "game/core/scenes.h"

namespace glb {

SoundPlayer& SoundPlayer::instance() { return singleInstance<SoundPlayer>(); }

void SoundPlayer::onCreate() {
    // A copy that fails the claim leaves here with live_ still unset, which keeps it from
    // competing with the live player over the volumes.
    if (!claimSingleInstance(*this)) return;
    live_ = true;
    // The object's own AudioSource is only a fallback; a source already set on the field is kept.
    if (!oneShotSource) oneShotSource.reset(object().getComponent<AudioSource>());
}

void SoundPlayer::onFrame() {
    if (live_) updateMusic();
}

void SoundPlayer::updateMusic() {
    const std::string active = Engine::get().scenes().activeName();
    const float slider = prefs::get(keys::soundslider);
    // A scene without a branch here, such as "nxt", leaves both volumes as they were, so the layer
    // heard in the previous scene carries on at its last level.
    if (active == scenes::splash) {
        // The splash uses a fixed level and ignores the stored slider.
        setLayers(kSplashMusic, 0.f);
    } else if (active == scenes::MainMenu) {
        setLayers(slider, 0.f);
    } else if (active == scenes::level1) {
        // In the flight scene the stored text "done" switches to the menu layer, and other text
        // keeps the gameplay layer. The farm scene has no such switch.
        if (prefs::get(keys::pausedgame) == "done") setLayers(slider, 0.f);
        else setLayers(0.f, slider);
    } else if (active == scenes::farm) {
        setLayers(0.f, slider);
    }
}

void SoundPlayer::setLayers(float menu, float gameplay) {
    checkRef(&menuMusic, static_cast<bool>(menuMusic));
    checkRef(&gameplayLoop, static_cast<bool>(gameplayLoop));
    // Each layer is tested on its own, so a missing one does not stop the other from being set.
    if (AudioSource* m = menuMusic.get()) m->volume = menu;
    if (AudioSource* g = gameplayLoop.get()) g->volume = gameplay;
}

void SoundPlayer::playOneShot(const Asset<AudioClip>& clip, float scale) {
    if (!live_) return;  // the do-nothing stand-in, or a copy on its way out
    if (!checkRef(&oneShotSource, static_cast<bool>(oneShotSource))) return;
    oneShotSource->playOneShot(clip, scale);
}

void SoundPlayer::playClick() { playOneShot(clickClip, prefs::get(keys::soundslider)); }
void SoundPlayer::playLevelCompleted() { playOneShot(levelCompletedClip, prefs::get(keys::soundslider)); }
// Plays at a fixed scale of 1, so the slider does not affect it, unlike the other one-shots here.
void SoundPlayer::playLevelFailed() { playOneShot(levelFailedClip, 1.f); }
void SoundPlayer::playExplosion() { playOneShot(explosionClip, prefs::get(keys::soundslider)); }
void SoundPlayer::playRing() { playOneShot(ringClip, prefs::get(keys::soundslider)); }
void SoundPlayer::playVehicleSwitch() { playOneShot(vehicleSwitchClip, prefs::get(keys::soundslider)); }
void SoundPlayer::playLandingGear() { playOneShot(landingGearClip, prefs::get(keys::soundslider)); }
void SoundPlayer::playTypewriter() { playOneShot(typewriterClip, prefs::get(keys::soundslider)); }

// Two op names, "ringclickplayed" and "ringclickplay", lead to the same method; dropping either
// breaks whatever calls it by that name.
void SoundPlayer::describe(Schema<SoundPlayer>& s) {
    s.field("impact", &SoundPlayer::clickClip)
        .field("completedsound", &SoundPlayer::levelCompletedClip)
        .field("failedsound", &SoundPlayer::levelFailedClip)
        .field("explusionsound", &SoundPlayer::explosionClip)
        .field("ringclick", &SoundPlayer::ringClip)
        .field("nxtTractor", &SoundPlayer::vehicleSwitchClip)
        .field("typewritersound", &SoundPlayer::typewriterClip)
        .field("opentire", &SoundPlayer::landingGearClip)
        .field("menubgsound", &SoundPlayer::menuMusic).required()
        .field("gameplaysound", &SoundPlayer::gameplayLoop).required()
        .field("audioSource", &SoundPlayer::oneShotSource)
        .op("clicksoundplay", &SoundPlayer::playClick)
        .op("completedsoundplayed", &SoundPlayer::playLevelCompleted)
        .op("failedsoundplayed", &SoundPlayer::playLevelFailed)
        .op("explusionsoundplay", &SoundPlayer::playExplosion)
        .op("ringclickplayed", &SoundPlayer::playRing)
        .op("ringclickplay", &SoundPlayer::playRing)
        .op("nxtTractorplayed", &SoundPlayer::playVehicleSwitch)
        .op("opentire_played", &SoundPlayer::playLandingGear)
        .op("typewritersound_played", &SoundPlayer::playTypewriter);
}

}  // namespace glb
