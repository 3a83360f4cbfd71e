// AudioSource: the clip, one-shots, and their voices on the backend.
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_listener.h"
#include "engine/audio/backend.h"
#include "engine/audio/recorder.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"

namespace glb {

namespace {
// A clip ends once its playback time is within this of its length: frame times
// summed in floating point land a hair either side of a whole length.
constexpr double kEndSlack = 1e-6;

// The lower bound also keeps the divisions of clip length by pitch away from zero. NaN and
// infinities fall back to normal speed.
float clampPitch(float p) { return std::isfinite(p) ? std::clamp(p, 0.1f, 3.f) : 1.f; }
float clampVolume(float v) { return std::isfinite(v) ? std::clamp(v, 0.f, 1.f) : 0.f; }
}  // namespace

void AudioSource::describe(Schema<AudioSource>& s) {
    s.field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("loop", &AudioSource::loop)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("pitch", &AudioSource::pitch)
        .op("play", &AudioSource::play)
        .op("stop", &AudioSource::stop)
        .op("pause", &AudioSource::pause)
        .op("unPause", &AudioSource::unPause);
}

// The end is worked out from the sound clock, not asked of the backend, so it comes without a
// device too and waits while the listener is paused. A negative duration marks a loop, which is
// never over. A 2 s clip at pitch 2 lasts 1 s: started at 5, it is over at 6.
bool AudioSource::Voice::over() const {
    return !clip || (duration >= 0 && audioClock() - start >= duration - kEndSlack);
}

double AudioSource::elapsed() const {
    if (!playing_) return 0;
    // The sound clock runs on while only this source is paused, so the value saved by pause() is
    // used.
    if (paused_) return pausedElapsed_;
    return audioClock() - main_.start;
}

// An id of -1 means there is no backend voice. Resetting it makes a second halt of the same voice
// do nothing.
void AudioSource::halt(Voice& v) {
    if (v.id >= 0)
        if (AudioBackend* b = audio_detail::backend()) b->stop(v.id);
    v.id = -1;
}

void AudioSource::play() {
    if (!isActiveAndEnabled()) {
        logError("audio: play on the disabled source of '" + object().name() + "' (ignored)");
        return;
    }
    if (!clip) {
        logError("audio: the source of '" + object().name() + "' has no clip to play" +
                 (clip.path.empty() ? std::string() : " ('" + clip.path + "' did not load)"));
        return;
    }
    // Playing again restarts the main voice from the beginning; one-shots already sounding carry
    // on.
    halt(main_);
    float p = clampPitch(pitch);
    main_.clip = clip.ptr;
    main_.start = audioClock();
    main_.duration = loop ? -1.0 : clip->length() / p;
    main_.baseVolume = clampVolume(volume);
    float heard = main_.baseVolume * AudioListener::heardVolume();
    if (AudioBackend* b = audio_detail::backend()) {
        main_.id = b->start(main_.clip, heard, p, loop);
        // The listener's pause reached only the voices that existed then, so a voice started
        // during it has to be held here.
        if (main_.id >= 0 && AudioListener::paused()) b->pause(main_.id, true);
    }
    playing_ = true;
    paused_ = false;
    AudioRecorder::record("play", clip->name(), heard, object().name());
}

void AudioSource::stopAll(bool traced) {
    // Ended one-shots go first, so that they neither count as sounding nor lend their name to the
    // record.
    pruneOneShots();
    // playing_ stays set after a clip has run out, hence the over() test. A paused voice counts
    // without it, because its start time is not moved until unPause().
    bool sounding = (playing_ && (paused_ || !main_.over())) || !oneShots_.empty();
    // Taken before the voices are cleared below, as the record is written after that.
    std::string name = playing_ && main_.clip ? main_.clip->name()
                       : !oneShots_.empty()   ? oneShots_.front().clip->name()
                                              : std::string();
    halt(main_);
    for (Voice& v : oneShots_) halt(v);
    oneShots_.clear();
    main_ = Voice{};
    playing_ = false;
    paused_ = false;
    if (traced && sounding) AudioRecorder::record("stop", name, 0.f, object().name());
}

void AudioSource::stop() { stopAll(true); }

void AudioSource::pause() {
    if (!playing_ || paused_ || main_.over()) return;
    pausedElapsed_ = audioClock() - main_.start;
    paused_ = true;
    if (main_.id >= 0)
        if (AudioBackend* b = audio_detail::backend()) b->pause(main_.id, true);
    AudioRecorder::record("pause", main_.clip->name(), 0.f, object().name());
}

void AudioSource::unPause() {
    if (!playing_ || !paused_) return;
    paused_ = false;
    // Moves the start so that the paused time does not count: paused after 3 s and resumed at
    // clock 20, the start becomes 17 and 3 s have been played.
    main_.start = audioClock() - pausedElapsed_;
    // While the listener is paused the voice stays held; lifting the global pause then lets it go.
    if (main_.id >= 0)
        if (AudioBackend* b = audio_detail::backend()) b->pause(main_.id, AudioListener::paused());
    AudioRecorder::record("unPause", main_.clip->name(), main_.baseVolume * AudioListener::heardVolume(),
                          object().name());
}

void AudioSource::playOneShot(const Asset<AudioClip>& oneShot, float volumeScale) {
    if (!oneShot) {
        logError("audio: one-shot on '" + object().name() + "' without a clip" +
                 (oneShot.path.empty() ? std::string() : " ('" + oneShot.path + "' did not load)"));
        return;
    }
    playOneShot(oneShot.ptr, volumeScale);
}

void AudioSource::playOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    if (!oneShot) {
        logError("audio: one-shot on '" + object().name() + "' without a clip");
        return;
    }
    if (!isActiveAndEnabled()) {
        logError("audio: one-shot on the disabled source of '" + object().name() + "' (ignored)");
        return;
    }
    pruneOneShots();
    float p = clampPitch(pitch);
    Voice v;
    v.clip = oneShot;
    v.start = audioClock();
    v.duration = oneShot->length() / p;
    // Fixed when the shot starts: volume 0.5 with scale 0.5 gives 0.25. Later changes to the
    // volume field do not reach it; syncVoices() applies only the listener's volume.
    v.baseVolume = clampVolume(volume) * clampVolume(volumeScale);
    float heard = v.baseVolume * AudioListener::heardVolume();
    if (AudioBackend* b = audio_detail::backend()) {
        v.id = b->start(oneShot, heard, p, false);
        if (v.id >= 0 && AudioListener::paused()) b->pause(v.id, true);
    }
    oneShots_.push_back(std::move(v));
    AudioRecorder::record("oneShot", oneShot->name(), heard, object().name());
}

