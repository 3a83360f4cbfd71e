// A headless engine with physics and a fresh in-memory profile, the game's
// types registered, and builders for what the farm vehicles need: a flat
// ground, a four-wheeled body with the driving component, wheel meshes, and
// the steering wheel on the object named "Steer" under a canvas.
#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/core.h"
#include "engine/physics/physics.h"
#include "engine/profile/profile.h"
#include "engine/ui/widgets.h"
#include "game/farming/steering_wheel.h"
#include "game/farming/vehicle_control.h"

namespace glb::test {

class DriveTest : public ::testing::Test {
protected:
    // dt is the fixed frame time; 0.02 makes one frame one physics step.
    explicit DriveTest(double dt = 0.02);
    ~DriveTest() override;

    Scene& scene() { return engine_->activeScene(); }
    void frames(int n = 1) { engine_->runFrames(n); }

    SceneObject& make(const std::string& name, Vec3 position = {}, SceneObject* parent = nullptr);
    // A static floor whose top is at y = 0.
    void ground();

    struct Vehicle {
        SceneObject* root = nullptr;
        RigidBody* rb = nullptr;
        FarmVehicle* drive = nullptr;
        WheelCollider* fl = nullptr;
        WheelCollider* fr = nullptr;
        WheelCollider* rl = nullptr;
        WheelCollider* rr = nullptr;
        SceneObject* meshes[4] = {};  // FL, FR, RL, RR
        float forwardSpeed() const { return dot(rb->velocity(), root->transform().forward()); }
    };
    // A 1000 kg four-wheeled body facing +Z with the driving component T on it.
    template <class T>
    Vehicle vehicle(Vec3 at = {0, 1, 0});

    // The steering wheel: a 200 x 200 image in the middle of a 1280 x 720 canvas.
    SteeringWheel& steeringWheel();
    // Pointer events to the wheel image through its event trigger.
    void pointer(PointerEventType type, Vec2 position);

    LogCapture log;
    std::unique_ptr<Profile> profile;
    std::unique_ptr<Engine> engine_;
    SteeringWheel* wheel_ = nullptr;

private:
    Vehicle buildVehicle(FarmVehicle* drive, SceneObject& root, Vec3 at);
};

template <class T>
DriveTest::Vehicle DriveTest::vehicle(Vec3 at) {
    SceneObject& root = make("Player", at);
    return buildVehicle(root.addComponent<T>(), root, at);
}

}  // namespace glb::test
