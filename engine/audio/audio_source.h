// AudioSource: plays clips from a scene object. One clip at a time through
// play()/stop()/pause() (the source's own clip, looping or not), and any number
// of one-shots mixed over it (a new one-shot never cuts an earlier one).
//
// The heard volume of the clip is volume * the listener volume, of a one-shot
// volume * its scale * the listener volume (volume as it was at the call).
// A non-looping clip stops playing after its length (divided by the pitch) in
// unscaled time; time does not run while the listener is paused.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/value.h"

namespace glb {

template <class T> class Schema;

class AudioSource : public Component {
public:
    Asset<AudioClip> clip;
    float volume = 1.f;        // 0..1
    bool loop = false;
    bool playOnAwake = true;   // play the clip each time the source becomes active and enabled
    float pitch = 1.f;         // playback speed (0.1..3)

    AudioSource() = default;
    ~AudioSource() override;
    static void describe(Schema<AudioSource>& s);

    // Plays the clip from the start (restarts it when it plays). No clip, or a
    // source that is not active and enabled, is a logged error.
    void play();
    // Stops the clip and the one-shots of this source.
    void stop();
    // Holds the clip where it is; unPause() goes on from there (play() starts
    // it again from the beginning).
    void pause();
    void unPause();
    // Plays a clip once over whatever plays; no clip is a logged error.
    void playOneShot(const Asset<AudioClip>& oneShot, float volumeScale = 1.f);
    void playOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1.f);

    // The clip plays (not paused, not ended).
    bool isPlaying() const;
    bool isPaused() const { return paused_; }
    // Seconds into the clip.
    double time() const;
    // One-shots of this source that are still sounding.
    int oneShotsPlaying() const;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    // -- audio layer internals -------------------------------------------------
    // Once a frame: sets the mixer's volumes from the source and the listener.
    void syncVoices();

private:
    struct Voice {
        int id = -1;                  // backend voice, -1 when silent
        std::shared_ptr<AudioClip> clip;
        double start = 0;             // audio clock at start (see audioClock())
        double duration = 0;          // seconds of playback; < 0 for a loop
        float baseVolume = 1;         // one-shots: volume * scale at the call
        bool over() const;
    };
    double elapsed() const;
    void halt(Voice& v);
    void stopAll(bool traced);
    void pruneOneShots() const;

    Voice main_;
    bool playing_ = false;   // play() ran and stop() did not (a clip may have ended since)
    bool paused_ = false;
    double pausedElapsed_ = 0;
    mutable std::vector<Voice> oneShots_;
};

}  // namespace glb
