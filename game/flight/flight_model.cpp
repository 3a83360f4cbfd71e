/*
 * Turns stored settings, sensor readings and on-screen controls into the motion of one aeroplane.
 * TiltAxis and ThrottleAxis publish their values as virtual axes; on each physics step
 * AeroplaneInput applies the button and joystick turns straight to the transform, reads its four
 * axes and passes roll, pitch, yaw and throttle to AeroplaneFlightModel::Move. Move then runs a
 * fixed chain of measurements and forces in which later steps use results of earlier ones.
 * LandingGear reads the resulting altitude back from the model, and EngineFlame holds the engine
 * particles at their starting look. Much of the state shared with other parts of the game goes
 * through prefs keys, so a changed key or value here affects its other readers too.
 */
#include "game/flight/flight_model.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input.h"
#include "engine/input/virtual_input.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/render/animator.h"
#include "engine/render/model/model.h"
#include "engine/render/particles.h"
#include "engine/ui/widgets.h"
#include "game/core/keys.h"
#include "game/core/prefs.h"

namespace glb {

namespace {
constexpr float kRadToDeg = 57.29578f;
constexpr float kDegToRad = 3.14159265f / 180.f;

bool isScheme(const char* scheme) { return prefs::get(keys::controlcheck) == scheme; }

// A vector shorter than 1e-6 gives zero rather than a division by almost nothing, so a standing
// aeroplane gets no lift direction instead of NaN.
Vec3 safeNormalized(Vec3 v) {
    const float len = length(v);
    return len > 1e-6f ? v / len : Vec3::zero();
}
}  // namespace

// -- AeroplaneController -----------------------------------------------------

RigidBody* AeroplaneFlightModel::body() const {
    // Looked up on first use and kept. While no body is found each call searches again and returns
    // null, so callers must check the result.
    if (!body_) body_ = object().getComponent<RigidBody>();
    return body_.get();
}

void AeroplaneFlightModel::onStart() {
    // A "yes" left in the store would make onFrame freeze the body as soon as the flight starts.
    prefs::set(keys::PlanHandBrkez, "no");
    if (RigidBody* b = body()) {
        // Taken before the first Move, because adjustDrag overwrites both values on the body and
        // always builds on these two. Reading them later would take in drag that the model itself
        // had added.
        originalDrag_ = b->drag();
        originalAngularDrag_ = b->angularDrag();
    }
    // The wheels roll freely on the ground.
    const auto wheels = object().getComponentsInChildren<WheelCollider>(true);
    // Starts at 0, the centre of mass, so it ends at 0 or below even when no wheel sits behind the
    // centre.
    float mainGear = 0;  // the rearmost mount, along the aeroplane's nose
    for (WheelCollider* wheel : wheels) {
        wheel->motorTorque = kWheelTorque;
        mainGear = std::min(mainGear, mountAhead(*wheel));
    }
    // A second pass, since the rearmost mount is known only after all wheels have been seen. A
    // nose wheel 4 m ahead with the main gear 1 m behind gets a wheelbase of 4 - (-1) = 5 m.
    // Wheels level with or behind the centre are not steered.
    noseWheels_.clear();
    for (WheelCollider* wheel : wheels)
        if (const float ahead = mountAhead(*wheel); ahead > 0.f) noseWheels_.push_back({wheel, ahead - mainGear});
}

// Signed distance along the nose from the centre of mass to the wheel: positive ahead, negative
// behind. Without a body the object's own position stands in for the centre.
float AeroplaneFlightModel::mountAhead(const WheelCollider& wheel) const {
    const Vec3 mount = wheel.transform().transformPoint(wheel.center);
    RigidBody* b = body();
    const Vec3 centre = b ? b->worldCenterOfMass() : transform().position();
    return dot(mount - centre, transform().forward());
}

// On the ground the nose wheel turns with the aeroplane: it points along the
// path its contact takes while the aeroplane turns at this rate about the main
// wheels, so it shows the turn and never drags across it.
void AeroplaneFlightModel::steerNoseWheels(float turnDegreesPerSecond) {
    // The floor of 0.5 keeps the division below finite when the aeroplane turns on the spot.
    const float speed = std::max(forwardSpeed_, 0.5f);
    for (NoseWheel& n : noseWheels_) {
        WheelCollider* wheel = n.wheel.get();
        if (!wheel) continue;
        // Sideways speed at the nose is turn rate times wheelbase, and its ratio to forward speed
        // is the tangent of the steering angle. At 20 degrees per second, 5 m and 10 m/s that is
        // atan(0.349 * 5 / 10), about 9.9 degrees. A turn of 0 sets the wheel straight again.
        const float angle = std::atan(turnDegreesPerSecond * kDeg2Rad * n.wheelbase / speed) * kRad2Deg;
        wheel->steerAngle = clamp(angle, -kMaxNoseWheelSteer, kMaxNoseWheelSteer);
    }
}

void AeroplaneFlightModel::onFrame() {
    // The constraint check keeps the freeze from being applied again on each frame while the key
    // stays "yes". Setting the key back does not release the body here.
    if (prefs::get(keys::PlanHandBrkez) == "yes")
        if (RigidBody* b = body(); b && b->constraints() != RigidbodyConstraints::FreezeAll) b->freezeAll();
}

// Call once per physics step, since the steps scale by the fixed step time. The order matters:
// autoLevel needs the fresh angles, the throttle step steers the nose wheels by the forward speed,
// and alignWithVelocity sets the aeroFactor_ that lift and torque use.
void AeroplaneFlightModel::Move(float rollInput, float pitchInput, float yawInput, float throttleInput,
                                bool airBrakes) {
    // Clamped before autoLevel runs; the values autoLevel puts in place of a zero input are not
    // clamped again.
    rollInput_ = clamp(rollInput, -1.f, 1.f);
    pitchInput_ = clamp(pitchInput, -1.f, 1.f);
    yawInput_ = clamp(yawInput, -1.f, 1.f);
    throttleInput_ = clamp(throttleInput, -1.f, 1.f);
    airBrakes_ = airBrakes;
    measureAttitude();
    autoLevel();
    measureForwardSpeed();
    controlThrottle();
    adjustDrag();
    alignWithVelocity();
    addThrustAndLift();
    addTorque();
    measureAltitude();
}

// Expresses the level heading and the level right-hand direction in the aeroplane's own axes and
// reads the angles off with atan2, in radians. Nose up is negative: climbing at 10 degrees gives a
// pitch of about -0.175. Right wing down is a positive roll.
void AeroplaneFlightModel::measureAttitude() {
    const Transform& t = transform();
    Vec3 flatForward = t.forward();
    flatForward.y = 0;
    // With the nose exactly vertical there is no level heading, so both angles keep their last
    // values.
    if (sqrLength(flatForward) > 0.f) {
        flatForward = safeNormalized(flatForward);
        const Vec3 localFlatForward = t.inverseTransformDirection(flatForward);
        pitchAngle_ = std::atan2(localFlatForward.y, localFlatForward.z);
        const Vec3 flatRight = cross(Vec3::up(), flatForward);
        const Vec3 localFlatRight = t.inverseTransformDirection(flatRight);
        rollAngle_ = std::atan2(localFlatRight.y, localFlatRight.x);
    }
}

void AeroplaneFlightModel::autoLevel() {
    // Needed even when the pilot is steering, because addTorque uses it to turn a banked
    // aeroplane.
    bankedTurnAmount_ = std::sin(rollAngle_);
    // Only an input of exactly 0 counts as hands off. The correction is opposite to the angle, so
    // it turns the aeroplane back towards level.
    if (rollInput_ == 0.f) rollInput_ = -rollAngle_ * m_AutoRollLevel;
    // The second term raises the nose in a bank, whichever side is down, because the sine is
    // squared. At 30 degrees of roll the sine is 0.5, so it subtracts 0.25 * m_AutoTurnPitch, and
    // negative pitch is nose up.
    if (pitchInput_ == 0.f)
        pitchInput_ = -pitchAngle_ * m_AutoPitchLevel -
                      std::fabs(bankedTurnAmount_ * bankedTurnAmount_ * m_AutoTurnPitch);
}

void AeroplaneFlightModel::measureForwardSpeed() {
    const float setting = prefs::get(keys::powerpluszPP);
    // The boost key wins over the speed setting. With any of these three the figure is a target,
    // not the measured speed: alignWithVelocity pulls the body towards it, and lift, torque and
    // angular drag scale with it.
    if (prefs::get(keys::LongPressEventTriggerHeightU_P) == 10) forwardSpeed_ = kBoostSpeed;
    else if (setting == kFastSetting) forwardSpeed_ = kFastSpeed;
    else if (setting == kMediumSetting) forwardSpeed_ = kMediumSpeed;
    else {
        // With no preset the real speed along the nose is used. Sliding backwards counts as 0, and
        // so does a missing body.
        RigidBody* b = body();
        const Vec3 local = b ? transform().inverseTransformDirection(b->velocity()) : Vec3::zero();
        forwardSpeed_ = std::max(0.f, local.z);
    }
}

void AeroplaneFlightModel::controlThrottle() {
    const float dt = Time::fixedDelta();
    // An immobilized aeroplane ignores the pilot and winds its throttle down gradually instead of
    // cutting it.
    if (immobilized_) throttleInput_ = -0.5f;
    // The input is a rate, not a position: 0 holds the throttle where it is. With a change speed
    // of 0.3, full input takes about 3.3 s from idle to full.
    throttle_ = clamp01(throttle_ + throttleInput_ * dt * m_ThrottleChangeSpeed);
    if (prefs::get(keys::lvlnum_selected) == kTaxiLevel) {
        enginePower_ = throttle_ * m_MaxEnginePower * kTaxiEngineFactor;
        const float steer = prefs::get(keys::LongPressleftright);
        // A stored 1 turns left, since a positive angle about the up axis turns right, and -1
        // turns right. Any other value goes straight. The aeroplane is turned directly here, so it
        // can steer at standstill, where addTorque gives nothing.
        const float turn = steer == 1.f ? -kTaxiTurnRate : steer == -1.f ? kTaxiTurnRate : 0.f;
        if (turn != 0.f) transform().rotate(Vec3::up(), turn * dt);
        steerNoseWheels(turn);
    } else {
        enginePower_ = throttle_ * m_MaxEnginePower * kEngineFactor;
    }
}

void AeroplaneFlightModel::adjustDrag() {
    RigidBody* b = body();
    if (!b) return;
    // Worked out afresh from the original drag, so it does not build up from step to step. A base
    // of 0.1, a factor of 0.001 and a speed of 50 give 0.15; an air brake effect of 3 makes that
    // 0.45.
    const float extra = length(b->velocity()) * m_DragIncreaseFactor;
    b->setDrag(airBrakes_ ? (originalDrag_ + extra) * m_AirBrakesEffect : originalDrag_ + extra);
    // Scales with forward speed, so at standstill the angular drag is 0.
    b->setAngularDrag(originalAngularDrag_ * forwardSpeed_);
}

void AeroplaneFlightModel::alignWithVelocity() {
    RigidBody* b = body();
    if (!b) return;
    const Vec3 velocity = b->velocity();
    // At rest there is no direction to compare with the nose, so aeroFactor_ keeps the value of an
    // earlier step.
    if (sqrLength(velocity) <= 0.f) return;
    const float dt = Time::fixedDelta();
    const Vec3 nose = transform().forward();
    const Vec3 direction = safeNormalized(velocity);
    const float cosine = dot(nose, direction);
    // The squared cosine of the angle between nose and path: 1 when flying straight ahead, 0.25 at
    // 60 degrees, 0 when sliding sideways. It fades pull, lift and torque as the aeroplane leaves
    // its line.
    aeroFactor_ = cosine * cosine;
    // Moves the velocity part of the way towards the nose direction at forwardSpeed_. At a speed
    // of 50, factor 1, effect 0.02 and a step of 0.02 s, that is 2% of the gap per step. The clamp
    // prevents overshooting the target.
    const Vec3 pulled = lerp(velocity, nose * forwardSpeed_,
                             clamp01(forwardSpeed_ * aeroFactor_ * m_AerodynamicEffect * dt));
    b->setVelocity(pulled);
    if (sqrLength(pulled) > 0.f) {
        // Turns the nose towards the path as well, so the two meet from both sides. Passing the
        // current up direction keeps the bank, and the length check above is there because a zero
        // vector has no direction to look along.
        const Quat toward = Quat::lookRotation(pulled, transform().up());
        b->setRotation(slerp(b->rotation(), toward, m_AerodynamicEffect * dt));
    }
}

void AeroplaneFlightModel::addThrustAndLift() {
    RigidBody* b = body();
    if (!b) return;
    Vec3 force = enginePower_ * transform().forward();
    // Perpendicular to both the path and the wings, so it tilts with the bank and points straight
    // up in level flight.
    const Vec3 liftDirection = safeNormalized(cross(b->velocity(), transform().right()));
    // Falls evenly from 1 at standstill to 0 at m_ZeroLiftSpeed. Multiplied by the squared speed
    // below, lift first grows, peaks at two thirds of that speed and then drops, which limits how
    // far speed alone can lift the aeroplane.
    const float zeroLiftFactor = 1.f - inverseLerp(0.f, m_ZeroLiftSpeed, forwardSpeed_);
    const float liftPower = forwardSpeed_ * forwardSpeed_ * m_Lift * zeroLiftFactor * aeroFactor_;
    force += liftPower * liftDirection;
    b->addForce(force);
}

void AeroplaneFlightModel::addTorque() {
    RigidBody* b = body();
    if (!b) return;
    const Transform& t = transform();
    Vec3 torque = pitchInput_ * m_PitchEffect * t.right();
    torque += yawInput_ * kYawBoost * m_YawEffect * t.up();
    // Subtracted because a positive turn about the nose rolls left, while a positive roll input
    // means right wing down.
    torque -= rollInput_ * m_RollEffect * t.forward();
    // Yaws towards the lowered wing, so banking alone turns the aeroplane.
    torque += bankedTurnAmount_ * m_BankedTurnEffect * t.up();
    // Control strength follows airflow: no forward speed, or a full sideways slide, means no
    // torque at all.
    b->addTorque(torque * (forwardSpeed_ * aeroFactor_));
}

void AeroplaneFlightModel::measureAltitude() {
    // The ray starts below the origin, past any colliders in between, and the offset is added back
    // to the hit distance. With an offset of 10, a hit after 40 means an altitude of 50.
    const Vec3 from = transform().position() + Vec3::down() * kAltitudeRayStart;
    RaycastHit hit;
    // If the ray hits nothing, the world height is used, which matches the altitude only over
    // ground at height 0.
    if (physics::raycast(from, Vec3::down(), hit)) altitude_ = hit.distance + kAltitudeRayStart;
    else altitude_ = transform().position().y;
}

void AeroplaneFlightModel::describe(Schema<AeroplaneFlightModel>& s) {
    // The flight state is the model's own: readable, never set from outside.
    const auto ignoreWrite = [](AeroplaneFlightModel&, const float&) {};
    s.field("m_MaxEnginePower", &AeroplaneFlightModel::m_MaxEnginePower)
        .field("m_Lift", &AeroplaneFlightModel::m_Lift)
        .field("m_ZeroLiftSpeed", &AeroplaneFlightModel::m_ZeroLiftSpeed)
        .field("m_RollEffect", &AeroplaneFlightModel::m_RollEffect)
        .field("m_PitchEffect", &AeroplaneFlightModel::m_PitchEffect)
        .field("m_YawEffect", &AeroplaneFlightModel::m_YawEffect)
        .field("m_BankedTurnEffect", &AeroplaneFlightModel::m_BankedTurnEffect)
        .field("m_AerodynamicEffect", &AeroplaneFlightModel::m_AerodynamicEffect)
        .field("m_AutoTurnPitch", &AeroplaneFlightModel::m_AutoTurnPitch)
        .field("m_AutoRollLevel", &AeroplaneFlightModel::m_AutoRollLevel)
        .field("m_AutoPitchLevel", &AeroplaneFlightModel::m_AutoPitchLevel)
        .field("m_AirBrakesEffect", &AeroplaneFlightModel::m_AirBrakesEffect)
        .field("m_ThrottleChangeSpeed", &AeroplaneFlightModel::m_ThrottleChangeSpeed)
        .field("m_DragIncreaseFactor", &AeroplaneFlightModel::m_DragIncreaseFactor)
        .property<float>("Altitude", [](const AeroplaneFlightModel& m) { return m.altitude(); }, ignoreWrite)
        .property<float>("Throttle", [](const AeroplaneFlightModel& m) { return m.throttle(); }, ignoreWrite)
        .property<float>("ForwardSpeed", [](const AeroplaneFlightModel& m) { return m.forwardSpeed(); }, ignoreWrite)
        .property<float>("EnginePower", [](const AeroplaneFlightModel& m) { return m.enginePower(); }, ignoreWrite)
        .property<float>("RollAngle", [](const AeroplaneFlightModel& m) { return m.rollAngle(); }, ignoreWrite)
        .property<float>("PitchAngle", [](const AeroplaneFlightModel& m) { return m.pitchAngle(); }, ignoreWrite)
        .op("Immobilize", &AeroplaneFlightModel::Immobilize)
        .op("Reset", &AeroplaneFlightModel::Reset);
}

// -- AeroplaneUserControl4Axis -----------------------------------------------

AeroplaneFlightModel* AeroplaneInput::model() const {
    if (!model_) model_ = object().getComponent<AeroplaneFlightModel>();
    return model_.get();
}

void AeroplaneInput::onCreate() {
    goingUp = goingRightLeft = 0;
    // These are ceilings for the button ramps, not delays: the ramp value serves both as time held
    // and as degrees per step.
    waitTime = waitTime2 = 0.5f;
    timer = timer2 = 0;
    checkone = checkone2 = 0;
}

void AeroplaneInput::GoUpDown(float v) {
    // The turn buttons act in the manual and tilt schemes; with the joystick the call is ignored.
    if (isScheme("manual") || isScheme("tilt")) goingUp = v;
}

void AeroplaneInput::GoLftRft(float w) {
    if (isScheme("manual") || isScheme("tilt")) goingRightLeft = w;
}

namespace {
// One step of a button ramp: held, the rate grows by the step time up to the
// limit; released, it fades by the step time back to 0 in the direction the
// button last turned. Returns the signed degrees to turn this step
// (positive for the button that stores a negative value).
float rampStep(float button, float& t, float limit, int& direction, float dt) {
    // With a step of 0.02 s and a limit of 0.5, holding the button gives 0.02, 0.04 and so on,
    // reaching about 0.5 degrees per step after 25 steps, roughly 6.5 degrees in total. Letting go
    // fades over the same time.
    if (button < 0.f) {
        if (t < limit) t += dt;
        direction = 1;
        return t;
    }
    // The ramp value is shared by both directions, so going straight from one button to the other
    // reverses the turn at the current rate, without fading through 0 first.
    if (button > 0.f) {
        if (t < limit) t += dt;
        direction = 2;
        return -t;
    }
    if (t > 0.f) {
        // The clamp below stops the last step from going under 0, which would turn the aeroplane
        // the other way.
        t -= dt;
        if (t < 0.f) t = 0.f;
        return direction == 1 ? t : direction == 2 ? -t : 0.f;
    }
    t = 0.f;
    return 0.f;
}
}  // namespace

void AeroplaneInput::onPhysicsStep() {
    const float dt = Time::fixedDelta();
    // Scales all direct turns below. The model reads the same key to choose its forward speed, so
    // changing its values affects both handling and speed.
    const float p = prefs::get(keys::powerpluszPP);

    const float leftRight = prefs::get(keys::LongPressleftright);
    // Only an exact -1, 0 or 1 is taken as a command; any other stored number leaves the last
    // command in force.
    if (leftRight == 1.f || leftRight == 0.f || leftRight == -1.f) GoLftRft(leftRight);
    const float upDown = prefs::get(keys::LongPressupdown);
    if (upDown == 1.f || upDown == 0.f || upDown == -1.f) GoUpDown(upDown);

    Transform& t = transform();
    if (isScheme("joystick")) {
        // No ramp here: the stored stick value times the power is the angle for this step, so the
        // turn stops as soon as the value is 0.
        t.rotate(Vec3::right(), prefs::get(keys::verticnt) * p);
        t.rotate(Vec3::forward(), -prefs::get(keys::horizonnt) * p);
    }
    // Positive about the right axis lowers the nose; positive about the nose rolls left.
    if (const float pitch = rampStep(goingUp, timer, waitTime, checkone, dt); pitch != 0.f)
        t.rotate(Vec3::right(), pitch * p);
    if (const float roll = rampStep(goingRightLeft, timer2, waitTime2, checkone2, dt); roll != 0.f)
        t.rotate(Vec3::forward(), -roll * p);

    float roll = VirtualInput::axis("Mouse X");
    float pitch = VirtualInput::axis("Mouse Y");
    const float yaw = VirtualInput::axis("Horizontal");
    const float throttle = VirtualInput::axis("Vertical");
    // The "Fire1" button is read but the shared switch decides, always.
    (void)VirtualInput::button("Fire1");
    const bool airBrakes = AirBrakes;

    AeroplaneFlightModel* m = model();
    if (!m) return;
    // The axis asks for an angle, not a turn rate, and the input sent is the gap still to close.
    // With a maximum of 80 degrees, an axis of 0.5 asks for 0.698 rad; at a roll of 0.5 rad the
    // input is 0.198. The angle read here dates from the previous Move, which measures again once
    // called.
    roll = clamp(roll * maxRollAngle * kDegToRad - m->rollAngle(), -1.f, 1.f);
    pitch = clamp(pitch * maxPitchAngle * kDegToRad - m->pitchAngle(), -1.f, 1.f);
    m->Move(roll, pitch, yaw, throttle, airBrakes);
}

void AeroplaneInput::describe(Schema<AeroplaneInput>& s) {
    s.field("maxRollAngle", &AeroplaneInput::maxRollAngle)
        .field("maxPitchAngle", &AeroplaneInput::maxPitchAngle)
        .field("goingUp", &AeroplaneInput::goingUp)
        .field("goingRightLeft", &AeroplaneInput::goingRightLeft)
        .field("waitTime", &AeroplaneInput::waitTime)
        .field("timer", &AeroplaneInput::timer)
        .field("waitTime2", &AeroplaneInput::waitTime2)
        .field("timer2", &AeroplaneInput::timer2)
        .field("checkone", &AeroplaneInput::checkone)
        .field("checkone2", &AeroplaneInput::checkone2)
        .op("GoUpDown", &AeroplaneInput::GoUpDown)
        .op("GoLftRft", &AeroplaneInput::GoLftRft);
}

// -- LandingGear -------------------------------------------------------------

void LandingGear::onStart() {
    // onetimecheck makes the two gear buttons take turns, with opening first. onlyonetimecheck
    // allows a single automatic raise per start, so gear lowered by hand afterwards stays down.
    onetimecheck = false;
    onlyonetimecheck = false;
    plane_ = object().getComponent<AeroplaneFlightModel>();
    // The component may sit on the gear object itself or on a parent, so both places are searched.
    if (!plane_) plane_ = object().getComponentInParent<AeroplaneFlightModel>();
    if (!animator) animator = object().getComponentInChildren<Animator>(true);
    body_ = object().getComponentInParent<RigidBody>();
}

void LandingGear::onFrame() {
    const float altitude = plane_ ? plane_->altitude() : 0.f;
    prefs::set(keys::checkaltitude, altitude);
    // Without this check, gear still down above the height would also be raised during a descent.
    const bool climbing = body_ && body_->velocity().y > 0.f;
    const std::string gearButton = prefs::get(keys::TIREOPEN);
    // Tested before the buttons. A press in the same frame is not lost: its key is left untouched
    // and is handled on the next frame.
    if (state == State::Lowered && altitude > raiseAtAltitude && climbing && !onlyonetimecheck) {
        state = State::Raised;
        onlyonetimecheck = true;
    } else if (gearButton == "opentire" && !onetimecheck) {
        onetimecheck = true;
        // Overwriting the key uses up the press, so it is handled once and not again on the
        // following frames.
        prefs::set(keys::TIREOPEN, "NO");
        state = State::Lowered;
        prefs::set(keys::planegearonoff, "closedopen");
    } else if (gearButton == "closetire" && onetimecheck) {
        onetimecheck = false;
        prefs::set(keys::TIREOPEN, "NO");
        state = State::Raised;
        prefs::set(keys::planegearonoff, "closedopen");
    }
    // The animator receives the enum's number, so changing the order or values of State would
    // break its transitions.
    if (animator) animator->setInteger("GearState", static_cast<int>(state));
    // The clip starts only when the state differs from the one last shown; playing it on each
    // frame would keep restarting it.
    if (gearAnimation && state != shown_) gearAnimation->play(state == State::Raised ? "GearUp" : "GearDown");
    shown_ = state;
}

void LandingGear::describe(Schema<LandingGear>& s) {
    s.field("raiseAtAltitude", &LandingGear::raiseAtAltitude)
        .field("lowerAtAltitude", &LandingGear::lowerAtAltitude)
        .field("m_State", &LandingGear::state, {{"Raised", State::Raised}, {"Lowered", State::Lowered}})
        .field("m_Animator", &LandingGear::animator)
        .field("gearAnimation", &LandingGear::gearAnimation)
        .field("onetimecheck", &LandingGear::onetimecheck)
        .field("onlyonetimecheck", &LandingGear::onlyonetimecheck);
}

// -- TiltInput ---------------------------------------------------------------

void TiltAxis::onEnable() {
    // The mouse position mappings write to the virtual mouse directly and need no axis name.
    if (mapping != Mapping::NamedAxis) return;
    registered_ = VirtualInput::registerAxis(axisName, this);
    if (!registered_) logInfo("There is already a virtual axis named " + axisName + " registered.");
}

void TiltAxis::onDisable() {
    // Only the link that owns the name may remove it; otherwise disabling a rejected duplicate
    // would take the axis from its owner.
    if (registered_) VirtualInput::unregisterAxis(axisName, this);
    registered_ = false;
}

float TiltAxis::value() const {
    const float sensitivity = prefs::get(keys::powerpluszPPtt);
    // Maps the scaled angle from -fullTiltAngle..fullTiltAngle to -1..1. With a full tilt of 25
    // and a sensitivity of 1, 12.5 degrees gives 0.75 * 2 - 1 = 0.5; a sensitivity of 2 reaches 1
    // at the same tilt.
    return clamp(inverseLerp(-fullTiltAngle, fullTiltAngle, angle * sensitivity) * 2.f - 1.f, -1.f, 1.f);
}

void TiltAxis::onFrame() {
    const Vec3 a = Input::acceleration();
    // An all-zero acceleration carries no direction, so the last angle is kept. The same holds in
    // other schemes, and the value of that kept angle is still published below.
    if (sqrLength(a) > 0.f && isScheme("tilt")) {
        // Measures gravity against the device's downward axis: readings of x = 0.5 and y = -0.866
        // give 30 degrees. The offset moves the neutral position to a comfortable holding angle.
        angle = (tiltAroundAxis == Around::ForwardAxis ? std::atan2(a.x, -a.y) : std::atan2(a.z, -a.y)) * kRadToDeg +
                centreAngleOffset;
    }
    const float v = value();
    switch (mapping) {
    case Mapping::NamedAxis:
        // A link that lost the name to an earlier one leaves that axis alone.
        if (registered_) VirtualInput::setAxis(axisName, v);
        break;
    case Mapping::MousePositionX: VirtualInput::setVirtualMousePositionX(v * static_cast<float>(Screen::width())); break;
    case Mapping::MousePositionY: VirtualInput::setVirtualMousePositionY(v * static_cast<float>(Screen::width())); break;
    case Mapping::MousePositionZ: VirtualInput::setVirtualMousePositionZ(v * static_cast<float>(Screen::width())); break;
    }
}

void TiltAxis::raiseTilt() { tiltupward = std::min(1.f, tiltupward + 0.1f); }

void TiltAxis::describe(Schema<TiltAxis>& s) {
    s.field("angle", &TiltAxis::angle)
        .field("mapping", &TiltAxis::mapping,
               {{"NamedAxis", Mapping::NamedAxis},
                {"MousePositionX", Mapping::MousePositionX},
                {"MousePositionY", Mapping::MousePositionY},
                {"MousePositionZ", Mapping::MousePositionZ}})
        .field("axisName", &TiltAxis::axisName)
        .field("tiltAroundAxis", &TiltAxis::tiltAroundAxis,
               {{"ForwardAxis", Around::ForwardAxis}, {"SidewaysAxis", Around::SidewaysAxis}})
        .field("fullTiltAngle", &TiltAxis::fullTiltAngle)
        .field("centreAngleOffset", &TiltAxis::centreAngleOffset)
        .op("tiltupward", &TiltAxis::raiseTilt);
}

// -- InputAxisScrollbar ------------------------------------------------------

void ThrottleAxis::onCreate() {
    // The throttle control on this object hands every change of its value here.
    if (Scrollbar* bar = object().getComponent<Scrollbar>()) {
        // The listener holds a checked reference instead of a bare pointer, because the scroll
        // control may still call it after this component is gone.
        Ref<ThrottleAxis> self(this);
        bar->addListener([self](float v) {
            if (self) self->HandleInput(v);
        });
    }
}

void ThrottleAxis::onEnable() { registered_ = VirtualInput::registerAxis(axis, this); }

void ThrottleAxis::onDisable() {
    if (registered_) VirtualInput::unregisterAxis(axis, this);
    registered_ = false;
}

// Clears the speed stored by an earlier flight; the axis itself is not written until the control
// changes.
void ThrottleAxis::onStart() { prefs::set(keys::throtlespeed, 0.f); }

// On a keyboard W and S push the throttle control to its top or bottom while
// held and back to its middle (the throttle holds) on release; they act on
// their own press and release only, so they never fight a finger on it.
void ThrottleAxis::onFrame() {
    Scrollbar* bar = object().getComponent<Scrollbar>();
    if (!bar) return;
    // On release, a key that is still held takes over: with both down, letting go of W sends the
    // control to the bottom, and only releasing both returns it to 0.5.
    if (Input::keyDown(Key::W)) bar->setValue(1.f);
    else if (Input::keyDown(Key::S)) bar->setValue(0.f);
    else if (Input::keyUp(Key::W) || Input::keyUp(Key::S)) bar->setValue(Input::key(Key::W) ? 1.f : Input::key(Key::S) ? 0.f : 0.5f);
}

void ThrottleAxis::HandleInput(float value) {
    // Switched off (the failed panel took the throttle away): the control no
    // longer reaches the aeroplane.
    if (!isActiveAndEnabled()) return;
    prefs::set(keys::throtlespeed, value * kSpeedScale);
    // Maps 0..1 to -1..1, which the model takes as a rate of change: 0.5 becomes 0 and holds the
    // throttle, 0.75 becomes 0.5 and raises it, and 0 becomes -1 and lowers it.
    VirtualInput::setAxis(axis, value * 2.f - 1.f);
}

void ThrottleAxis::handleinputnew(float) {
    // The argument is ignored: any call drops the control to the bottom, and the listener passes
    // that on as a full decrease.
    if (Scrollbar* bar = object().getComponent<Scrollbar>()) bar->setValue(0.f);
}

void ThrottleAxis::describe(Schema<ThrottleAxis>& s) {
    s.field("axis", &ThrottleAxis::axis)
        .op("HandleInput", &ThrottleAxis::HandleInput)
        .op("handleinputnew", &ThrottleAxis::handleinputnew);
}

// -- JetParticleEffectMAIN ---------------------------------------------------

void EngineFlame::onStart() {
    if (ParticleSystem* ps = object().getComponent<ParticleSystem>()) {
        lifetime_ = ps->startLifetime;
        size_ = ps->startSize;
        colour_ = ps->startColor;
        // Marks that real values were read; without it onFrame would write the unset members into
        // a particle system added later.
        found_ = true;
    }
}

void EngineFlame::onFrame() {
    if (!found_) return;
    if (ParticleSystem* ps = object().getComponent<ParticleSystem>()) {
        // Written back on each frame, so a change made elsewhere to lifetime, size or colour does
        // not last. To alter the flame's look at run time, change the saved values instead.
        ps->startLifetime = lifetime_;
        ps->startSize = size_;
        ps->startColor = colour_;
    }
}

void EngineFlame::describe(Schema<EngineFlame>&) {}

}  // namespace glb
