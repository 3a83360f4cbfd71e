// The listener, the sound record and the table of enabled sources.
#include <algorithm>
#include <cmath>
#include <deque>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/backend.h"
#include "engine/audio/recorder.h"
#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/core/trace.h"

namespace glb {

// -- listener ----------------------------------------------------------------------

namespace {
struct Listener {
    float volume = 1;
    bool muted = false;
    bool paused = false;
    double pausedSince = 0;  // Time::realNow() when the pause began
    double pausedTotal = 0;  // seconds paused before that
};
Listener g_listener;

void traceListener() {
    if (trace::enabled())
        trace::emit("listener", {{"volume", static_cast<double>(g_listener.volume)}, {"muted", g_listener.muted}});
}
}  // namespace

void AudioListener::setVolume(float volume) {
    // NaN is caught first because clamp would pass it through, and since NaN never equals itself
    // the no-change test below could not stop a repeat.
    const float v = std::isnan(volume) ? 0.f : std::clamp(volume, 0.f, 1.f);
    if (v == g_listener.volume) return;
    g_listener.volume = v;
    traceListener();
}
float AudioListener::volume() { return g_listener.volume; }

void AudioListener::setMuted(bool muted) {
    if (muted == g_listener.muted) return;
    g_listener.muted = muted;
    traceListener();
}
bool AudioListener::muted() { return g_listener.muted; }
float AudioListener::heardVolume() { return g_listener.muted ? 0.f : g_listener.volume; }

void AudioListener::setPaused(bool paused) {
    if (paused == g_listener.paused) return;
    // Each finished pause adds its length to pausedTotal, which audioClock subtracts. Paused at 10
    // s and resumed at 14 s, the total grows by 4, so at 20 s of real time the clock reads 16.
    double now = Time::realNow();
    if (paused) g_listener.pausedSince = now;
    else g_listener.pausedTotal += std::max(0.0, now - g_listener.pausedSince);
    g_listener.paused = paused;
    if (AudioBackend* b = audio_detail::backend()) b->pauseAll(paused);
}
bool AudioListener::paused() { return g_listener.paused; }

// Also sets the paused total back to zero, so audioClock returns to plain real time. The backend
// is told to resume because its voices may still be held by an earlier pause.
void AudioListener::reset() {
    g_listener = Listener{};
    if (AudioBackend* b = audio_detail::backend()) b->pauseAll(false);
}

double audioClock() {
    double now = Time::realNow();
    double t = now - g_listener.pausedTotal;
    // During a pause the running part is subtracted as well, so the clock stands still: paused at
    // 10 s, it reads 12 - (12 - 10) = 10 at 12 s.
    if (g_listener.paused) t -= std::max(0.0, now - g_listener.pausedSince);
    return std::max(0.0, t);
}

// -- record ------------------------------------------------------------------------

namespace {
std::vector<SoundRecord>& recordList() {
    static std::vector<SoundRecord> r;
    return r;
}
}  // namespace

const std::vector<SoundRecord>& AudioRecorder::records() { return recordList(); }
void AudioRecorder::clear() { recordList().clear(); }

// An empty clip name matches every clip of the operation.
int AudioRecorder::count(std::string_view operation, std::string_view clip) {
    return static_cast<int>(std::count_if(recordList().begin(), recordList().end(), [&](const SoundRecord& r) {
        return r.operation == operation && (clip.empty() || r.clip == clip);
    }));
}

void AudioRecorder::record(std::string_view operation, std::string_view clip, float volume,
                           std::string_view object) {
    auto& list = recordList();
    // At capacity the oldest quarter goes in one erase, so the remaining records are not shifted
    // on every call. Indexes and references into the list do not survive this.
    if (list.size() >= kCapacity) list.erase(list.begin(), list.begin() + kCapacity / 4);
    // With no current engine the frame number comes from Time instead.
    Engine* e = Engine::current();
    list.push_back({e ? e->frame() : Time::frameCount(), std::string(operation), std::string(clip), volume,
                    std::string(object)});
    if (trace::enabled())
        trace::emit("sound", {{"operation", std::string(operation)},
                              {"clip", std::string(clip)},
                              {"volume", static_cast<double>(volume)},
                              {"object", std::string(object)}});
}

// -- backend and sources -------------------------------------------------------------

namespace audio_detail {
namespace {
AudioBackend* g_backend = nullptr;
std::vector<AudioSource*>& sources() {
    static std::vector<AudioSource*> s;
    return s;
}
}  // namespace

AudioBackend* backend() { return g_backend; }
// Keeps a plain pointer and takes no ownership. Null is a normal state: sources then start no
// voices but still play and end by audioClock.
void setBackend(AudioBackend* b) { g_backend = b; }
// Adding a source twice leaves one entry, so one walk does not visit it twice.
void addSource(AudioSource* s) {
    auto& v = sources();
    if (std::find(v.begin(), v.end(), s) == v.end()) v.push_back(s);
}
void removeSource(AudioSource* s) { std::erase(sources(), s); }
void forEachSource(void (*fn)(AudioSource&)) {
    // A copy: a hook may enable or disable sources.
    std::vector<AudioSource*> copy = sources();
    // A source disabled by an earlier call is still visited in this walk, and one enabled during
    // it waits for the next.
    for (AudioSource* s : copy) fn(*s);
}
}  // namespace audio_detail

}  // namespace glb
