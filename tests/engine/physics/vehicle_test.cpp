// Wheel colliders on a four-wheeled body: drive, reverse, brake, coast, steer,
// and what the game reads back (rpm, grounded, the wheel's pose).
#include "tests/engine/physics/fixture.h"

namespace glb::test {
namespace {

class Vehicle : public PhysicsTest {};

struct DriveCase {
    const char* name;
    float torque1;  // rear motor torque while getting going (100 steps)
    float torque2, brake2, steer2;
    int steps2;
    // Checked at the end; v1 is the forward speed after the first phase.
    std::function<void(const PhysicsTest::Car&, float v1)> check;
};

const DriveCase kDriveCases[] = {
    {"accelerates under motor torque with positive rpm", 600, 600, 0, 0, 50,
     [](const PhysicsTest::Car& c, float v1) {
         EXPECT_GT(c.forwardSpeed(), v1 + 0.5f);
         EXPECT_GT(c.root->transform().position().z, 2);
         EXPECT_GT(c.rl->rpm(), 0);
         EXPECT_GT(c.fl->rpm(), 0);
         // The rpm is the rolling speed of the wheel.
         const float rolling = c.forwardSpeed() / (2 * kPi * 0.4f) * 60;
         EXPECT_NEAR(c.rl->rpm(), rolling, 0.1f * rolling);
         EXPECT_NEAR(c.root->transform().position().x, 0, 0.05f);  // straight
     }},
    {"reverses under negative torque with negative rpm", -600, -600, 0, 0, 50,
     [](const PhysicsTest::Car& c, float v1) {
         EXPECT_LT(v1, -1);
         EXPECT_LT(c.forwardSpeed(), v1 - 0.5f);
         EXPECT_LT(c.root->transform().position().z, -2);
         EXPECT_LT(c.rl->rpm(), 0);
     }},
    {"brake torque stops it and holds it", 600, 0, 3000, 0, 150,
     [](const PhysicsTest::Car& c, float v1) {
         EXPECT_GT(v1, 2);
         EXPECT_LT(std::fabs(c.forwardSpeed()), 0.05f);
         EXPECT_LT(std::fabs(c.rl->rpm()), 1.5f);
     }},
    {"with no torque and no brake it coasts", 600, 0, 0, 0, 50,
     [](const PhysicsTest::Car& c, float v1) {
         EXPECT_LT(c.forwardSpeed(), v1);
         EXPECT_GT(c.forwardSpeed(), 0.8f * v1);
     }},
    {"a positive steer angle turns right", 600, 600, 0, 20, 100,
     [](const PhysicsTest::Car& c, float) {
         EXPECT_GT(c.root->transform().forward().x, 0.2f);
         EXPECT_GT(c.root->transform().position().x, 0.5f);
         EXPECT_GT(c.forwardSpeed(), 1);
     }},
    {"a negative steer angle turns left", 600, 600, 0, -20, 100,
     [](const PhysicsTest::Car& c, float) {
         EXPECT_LT(c.root->transform().forward().x, -0.2f);
         EXPECT_LT(c.root->transform().position().x, -0.5f);
     }},
};

class DriveTable : public Vehicle, public ::testing::WithParamInterface<DriveCase> {};

TEST_P(DriveTable, DrivesBelievably) {
    const DriveCase& d = GetParam();
    ground();
    Car c = car();
    steps(50);  // settle on the springs
    for (WheelCollider* w : {c.fl, c.fr, c.rl, c.rr}) ASSERT_TRUE(w->isGrounded()) << d.name;
    EXPECT_LT(std::fabs(c.forwardSpeed()), 0.05f) << d.name;
    c.drive(d.torque1);
    steps(100);
    const float v1 = c.forwardSpeed();
    c.drive(d.torque2);
    c.brake(d.brake2);
    c.steer(d.steer2);
    steps(d.steps2);
    SCOPED_TRACE(d.name);
    d.check(c, v1);
    // Upright and on its wheels throughout.
    EXPECT_GT(c.root->transform().up().y, 0.95f);
    EXPECT_TRUE(c.rl->isGrounded());
}

INSTANTIATE_TEST_SUITE_P(Cases, DriveTable, ::testing::ValuesIn(kDriveCases));

TEST_F(Vehicle, WheelPoseSitsOnTheGroundAndFollowsTheSteering) {
    ground();
    Car c = car();
    steps(60);
    Vec3 p;
    Quat r;
    c.fl->getWorldPose(p, r);
    EXPECT_NEAR(p.y, 0.4f, 0.03f);  // the wheel's centre one radius above the ground
    EXPECT_NEAR(p.x, -0.9f, 1e-3f);
    c.steer(30);
    steps(1);
    c.fl->getWorldPose(p, r);
    Vec3 heading = r * Vec3::forward();
    EXPECT_NEAR(heading.x, std::sin(30 * kDeg2Rad), 0.02f);
    // Off the ground the wheel hangs at full travel and says so.
    c.root->transform().setPosition({0, 5, 0});
    c.rb->setUseGravity(false);
    c.rb->setVelocity({});
    steps(2);
    EXPECT_FALSE(c.fl->isGrounded());
    c.fl->getWorldPose(p, r);
    EXPECT_NEAR(p.y, 5 - 0.2f - 0.3f, 1e-3f);
}

TEST_F(Vehicle, DriveAndBrakeAreLimitedByGrip) {
    ground();
    Car c = car();
    c.rb->setMass(50);
    steps(50);
    // Far more torque than the tyres can pass on: the car accelerates at no
    // more than the grip of its wheels (1.2 g with every wheel driven).
    c.drive(1e5f);
    c.fl->motorTorque = c.fr->motorTorque = 1e5f;
    steps(50);
    EXPECT_GT(c.forwardSpeed(), 3);
    EXPECT_LT(c.forwardSpeed(), WheelCollider::kBaseGrip * 9.81f * 1.0f + 0.1f);
    EXPECT_GT(c.root->transform().up().y, 0.95f);
    // A huge brake stops it no faster than grip allows either.
    const float v = c.forwardSpeed();
    c.drive(0);
    c.fl->motorTorque = c.fr->motorTorque = 0;
    c.brake(1e6f);
    steps(10);
    EXPECT_GT(c.forwardSpeed(), v - WheelCollider::kBaseGrip * 9.81f * 0.2f - 0.1f);
    EXPECT_LT(c.forwardSpeed(), v - 0.5f);
}

TEST_F(Vehicle, AFastCarRollsOnOverItsGroundAndIntoAWall) {
    ground();
    Car c = car();
    c.rb->setCenterOfMass({0, -0.75f, 0.5f});  // below the body, like the tractor's
    steps(50);
    c.rb->setVelocity({0, 0, 30});  // 0.6 m a step: the continuous check is on
    steps(25);
    EXPECT_GT(c.root->transform().position().z, 14);
    EXPECT_GT(c.forwardSpeed(), 25);
    EXPECT_TRUE(c.rl->isGrounded());
    // A thin wall ahead stops it instead of letting it through.
    box(make("Wall", {0, 1, c.root->transform().position().z + 8}), {10, 2, 0.1f});
    ContactLog& log = *c.root->addComponent<ContactLog>();
    steps(25);
    EXPECT_LT(c.root->transform().position().z, scene().find("/Wall")->transform().position().z);
    EXPECT_GE(log.count("collision:Wall"), 1);  // it may bounce and touch again
}

TEST_F(Vehicle, AWheelWithoutABodyReadsAsIdle) {
    SceneObject& o = make("Loose", {0, 1, 0});
    auto* w = o.addComponent<WheelCollider>();
    w->motorTorque = 100;
    steps(5);
    EXPECT_EQ(w->rpm(), 0);
    EXPECT_FALSE(w->isGrounded());
    EXPECT_EQ(w->attachedRigidbody(), nullptr);
    // A body added above it later picks it up.
    ground();
    RigidBody& rb = body(o, 200);
    box(o, {1, 0.2f, 1});
    EXPECT_EQ(w->attachedRigidbody(), &rb);
}

}  // namespace
}  // namespace glb::test
