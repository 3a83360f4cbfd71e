// How a flight mission ends: the goal zone (reach it, or stay 20 s in it), the
// target zones of the fire, supply, bomber, refuelling, rescue and pesticide
// missions with their celebration and completion, the race opponent reaching
// the goal first, a crash into an enemy object, and the low-altitude zone.
//
// These components decide the ending; the level controller (Gamemanagermain,
// reached through its Instance) pays and records it. They signal each other
// through stored keys: "onetimecaling" "yes" while the mission can still end
// (the first guarded ending writes "no"), "firefired" 10 at a crash and 20 at
// completion, "timez" 10 to stop the level timer, "firelevel_particles" when a
// target was hit, "celebratedlve3"/"celebratedlve9" when its celebration is
// over, "fireoff" to put the fire out.
//
// Timelines: a goal reached shows the finish camera at once, the caption 3 s
// later and the completed panel 6 s later; a target hit puts the fire out and
// completes 3 s later (4 s on levels 7, 8 and 9), with the caption 4 s and the
// panel 7 s after that; a crash explodes at once, with the caption at 3 s and
// the failed panel at 6 s.
#pragma once

#include "engine/core/core.h"

namespace glb {

class Collider;
class RigidBody;
struct Collision;

// The completion cash a mission's own trigger pays on top of the controller's.
inline constexpr int kMissionTriggerCash = 200;

// trigerlevelcomplte: the goal zone. The player's aeroplane (tag "Playertest")
// entering it completes the mission, as does 20 s spent in it over any number
// of visits (counted once a physics step); on level 4 the opponent
// ("secondplayer") entering first loses it.
class GoalZone : public Behaviour {
public:
    static constexpr float kStaySeconds = 20.f;
    static constexpr float kStepSeconds = 3.f;

    float timerlvlcomp = 0;  // seconds the aeroplane spent inside, never reset
    Ref<SceneObject> CamFinal;
    Ref<SceneObject> CamAirplan;

    // True until a goal zone has ended the mission; set again at each scene start.
    static inline bool ontimedtt = true;

    static void describe(Schema<GoalZone>& s);

    void onStart() override;
    void onPhysicsStep() override { countedThisStep_ = false; }
    void onTriggerEnter(Collider& other) override;
    void onTriggerStay(Collider& other) override;

    void dddd();
    void ddd_completed();
    void ffff4();
    void fff_failedon4();
    void PlanHandBrke();

private:
    void reached();
    bool countedThisStep_ = false;  // an aeroplane of several colliders counts once a step
};

// fire_level3: on the aeroplane (or what it drops); meeting a target zone (tag
// "firelevel3") the first time signals the hit and shows the level's effect.
class TargetHit : public Behaviour {
public:
    bool onetime = false;   // the target has been hit
    bool onetimeT = false;  // nothing reads it
    Ref<SceneObject> Steamonhai;  // levels 3 and 14: steam where the fire was
    Ref<SceneObject> BOMBERON;    // level 8
    Ref<SceneObject> LuggageOn;   // level 7: the supplies

    static void describe(Schema<TargetHit>& s);

    void onStart() override;
    void onTriggerEnter(Collider& other) override;
};

// firecollide: on the aeroplane. Reacts to the ending signals: a crash sets it
// on fire, throws it up and lets it tumble; a completion starts the confetti;
// a target hit puts the fire out and ends the celebration 3 or 4 s later.
class AeroplaneEndings : public Behaviour {
public:
    static constexpr float kCrashImpulse = 50.f;
    static constexpr float kTumbleDegreesPerSecond = 50.f;

    Ref<SceneObject> firef;
    Ref<SceneObject> celebrate;
    Ref<SceneObject> confetti;
    Ref<SceneObject> finalcam_M9;  // the finish camera of level 9
    Ref<RigidBody> rb;
    bool onend = false;  // crashed: the wreck tumbles

    static void describe(Schema<AeroplaneEndings>& s);

    void onStart() override;
    void onFrame() override;
    void celebratedd();
};

// trigerlevel3: completes a target mission when its celebration is over,
// paying at that moment (the seconds left then count).
class TargetMissionFinish : public Behaviour {
public:
    static constexpr float kCaptionDelay = 4.f;
    static constexpr float kPanelDelay = 3.f;

    float timerlvlcomp = 0;  // time anything spent in its volume; nothing reads it
    Ref<SceneObject> CamFinal;
    Ref<SceneObject> CamAirplan;

    // True until it has completed the mission; set again at each scene start.
    static inline bool ontimed = true;

    static void describe(Schema<TargetMissionFinish>& s);

    void onStart() override;
    void onFrame() override;
    void onTriggerStay(Collider& other) override;
    void dddd();
    void ddd_completed();

private:
    void complete();
};

// ParticleSystemDestroyer: on a fire; goes out when "fireoff" turns "yes"
// (one fire per "yes": the first to see it takes it).
class FireOut : public Behaviour {
public:
    static void describe(Schema<FireOut>& s);

    void onFrame() override;
};

// oncollsionenterfail: on the aeroplane. Flying into an enemy object (trigger
// or collision) blows it up and fails the mission, once.
class CrashOnEnemy : public Behaviour {
public:
    static constexpr float kCaptionDelay = 3.f;

    Ref<SceneObject> explosionfx;    // template: the explosion
    Ref<SceneObject> explosiveplan;  // template: the wrecked aeroplane
    Ref<SceneObject> poitonexplosion;
    Ref<SceneObject> originalplane;  // the intact model
    Ref<SceneObject> firedemo;       // shown by the level 6 fire zone ("demoMsix")
    bool isadshow = false;

    static void describe(Schema<CrashOnEnemy>& s);

    void onStart() override;
    void onTriggerEnter(Collider& other) override;
    void onCollision(const Collision& c) override;
    void ffff();
    void fff_failedon();
    // The aeroplane breaks up as in a collision with an enemy (a hard landing
    // ends this way too); nothing once the mission has ended.
    void breakUp();

private:
    void crash();
};

// trigerlowalitude: time spent low adds up over every visit (once a physics
// step, whatever stays inside: an aeroplane of four colliders is no faster
// than one of one); past 5 s the warning shows while the player's sensor is
// inside (the aeroplane's larger colliders leave the zone after the sensor and
// must not bring the warning back), past 30 s the mission is failed and the
// timer stops.
class LowAltitudeZone : public Behaviour {
public:
    static constexpr float kWarnAfter = 5.f;
    static constexpr float kFailAfter = 30.f;

    float timeralitude = 0;  // seconds, never reset

    static void describe(Schema<LowAltitudeZone>& s);

    void onPhysicsStep() override { countedThisStep_ = false; }
    void onTriggerEnter(Collider& other) override;
    void onTriggerStay(Collider& other) override;
    void onTriggerExit(Collider& other) override;

private:
    bool countedThisStep_ = false;  // the time inside counts once a step, however many colliders stay
    int playerCollidersInside_ = 0;
};

}  // namespace glb
