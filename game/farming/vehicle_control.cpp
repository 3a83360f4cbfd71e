/*
 * Drives a four-wheeled vehicle from a pedal value and the on-screen steering wheel. The pedal
 * methods and pedalKeys only store the pedal; onPhysicsStep turns it into brake and motor torque
 * on the rear wheels and sets the front steer angle, and onFrame rolls the visible wheels from the
 * colliders' state. The two vehicles differ through virtual methods for mass height, engine sound
 * and steering.
 */
#include "game/farming/vehicle_control.h"

#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/input/input.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "game/core/scenes.h"
#include "game/farming/steering_wheel.h"

namespace glb {

// A radius of 0.5 at 100 rpm gives 0.5 x 6 x 100 x 60 / 1000 = 18. The sign of rpm is kept, so
// reversing gives a negative figure.
float FarmVehicle::speedFigure(float radius, float rpm) {
    return roundHalfEvenf(radius * kSpeedFactor * rpm * 60.f / 1000.f);
}

// With the default fields a body at 25 m/s is halfway between 10 and 1 degrees, so the limit is
// 5.5. A zero or negative lowestSteerAtSpeed selects the high-speed angle instead of dividing.
float FarmVehicle::steerLimit(float bodySpeed) const {
    const float t = lowestSteerAtSpeed > 0 ? bodySpeed / lowestSteerAtSpeed : 1.f;
    return lerp(lowSpeedSteerAngle, highSpeedSteerAngle, t);
}

bool FarmVehicle::wheelsPresent() const {
    // The single & does not short-circuit, so all four wheels go through checkRef even when the
    // first is missing.
    const bool ok = checkRef(&frontLeftWheel, frontLeftWheel.get() != nullptr) & checkRef(&frontRightWheel, frontRightWheel.get() != nullptr) &
                    checkRef(&rearLeftWheel, rearLeftWheel.get() != nullptr) & checkRef(&rearRightWheel, rearRightWheel.get() != nullptr);
    return ok;
}

void FarmVehicle::onStart() {
    if (RigidBody* rb = object().getComponent<RigidBody>()) {
        const Vec3 c = rb->centerOfMass();
        // Only x is kept from the body's own centre of mass; the height comes from the vehicle
        // type and z is fixed.
        rb->setCenterOfMass({c.x, centreOfMassHeight(), 0.5f});
    } else {
        logError("farm vehicle '" + object().name() + "' has no RigidBody");
    }
    if (startsEngineSound())
        if (AudioSource* engineSound = object().getComponent<AudioSource>()) engineSound->play();
}

void FarmVehicle::onPhysicsStep() {
    if (!wheelsPresent()) return;
    currentSpeed = speedFigure(rearLeftWheel->radius, rearLeftWheel->rpm());

    const RigidBody* rb = object().getComponent<RigidBody>();
    const float limit = steerLimit(rb ? length(rb->velocity()) : 0.f);

    // The pedal methods store exactly 1, 0 or -1, so comparing with zero is reliable here.
    const float brake = pedal == 0 ? idleBrakeTorque : 0.f;
    rearRightWheel->brakeTorque = brake;
    rearLeftWheel->brakeTorque = brake;

    // The bounds are strict and currentSpeed is a whole number, so with the default limits torque
    // is applied from -24 to 69. currentSpeed must therefore be refreshed earlier in the same
    // step.
    const float motor = (-maxReverseSpeed < currentSpeed && currentSpeed < topSpeed) ? maxMotorTorque * pedal : 0.f;
    rearLeftWheel->motorTorque = motor;
    rearRightWheel->motorTorque = motor;

    // The wheel is the object named "Steer"; the scene may swap it, so a
    // remembered one counts only while it is alive, active and so named.
    float steer = 0;
    const SceneObject* steerObject = steerObject_.get();
    if (!steerObject || !steerObject->activeInHierarchy() || steerObject->name() != kSteeringObject) {
        steerObject_.reset(scene().findByName(kSteeringObject));
        steerObject = steerObject_.get();
    }
    const SteeringWheel* wheel = steerObject ? steerObject->getComponent<SteeringWheel>() : nullptr;
    // Without a steering wheel the front wheels are set straight, and the error is logged once per
    // vehicle rather than every step.
    if (wheel) {
        steer = steerFrom(*wheel, limit);
    } else if (!reportedSteer_) {
        reportedSteer_ = true;
        logError("farm vehicle '" + object().name() + "': no SteeringScriptCS on an object named \"Steer\"");
    }
    frontLeftWheel->steerAngle = steer;
    frontRightWheel->steerAngle = steer;
}

void FarmVehicle::turnMesh(const Ref<SceneObject>& mesh, const Ref<WheelCollider>& wheel, bool front) {
    if (!mesh || !wheel) return;
    Transform& t = mesh->transform();
    // At 60 rpm this is 180 degrees a second, or 3.6 degrees in a 0.02 s frame.
    t.rotate(Vec3{Time::delta() * (wheel->rpm() / kMeshRpmDivisor * 360.f), 0, 0});
    if (front) {
        // The angles are read after the roll so that x carries it on; y is set afresh from the
        // steer angle, so steering does not add up from frame to frame.
        const Vec3 e = t.localEulerAngles();
        t.setLocalEulerAngles({e.x, wheel->steerAngle - e.z, e.z});
    }
}

// On the desktop the keys stand in for the pedals: W or Up holds the
// accelerator, S or Down the brake. Only a key's own press and release act,
// so a finger on a pedal is left alone while no key is used.
void FarmVehicle::pedalKeys() {
    // The edges decide when to act, the held keys decide what to do. Pressing S while W is held
    // releases the pedals; letting S go again returns to the accelerator.
    const bool race = Input::key(Key::W) || Input::key(Key::Up);
    const bool brake = Input::key(Key::S) || Input::key(Key::Down);
    const bool pressed = Input::keyDown(Key::W) || Input::keyDown(Key::Up) || Input::keyDown(Key::S) ||
                         Input::keyDown(Key::Down);
    const bool released = Input::keyUp(Key::W) || Input::keyUp(Key::Up) || Input::keyUp(Key::S) ||
                          Input::keyUp(Key::Down);
    if (!pressed && !released) return;
    if (race && !brake)
        pressAccelerator();
    else if (brake && !race)
        pressBrake();
    else
        releasePedals();
}

void FarmVehicle::onFrame() {
    pedalKeys();
    if (!wheelsPresent()) return;
    checkRef(&frontLeftMesh, frontLeftMesh.get() != nullptr);
    checkRef(&frontRightMesh, frontRightMesh.get() != nullptr);
    checkRef(&rearLeftMesh, rearLeftMesh.get() != nullptr);
    checkRef(&rearRightMesh, rearRightMesh.get() != nullptr);
    // A missing mesh is skipped inside turnMesh, so the other wheels still turn.
    turnMesh(frontLeftMesh, frontLeftWheel, true);
    turnMesh(frontRightMesh, frontRightWheel, true);
    turnMesh(rearLeftMesh, rearLeftWheel, false);
    turnMesh(rearRightMesh, rearRightWheel, false);
}

// With a limit of 10 degrees and the wheel at 100 of 200, the front wheels steer 5 degrees. A zero
// maximum steers straight ahead.
float TractorDrive::steerFrom(const SteeringWheel& wheel, float limit) const {
    return wheel.maximumSteeringAngle != 0 ? limit * wheel.angle() / wheel.maximumSteeringAngle : 0.f;
}

void TractorDrive::loadTestLevel() { loadScene(scenes::Level3, LoadMode::Immediate); }

void TractorDrive::describe(Schema<TractorDrive>& s) {
    describeDriving(s);
    s.op("onTest", &TractorDrive::loadTestLevel);
}

// The guard against a zero maximum sits in steerFraction.
float HarvesterDrive::steerFrom(const SteeringWheel& wheel, float limit) const {
    return limit * wheel.steerFraction();
}

void HarvesterDrive::describe(Schema<HarvesterDrive>& s) { describeDriving(s); }

}  // namespace glb
