// The listener: one global volume that scales every sound (0 = silent), a mute
// that silences every sound whatever the volume, and a global pause that holds
// every source (the sound clock stops with it). Every change of the volume or
// the mute is a "listener" event in the trace.
#pragma once

namespace glb {

class AudioListener {
public:
    // Clamped to 0..1 (NaN = 0).
    static void setVolume(float volume);
    static float volume();
    // While muted every source plays at 0; the volume is kept for the unmute.
    static void setMuted(bool muted);
    static bool muted();
    // What the player hears: 0 while muted, else the volume.
    static float heardVolume();
    static void setPaused(bool paused);
    static bool paused();

    // -- audio layer internals -------------------------------------------------
    static void reset();
};

// Seconds of unscaled time during which the listener was not paused: the clock
// by which sources play and end.
double audioClock();

}  // namespace glb