bool AudioSource::isPlaying() const { return playing_ && !paused_ && !main_.over(); }

double AudioSource::time() const {
    if (!playing_ || !main_.clip) return 0;
    double t = elapsed() * clampPitch(pitch);
    double len = main_.clip->length();
    // A loop wraps around: 5 s into a 2 s clip at pitch 1 is position 1. An empty clip gives 0,
    // since fmod by zero is NaN. A clip that does not loop stays at its length once over.
    if (main_.duration < 0) return len > 0 ? std::fmod(t, len) : 0;
    return std::min(t, len);
}

// Nothing reports the end of a one-shot, so ended ones stay in the list until a method that needs
// it calls this.
void AudioSource::pruneOneShots() const {
    std::erase_if(oneShots_, [](const Voice& v) { return v.over(); });
}

int AudioSource::oneShotsPlaying() const {
    pruneOneShots();
    return static_cast<int>(oneShots_.size());
}

void AudioSource::syncVoices() {
    AudioBackend* b = audio_detail::backend();
    if (!b) return;
    float listener = AudioListener::heardVolume();
    if (playing_ && main_.id >= 0) {
        // Unlike one-shots, the main voice follows the volume field while it plays.
        main_.baseVolume = clampVolume(volume);
        b->setVolume(main_.id, main_.baseVolume * listener);
    }
    pruneOneShots();
    for (const Voice& v : oneShots_)
        if (v.id >= 0) b->setVolume(v.id, v.baseVolume * listener);
}

void AudioSource::onEnable() {
    audio_detail::addSource(this);
    // Runs at every enable, not just the first. The clip test keeps a source without one from
    // logging play()'s error.
    if (playOnAwake && clip) play();
}

void AudioSource::onDisable() {
    // Disabling silences the one-shots too and leaves no "stop" in the sound record.
    stopAll(false);
    audio_detail::removeSource(this);
}

// Covers a source that goes away without onDisable() or onDestroy(). After either of them this
// does nothing more, since the voices are gone and removing an absent source has no effect.
AudioSource::~AudioSource() {
    for (Voice& v : oneShots_) halt(v);
    halt(main_);
    audio_detail::removeSource(this);
}

void AudioSource::onDestroy() {
    stopAll(false);
    audio_detail::removeSource(this);
}

}  // namespace glb
