// The hint zones of a flight level: volumes that switch the level controller's
// hint pictures and engine particles as the player's aeroplane (tag
// "Playertest") flies in and out.
#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/core/core.h"

namespace glb {

class Collider;

// trigerforspeedslow: near the airport; shows the slow-down warning and the
// engine particles while the aeroplane is inside.
class SlowDownZone : public Behaviour {
public:
    float timerspeed = 0;                 // nothing uses it
    Asset<AudioClip> planeairportnear;    // nothing uses it

    static void describe(Schema<SlowDownZone>& s);

    void onStart() override;
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;
};

// trigerpopups: the end of the take-off hints. Reaching it takes the tilt-back
// and throttle-hand pictures down (and the engine particles, off from the start).
class HintsEndZone : public Behaviour {
public:
    static void describe(Schema<HintsEndZone>& s);

    void onStart() override;
    void onTriggerEnter(Collider& other) override;
};

// trigerrhitt: shows "hit the waypoints" when anything enters (the opponent
// too); only the player's aeroplane leaving hides it.
class WaypointHintZone : public Behaviour {
public:
    static void describe(Schema<WaypointHintZone>& s);

    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;
};

// trigerstart: the take-off zone; the speed-up hint goes and the engine
// particles come on.
class TakeOffZone : public Behaviour {
public:
    Asset<AudioClip> planeairportnear;  // nothing uses it

    static void describe(Schema<TakeOffZone>& s);

    void onTriggerEnter(Collider& other) override;
};

}  // namespace glb
