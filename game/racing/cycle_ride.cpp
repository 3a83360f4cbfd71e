/*
 * Drives a race cycle from player input and, separately, switches on the track for the current
 * race. onFrame() collects key presses and poses the visible parts, while onPhysicsStep() turns
 * the held controls into speed, heading and movement. The two halves meet in shared fields such as
 * speed_, steer_ and fallTimer_. crash() starts fallTimer_, which suspends riding until
 * putBackOnTrack() clears it. RaceTrackSwitch does its work once, in onCreate(), and shares no
 * state with the cycle.
 */
#include "game/racing/cycle_ride.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics.h"
#include "engine/render/model/model.h"
#include "game/core/keys.h"
#include "game/core/prefs.h"
#include "game/core/shared.h"
#include "game/racing/race_controller.h"

namespace glb {

namespace {
constexpr float kGravity = 9.81f;
constexpr float kRadToDeg = 57.2957795f;
constexpr float kFallAngle = 80.f;        // degrees the frame lies over after a crash
constexpr float kFallRate = 240.f;        // degrees a second it goes over at
constexpr float kLeanRate = 90.f;         // degrees a second the lean follows the turn
constexpr float kStick = 1.f;             // m/s down that keeps the wheels on the ground
constexpr float kSnap = 0.6f;             // of the speed, down, to follow a falling slope
constexpr float kLaunch = 0.5f;           // m/s of climb from which the cycle leaves a crest
constexpr float kCrankTurnsPerMetre = 0.35f;
constexpr float kHandlebarLock = 22.f;    // degrees at full steer
constexpr float kSteerRate = 4.f;         // of full lock per second, buttons and keys

float horizontalLength(Vec3 v) { return std::sqrt(v.x * v.x + v.z * v.z); }
// Heading 0 points along +z and 90 along +x. putBackOnTrack() relies on the same convention when
// it calls atan2 with x first.
Vec3 headingForward(float degrees) {
    const float r = degrees / kRadToDeg;
    return {std::sin(r), 0.f, std::cos(r)};
}
}  // namespace

// Steering starts from 0 at the edge of the dead zone, so there is no jump. With centre 0, dead
// zone 0.06 and range 0.3, a tilt of 0.21 is 0.15 beyond the edge and gives 0.5. A range of 0 or
// less gives no steering and avoids the division.
float CycleRide::tiltSteer(float tiltX, float centre, float deadZone, float range) {
    const float off = tiltX - centre;
    const float beyond = std::fabs(off) - deadZone;
    if (beyond <= 0.f || range <= 0.f) return 0.f;
    const float s = std::min(1.f, beyond / range);
    return off < 0.f ? -s : s;
}

float CycleRide::nextSpeed(float v, bool go, bool brake, float grade, float dt) const {
    if (brake) v -= brakeDeceleration * dt;
    else if (go && topSpeed > 0.f) v += pedalAcceleration * std::max(0.f, 1.f - (v / topSpeed) * (v / topSpeed)) * dt;
    v -= (rollingLoss + airLoss * v * v) * dt;
    // Turns rise over run into the sine of the slope: a grade of 0.75 gives 0.6 and costs about
    // 5.9 m/s^2. A downhill has a negative grade and adds speed.
    v -= kGravity * grade / std::sqrt(1.f + grade * grade) * dt;
    // Stops at 0, so a cycle too slow for a hill stands still instead of rolling backwards.
    return std::max(0.f, v);
}

void CycleRide::onStart() {
    body_ = object().getComponent<CharacterController>();
    if (!body_) logError("CycleControl: " + object().path() + " has no CharacterController");
    heading_ = transform().eulerAngles().y;
    calibrateTilt();
    // The order fixes the slot numbers that poseParts() passes to turnPart(): 0 lean pivot, 1
    // front wheel, 2 rear wheel, 3 cranks, 4 handlebar. Changing it here alone would pose parts
    // from the wrong rest rotation.
    const Ref<SceneObject>* parts[] = {&leanPivot, &wheelFront, &wheelRear, &cranks, &handlebar};
    for (int i = 0; i < 5; ++i) rest_[i] = *parts[i] ? (*parts[i])->transform().localRotation() : Quat{};
}

// The delta is applied to the stored rest pose, not to the current rotation, so callers pass total
// angles and errors do not build up.
void CycleRide::turnPart(const Ref<SceneObject>& part, int slot, Vec3 delta) {
    if (part) part->transform().setLocalRotation(rest_[slot] * Quat::euler(delta));
}

RaceController* CycleRide::race() {
    // The first call searches at once. While no race is found, the search repeats only on frames
    // divisible by 60, to spare a scene search in each step.
    if (!raceLooked_ || (!race_ && Time::frameCount() % 60 == 0)) {
        race_ = scene().findComponent<RaceController>();
        raceLooked_ = true;
    }
    return race_.get();
}

bool CycleRide::mayRide() {
    RaceController* r = race();
    // A cycle in a scene without a race (a test track, the menu) rides freely.
    return !r || r->racing();
}

bool CycleRide::raceOver() {
    RaceController* r = race();
    return r && (r->failedTime || prefs::get(keys::alreadyCompleted) == race::kOutcome);
}

void CycleRide::calibrateTilt() {
    // Under other control schemes tiltCentre keeps its field value. Under tilt, onStart() replaces
    // that value with the current reading.
    if (prefs::get(keys::controlcheck) == kTiltScheme) tiltCentre = Input::acceleration().x;
}

// Keys have their own flags beside the button flags, so letting go of a key does not release an
// on-screen button. Keys of one action share a flag, and the latest press or release decides it.
void CycleRide::readKeys() {
    auto edge = [](bool& held, std::initializer_list<Key> keysOf) {
        for (Key k : keysOf) {
            if (Input::keyDown(k)) held = true;
            if (Input::keyUp(k)) held = false;
        }
    };
    edge(goKey_, {Key::W, Key::Up});
    edge(brakeKey_, {Key::S, Key::Down, Key::Space});
    edge(leftKey_, {Key::A, Key::Left});
    edge(rightKey_, {Key::D, Key::Right});
}

// Left and right together cancel out. Tilt is added to buttons and keys, so the sum can pass 1 and
// needs the clamp.
float CycleRide::steerInput() const {
    float s = 0.f;
    if (leftButton_ || leftKey_) s -= 1.f;
    if (rightButton_ || rightKey_) s += 1.f;
    if (prefs::get(keys::controlcheck) == kTiltScheme)
        s += tiltSteer(Input::acceleration().x, tiltCentre, tiltDeadZone, tiltRange);
    return std::clamp(s, -1.f, 1.f);
}

float CycleRide::groundGrade(bool& onRoad) const {
    RaycastHit hit;
    onRoad = false;
    // Starting 0.5 m up keeps the ray's origin out of the ground; its 1.5 m length reaches 1 m
    // below the cycle. With no hit the grade is 0 and the cycle counts as off the road.
    const Vec3 from = transform().position() + Vec3{0.f, 0.5f, 0.f};
    if (!physics::raycast(scene(), from, Vec3{0.f, -1.f, 0.f}, 1.5f, kDefaultRaycastLayers, hit, false))
        return 0.f;
    onRoad = hit.object && hit.object->compareTag(kRoadTag);
    // A nearly vertical surface counts as flat, which also keeps the division below away from 0.
    if (hit.normal.y < 0.2f) return 0.f;
    // Rise over run along the heading: the normal leans away from an uphill.
    const Vec3 f = headingForward(heading_);
    // For heading 0 and normal (0, 0.8, -0.6) this gives 0.6 / 0.8 = 0.75, an uphill.
    return -(hit.normal.x * f.x + hit.normal.z * f.z) / hit.normal.y;
}

void CycleRide::onPhysicsStep() {
    if (!body_) return;
    const float dt = Time::fixedDelta();
    // While the rider is down the step ends here, with no input, gravity or movement. The step in
    // which the timer runs out puts the cycle back.
    if (fallTimer_ > 0.f) {
        speed_ = 0.f;
        fallTimer_ -= dt;
        if (fallTimer_ <= 0.f) putBackOnTrack();
        return;
    }
    const bool ride = mayRide();
    const bool over = raceOver();
    const bool go = ride && !over && (goButton_ || goKey_);
    // A finished race forces the brake, and go is already false then, so the cycle rolls to a stop
    // whatever is held.
    const bool brake = over || brakeButton_ || brakeKey_;
    const float want = ride && !over ? steerInput() : 0.f;
    // The steering follows its goal gradually, a quarter of a second from centre to full lock, and
    // returns to centre the same way.
    steer_ = moveTowards(steer_, want, kSteerRate * dt);
    // Only speed and turning are cleared; the move below still runs, so a waiting cycle settles on
    // the ground.
    if (!ride) {
        speed_ = 0.f;
        turnRate_ = 0.f;
    } else if (grounded_) {
        const float grade = groundGrade(onRoad_);
        speed_ = nextSpeed(speed_, go, brake, grade, dt);
        // Off the road the excess speed is braked away rather than cut at once, and not below the
        // limit: with the defaults and a 0.02 s step, 4.6 would become 4.46 and is held at 4.5.
        if (!onRoad_ && speed_ > offTrackSpeed) speed_ = std::max(offTrackSpeed, speed_ - brakeDeceleration * dt);
        // Speed over radius is the turn rate in radians: 5 m/s on a 5 m radius gives about 57
        // degrees a second, and the default cap of 75 applies from about 6.5 m/s. A standing cycle
        // does not turn, and the 0.5 floor avoids dividing by 0.
        turnRate_ = steer_ * std::min(maxTurnRate, speed_ / std::max(0.5f, turnRadius) * kRadToDeg);
        heading_ += turnRate_ * dt;
    } else {
        speed_ = std::max(0.f, speed_ - airLoss * speed_ * speed_ * dt);
    }
    transform().setRotation(Quat::euler(0.f, heading_, 0.f));

    // On the ground the cycle is held down (and follows a falling slope);
    // in the air, or leaving a crest with climb, it falls.
    if (grounded_ && verticalSpeed_ <= kLaunch) verticalSpeed_ = -(kStick + kSnap * speed_);
    else verticalSpeed_ -= kGravity * dt;
    const Vec3 want3 = headingForward(heading_) * (speed_ * dt) + Vec3{0.f, verticalSpeed_ * dt, 0.f};
    const float before = speed_;
    // Must be cleared right before the move: onControllerHit() sets it, and the checks after the
    // move read it as this step's result.
    wallHit_ = false;
    const Vec3 moved = body_->move(want3);
    grounded_ = body_->isGrounded();
    const float across = horizontalLength(moved) / dt;
    // A crash needs a wall ahead, enough speed and the loss of more than half of it. Hitting at 8
    // m/s and still covering 3 throws the rider; still covering 5 only slows the cycle to 5.
    if (wallHit_ && before >= crashSpeed && across < before * 0.5f) {
        crash();
        return;
    }
    // A wall in the way takes the speed it stopped. (Sliding over the ground
    // along a slope shortens the step a little; that is the grade's business.)
    if (wallHit_ && across < speed_) speed_ = across;
    // Keeps the vertical speed really achieved. Riding up a ramp leaves it positive, and once
    // above kLaunch the next step applies gravity instead of the downward hold, which lets the
    // cycle take off.
    if (grounded_) verticalSpeed_ = moved.y / dt;
    if (transform().position().y < fallFloor) {
        // The order matters: crash() counts the fall and starts the timer, then putBackOnTrack()
        // clears it, so there is no wait on the ground.
        crash();
        putBackOnTrack();
    }
}

void CycleRide::onControllerHit(const ControllerHit& hit) {
    // The ground and ramps are ridden on; a wall is something steep ahead.
    if (hit.normal.y > 0.6f) return;
    const Vec3 f = headingForward(heading_);
    // Compares the wall's normal with the heading: about -1 is head-on and 0 is a wall alongside,
    // which the cycle may slide along without being stopped.
    if (hit.normal.x * f.x + hit.normal.z * f.z < -0.5f) wallHit_ = true;
}

void CycleRide::onTriggerEnter(Collider& other) {
    if (other.object().compareTag(race::kMineTag)) crash();
}

void CycleRide::crash() {
    // A second hit while lying down neither counts again nor extends the wait.
    if (fallTimer_ > 0.f) return;
    ++crashes_;
    fallTimer_ = fallSeconds;
    speed_ = 0.f;
    verticalSpeed_ = 0.f;
    // The on-screen buttons must be pressed again after a fall. The key flags stay, since they
    // follow the keys' own releases.
    goButton_ = brakeButton_ = leftButton_ = rightButton_ = false;
}

// The fall state is cleared before the route is looked up, so without a route the cycle can still
// ride on from where it lies.
void CycleRide::putBackOnTrack() {
    fallTimer_ = 0.f;
    fall_ = 0.f;
    speed_ = 0.f;
    verticalSpeed_ = 0.f;
    SceneObject* route = scene().findWithTag(kRouteTag);
    const int n = route ? static_cast<int>(route->children().size()) : 0;
    if (n < 2) {
        logError("CycleControl: no route (an active object tagged \"RaceRoute\" with two points or more)");
        return;
    }
    const Vec3 here = transform().position();
    int best = 0;
    float bestDist = 1e30f;
    for (int i = 0; i < n; ++i) {
        const Vec3 d = route->child(i)->transform().position() - here;
        const float dd = d.x * d.x + d.y * d.y + d.z * d.z;
        if (dd < bestDist) {
            bestDist = dd;
            best = i;
        }
    }
    // One point back from the nearest, so a rider who hit something is not put into it.
    best = std::max(0, best - 1);
    // With five points and point 3 nearest, best becomes 2 and ahead 3, so the cycle stands on
    // point 2 facing point 3. If point 0 is nearest, it stays there and faces point 1.
    const int ahead = std::min(best + 1, n - 1);
    const int from = ahead == best ? best - 1 : best;
    const Vec3 a = route->child(from)->transform().position();
    const Vec3 b = route->child(ahead)->transform().position();
    heading_ = std::atan2(b.x - a.x, b.z - a.z) * kRadToDeg;
    transform().setPositionAndRotation(route->child(best)->transform().position() + Vec3{0.f, 0.3f, 0.f},
                                       Quat::euler(0.f, heading_, 0.f));
    // The cycle is set down 0.3 m above the point, so it starts as airborne and gravity lowers it
    // before pedalling works again.
    grounded_ = false;
}

void CycleRide::poseParts(float dt) {
    // Balances turning force against gravity: 4 m/s at 0.8 radians a second gives about 18
    // degrees, negated so that a right turn leans right. During a fall the present lean is kept.
    const float wantLean = fallTimer_ > 0.f
                               ? lean_
                               : std::clamp(-std::atan2(speed_ * turnRate_ / kRadToDeg, kGravity) * kRadToDeg,
                                            -leanLimit, leanLimit);
    lean_ = moveTowards(lean_, wantLean, kLeanRate * dt);
    fall_ = moveTowards(fall_, fallTimer_ > 0.f ? kFallAngle : 0.f, kFallRate * dt);
    // The cycle falls to the side it already leans to: a lean of -10 ends at -90, and an upright
    // cycle ends at +80.
    turnPart(leanPivot, 0, {0.f, 0.f, lean_ + (lean_ < 0.f ? -fall_ : fall_)});
    turnPart(handlebar, 4, {0.f, steer_ * kHandlebarLock, 0.f});
    if (wheelRadius > 0.f) wheelAngle_ = std::fmod(wheelAngle_ + speed_ * dt / wheelRadius * kRadToDeg, 360.f);
    turnPart(wheelFront, 1, {wheelAngle_, 0.f, 0.f});
    turnPart(wheelRear, 2, {wheelAngle_, 0.f, 0.f});
    const bool pedalling = (goButton_ || goKey_) && fallTimer_ <= 0.f && dt > 0.f;
    if (pedalling)
        crankAngle_ = std::fmod(crankAngle_ + std::max(speed_, 2.f) * dt * kCrankTurnsPerMetre * 360.f, 360.f);
    turnPart(cranks, 3, {crankAngle_, 0.f, 0.f});
    if (rider)
        if (ModelAnimation* legs = rider->getComponent<ModelAnimation>()) legs->playing = pedalling;
}

void CycleRide::onFrame() {
    // Read before posing, so a key pressed in this frame already moves the cranks.
    readKeys();
    poseParts(Time::delta());
}

// "speed" can be written from outside, while "fallen" and "crashes" have empty setters that ignore
// writes.
void CycleRide::describe(Schema<CycleRide>& s) {
    s.field("topSpeed", &CycleRide::topSpeed)
        .field("pedalAcceleration", &CycleRide::pedalAcceleration)
        .field("brakeDeceleration", &CycleRide::brakeDeceleration)
        .field("rollingLoss", &CycleRide::rollingLoss)
        .field("airLoss", &CycleRide::airLoss)
        .field("turnRadius", &CycleRide::turnRadius)
        .field("maxTurnRate", &CycleRide::maxTurnRate)
        .field("leanLimit", &CycleRide::leanLimit)
        .field("crashSpeed", &CycleRide::crashSpeed)
        .field("fallSeconds", &CycleRide::fallSeconds)
        .field("fallFloor", &CycleRide::fallFloor)
        .field("wheelRadius", &CycleRide::wheelRadius)
        .field("offTrackSpeed", &CycleRide::offTrackSpeed)
        .field("tiltCentre", &CycleRide::tiltCentre)
        .field("tiltDeadZone", &CycleRide::tiltDeadZone)
        .field("tiltRange", &CycleRide::tiltRange)
        .field("leanPivot", &CycleRide::leanPivot)
        .field("wheelFront", &CycleRide::wheelFront)
        .field("wheelRear", &CycleRide::wheelRear)
        .field("cranks", &CycleRide::cranks)
        .field("handlebar", &CycleRide::handlebar)
        .field("rider", &CycleRide::rider)
        .property<float>("speed", [](const CycleRide& c) { return c.speed_; }, [](CycleRide& c, const float& v) { c.speed_ = v; })
        .property<bool>("fallen", [](const CycleRide& c) { return c.fallen(); }, [](CycleRide&, const bool&) {})
        .property<int>("crashes", [](const CycleRide& c) { return c.crashes_; }, [](CycleRide&, const int&) {})
        .op("onGo", &CycleRide::pressGo)
        .op("offGo", &CycleRide::releaseGo)
        .op("onBrake", &CycleRide::pressBrake)
        .op("offBrake", &CycleRide::releaseBrake)
        .op("onLeft", &CycleRide::pressLeft)
        .op("offLeft", &CycleRide::releaseLeft)
        .op("onRight", &CycleRide::pressRight)
        .op("offRight", &CycleRide::releaseRight)
        .op("calibrateTilt", &CycleRide::calibrateTilt);
}

// -- racetracks --------------------------------------------------------------------

int RaceTrackSwitch::trackIndex(int level, int count) {
    // Levels outside the list use the nearest end: with five tracks, level 0 gives index 0 and
    // level 7 gives 4. An empty list gives -1, which onCreate() takes as no track.
    if (count <= 0) return -1;
    return std::clamp(level, 1, count) - 1;
}

void RaceTrackSwitch::onCreate() {
    const int pick = trackIndex(LevelChoice::currentLevel, static_cast<int>(tracks.size()));
    for (int i = 0; i < static_cast<int>(tracks.size()); ++i)
        if (tracks[i]) tracks[i]->setActive(i == pick);
    // The celebration keeps its place if there is no picked track, its entry is unset or it has no
    // "Line".
    if (!celebration || pick < 0 || !tracks[pick]) return;
    if (SceneObject* line = findNamed(*tracks[pick], "Line"))
        celebration->transform().setPositionAndRotation(line->transform().position(), line->transform().rotation());
}

// Searches depth first with the root included, so the first match in child order wins.
SceneObject* RaceTrackSwitch::findNamed(SceneObject& root, const std::string& name) {
    if (root.name() == name) return &root;
    for (auto& c : root.children())
        if (SceneObject* o = findNamed(*c, name)) return o;
    return nullptr;
}

void RaceTrackSwitch::describe(Schema<RaceTrackSwitch>& s) {
    s.field("tracks", &RaceTrackSwitch::tracks).field("celebration", &RaceTrackSwitch::celebration);
}

}  // namespace glb
