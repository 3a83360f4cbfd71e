// The listener: one global volume that scales every sound (0 = silent), and a
// global pause that holds every source (the sound clock stops with it).
#pragma once

namespace glb {

class AudioListener {
public:
    // Clamped to 0..1 (NaN = 0).
    static void setVolume(float volume);
    static float volume();
    static void setPaused(bool paused);
    static bool paused();

    // -- audio layer internals -------------------------------------------------
    static void reset();
};

// Seconds of unscaled time during which the listener was not paused: the clock
// by which sources play and end.
double audioClock();

}  // namespace glb
