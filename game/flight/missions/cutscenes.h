// The flight scene's extra cameras and cut-scene movers: the waypoint and intro
// cameras, the gear cameras, the finish camera, and the small animators that
// move objects along waypoints, orbit a target, show or hide objects on a
// timer, or drive a spline path follower. Speeds and delays are fixed here;
// paths and targets are the scene's.
#pragma once

#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/physics/character_controller.h"
#include "engine/render/animator.h"
#include "engine/render/particles.h"

namespace glb {

class Collider;

// lerp_cam: flies round its waypoints in a loop at `speed` units a second,
// turning to each new one as it reaches the last.
class WaypointCamera : public Behaviour {
public:
    static constexpr float kReach = 0.5f;

    std::vector<Ref<SceneObject>> wayPoints;
    float speed = 10;  // units per second
    Ref<SceneObject> target;
    int waypointIndex = 0;

    static void describe(Schema<WaypointCamera>& s);

    void onStart() override;
    void onFrame() override;
};

// lerp_camDemo: a mission's intro camera. It flies its path once, always
// facing the first point, and at the last point switches the main camera back
// on and itself off.
class IntroCamera : public Behaviour {
public:
    static constexpr float kReach = 1.f;

    std::vector<Ref<SceneObject>> wayPoints;
    float speed = 10;
    Ref<SceneObject> target;
    int waypointIndex = 0;
    Ref<SceneObject> maincamera;  // holds the main flight camera

    static void describe(Schema<IntroCamera>& s);

    void onStart() override;
    void onFrame() override;
    // Switched off before the last point (the intro was skipped): the main
    // camera comes back, or the flight would have no view.
    void onDisable() override;

private:
    bool holdingMain_ = false;
};

// lerp_cam1: the gear cameras. Each time the gear moves the view cuts to the
// front gear camera for 3 s; the camera-switch button cycles gear front, gear
// back and main. Cameras are found by tag once play was pressed.
class GearCameras : public Behaviour {
public:
    static constexpr float kGearViewSeconds = 3.f;

    Ref<SceneObject> maincamera;    // tag "MainCamera"
    Ref<SceneObject> cametire;      // tag "camtirefirst"
    Ref<SceneObject> cametireback;  // tag "camtiresecond"
    int changetime = 0;             // step of the camera cycle, 0..2

    static void describe(Schema<GearCameras>& s);

    void onStart() override;
    void onFrame() override;
    // Back to the main camera (3 s after a gear view).
    void backToMain();
    // The camera-switch button.
    void cycleView();

private:
    void findMissing();
    void setViews(bool main, bool front, bool back);
};

// camerafollowfinal: the finish camera. It keeps the aeroplane (tag "Player")
// in view; on levels 3, 9 and 13 it also closes in, a tenth of the way a frame,
// for 1.3 s after it is switched on.
class FinishCamera : public Behaviour {
public:
    static constexpr float kApproachSeconds = 1.3f;
    static constexpr float kApproachShare = 0.1f;

    Ref<SceneObject> camfollow;
    bool onetime = false;  // stop closing in
    float keepAway = 0;    // closes in on a point this far short of the aeroplane (0: onto it)

    static void describe(Schema<FinishCamera>& s);

    static bool closesIn(int level) { return level == 3 || level == 9 || level == 13; }

    void onStart() override;
    void onEnable() override;
    void onFrame() override;
    void stopApproach() { onetime = true; }
};

// activatelerpcam: a pause zone. A vehicle (tag "Player") that enters stops its
// waypoint camera for 3 s.
class PauseZone : public Behaviour {
public:
    static constexpr float kPauseSeconds = 3.f;

    Ref<SceneObject> vehiclesz;  // carries a lerp_cam

    static void describe(Schema<PauseZone>& s);

    void onTriggerEnter(Collider& other) override;
    void restart();

private:
    void setMoving(bool on);
};

// trailchecks: keeps six smoke trails white and opaque, and runs an opacity
// counter up and down in a 1.5-second cycle once started.
class SmokeTrails : public Behaviour {
public:
    std::vector<Ref<SceneObject>> trails;
    float alphac = 1;
    float alpha = 1;

