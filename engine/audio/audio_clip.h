// Audio clips: decoded sound kept in memory as 16-bit samples. Loaded from
// WAV files (PCM 8/16/24/32-bit or 32-bit float, any rate, 1..8 channels); the
// samples stay with the clip, so its length is known with no audio device.
// Scene fields of type Asset<AudioClip> name a path under the content folder
// ("sounds/click.wav"; ".wav" may be left out).
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace glb {

class AudioClip {
public:
    // From WAV bytes. On bad data returns nullptr and sets `error`.
    static std::shared_ptr<AudioClip> fromWav(std::span<const uint8_t> bytes, std::string name, std::string& error);
    // From a file; a missing or broken file is a logged error and nullptr.
    static std::shared_ptr<AudioClip> loadWav(const std::string& path);
    // From samples (interleaved when channels > 1), for generated sounds and tests.
    static std::shared_ptr<AudioClip> fromSamples(std::string name, int sampleRate, int channels,
                                                  std::vector<int16_t> samples);

    // The file's stem ("click" for sounds/click.wav): what the trace shows.
    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }
    std::size_t frameCount() const { return samples_.size() / static_cast<std::size_t>(channels_); }
    // Seconds.
    double length() const { return static_cast<double>(frameCount()) / sampleRate_; }
    std::span<const int16_t> samples() const { return samples_; }
    // Unique per clip for the process (caches of the mixer key on it).
    uint64_t id() const { return id_; }

    AudioClip(std::string name, int sampleRate, int channels, std::vector<int16_t> samples);

private:
    std::string name_;
    int sampleRate_ = 22050;
    int channels_ = 1;
    std::vector<int16_t> samples_;
    uint64_t id_ = 0;
};

// Where clip paths of scene fields are looked up (default, and for "": the
// content folder of the run, engine/core/content_folder.h).
void setAudioContentDir(std::string dir);
const std::string& audioContentDir();
// Loads a clip named by a content path through a cache (one clip per file).
// A missing or broken file is a logged error and nullptr.
std::shared_ptr<AudioClip> loadClip(const std::string& contentPath);

}  // namespace glb
