// Game time: scaled and unscaled frame time, the global time scale (pause = 0)
// and the fixed physics step. Set by the engine once a frame.
#pragma once

#include <cstdint>

namespace glb {

class Time {
public:
    // Scaled time of this frame, in seconds.
    static float delta();
    static float unscaledDelta();
    // Scaled time since start (includes this frame).
    static double now();
    static double realNow();
    static float timeScale();
    // Traced. Negative values are taken as 0.
    static void setTimeScale(float scale);
    // The fixed physics step.
    static constexpr float fixedDelta() { return 0.02f; }
    // Frames since launch; the first frame is 0.
    static int64_t frameCount();

    // -- engine internals ------------------------------------------------------
    static void reset();
    static void beginFrame(double unscaledSeconds);
};

}  // namespace glb
