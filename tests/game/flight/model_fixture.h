// A headless engine with physics at one physics step a frame (0.02 s), a fresh
// in-memory profile and the game's types, and an aeroplane built in code: a
// box body of mass 1 with the flight model, its input and the gear, placed
// where the test asks, optionally over a flat ground.
#pragma once

#include <memory>

#include <gtest/gtest.h>

#include "engine/core/core.h"
#include "engine/physics/physics.h"
#include "engine/profile/profile.h"
#include "game/flight/flight_model.h"

namespace glb::test {

class FlightModelTest : public ::testing::Test {
public:
    FlightModelTest();
    ~FlightModelTest() override;

    Scene& scene() { return engine_->activeScene(); }
    void frames(int n = 1) { engine_->runFrames(n); }
    void seconds(float s) { frames(static_cast<int>(s / 0.02f + 0.5f)); }

    // A static floor whose top is at y = 0.
    void ground();

    struct Plane {
        SceneObject* root = nullptr;
        RigidBody* body = nullptr;
        AeroplaneFlightModel* model = nullptr;
        AeroplaneInput* input = nullptr;
        LandingGear* gear = nullptr;
    };
    // An aeroplane at `at` facing `heading` degrees; gravity off unless asked,
    // no drag, so a test sees the model's own pulls.
    Plane plane(Vec3 at, float heading = 0.f, bool gravity = false);

    // The nose's pitch above the horizon and its heading, degrees.
    static float pitchUp(const Plane& p);
    static float heading(const Plane& p);

    LogCapture log;
    std::unique_ptr<Profile> profile;

private:
    std::unique_ptr<Engine> engine_;
};

}  // namespace glb::test
