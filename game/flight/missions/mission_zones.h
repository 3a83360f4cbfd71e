// The smaller pieces of a flight level: checkpoints that count and pay, the
// ring particles they start, the marker and test zones, and the props of
// particular missions (the bomb, the wreck parts, the homing intro object).
// The hint zones that switch the controller's pictures live in
// mission_hints.h. Each piece sits on an object with a trigger or a collider
// and keeps nothing beyond its scene.
#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/core.h"
#include "engine/render/renderer.h"

namespace glb {

class Collider;
struct Collision;

// checkpoint: counted once by the first aeroplane through it. It pays 100 into
// "CheckPointraward", counts into "CheckPointCounter", starts the ring
// particles ("cam_particle") and switches itself off.
class Checkpoint : public Behaviour {
public:
    static constexpr int kCash = 100;

    static void describe(Schema<Checkpoint>& s);

    void onTriggerEnter(Collider& other) override;
};

// camparticles: shows the ring particles near the camera once a checkpoint was
// passed (they stay on).
class RingParticles : public Behaviour {
public:
    Ref<SceneObject> ringparticles;

    static void describe(Schema<RingParticles>& s);

    void onFrame() override;
};

// trigerenter: a marker zone, red at the start; logs the aeroplane in and out.
class MarkerZone : public Behaviour {
public:
    Ref<SceneObject> Redobject;
    Ref<SceneObject> greenobject;

    static void describe(Schema<MarkerZone>& s);

    void onStart() override;
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;
};

// triggerrrrrrtetttstt: a test zone. Its sprite is red until the aeroplane
// enters, then green; anything entering plays the airport sound.
class TestZone : public Behaviour {
public:
    Ref<Renderer> sprite;
    float timer = 0;  // seconds since the start
    Asset<AudioClip> planeairportnear;
    Ref<AudioSource> planesource;

    static void describe(Schema<TestZone>& s);

    void onStart() override;
    void onFrame() override;
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;
};

// collision: logs a collision with the aeroplane.
class CollisionLogger : public Behaviour {
public:
    static void describe(Schema<CollisionLogger>& s);

    void onCollision(const Collision& c) override;
};

// collisionsdetect: clears the ending signal ("firefired") when it starts.
class EndingReset : public Behaviour {
public:
    bool onet = false;

    static void describe(Schema<EndingReset>& s);

    void onStart() override;
};

// oncollisionbomb: the bomber's bomb. On hitting an enemy object it leaves a
// copy of its explosion where it was and is gone.
class Bomb : public Behaviour {
public:
    Ref<SceneObject> bomb;  // the explosion template

    static void describe(Schema<Bomb>& s);

    void onCollision(const Collision& c) override;
};

// bigshipdestroyed: a wreck part. Switched on, it gets a body of mass 5 and a
// box, is thrown up and sideways (impulse 40..79 on x and y), spins 3 degrees
// a frame about its x for 2 s, and sounds the explosion.
class WreckPart : public Behaviour {
public:
    static constexpr float kMass = 5.f;
    static constexpr float kSpinStep = 3.f;
    static constexpr float kSpinSeconds = 2.f;

    int forseint = 60;
    bool onetimee = true;  // spinning

    static void describe(Schema<WreckPart>& s);

    void onEnable() override;
    void onFrame() override;
    void stopSpin() { onetimee = false; }
};

// DEMO_MIsion6: an intro object that homes on the player (tag "Player") at up
// to 5 units a frame and is gone 3 s after it came within 10 units.
class HomingIntroObject : public Behaviour {
public:
    static constexpr float kNear = 10.f;
    static constexpr float kStep = 5.f;
    static constexpr float kLinger = 3.f;

    Ref<SceneObject> target;
    bool onetime = false;

    static void describe(Schema<HomingIntroObject>& s);

    void onStart() override;
    void onFrame() override;
};

}  // namespace glb
