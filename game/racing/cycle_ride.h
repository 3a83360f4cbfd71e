// Riding a race cycle (CycleControl) and choosing the race's track
// (racetracks).
//
// The cycle is a CharacterController moved each physics step by what the
// rider holds:
//
//   GO held      speed += pedalAcceleration x (1 - (speed / topSpeed)^2) x dt
//   BRAKE held   speed -= brakeDeceleration x dt (to a stop; brake wins over GO)
//   always       speed -= (rollingLoss + airLoss x speed^2) x dt, so a cycle
//                left alone coasts to a stop; slopes add -g x sin(grade) x dt
//   steering     LEFT / RIGHT buttons (-1 / +1), or the device's tilt when the
//                controls setting "controlcheck" is "tilt": the sideways tilt
//                minus `tiltCentre`, nothing inside `tiltDeadZone`, full lock
//                at tiltDeadZone + tiltRange; on the ground the heading turns
//                at steer x min(maxTurnRate, speed / turnRadius)
//   air          off a ramp the cycle keeps the climb it had and falls under
//                gravity; it neither pedals nor steers until it lands
//
// The frame leans into turns (atan(speed x turn rate / g), at most
// leanLimit), the handlebar turns with the steering, wheels roll with the
// speed and the cranks turn while GO is held. Off the road (grass, the
// embankments) GO gives offTrackSpeed at most, so cutting across is slow. Running into something solid
// at crashSpeed or more, or landing on a mine, throws the rider: the cycle
// lies on its side for fallSeconds and is then put back on the track one
// point behind the nearest point of the route (the active object tagged "RaceRoute", its
// children in riding order), facing along it. Falling off the world
// (below fallFloor) does the same at once.
//
// Nothing moves during the countdown; once the race is over (the race's
// clock stopped) the cycle brakes to a stop by itself.
//
// Desktop keys act on their own press and release: W / Up GO, S / Down /
// Space brake, A / Left and D / Right steer.
#pragma once

#include <string>
#include <vector>

#include "engine/core/core.h"

namespace glb {

class CharacterController;
class Collider;
class RaceController;
struct ControllerHit;

// CycleControl: the ridable cycle described above.
class CycleRide : public Behaviour {
public:
    static constexpr const char* kRouteTag = "RaceRoute";
    static constexpr const char* kRoadTag = "RaceTrack";
    static constexpr const char* kTiltScheme = "tilt";

    // Riding, in metres and seconds.
    float topSpeed = 11.f;            // m/s on the flat with GO held
    float pedalAcceleration = 3.2f;   // m/s^2 from standing
    float brakeDeceleration = 7.f;    // m/s^2
    float rollingLoss = 0.25f;        // m/s^2
    float airLoss = 0.004f;           // 1/m
    float turnRadius = 5.f;           // m, the tightest turn
    float maxTurnRate = 75.f;         // degrees a second at full lock
    float leanLimit = 35.f;           // degrees
    float crashSpeed = 6.5f;          // m/s into a wall throws the rider
    float fallSeconds = 2.f;          // on the ground before being put back
    float fallFloor = -6.f;           // m: below it the cycle is put back at once
    float wheelRadius = 0.34f;        // m, for the wheels' roll
    float offTrackSpeed = 4.5f;       // m/s: the most GO gives away from the road (tagged "RaceTrack")
    // Tilt steering (sideways acceleration, in g).
    float tiltCentre = 0.f;
    float tiltDeadZone = 0.06f;
    float tiltRange = 0.3f;

    Ref<SceneObject> leanPivot;   // leans into turns and falls over in a crash
    Ref<SceneObject> wheelFront, wheelRear, cranks, handlebar;
    Ref<SceneObject> rider;  // its model animation pedals while GO is held and stops when it is not

    static void describe(Schema<CycleRide>& s);

    void onStart() override;
    void onPhysicsStep() override;
    void onFrame() override;
    void onControllerHit(const ControllerHit& hit) override;
    void onTriggerEnter(Collider& other) override;

    // The on-screen controls (press and release).
    void pressGo() { goButton_ = true; }
    void releaseGo() { goButton_ = false; }
    void pressBrake() { brakeButton_ = true; }
    void releaseBrake() { brakeButton_ = false; }
    void pressLeft() { leftButton_ = true; }
    void releaseLeft() { leftButton_ = false; }
    void pressRight() { rightButton_ = true; }
    void releaseRight() { rightButton_ = false; }
    // Takes the tilt the device is held at now as straight ahead.
    void calibrateTilt();

    float speed() const { return speed_; }
    float heading() const { return heading_; }  // degrees about up
    float steer() const { return steer_; }      // -1 left .. +1 right
    float lean() const { return lean_; }        // degrees, positive to the left
    bool fallen() const { return fallTimer_ > 0.f; }
    bool airborne() const { return !grounded_; }
    bool onRoad() const { return onRoad_; }
    int crashes() const { return crashes_; }

    // The steering a sideways tilt gives, under the dead zone and range.
    static float tiltSteer(float tiltX, float centre, float deadZone, float range);
    // The speed after one step of `dt` with these controls on a grade (rise over run).
    float nextSpeed(float v, bool go, bool brake, float grade, float dt) const;

    // Throws the rider (a crash or a mine).
    void crash();
    // Puts the cycle back on the route, at its nearest point.
    void putBackOnTrack();

private:
    RaceController* race();
    bool mayRide();
    bool raceOver();
    float steerInput() const;
    void readKeys();
    // The grade under the cycle (rise over run along its heading) and whether it is on the road.
    float groundGrade(bool& onRoad) const;
    void poseParts(float dt);
    // Turns a part by `delta` from the pose it had when the ride started.
    void turnPart(const Ref<SceneObject>& part, int slot, Vec3 delta);

    Ref<CharacterController> body_;
    Ref<RaceController> race_;
    bool raceLooked_ = false;
    bool goButton_ = false, brakeButton_ = false, leftButton_ = false, rightButton_ = false;
    bool goKey_ = false, brakeKey_ = false, leftKey_ = false, rightKey_ = false;
    float speed_ = 0.f;
    float heading_ = 0.f;
    float verticalSpeed_ = 0.f;
    float steer_ = 0.f;
    float turnRate_ = 0.f;  // degrees a second
    float lean_ = 0.f;
    float fall_ = 0.f;      // degrees the frame lies over
    float fallTimer_ = 0.f;
    float wheelAngle_ = 0.f, crankAngle_ = 0.f;
    bool grounded_ = true;
    bool onRoad_ = true;
    // The parts' own poses (lean pivot, wheels, cranks, handlebar), taken at the start.
    Quat rest_[5];
    bool wallHit_ = false;
    int crashes_ = 0;
};

// racetracks: switches on the current race's track (entry lvlNumber - 1 of
// `tracks`) and off every other, when the scene is created, so that the
// spots, opponents, finish and mines the race finds are that track's.
//
// The winner's celebration (`celebration`) is moved onto that track's finish
// line (its object named "Line").
class RaceTrackSwitch : public Behaviour {
public:
    std::vector<Ref<SceneObject>> tracks;
    Ref<SceneObject> celebration;
    static void describe(Schema<RaceTrackSwitch>& s);
    void onCreate() override;
    // The track of race `level` (1-based), clamped to the list.
    static int trackIndex(int level, int count);

private:
    static SceneObject* findNamed(SceneObject& root, const std::string& name);
};

}  // namespace glb
