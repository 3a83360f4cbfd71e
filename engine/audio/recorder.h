// The sound record: every play, one-shot, pause and stop, with the clip and the
// heard volume. Each one is also a trace event "sound" with the fields
// operation ("play", "oneShot", "pause", "stop"), clip (the clip's name),
// volume (source volume * scale * listener volume) and object (the source's
// object). Recorded with any backend; headless it is all there is.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace glb {

struct SoundRecord {
    int64_t frame = 0;
    std::string operation;
    std::string clip;
    float volume = 0;
    std::string object;
};

class AudioRecorder {
public:
    // The last records (at most kCapacity; older ones are dropped first).
    static const std::vector<SoundRecord>& records();
    static void clear();
    // How many records match (an empty clip matches any clip).
    static int count(std::string_view operation, std::string_view clip = {});
    static constexpr std::size_t kCapacity = 4096;

    // -- audio layer internals -------------------------------------------------
    static void record(std::string_view operation, std::string_view clip, float volume, std::string_view object);
};

}  // namespace glb
