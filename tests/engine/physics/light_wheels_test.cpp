// Wheels under bodies of every weight and over grounds of every size: a body
// of mass 1 (the aeroplanes') stands on its springs as steadily as a car of a
// tonne does, also over a ground box kilometres across, whose size once made
// the wheels' rays miss it or find it centimetres off.
#include "tests/engine/physics/fixture.h"

#include <algorithm>

namespace glb::test {
namespace {

class LightWheels : public PhysicsTest {};

struct StandCase {
    const char* name;
    float mass;
    float groundHalf;  // half the ground box's side, metres
};

const StandCase kStandCases[] = {
    {"a light body over a small ground", 1, 50},
    {"a light body over a ground 9 km across", 1, 4500},
    {"a tonne over a ground 9 km across", 1000, 4500},
};

class StandTable : public LightWheels, public ::testing::WithParamInterface<StandCase> {};

// A tricycle like the aeroplanes': a 2.2 m fuselage box whose bottom is 0.9 m
// up, the nose wheel 4 m ahead and the main wheels 0.6 m behind the centre.
TEST_P(StandTable, StandsStillOnItsSpringsAndNotOnItsBox) {
    const StandCase& c = GetParam();
    SCOPED_TRACE(c.name);
    ground(c.groundHalf);
    const float ride = 2.0f, radius = 0.45f, travel = 0.35f;
    SceneObject& root = make("Tricycle", {0, ride, 0});
    box(root, {2.2f, 2.2f, 13});
    RigidBody& rb = body(root, c.mass);
    std::vector<WheelCollider*> wheels;
    for (Vec3 at : {Vec3{0, 0, 4}, Vec3{-2, 0, -0.6f}, Vec3{2, 0, -0.6f}}) {
        // At full extension the ray reaches 5 cm below the ground.
        SceneObject& w = make("Wheel", {at.x, radius + travel - 0.05f, at.z}, &root);
        auto* wc = w.addComponent<WheelCollider>();
        wc->radius = radius;
        wc->suspensionDistance = travel;
        wc->spring = 220 * c.mass;
        wc->damper = 9 * c.mass;
        wheels.push_back(wc);
    }
    steps(150);  // settle
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i < 100; ++i) {
        steps(1);
        for (WheelCollider* w : wheels) ASSERT_TRUE(w->isGrounded()) << "step " << i;
        lo = std::min(lo, root.transform().position().y);
        hi = std::max(hi, root.transform().position().y);
    }
    // Up on the springs (the box would rest it at 1.1), a little compressed.
    EXPECT_GT(lo, ride - 0.1f);
    EXPECT_LT(hi, ride + 0.05f);
    EXPECT_LT(hi - lo, 0.002f) << "it bounces";
    EXPECT_GT(root.transform().up().y, 0.999f);
    EXPECT_LT(std::fabs(rb.velocity().x) + std::fabs(rb.velocity().z), 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Cases, StandTable, ::testing::ValuesIn(kStandCases));

// The exact test finds a turned box's face and its normal: a car parked
// across a ramp of 10 degrees leans with it, every wheel on the slope.
TEST_F(LightWheels, WheelsFindATiltedBoxAtItsFace) {
    SceneObject& ramp = make("Ramp", {0, -5, 0});
    box(ramp, {4000, 10, 4000});
    ramp.transform().setEulerAngles({0, 0, 10});
    Car c = car({0, 1.2f, 0});
    c.brake(5000);
    steps(150);
    for (WheelCollider* w : {c.fl, c.fr, c.rl, c.rr}) EXPECT_TRUE(w->isGrounded());
    const Vec3 up = c.root->transform().up();
    EXPECT_NEAR(std::acos(std::clamp(up.y, -1.f, 1.f)) * kRad2Deg, 10, 1.0f);
}

}  // namespace
}  // namespace glb::test
