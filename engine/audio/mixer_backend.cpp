// The SDL2_mixer backend: the device is opened once, every voice is a mixer
// channel, and clips are converted to the device's format once per pitch.
#include "engine/audio/mixer_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <vector>

#include "engine/core/log.h"

namespace glb {
namespace {

// start() doubles this when no channel is free, so it grows once, from 32 to 64.
constexpr int kChannels = 32;
constexpr int kMaxChannels = 64;  // voice ids pack the channel below this

struct ChunkDeleter {
    void operator()(Mix_Chunk* c) const { Mix_FreeChunk(c); }
};

// Samples in the device's format, and the mixer chunk that points at them.
struct Converted {
    // The chunk points into these bytes without owning them, so they must not be resized or freed
    // while it lives. Members are destroyed in reverse order, so the chunk goes first.
    std::vector<Uint8> bytes;
    std::unique_ptr<Mix_Chunk, ChunkDeleter> chunk;
};

class MixerBackend final : public AudioBackend {
public:
    MixerBackend(int rate, Uint16 format, int channels) : rate_(rate), format_(format), channels_(channels) {
        Mix_AllocateChannels(kChannels);
        allocated_ = kChannels;
        serial_.assign(kMaxChannels, 0);
    }
    // The channels are halted before the chunks they play are freed, and the cache is emptied by
    // hand because members outlive this body, past the closing of the mixer. The last call pairs
    // with the SDL_InitSubSystem of openMixerBackend().
    ~MixerBackend() override {
        Mix_HaltChannel(-1);
        cache_.clear();
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    int start(const std::shared_ptr<AudioClip>& clip, float volume, float pitch, bool loop) override {
        Mix_Chunk* chunk = chunkFor(*clip, pitch);
        if (!chunk) return -1;
        int ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        if (ch < 0 && allocated_ < kMaxChannels) {
            allocated_ = std::min(kMaxChannels, allocated_ * 2);
            Mix_AllocateChannels(allocated_);
            ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        }
        if (ch < 0 || ch >= kMaxChannels) {
            if (!warnedFull_) logWarning("audio: every mixer channel is busy; a sound was dropped");
            warnedFull_ = true;
            if (ch >= 0) Mix_HaltChannel(ch);
            return -1;
        }
        // A mixer channel keeps the volume of its last voice, so each start sets it anew.
        Mix_Volume(ch, toMixer(volume));
        // The serial tells this voice from earlier ones on the channel: serial 3 on channel 5
        // gives id 3 * 64 + 5 = 197, and channelOf() gets back 197 % 64 = 5 and 197 / 64 = 3.
        int s = ++serial_[static_cast<std::size_t>(ch)];
        return s * kMaxChannels + ch;
    }

    void stop(int voice) override {
        if (int ch = channelOf(voice); ch >= 0) Mix_HaltChannel(ch);
    }
    void pause(int voice, bool paused) override {
        int ch = channelOf(voice);
        if (ch < 0) return;
        if (paused) Mix_Pause(ch);
        else Mix_Resume(ch);
    }
    void setVolume(int voice, float volume) override {
        if (int ch = channelOf(voice); ch >= 0) Mix_Volume(ch, toMixer(volume));
    }
    void pauseAll(bool paused) override {
        if (paused) Mix_Pause(-1);
        else Mix_Resume(-1);
    }

private:
    static int toMixer(float v) {
        return static_cast<int>(std::lround(std::fmax(0.f, std::fmin(1.f, v)) * MIX_MAX_VOLUME));
    }

    // The channel of a live voice, or -1 when it has ended or was replaced.
    int channelOf(int voice) const {
        if (voice < 0) return -1;
        int ch = voice % kMaxChannels;
        // Starting a new voice raises the serial, which turns older ids of the channel away. A
        // voice that ended on a channel not used since still maps to it, where halting does
        // nothing.
        if (ch >= allocated_ || serial_[static_cast<std::size_t>(ch)] != voice / kMaxChannels) return -1;
        return ch;
    }

    Mix_Chunk* chunkFor(const AudioClip& clip, float pitch) {
        // The pitch is keyed in hundredths, so 1.001 and 1.0 share one conversion. At pitch 1.5 a
        // 44100 Hz clip is declared as 66150 Hz, and converted to the device's rate it lasts two
        // thirds as long.
        int pitchKey = static_cast<int>(std::lround(pitch * 100));
        auto key = std::make_pair(clip.id(), pitchKey);
        if (auto it = cache_.find(key); it != cache_.end()) return it->second.chunk.get();
        // Playing at another pitch is converting from a sample rate that much higher.
        int srcRate = std::max(1000, static_cast<int>(std::lround(clip.sampleRate() * pitchKey / 100.0)));
        SDL_AudioCVT cvt;
        if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(clip.channels()), srcRate, format_,
                              static_cast<Uint8>(channels_), rate_) < 0) {
            logError("audio: cannot convert clip '" + clip.name() + "': " + SDL_GetError());
            return nullptr;
        }
        auto in = clip.samples();
        std::size_t inBytes = in.size() * sizeof(int16_t);
        Converted c;
        // SDL converts in place, so the buffer must hold the largest intermediate size, the input
        // times len_mult, before the samples are copied in.
        c.bytes.resize(inBytes * static_cast<std::size_t>(std::max(1, cvt.len_mult)) + 16);
        std::memcpy(c.bytes.data(), in.data(), inBytes);
        cvt.buf = c.bytes.data();
        cvt.len = static_cast<int>(inBytes);
        if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
            logError("audio: cannot convert clip '" + clip.name() + "': " + SDL_GetError());
            return nullptr;
        }
        c.bytes.resize(static_cast<std::size_t>(cvt.needed ? cvt.len_cvt : cvt.len));
        if (c.bytes.empty()) return nullptr;
        c.chunk.reset(Mix_QuickLoad_RAW(c.bytes.data(), static_cast<Uint32>(c.bytes.size())));
        if (!c.chunk) {
            logError("audio: cannot make a mixer chunk of '" + clip.name() + "': " + Mix_GetError());
            return nullptr;
        }
        // Moving the vector hands over its heap buffer, so the chunk's pointer into it stays good
        // in the map. Entries stay until the backend goes, so a playing channel keeps its samples.
        // Failures are not stored and are tried again at the next start.
        Mix_Chunk* out = c.chunk.get();
        cache_.emplace(key, std::move(c));
        return out;
    }

    int rate_;
    Uint16 format_;
    int channels_;
    int allocated_ = 0;
    bool warnedFull_ = false;
    std::vector<int> serial_;
    std::map<std::pair<uint64_t, int>, Converted> cache_;
};

}  // namespace

std::unique_ptr<AudioBackend> openMixerBackend() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) {
        logWarning(std::string("audio: no audio device (") + SDL_GetError() + "); the game plays silent");
        return nullptr;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) < 0) {
        logWarning(std::string("audio: cannot open the audio device (") + Mix_GetError() +
                   "); the game plays silent");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    int rate = 0, channels = 0;
    Uint16 format = 0;
    // The device may run at another rate or channel count than asked, so clips are converted to
    // what it reports.
    Mix_QuerySpec(&rate, &format, &channels);
    logInfo("audio: device open at " + std::to_string(rate) + " Hz, " + std::to_string(channels) + " channels");
    return std::make_unique<MixerBackend>(rate, format, channels);
}

}  // namespace glb
