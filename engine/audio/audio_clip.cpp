// Clips: the WAV decoder, the content-folder loader and its cache.
#include "engine/audio/audio_clip.h"

#include <atomic>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "engine/core/content_folder.h"
#include "engine/core/log.h"

namespace glb {

namespace {

// Starts at 1, so 0, the default of id_, is never given to a clip. Atomic, so clips made on
// different threads still get different ids.
std::atomic<uint64_t> g_nextClipId{1};

uint16_t u16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
// Builds the little-endian value byte by byte, whatever the alignment or byte order of the
// machine. The casts come before the shifts because a byte shifted by 24 as an int could run into
// the sign bit.
uint32_t u32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

constexpr uint16_t kPcm = 1;
constexpr uint16_t kFloat = 3;
constexpr uint16_t kExtensible = 0xFFFE;

// Turns one stored sample into 16 bits. The caller has already limited bits to 8, 16, 24 or 32,
// and to 32 for float.
int16_t toInt16(const uint8_t* p, int bits, bool isFloat) {
    if (isFloat) {
        float f;
        std::memcpy(&f, p, 4);
        // NaN fails to equal itself and becomes silence; lround has no useful result for it.
        // Infinities are caught by the clamp on the next line.
        if (!(f == f)) f = 0;
        f = std::fmax(-1.f, std::fmin(1.f, f));
        return static_cast<int16_t>(std::lround(f * 32767.f));
    }
    switch (bits) {
        // 8-bit WAV samples are unsigned with silence at 128, so 128 gives 0, 0 gives -32768 and
        // 255 gives 32512.
        case 8: return static_cast<int16_t>((static_cast<int>(p[0]) - 128) << 8);
        case 16: return static_cast<int16_t>(u16(p));
        // Little-endian, so the upper two bytes are the last two: the lowest byte of a 24-bit
        // sample is dropped, and the lowest two of a 32-bit one.
        case 24: return static_cast<int16_t>(u16(p + 1));
        default: return static_cast<int16_t>(u16(p + 2));  // 32
    }
}

}  // namespace

// A rate or channel count of zero or less is replaced, since frameCount() and length() divide by
// them.
AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<int16_t> samples)
    : name_(std::move(name)),
      sampleRate_(sampleRate > 0 ? sampleRate : 22050),
      channels_(channels > 0 ? channels : 1),
      samples_(std::move(samples)),
      id_(g_nextClipId++) {
    // Drops an incomplete last frame: 5 samples in stereo become 4.
    samples_.resize(samples_.size() - samples_.size() % static_cast<std::size_t>(channels_));
}

std::shared_ptr<AudioClip> AudioClip::fromSamples(std::string name, int sampleRate, int channels,
                                                  std::vector<int16_t> samples) {
    return std::make_shared<AudioClip>(std::move(name), sampleRate, channels, std::move(samples));
}

