// The flight model and its input, through the model's own physics steps: the
// cruise pulls of the booster and the speed settings, the taxi level's engine
// and ground steering, the direction buttons' pitch ramp, the joystick scheme,
// the tilt axis and the landing gear.
#include <cmath>

#include "engine/input/input.h"
#include "engine/input/virtual_input.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "game/core/keys.h"
#include "game/core/prefs.h"
#include "tests/game/flight/model_fixture.h"

namespace glb::test {
namespace {

float alongNose(const FlightModelTest::Plane& p) { return dot(p.body->velocity(), p.root->transform().forward()); }

float degreesOffNose(const FlightModelTest::Plane& p) {
    const Vec3 v = p.body->velocity();
    const float c = dot(v / length(v), p.root->transform().forward());
    return std::acos(std::min(1.f, c)) * 57.29578f;
}

TEST_F(FlightModelTest, BoosterAndFastSettingsPullTheAeroplaneToTheirCruiseAlongTheNose) {
    struct Case {
        const char* what;
        int booster;    // "LongPressEventTriggerHeightU_P"
        float setting;  // "powerpluszPP"
        float cruise;
    } cases[] = {
        {"booster held", 10, 1.f, 180.f},
        {"booster over setting 3", 10, 2.f, 180.f},
        {"setting 3", 20, 2.f, 155.f},
        {"setting 2", 20, 1.5f, 165.f},
    };
    for (const Case& c : cases) {
        prefs::set(keys::LongPressEventTriggerHeightU_P, c.booster);
        prefs::set(keys::powerpluszPP, c.setting);
        Plane p = plane({0, 800, 0});
        frames(1);
        p.body->setVelocity({0, 0, 60});
        seconds(8);
        // The model's own drag (growing with speed) holds it a little under the cruise.
        EXPECT_GT(alongNose(p), 0.93f * c.cruise) << c.what;
        EXPECT_LT(alongNose(p), c.cruise) << c.what;
        EXPECT_LT(degreesOffNose(p), 3.f) << c.what;
        EXPECT_EQ(p.model->forwardSpeed(), c.cruise) << c.what;
        scene().destroy(*p.root);
        frames(1);
    }
    // Setting 1 without the booster has no cruise: the model uses the real speed.
    prefs::set(keys::LongPressEventTriggerHeightU_P, 20);
    prefs::set(keys::powerpluszPP, 1.f);
    Plane p = plane({0, 800, 0});
    frames(1);
    p.body->setVelocity({0, 0, 60});
    seconds(3);
    EXPECT_LT(alongNose(p), 80.f);
    EXPECT_NEAR(p.model->forwardSpeed(), alongNose(p), 1.f);
}

TEST_F(FlightModelTest, TheTaxiLevelHasAThirdOfTheThrustAndTurnsOnItsLeftRightButtons) {
    VirtualInput::registerAxis("Vertical");
    VirtualInput::setAxis("Vertical", 1.f);  // the throttle control at its top
    struct Case {
        int level;
        float left;           // "LongPressleftright"
        float powerShare;     // of m_MaxEnginePower at full throttle
        float headingChange;  // degrees in 2 s
    } cases[] = {
        {11, 1.f, 0.3f, -16.f},
        {11, -1.f, 0.3f, 16.f},
        {11, 0.f, 0.3f, 0.f},
        {5, 1.f, 0.7f, 0.f},
    };
    for (const Case& c : cases) {
        prefs::set(keys::lvlnum_selected, c.level);
        prefs::set(keys::LongPressleftright, 0.f);
        Plane p = plane({0, 800, 0});
        seconds(4);  // the throttle rises at 0.3 a second to full
        EXPECT_FLOAT_EQ(p.model->throttle(), 1.f);
        EXPECT_FLOAT_EQ(p.model->enginePower(), c.powerShare * p.model->m_MaxEnginePower) << c.level;
        // Direction buttons are the manual scheme's; keep them off the ramps.
        prefs::set(keys::controlcheck, "joystick");
        const float before = heading(p);
        prefs::set(keys::LongPressleftright, c.left);
        seconds(2);
        EXPECT_NEAR(heading(p) - before, c.headingChange, 1.f) << "level " << c.level << " button " << c.left;
        scene().destroy(*p.root);
        frames(1);
    }
}

// On its three wheels on the ground, the taxi level's left and right buttons
// turn the nose wheel with the aeroplane (the main wheels stay straight); on
// other levels the nose wheel stays straight.
TEST_F(FlightModelTest, OnTheTaxiLevelTheNoseWheelTurnsWithTheAeroplane) {
    ground();
    struct Case {
        int level;
        float button;  // "LongPressleftright"
        int noseSign;  // of the nose wheel's steer angle: + is to the right
    } cases[] = {{11, 1.f, -1}, {11, -1.f, 1}, {11, 0.f, 0}, {5, 1.f, 0}};
    for (const Case& c : cases) {
        prefs::set(keys::lvlnum_selected, c.level);
        prefs::set(keys::LongPressleftright, 0.f);
        Plane p = plane({0, 1.7f, 0}, 0, true);
        std::vector<WheelCollider*> wheels;
        for (Vec3 at : {Vec3{0, -0.95f, 4}, Vec3{-2, -0.95f, -0.6f}, Vec3{2, -0.95f, -0.6f}}) {
            SceneObject& w = scene().createObject("Wheel", p.root);
            w.transform().setLocalPosition(at);
            auto* wc = w.addComponent<WheelCollider>();
            wc->radius = 0.45f;
            wc->spring = 220;
            wc->damper = 9;
            wc->brakeTorque = 0.8f;
            wheels.push_back(wc);
        }
        seconds(2);
        for (WheelCollider* w : wheels) EXPECT_TRUE(w->isGrounded()) << "level " << c.level;
        EXPECT_GT(p.root->transform().position().y, 1.6f) << "on its wheels, not its box";
        prefs::set(keys::LongPressleftright, c.button);
        seconds(0.5f);
        const float nose = wheels[0]->steerAngle;
        SCOPED_TRACE("level " + std::to_string(c.level) + " button " + std::to_string(c.button));
        if (c.noseSign == 0) EXPECT_EQ(nose, 0.f);
        else EXPECT_GT(nose * static_cast<float>(c.noseSign), 1.f);
        EXPECT_LE(std::fabs(nose), AeroplaneFlightModel::kMaxNoseWheelSteer);
        EXPECT_EQ(wheels[1]->steerAngle, 0.f);
        EXPECT_EQ(wheels[2]->steerAngle, 0.f);
        // Let go, it straightens.
        prefs::set(keys::LongPressleftright, 0.f);
        seconds(0.1f);
        EXPECT_EQ(wheels[0]->steerAngle, 0.f);
        scene().destroy(*p.root);
        frames(1);
    }
}

// Degrees the nose rises in each of `steps` physics steps.
std::vector<float> pitchSteps(FlightModelTest& t, const FlightModelTest::Plane& p, int steps,
                              float (*pitch)(const FlightModelTest::Plane&)) {
    std::vector<float> out;
    float last = pitch(p);
    for (int i = 0; i < steps; ++i) {
        t.frames(1);
        const float now = pitch(p);
        out.push_back(now - last);
        last = now;
    }
    return out;
}

TEST_F(FlightModelTest, HeldUpButtonRampsToHalfTheSettingPerStepAndFadesWithinHalfASecond) {
    prefs::set(keys::controlcheck, "manual");
    for (float p : {1.f, 2.f}) {
        prefs::set(keys::powerpluszPP, p);
        prefs::set(keys::LongPressupdown, 0.f);
        // Standing still: no speed, so only the buttons turn the aeroplane.
        Plane plane_ = plane({0, 800, 0});
        frames(1);
        prefs::set(keys::LongPressupdown, 1.f);
        const std::vector<float> held = pitchSteps(*this, plane_, 50, &FlightModelTest::pitchUp);
        EXPECT_NEAR(held.front(), 0.02f * p, 0.005f * p);
        for (int i = 26; i < 50; ++i) EXPECT_NEAR(held[static_cast<std::size_t>(i)], 0.5f * p, 0.02f * p) << i;
        for (int i = 1; i < 25; ++i)
            EXPECT_GT(held[static_cast<std::size_t>(i)], held[static_cast<std::size_t>(i - 1)]) << "still ramping at " << i;
        prefs::set(keys::LongPressupdown, 0.f);
        const std::vector<float> released = pitchSteps(*this, plane_, 40, &FlightModelTest::pitchUp);
        EXPECT_GT(released.front(), 0.4f * p);
        for (int i = 26; i < 40; ++i) EXPECT_NEAR(released[static_cast<std::size_t>(i)], 0.f, 1e-3f) << i;
        // The down button turns the nose the other way.
        prefs::set(keys::LongPressupdown, -1.f);
        const std::vector<float> down = pitchSteps(*this, plane_, 30, &FlightModelTest::pitchUp);
        EXPECT_NEAR(down.back(), -0.5f * p, 0.02f * p);
        prefs::set(keys::LongPressupdown, 0.f);
        scene().destroy(*plane_.root);
        frames(1);
    }
}

TEST_F(FlightModelTest, TheJoystickSchemeIgnoresTheDirectionButtonsAndTurnsByTheStick) {
    prefs::set(keys::controlcheck, "joystick");
    prefs::set(keys::powerpluszPP, 1.f);
    Plane p = plane({0, 800, 0});
    frames(1);
    prefs::set(keys::LongPressupdown, 1.f);
    prefs::set(keys::LongPressleftright, 1.f);
    const float pitch0 = pitchUp(p);
    seconds(1);
    EXPECT_EQ(p.input->goingUp, 0.f);
    EXPECT_EQ(p.input->goingRightLeft, 0.f);
    EXPECT_NEAR(pitchUp(p), pitch0, 1e-3f);
    // The stick forward lowers the nose by its axis times the setting each step.
    prefs::set(keys::verticnt, 0.5f);
    const std::vector<float> steps = pitchSteps(*this, p, 10, &FlightModelTest::pitchUp);
    for (float s : steps) EXPECT_NEAR(s, -0.5f, 0.01f);
    // Back in the manual scheme the same buttons act.
    prefs::set(keys::verticnt, 0.f);
    prefs::set(keys::controlcheck, "manual");
    frames(1);
    EXPECT_EQ(p.input->goingUp, 1.f);
    EXPECT_EQ(p.input->goingRightLeft, 1.f);
}

TEST_F(FlightModelTest, TiltReachesFullDeflectionAtTheSettingsAngles) {
    prefs::set(keys::controlcheck, "tilt");
    SceneObject& o = scene().createObject("Tilt");
    TiltAxis* tilt = o.addComponent<TiltAxis>();
    auto tiltBy = [&](float degrees) {
        const float r = degrees / 57.29578f;
        Input::injectAcceleration({std::sin(r), -std::cos(r), 0});
        frames(1);
        return VirtualInput::axis("Mouse X");
    };
    struct Case {
        float sensitivity;  // "powerpluszPPtt"
        float fullAt;       // degrees
    } cases[] = {{0.75f, 46.67f}, {1.f, 35.f}, {1.2f, 29.17f}};
    for (const Case& c : cases) {
        prefs::set(keys::powerpluszPPtt, c.sensitivity);
        EXPECT_NEAR(tiltBy(0), 0.f, 1e-5f) << "flat";
        EXPECT_LT(tiltBy(c.fullAt - 0.3f), 1.f) << c.sensitivity;
        EXPECT_GT(tiltBy(c.fullAt - 0.3f), 0.98f) << c.sensitivity;
        EXPECT_FLOAT_EQ(tiltBy(c.fullAt + 0.1f), 1.f) << c.sensitivity;
        EXPECT_FLOAT_EQ(tiltBy(-c.fullAt - 5.f), -1.f) << c.sensitivity;
    }
    // Outside the tilt scheme the angle keeps its last value.
    const float last = tilt->angle;
    prefs::set(keys::controlcheck, "manual");
    EXPECT_FLOAT_EQ(tiltBy(10.f), -1.f);
    EXPECT_EQ(tilt->angle, last);
}

TEST_F(FlightModelTest, ASecondTiltAxisOfTheSameNameLogsAndLeavesTheFirstOneDriving) {
    prefs::set(keys::controlcheck, "tilt");
    prefs::set(keys::powerpluszPPtt, 1.f);
    scene().createObject("First tilt").addComponent<TiltAxis>();
    SceneObject& second = scene().createObject("Second tilt");
    TiltAxis* other = second.addComponent<TiltAxis>();
    other->centreAngleOffset = 20.f;
    Input::injectAcceleration({0, -1, 0});
    frames(2);
    EXPECT_TRUE(log.contains("There is already a virtual axis named Mouse X registered."));
    EXPECT_NEAR(VirtualInput::axis("Mouse X"), 0.f, 1e-5f);
    // Switching the second off leaves the first one's axis registered.
    second.setActive(false);
    EXPECT_TRUE(VirtualInput::axisExists("Mouse X"));
}

TEST_F(FlightModelTest, TheGearRetractsOnceAboveFiftyWhileClimbingAndNeverLowersByItself) {
    Plane p = plane({0, 40, 0});
    frames(1);
    p.body->setVelocity({0, 5, 0});
    seconds(1.5f);
    EXPECT_EQ(p.gear->state, LandingGear::State::Lowered) << "below 50";
    seconds(1.5f);
    EXPECT_GT(prefs::get(keys::checkaltitude), 50.f);
    EXPECT_EQ(p.gear->state, LandingGear::State::Raised);
    // Coming down again does not lower it.
    p.body->setVelocity({0, -8, 0});
    seconds(4);
    EXPECT_LT(prefs::get(keys::checkaltitude), 30.f);
    EXPECT_EQ(p.gear->state, LandingGear::State::Raised);
    // The lower-gear button does, once; the gear camera is told.
    prefs::set(keys::TIREOPEN, "opentire");
    frames(1);
    EXPECT_EQ(p.gear->state, LandingGear::State::Lowered);
    EXPECT_EQ(prefs::get(keys::TIREOPEN), "NO");
    EXPECT_EQ(prefs::get(keys::planegearonoff), "closedopen");
    // Climbing past 50 again: the automatic raise was used up.
    p.body->setVelocity({0, 10, 0});
    seconds(4);
    EXPECT_GT(prefs::get(keys::checkaltitude), 50.f);
    EXPECT_EQ(p.gear->state, LandingGear::State::Lowered);
    prefs::set(keys::TIREOPEN, "closetire");
    frames(1);
    EXPECT_EQ(p.gear->state, LandingGear::State::Raised);
}

TEST_F(FlightModelTest, AltitudeIsTheHeightAboveTheGroundUnderTheAeroplane) {
    ground();
    Plane p = plane({0, 120, 0});
    frames(2);
    EXPECT_NEAR(p.model->altitude(), 120.f, 0.05f);
    EXPECT_NEAR(prefs::get(keys::checkaltitude), 120.f, 0.05f);
    // Past the ground's edge nothing is hit: the height coordinate stands in.
    p.root->transform().setPosition({5000, 75, 0});
    frames(2);
    EXPECT_NEAR(p.model->altitude(), 75.f, 0.05f);
}

}  // namespace
}  // namespace glb::test
