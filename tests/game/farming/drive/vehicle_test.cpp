// The tractor and the harvester on a real physics world: the speed figure from
// the rear-left wheel, the steer limit, brakes and motor from the pedals with
// the speed limits, steering from the wheel on "Steer", and the wheel meshes.
#include <cmath>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "tests/game/farming/drive/drive_fixture.h"

namespace glb::test {
namespace {

TEST(DriveFormulas, SpeedFigureFromRpm) {
    struct Case {
        float radius, rpm, expected;
    };
    const Case cases[] = {
        {0.5f, 100, 18},    // 0.5 x 6 x 100 x 60 / 1000 = 18.0
        {0.5f, 101, 18},    // 18.18
        {0.5f, 103, 19},    // 18.54
        {0.5f, -100, -18},  // backwards
        {0.4f, 0, 0},
        {1.f, 25.f / 0.36f, 25},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(FarmVehicle::speedFigure(c.radius, c.rpm), c.expected) << c.radius << " m at " << c.rpm;
}

TEST(DriveFormulas, SteerLimitFallsWithBodySpeed) {
    TractorDrive t;  // the defaults: 10 degrees standing, 1 from 50 m/s
    const std::pair<float, float> cases[] = {{0, 10}, {25, 5.5f}, {50, 1}, {80, 1}};
    for (auto [speed, limit] : cases) EXPECT_NEAR(t.steerLimit(speed), limit, 1e-5f) << speed << " m/s";
    // At 25 m/s with the wheel at +100 of 200 degrees.
    EXPECT_NEAR(t.steerLimit(25) * 100 / 200, 2.75f, 1e-5f);
}

class Driving : public DriveTest {};

TEST_F(Driving, StartSetsTheCentreOfMassAndTheTractorsSound) {
    ground();
    steeringWheel();
    Vehicle t = vehicle<TractorDrive>({0, 1, 0});
    Vehicle h = vehicle<HarvesterDrive>({10, 1, 0});
    t.rb->setCenterOfMass({0.2f, 0, -1});
    // Engine sounds that do not start by themselves.
    auto engineSound = [](SceneObject& o) {
        auto* src = o.addComponent<AudioSource>();
        src->playOnAwake = false;
        src->loop = true;
        src->clip.ptr = AudioClip::fromSamples("engine", 22050, 1, std::vector<int16_t>(22050, 1000));
        return src;
    };
    AudioSource* tractorSound = engineSound(*t.root);
    AudioSource* harvesterSound = engineSound(*h.root);
    frames(1);
    EXPECT_TRUE(tractorSound->isPlaying());
    EXPECT_FALSE(harvesterSound->isPlaying());
    EXPECT_NEAR(t.rb->centerOfMass().x, 0.2f, 1e-5f);
    EXPECT_NEAR(t.rb->centerOfMass().y, -0.75f, 1e-5f);
    EXPECT_NEAR(t.rb->centerOfMass().z, 0.5f, 1e-5f);
    EXPECT_NEAR(h.rb->centerOfMass().y, 0.75f, 1e-5f);
    EXPECT_NEAR(h.rb->centerOfMass().z, 0.5f, 1e-5f);
}

TEST_F(Driving, PedalsSetBrakeAndMotor) {
    ground();
    steeringWheel();
    Vehicle v = vehicle<TractorDrive>();
    frames(30);
    struct Case {
        void (FarmVehicle::*pedal)();
        float motor, brake;
    };
    const Case cases[] = {
        {&FarmVehicle::releasePedals, 0, 5},
        {&FarmVehicle::pressAccelerator, 20, 0},
        {&FarmVehicle::pressBrake, -20, 0},
        {&FarmVehicle::releasePedals, 0, 5},
    };
    for (const Case& c : cases) {
        (v.drive->*c.pedal)();
        frames(1);
        EXPECT_FLOAT_EQ(v.rl->motorTorque, c.motor);
        EXPECT_FLOAT_EQ(v.rr->motorTorque, c.motor);
        EXPECT_FLOAT_EQ(v.rl->brakeTorque, c.brake);
        EXPECT_FLOAT_EQ(v.rr->brakeTorque, c.brake);
        // The front wheels neither drive nor brake.
        EXPECT_FLOAT_EQ(v.fl->motorTorque + v.fr->motorTorque + v.fl->brakeTorque + v.fr->brakeTorque, 0.f);
    }
}

// On the desktop the keys work the pedals and the wheel. A key acts on its own
// press and release only, so a finger holding a pedal is not let go by a frame
// with no key in it.
TEST_F(Driving, DesktopKeysWorkThePedalsAndTheWheel) {
    ground();
    SteeringWheel& wheel = steeringWheel();
    Vehicle v = vehicle<TractorDrive>();
    frames(30);
    struct Step {
        const char* name;
        Key key;
        bool down;
        float motor, brake;
    };
    const Step steps[] = {
        {"W holds the accelerator", Key::W, true, 20, 0},
        {"S with W held is neither", Key::S, true, 0, 5},
        {"W let go leaves the brake", Key::W, false, -20, 0},
        {"S let go leaves the pedals", Key::S, false, 0, 5},
        {"Up is the accelerator too", Key::Up, true, 20, 0},
        {"Up let go", Key::Up, false, 0, 5},
    };
    for (const Step& st : steps) {
        SCOPED_TRACE(st.name);
        st.down ? Input::injectKeyDown(st.key) : Input::injectKeyUp(st.key);
        frames(2);
        EXPECT_FLOAT_EQ(v.rl->motorTorque, st.motor);
        EXPECT_FLOAT_EQ(v.rl->brakeTorque, st.brake);
    }
    v.drive->pressAccelerator();  // a finger on the pedal
    frames(5);
    EXPECT_FLOAT_EQ(v.rl->motorTorque, 20.f);
    v.drive->releasePedals();

    // D turns the wheel clockwise at its return speed (200 a second) up to its
    // limit; let go, it springs back; A turns it the other way.
    Input::injectKeyDown(Key::D);
    frames(25);  // half a second at 0.02 s a frame
    EXPECT_NEAR(wheel.angle(), 100.f, 4.1f);
    frames(50);
    EXPECT_FLOAT_EQ(wheel.angle(), 200.f);
    Input::injectKeyUp(Key::D);
    frames(60);
    EXPECT_FLOAT_EQ(wheel.angle(), 0.f);
    Input::injectKeyDown(Key::Left);
    frames(10);
    EXPECT_LT(wheel.angle(), -30.f);
    Input::injectKeyUp(Key::Left);
}

// Driving on a pedal until the speed figure reaches its limit: then the motor
// stops and, a pedal being held, nothing brakes, so the vehicle coasts.
class SpeedLimit : public DriveTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SpeedLimit, CutsTheMotorAndCoasts) {
    const bool forward = GetParam();
    const float limit = forward ? 12.f : 8.f;
    ground();
    steeringWheel();
    Vehicle v = vehicle<TractorDrive>();
    v.drive->maxMotorTorque = 800;
    v.drive->topSpeed = forward ? limit : 70;
    v.drive->maxReverseSpeed = forward ? 25 : limit;
    frames(30);
    forward ? v.drive->pressAccelerator() : v.drive->pressBrake();
    int step = 0;
    for (; step < 1500 && std::fabs(v.drive->currentSpeed) < limit; ++step) {
        frames(1);
        if (std::fabs(v.drive->currentSpeed) < limit) {
            ASSERT_FLOAT_EQ(v.rl->motorTorque, forward ? 800.f : -800.f) << "step " << step;
        }
    }
    ASSERT_LT(step, 1500) << "never reached the limit";
    EXPECT_FLOAT_EQ(v.drive->currentSpeed, forward ? limit : -limit);
    EXPECT_FLOAT_EQ(v.rl->motorTorque, 0.f);
    EXPECT_FLOAT_EQ(v.rr->motorTorque, 0.f);
    EXPECT_FLOAT_EQ(v.rl->brakeTorque, 0.f);
    EXPECT_FLOAT_EQ(v.rr->brakeTorque, 0.f);
    EXPECT_EQ(v.forwardSpeed() > 0, forward);
    // The figure is the rear-left wheel's, signed.
    EXPECT_EQ(v.rl->rpm() > 0, forward);
}

INSTANTIATE_TEST_SUITE_P(Pedals, SpeedLimit, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "AcceleratorToTopSpeed" : "BrakeToReverseLimit"; });

TEST_F(Driving, WheelOnSteerTurnsTheFrontWheels) {
    ground();
    steeringWheel();
    Vehicle t = vehicle<TractorDrive>({0, 1, 0});
    Vehicle h = vehicle<HarvesterDrive>({10, 1, 0});
    frames(60);  // settled on the springs
    // A quarter turn clockwise from the top: +90 of 200 degrees.
    const Vec2 c = wheel_->centre();
    pointer(PointerEventType::Down, c + Vec2{0, 100});
    for (int a = 5; a <= 90; a += 5)
        pointer(PointerEventType::Drag, c + Vec2{100 * std::sin(a * kDeg2Rad), 100 * std::cos(a * kDeg2Rad)});
    frames(1);
    for (const Vehicle* v : {&t, &h}) {
        // Standing (nearly) still: the limit is 10 degrees.
        EXPECT_NEAR(v->fl->steerAngle, 10 * 90 / 200.f, 0.05f);
        EXPECT_FLOAT_EQ(v->fr->steerAngle, v->fl->steerAngle);
        EXPECT_FLOAT_EQ(v->rl->steerAngle, 0.f);
    }
    // Driven with the wheel held right, the tractor turns right.
    t.drive->maxMotorTorque = 800;
    t.drive->pressAccelerator();
    frames(150);
    EXPECT_GT(t.root->transform().forward().x, 0.05f);
    EXPECT_GT(t.root->transform().position().x, 0.1f);
}

TEST_F(Driving, NoSteeringWheelIsAContentErrorNotACrash) {
    ground();
    Vehicle v = vehicle<HarvesterDrive>();
    v.drive->pressAccelerator();
    frames(20);
    EXPECT_FLOAT_EQ(v.fl->steerAngle, 0.f);
    EXPECT_FLOAT_EQ(v.rl->motorTorque, 20.f);
    EXPECT_EQ(log.count("Steer"), 1);
}

TEST_F(Driving, WheelMeshesRollAtHalfRateAndFollowTheSteer) {
    ground();
    steeringWheel();
    Vehicle v = vehicle<TractorDrive>();
    v.drive->maxMotorTorque = 800;
    frames(30);
    v.drive->pressAccelerator();
    frames(40);
    ASSERT_GT(v.rl->rpm(), 10);
    // One frame: the rear mesh turns about its own x by dt x rpm / 120 x 360.
    const Quat before = v.meshes[2]->transform().localRotation();
    frames(1);
    const float rpm = v.rl->rpm();
    const Quat after = v.meshes[2]->transform().localRotation();
    const Quat turn = inverse(before) * after;
    const float degrees = 2 * std::acos(std::min(1.f, std::fabs(turn.w))) * kRad2Deg;
    EXPECT_NEAR(degrees, 0.02f * rpm / 120.f * 360.f, 0.05f);
    // Front meshes: local Euler y = steer angle - z (z stays 0 here).
    const Vec2 c = wheel_->centre();
    pointer(PointerEventType::Down, c + Vec2{0, 100});
    pointer(PointerEventType::Drag, c + Vec2{100, 0});
    frames(1);
    ASSERT_GT(v.fl->steerAngle, 1);
    const Vec3 e = v.meshes[0]->transform().localEulerAngles();
    EXPECT_NEAR(deltaAngle(e.y, v.fl->steerAngle - e.z), 0, 0.01f);
}

TEST_F(Driving, OnTestLoadsLevel3) {
    auto source = std::make_shared<CodeSceneSource>();
    source->add("Level 3", [](Scene&) {});
    engine_->scenes().setSource(source);
    engine_->scenes().setBuild({"Level 3"});
    Vehicle v = vehicle<TractorDrive>();
    static_cast<TractorDrive*>(v.drive)->loadTestLevel();
    frames(2);
    EXPECT_EQ(engine_->scenes().activeName(), "Level 3");
}

}  // namespace
}  // namespace glb::test
