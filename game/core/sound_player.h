// Bgsoundscript: the game's one sound player. It lives from the first scene to
// the end of the run (a copy that a later scene brings removes itself), plays
// the one-shots every screen asks for, and every frame sets the volumes of its
// two music layers from the active scene, the flight pause state and the
// stored volume "soundslider":
//
//   active scene                  menu music     gameplay sound
//   "splash"                      0.2            0
//   "MainMenu"                    soundslider    0
//   "level1", "pausedgame" done   soundslider    0
//   "level1", otherwise           0              soundslider
//   "farm"                        0              soundslider
//   any other                     unchanged      unchanged
//
// Callers use SoundPlayer::instance() and never keep it; with no player (a
// scene started on its own) the calls do nothing.
#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/core.h"

namespace glb {

// Bgsoundscript: the sound player described above.
class SoundPlayer : public Behaviour {
public:
    // Menu music volume on the splash screen.
    static constexpr float kSplashMusic = 0.2f;

    Asset<AudioClip> clickClip;           // button click
    Asset<AudioClip> levelCompletedClip;   // level completed
    Asset<AudioClip> levelFailedClip;      // level failed (always at full scale)
    Asset<AudioClip> explosionClip;   // explosion
    Asset<AudioClip> ringClip;        // checkpoint ring
    Asset<AudioClip> vehicleSwitchClip;       // next / previous vehicle in the showroom
    Asset<AudioClip> typewriterClip;  // typewriter tick
    Asset<AudioClip> landingGearClip;         // landing gear
    Ref<AudioSource> menuMusic;      // looping menu music
    Ref<AudioSource> gameplayLoop;    // looping gameplay sound
    Ref<AudioSource> oneShotSource;      // plays the one-shots; the source on this object when empty

    static SoundPlayer& instance();
    static void describe(Schema<SoundPlayer>& s);

    void onCreate() override;
    void onFrame() override;

    void playClick();
    void playLevelCompleted();
    void playLevelFailed();
    void playExplosion();
    void playRing();  // both "ringclickplayed" and "ringclickplay"
    void playVehicleSwitch();
    void playLandingGear();
    void playTypewriter();

    // Sets the music layers for the active scene (what onFrame does).
    void updateMusic();

private:
    void playOneShot(const Asset<AudioClip>& clip, float scale);
    void setLayers(float menu, float gameplay);
    bool live_ = false;
};

}  // namespace glb
