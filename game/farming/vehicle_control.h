// The two farm vehicles: the tractor (TractorControlFLAT) and the combine
// harvester (HarvesterControlFlat). Both are four-wheeled rigid bodies on wheel
// colliders driven by two on-screen pedals and the steering wheel on the
// object named "Steer":
//
//   physics step  currentSpeed = radius x 6 x rpm x 60 / 1000 of the rear-left
//                 wheel, rounded half to even (6, not 2 pi: a speed figure,
//                 not metres per second);
//                 steer limit  = lerp(lowSpeedSteerAngle, highSpeedSteerAngle,
//                                |body velocity| / lowestSteerAtSpeed);
//                 rear brakes  = idleBrakeTorque while no pedal is held;
//                 rear motor   = maxMotorTorque x pedal while
//                                -maxReverseSpeed < currentSpeed < topSpeed;
//                 front steer  = steer limit x wheel angle / maximum angle.
//   frame         the visible wheels roll at half the colliders' rate
//                 (rpm / 120 x 360 degrees a second) and the front ones
//                 follow the steer angle.
//
// Nothing is smoothed: each step hands the pedal and wheel state of that step
// to the wheel colliders. The pedals are the only other input.
#pragma once

#include "engine/core/core.h"

namespace glb {

class WheelCollider;
class RigidBody;
class SteeringWheel;

// The driving model both vehicles share.
class FarmVehicle : public Behaviour {
public:
    static constexpr const char* kSteeringObject = "Steer";
    static constexpr float kSpeedFactor = 6.f;      // stands in for 2 pi in the speed figure
    static constexpr float kMeshRpmDivisor = 120.f; // meshes turn at half the real rate

    Ref<WheelCollider> frontLeftWheel, frontRightWheel, rearLeftWheel, rearRightWheel;
    Ref<SceneObject> frontLeftMesh, frontRightMesh, rearLeftMesh, rearRightMesh;
    float idleBrakeTorque = 5;   // N*m on each rear wheel while no pedal is held
    float lowestSteerAtSpeed = 50;  // m/s from which the steer limit is at its lowest
    float lowSpeedSteerAngle = 10;  // degrees at full lock, standing still
    float highSpeedSteerAngle = 1;  // degrees at full lock from lowestSteerAtSpeed up
    float maxMotorTorque = 20;      // N*m on each rear wheel at full pedal
    float pedal = 0;           // 1 accelerator, 0 released, -1 brake and reverse
    float currentSpeed = 0;         // speed figure of the rear-left wheel, signed
    float topSpeed = 70;            // forward limit of currentSpeed for motor torque
    float maxReverseSpeed = 25;     // reverse limit of currentSpeed for motor torque

    template <class T>
    static void describeDriving(Schema<T>& s);

    void onStart() override;
    void onPhysicsStep() override;
    void onFrame() override;

    // Pedals.
    void pressAccelerator() { pedal = 1; }
    void releasePedals() { pedal = 0; }
    void pressBrake() { pedal = -1; }
    // The desktop keys for the pedals (W/Up, S/Down), read each frame.
    void pedalKeys();

    // The speed figure for a wheel of that radius turning at that rpm.
    static float speedFigure(float radius, float rpm);
    // The steer limit in degrees at that body speed (m/s).
    float steerLimit(float bodySpeed) const;

protected:
    // Centre of mass height the vehicle starts with, and whether its engine
    // sound starts with it.
    virtual float centreOfMassHeight() const = 0;
    virtual bool startsEngineSound() const = 0;
    // The front wheels' steer angle for this step, from the wheel on "Steer".
    virtual float steerFrom(const SteeringWheel& wheel, float limit) const = 0;

private:
    bool wheelsPresent() const;
    void turnMesh(const Ref<SceneObject>& mesh, const Ref<WheelCollider>& wheel, bool front);

    bool reportedSteer_ = false;
    // The last object found by that name; looked up again once it is gone,
    // inactive or renamed (the scene holds one steering wheel).
    Ref<SceneObject> steerObject_;
};

// TractorControlFLAT: the tractor.
class TractorDrive : public FarmVehicle {
public:
    static void describe(Schema<TractorDrive>& s);
    // A test hook of the older farming scenes: loads "Level 3".
    void loadTestLevel();

protected:
    float centreOfMassHeight() const override { return -0.75f; }
    bool startsEngineSound() const override { return true; }
    float steerFrom(const SteeringWheel& wheel, float limit) const override;
};

// HarvesterControlFlat: the combine harvester.
class HarvesterDrive : public FarmVehicle {
public:
    static void describe(Schema<HarvesterDrive>& s);

protected:
    float centreOfMassHeight() const override { return 0.75f; }
    bool startsEngineSound() const override { return false; }
    float steerFrom(const SteeringWheel& wheel, float limit) const override;
};

template <class T>
void FarmVehicle::describeDriving(Schema<T>& s) {
    s.field("WheelFL", &FarmVehicle::frontLeftWheel)
        .field("WheelFR", &FarmVehicle::frontRightWheel)
        .field("WheelRL", &FarmVehicle::rearLeftWheel)
        .field("WheelRR", &FarmVehicle::rearRightWheel)
        .field("WheelFLtransform", &FarmVehicle::frontLeftMesh)
        .field("WheelFRtransform", &FarmVehicle::frontRightMesh)
        .field("WheelRLtransform", &FarmVehicle::rearLeftMesh)
        .field("WheelRRtransform", &FarmVehicle::rearRightMesh)
        .field("decellarationSpeed", &FarmVehicle::idleBrakeTorque)
        .field("lowestSteerAtSpeed", &FarmVehicle::lowestSteerAtSpeed)
        .field("lowSpeedSteerAngel", &FarmVehicle::lowSpeedSteerAngle)
        .field("highSpeedSteerAngel", &FarmVehicle::highSpeedSteerAngle)
        .field("MaxMotorTorque", &FarmVehicle::maxMotorTorque)
        .field("RaceFactor", &FarmVehicle::pedal)
        .field("currentSpeed", &FarmVehicle::currentSpeed)
        .field("topSpeed", &FarmVehicle::topSpeed)
        .field("maxReverseSpeed", &FarmVehicle::maxReverseSpeed)
        .op("onRace", &FarmVehicle::pressAccelerator)
        .op("onLeave", &FarmVehicle::releasePedals)
        .op("onBreak", &FarmVehicle::pressBrake);
}

}  // namespace glb