std::shared_ptr<AudioClip> AudioClip::fromWav(std::span<const uint8_t> bytes, std::string name, std::string& error) {
    const uint8_t* d = bytes.data();
    std::size_t n = bytes.size();
    // The length test comes first so that both compares stay inside the buffer. The size field
    // between the two tags is not used.
    if (n < 12 || std::memcmp(d, "RIFF", 4) != 0 || std::memcmp(d + 8, "WAVE", 4) != 0) {
        error = "not a RIFF/WAVE file";
        return nullptr;
    }
    bool haveFormat = false;
    uint16_t format = 0, channels = 0, bits = 0, blockAlign = 0;
    uint32_t rate = 0;
    const uint8_t* data = nullptr;
    std::size_t dataSize = 0;
    bool truncated = false;

    std::size_t pos = 12;
    // Walks the chunks, each an 8-byte header followed by its body. The condition guarantees a
    // whole header, so n - body cannot wrap below zero.
    while (pos + 8 <= n) {
        const uint8_t* chunk = d + pos;
        uint32_t size = u32(chunk + 4);
        std::size_t body = pos + 8;
        std::size_t available = n - body;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16 || available < 16) {
                error = "the format chunk is too short";
                return nullptr;
            }
            format = u16(d + body);
            channels = u16(d + body + 2);
            rate = u32(d + body + 4);
            blockAlign = u16(d + body + 12);
            bits = u16(d + body + 14);
            // An extensible header only says that the real format code sits further on, in the
            // sub-format at byte 24, so the chunk must hold 40 bytes.
            if (format == kExtensible) {
                if (size < 40 || available < 40) {
                    error = "the extensible format chunk is too short";
                    return nullptr;
                }
                format = u16(d + body + 24);  // the sub-format's first two bytes
            }
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            data = d + body;
            dataSize = size;
            // A body shorter than its header claims is not an error: what is there gets decoded,
            // with a warning once the frame count is known.
            if (dataSize > available) {
                dataSize = available;
                truncated = true;
            }
            // The walk ends at the sound data, so the format chunk has to come before it;
            // otherwise the file is refused for having no format.
            break;
        }
        // Stops at a chunk that claims more than is left, which also keeps pos within the buffer.
        if (size > available) break;
        // Chunks are padded to an even length: a 5-byte body starting at 20 puts the next header
        // at 26.
        pos = body + size + (size & 1u);
    }
    if (!haveFormat) {
        error = "no format chunk";
        return nullptr;
    }
    if (!data) {
        error = "no data chunk";
        return nullptr;
    }
    bool isFloat = format == kFloat;
    if (format != kPcm && !isFloat) {
        error = "unsupported sample format " + std::to_string(format) + " (PCM or float only)";
        return nullptr;
    }
    if ((isFloat && bits != 32) || (!isFloat && bits != 8 && bits != 16 && bits != 24 && bits != 32)) {
        error = "unsupported sample size of " + std::to_string(bits) + " bits";
        return nullptr;
    }
    if (channels < 1 || channels > 8) {
        error = "unsupported channel count " + std::to_string(channels);
        return nullptr;
    }
    if (rate < 1000 || rate > 384000) {
        error = "unsupported sample rate " + std::to_string(rate);
        return nullptr;
    }
    std::size_t bytesPerSample = bits / 8u;
    // 16-bit stereo must have blocks of 2 * 2 = 4 bytes. As bits and channels were checked above,
    // passing this test also rules out a division by zero below.
    if (blockAlign != bytesPerSample * channels) {
        error = "block size " + std::to_string(blockAlign) + " does not match the format";
        return nullptr;
    }
    // Rounds down to whole frames: 10 bytes in blocks of 4 give 2 frames, and the last 2 bytes are
    // left out.
    std::size_t frames = dataSize / blockAlign;
    if (truncated)
        logWarning("audio: clip '" + name + "' is cut short; playing the " + std::to_string(frames) +
                   " frames that are there");
    std::vector<int16_t> samples(frames * channels);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = toInt16(data + i * bytesPerSample, bits, isFloat);
    return std::make_shared<AudioClip>(std::move(name), static_cast<int>(rate), channels, std::move(samples));
}

std::shared_ptr<AudioClip> AudioClip::loadWav(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        logError("audio: cannot open clip '" + path + "'");
        return nullptr;
    }
    // The extra parentheses around the first argument keep this from being parsed as a function
    // declaration.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    auto clip = fromWav(bytes, std::filesystem::path(path).stem().string(), error);
    if (!clip) logError("audio: cannot read clip '" + path + "': " + error);
    return clip;
}

// -- content loader ------------------------------------------------------------------

namespace {
// Asks for the run's content folder once, at the first use; after that setAudioContentDir changes
// it through the returned reference.
std::string& clipFolder() {
    static std::string dir = contentFolder();
    return dir;
}
std::map<std::string, std::shared_ptr<AudioClip>>& cache() {
    static std::map<std::string, std::shared_ptr<AudioClip>> c;
    return c;
}
}  // namespace

void setAudioContentDir(std::string dir) {
    if (dir.empty()) dir = contentFolder();
    // Compared before the folder is replaced. Clearing drops only the cache's share of each clip,
    // so clips held elsewhere stay alive.
    if (dir != clipFolder()) cache().clear();
    clipFolder() = std::move(dir);
}

const std::string& audioContentDir() { return clipFolder(); }

std::shared_ptr<AudioClip> loadClip(const std::string& contentPath) {
    if (contentPath.empty()) {
        logError("audio: empty clip path");
        return nullptr;
    }
    std::filesystem::path p(contentPath);
    if (p.is_relative()) p = std::filesystem::path(clipFolder()) / p;
    // Only a name without any extension gets ".wav": "sounds/click" becomes "sounds/click.wav",
    // but "sounds/v1.2" stays as it is.
    if (!p.has_extension()) p += ".wav";
    // Normalized so that different spellings of a path, such as "sounds/./click.wav" and
    // "sounds/click.wav", share one cache entry.
    std::string key = p.lexically_normal().string();
    if (auto it = cache().find(key); it != cache().end()) return it->second;
    auto clip = AudioClip::loadWav(key);
    // Failures are not cached, so a later call tries the file again and logs the error again.
    if (clip) cache()[key] = clip;
    return clip;
}

}  // namespace glb
