// The aeroplane and its input: the flight model (AeroplaneController), the
// player's input gathered per physics step by control scheme
// (AeroplaneUserControl4Axis), the landing gear and the altitude it publishes
// (LandingGear), and the HUD links that feed the virtual input registry: the
// device tilt (TiltInput) and the throttle control (InputAxisScrollbar).
// JetParticleEffectMAIN keeps the engine flame at full strength.
//
// One physics step of an aeroplane, in this order:
//   1. the direction buttons' stored values reach the ramps (manual and tilt
//      schemes only);
//   2. the joystick scheme rotates the aeroplane directly by the stored
//      joystick axes;
//   3. the pitch ramp, then the roll ramp, rotate it by the buttons;
//   4. the axes "Mouse X", "Mouse Y", "Horizontal", "Vertical" are read and the
//      roll and pitch become the error to the asked-for bank and pitch angle;
//   5. Move: attitude, auto level, forward speed, throttle and engine power,
//      drag, the pull of the velocity toward the nose, thrust and lift, the
//      torques, and the altitude under the aeroplane.
#pragma once

#include <string>
#include <vector>

#include "engine/core/core.h"

namespace glb {

class RigidBody;
class Animator;
class ModelAnimation;
class ParticleSystem;
class Scrollbar;
class WheelCollider;

// AeroplaneController: the flight model.
class AeroplaneFlightModel : public Behaviour {
public:
    static constexpr float kEngineFactor = 0.7f;      // share of the maximum thrust the engine gives
    static constexpr float kTaxiEngineFactor = 0.3f;  // on the taxi level
    static constexpr int kTaxiLevel = 11;
    static constexpr float kTaxiTurnRate = 8.f;       // degrees per second on the ground
    static constexpr float kYawBoost = 1.2f;
    static constexpr float kBoostSpeed = 180.f;
    static constexpr float kFastSetting = 2.f, kFastSpeed = 155.f;      // "powerpluszPP" 2
    static constexpr float kMediumSetting = 1.5f, kMediumSpeed = 165.f; // "powerpluszPP" 1.5
    static constexpr float kAltitudeRayStart = 10.f;  // the ray starts this far below the aeroplane
    static constexpr float kWheelTorque = 0.18f;
    static constexpr float kMaxNoseWheelSteer = 45.f;  // degrees either way

    // Tuning (per aeroplane in the scene).
    float m_MaxEnginePower = 40;      // thrust at full throttle before the engine factor
    float m_Lift = 0.002f;
    float m_ZeroLiftSpeed = 300;      // forward speed at which the lift has faded out
    float m_RollEffect = 1;
    float m_PitchEffect = 1;
    float m_YawEffect = 0.2f;
    float m_BankedTurnEffect = 0.5f;
    float m_AerodynamicEffect = 0.02f;  // how fast velocity and rotation align with the nose, per second
    float m_AutoTurnPitch = 0.5f;
    float m_AutoRollLevel = 0.2f;
    float m_AutoPitchLevel = 0.2f;
    float m_AirBrakesEffect = 3;
    float m_ThrottleChangeSpeed = 0.3f; // throttle change per second at full input
    float m_DragIncreaseFactor = 0.001f;

    static void describe(Schema<AeroplaneFlightModel>& s);

    void onStart() override;
    void onFrame() override;

    // One step of the model with this step's inputs.
    void Move(float rollInput, float pitchInput, float yawInput, float throttleInput, bool airBrakes);
    void Immobilize() { immobilized_ = true; }
    void Reset() { immobilized_ = false; }

    float altitude() const { return altitude_; }
    float throttle() const { return throttle_; }
    bool airBrakes() const { return airBrakes_; }
    float forwardSpeed() const { return forwardSpeed_; }
    float enginePower() const { return enginePower_; }
    float rollAngle() const { return rollAngle_; }    // radians
    float pitchAngle() const { return pitchAngle_; }  // radians
    float rollInput() const { return rollInput_; }
    float pitchInput() const { return pitchInput_; }
    float yawInput() const { return yawInput_; }
    float throttleInput() const { return throttleInput_; }
    bool immobilized() const { return immobilized_; }
    RigidBody* body() const;

private:
    void measureAttitude();
    void autoLevel();
    void measureForwardSpeed();
    void controlThrottle();
    void adjustDrag();
    void alignWithVelocity();
    void addThrustAndLift();
    void addTorque();
    void measureAltitude();
    void steerNoseWheels(float turnDegreesPerSecond);
    // How far a wheel's mount is ahead of the centre of mass (metres).
    float mountAhead(const WheelCollider& wheel) const;

