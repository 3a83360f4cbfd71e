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
// Callers use Bgsoundscript::Instance() and never keep it; with no player (a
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

    Asset<AudioClip> impact;           // button click
    Asset<AudioClip> completedsound;   // level completed
    Asset<AudioClip> failedsound;      // level failed (always at full scale)
    Asset<AudioClip> explusionsound;   // explosion
    Asset<AudioClip> ringclick;        // checkpoint ring
    Asset<AudioClip> nxtTractor;       // next / previous vehicle in the showroom
    Asset<AudioClip> typewritersound;  // typewriter tick
    Asset<AudioClip> opentire;         // landing gear
    Ref<AudioSource> menubgsound;      // looping menu music
    Ref<AudioSource> gameplaysound;    // looping gameplay sound
    Ref<AudioSource> audioSource;      // plays the one-shots; the source on this object when empty

    static SoundPlayer& Instance();
    static void describe(Schema<SoundPlayer>& s);

    void onCreate() override;
    void onFrame() override;

    void clicksoundplay();
    void completedsoundplayed();
    void failedsoundplayed();
    void explusionsoundplay();
    void ringclickplayed();
    void ringclickplay();
    void nxtTractorplayed();
    void opentire_played();
    void typewritersound_played();

    // Sets the music layers for the active scene (what onFrame does).
    void updateMusic();

private:
    void playOneShot(const Asset<AudioClip>& clip, float scale);
    void setLayers(float menu, float gameplay);
    bool live_ = false;
};

}  // namespace glb