    static void describe(Schema<SmokeTrails>& s);

    void onStart() override;
    void onFrame() override;
    void firstg();
    void secondg();
    void firstgoff();

private:
    void paint();
};

// completeanim: half a second after the start the result animation's "right"
// goes to 1, half a second later to 2.
class ResultAnimation : public Behaviour {
public:
    static constexpr float kStep = 0.5f;

    Ref<Animator> animm;

    static void describe(Schema<ResultAnimation>& s);

    void onStart() override;
    void stepOne();
    void stepTwo();
};

// onenabledisablescript: the spline path flight. The follower stands still for
// 4 s, flies at 20 for 4 s, then at 50.
class PathFlight : public Behaviour {
public:
    static constexpr float kWait = 4.f;
    static constexpr float kSlow = 20.f;
    static constexpr float kFast = 50.f;

    Ref<SceneObject> planecontroller;  // carries the spline follower

    static void describe(Schema<PathFlight>& s);

    void onStart() override;
    void startSlow();
    void goFast();
};

// onstarttt: hidden at first, shown from 2 s to 5 s after the start.
class ShowLater : public Behaviour {
public:
    static void describe(Schema<ShowLater>& s);

    void onStart() override;
    void showNow();
    void hideAgain();
};

// introo, introooo: hide their object 3 s after their start.
class HideAfterIntro : public Behaviour {
public:
    static constexpr float kDelay = 3.f;

    static void describe(Schema<HideAfterIntro>& s);

    void onStart() override;
    void hideNow();
};

// The second of the two intro hiders: the same behaviour under its own name.
class HideAfterIntroToo : public HideAfterIntro {
public:
    static void describe(Schema<HideAfterIntroToo>& s) { s.inherit<HideAfterIntro>(); }
};

// waypointhandle: a figure on foot that patrols its waypoints, waiting
// `pauseDuration` at each, and starts over after the last when `loop` is set.
class FootPatrol : public Behaviour {
public:
    static constexpr float kReach = 0.5f;

    std::vector<Ref<SceneObject>> waypoint;
    float patrolSpeed = 3;
    bool loop = true;
    float dampingLook = 6;
    float pauseDuration = 0;
    float curTime = 0;  // game time of the arrival at the current point, 0 = not there
    int currentWaypoint = 0;
    Ref<CharacterController> character;
    float time = 50;  // counts down to 1; nothing reads it

    // Waypoints reached by every patrol, for the whole run (a loop sets it back to 0).
    static inline int cwp = 0;

    static void describe(Schema<FootPatrol>& s);

    void onFrame() override;
};

// moveGO: moves its object along its waypoints, nose first, at `speed`. An
// object that starts on its first waypoint stays where it is.
class WaypointMover : public Behaviour {
public:
    float speed = 3;
    float minDistance = 0.1f;
    std::vector<Ref<SceneObject>> waypoint;
    int currentWaypoint = 0;

    static void describe(Schema<WaypointMover>& s);

    void onStart() override;
    bool moving() const { return running_; }

private:
    Routine travel();
    bool running_ = false;
};

// rotateskip: circles the target about the world up axis at 20 degrees a
// second, facing it.
class OrbitCamera : public Behaviour {
public:
    static constexpr float kDegreesPerSecond = 20.f;

    Ref<SceneObject> target;

    static void describe(Schema<OrbitCamera>& s);

    void onFrame() override;
};

// startinstruction: the level's logo on the briefing. The first ten logos are
// hidden and the current level's shown.
class LevelLogo : public Behaviour {
public:
    static constexpr int kHidden = 10;

    std::vector<Ref<SceneObject>> logo;  // one per level

    static void describe(Schema<LevelLogo>& s);

    void onStart() override;
};

// smokeParticles: exhaust emission = engineRevs x exhaustRate.
class ExhaustSmoke : public Behaviour {
public:
    float engineRevs = 0;
    float exhaustRate = 0;
    Ref<ParticleSystem> exhaust;

    static void describe(Schema<ExhaustSmoke>& s);

    void onFrame() override;
};

}  // namespace glb