    float altitude_ = 0, throttle_ = 0, forwardSpeed_ = 0, enginePower_ = 0;
    bool airBrakes_ = false, immobilized_ = false;
    float rollAngle_ = 0, pitchAngle_ = 0;
    float rollInput_ = 0, pitchInput_ = 0, yawInput_ = 0, throttleInput_ = 0;
    float originalDrag_ = 0, originalAngularDrag_ = 0;
    float aeroFactor_ = 0, bankedTurnAmount_ = 0;
    mutable Ref<RigidBody> body_;
    // The wheels ahead of the centre of mass steer; `wheelbase` is how far
    // each is ahead of the main wheels behind it (metres).
    struct NoseWheel {
        Ref<WheelCollider> wheel;
        float wheelbase = 0;
    };
    std::vector<NoseWheel> noseWheels_;
};

// AeroplaneUserControl4Axis: the player's input to the flight model, per physics step.
class AeroplaneInput : public Behaviour {
public:
    static inline bool AirBrakes = false;  // shared by every aeroplane; nothing sets it

    float maxRollAngle = 80;   // degrees the roll axis asks for at full deflection
    float maxPitchAngle = 80;
    float goingUp = 0, goingRightLeft = 0;  // the direction buttons: -1, 0 or 1
    float waitTime = 0.5f, timer = 0;       // pitch ramp: limit and current value
    float waitTime2 = 0.5f, timer2 = 0;     // roll ramp
    int checkone = 0, checkone2 = 0;        // direction of the last ramp: 1 or 2

    static void describe(Schema<AeroplaneInput>& s);

    void onCreate() override;
    void onPhysicsStep() override;

    // Store a direction button's value, in the manual and tilt schemes only.
    void GoUpDown(float v);
    void GoLftRft(float w);

private:
    AeroplaneFlightModel* model() const;
    mutable Ref<AeroplaneFlightModel> model_;
};

// LandingGear: raises the gear once above 50 while climbing, then follows the
// gear buttons ("TIREOPEN"); publishes the altitude as "checkaltitude".
class LandingGear : public Behaviour {
public:
    enum class State { Raised = -1, Lowered = 1 };

    float raiseAtAltitude = 50;
    float lowerAtAltitude = 50;  // not used: the gear is never lowered by itself
    State state = State::Lowered;
    Ref<Animator> animator;      // the gear animation ("GearState")
    // A model's own gear clips ("GearUp", "GearDown"), played when the state
    // changes; optional (a box aeroplane animates through `animator`).
    Ref<ModelAnimation> gearAnimation;
    bool onetimecheck = false;      // the player lowered the gear
    bool onlyonetimecheck = false;  // the automatic raise happened

    static void describe(Schema<LandingGear>& s);

    void onStart() override;
    void onFrame() override;

private:
    Ref<AeroplaneFlightModel> plane_;
    Ref<RigidBody> body_;
    State shown_ = State::Lowered;
};

// TiltInput: the device's tilt as a virtual axis (or the virtual pointer).
class TiltAxis : public Behaviour {
public:
    enum class Mapping { NamedAxis, MousePositionX, MousePositionY, MousePositionZ };
    enum class Around { ForwardAxis = 0, SidewaysAxis = 1 };

    float angle = 0;  // the last tilt angle, degrees
    float tiltupward = 0;
    Mapping mapping = Mapping::NamedAxis;
    std::string axisName = "Mouse X";
    Around tiltAroundAxis = Around::ForwardAxis;
    float fullTiltAngle = 35;
    float centreAngleOffset = 0;

    static void describe(Schema<TiltAxis>& s);

    void onEnable() override;
    void onDisable() override;
    void onFrame() override;
    // The axis value for the current angle and sensitivity, -1..1.
    float value() const;
    void raiseTilt();  // tiltupward: raises an unread figure, nothing else

private:
    bool registered_ = false;
};

// InputAxisScrollbar: the throttle control's position as "throtlespeed" and a
// virtual axis (value x 2 - 1). It listens to the scroll control on its own
// object.
class ThrottleAxis : public Behaviour {
public:
    static constexpr float kSpeedScale = 700.f;
    std::string axis = "Vertical";

    static void describe(Schema<ThrottleAxis>& s);

    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void onStart() override;
    void onFrame() override;
    void HandleInput(float value);
    void handleinputnew(float value);

private:
    bool registered_ = false;
};

// JetParticleEffectMAIN: keeps the engine particles at their start values.
class EngineFlame : public Behaviour {
public:
    static void describe(Schema<EngineFlame>& s);
    void onStart() override;
    void onFrame() override;

private:
    float lifetime_ = 0, size_ = 0;
    Color colour_;
    bool found_ = false;
};

}  // namespace glb
