// Private to the audio layer: what a sound device offers the sources. With
// no device (headless, or a window whose device failed to open) there is no
// backend and sources only keep time and record.
#pragma once

#include <memory>

#include "engine/audio/audio_clip.h"

namespace glb {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Starts a voice; returns its id, or -1 when it could not start.
    virtual int start(const std::shared_ptr<AudioClip>& clip, float volume, float pitch, bool loop) = 0;
    // These ignore ids of voices that have ended.
    virtual void stop(int voice) = 0;
    virtual void pause(int voice, bool paused) = 0;
    virtual void setVolume(int voice, float volume) = 0;
    virtual void pauseAll(bool paused) = 0;
};

namespace audio_detail {
AudioBackend* backend();
void setBackend(AudioBackend* backend);
// The enabled sources (the system syncs their voices once a frame).
void addSource(class AudioSource* s);
void removeSource(class AudioSource* s);
void forEachSource(void (*fn)(AudioSource&));
}  // namespace audio_detail

}  // namespace glb
