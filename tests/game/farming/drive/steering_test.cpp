// The steering wheel: its angle from drags around its centre (halves, dead
// zone, clamp), the return to centre once released, and the image it turns.
#include <cmath>
#include <vector>

#include "tests/game/farming/drive/drive_fixture.h"

namespace glb::test {
namespace {

class Steering : public DriveTest {
protected:
    Steering() : DriveTest(1.0 / 60.0) {}

    // The point at `radius` pixels from the wheel's centre, `clock` degrees
    // clockwise from straight up.
    Vec2 at(float clock, float radius = 100) const {
        const Vec2 c = wheel_->centre();
        return {c.x + radius * std::sin(clock * kDeg2Rad), c.y + radius * std::cos(clock * kDeg2Rad)};
    }
    // Presses at `from` and drags in 5-degree steps to `to` (clockwise when to
    // > from), without releasing. A point straight above or below the centre
    // is kept on the half the finger comes from: the halves are told apart by
    // x alone, and a point that rounding puts on the other side would take
    // the crossing step with the wrong sign.
    void sweep(float from, float to, float radius = 100) {
        Vec2 prev = at(from, radius);
        pointer(PointerEventType::Down, prev);
        const float step = to > from ? 5.f : -5.f;
        const float cx = wheel_->centre().x;
        for (float a = from + step; step > 0 ? a <= to + 0.01f : a >= to - 0.01f; a += step) {
            Vec2 p = at(a, radius);
            if (std::fabs(p.x - cx) < 0.01f) p.x = cx + (prev.x > cx ? 0.01f : -0.01f);
            pointer(PointerEventType::Drag, p);
            prev = p;
        }
    }
};

TEST_F(Steering, CentreIsTheImageMiddleOnScreen) {
    SteeringWheel& w = steeringWheel();
    frames(1);
    // 200 x 200 in the middle of a 1280 x 720 screen.
    EXPECT_NEAR(w.centre().x, 640, 0.01f);
    EXPECT_NEAR(w.centre().y, 360, 0.01f);
    EXPECT_FLOAT_EQ(w.pointerAngle(w.centre()), 0.f);
    EXPECT_NEAR(w.pointerAngle(at(90)), 90, 1e-3f);
    EXPECT_NEAR(w.pointerAngle(at(-90)), 90, 1e-3f);  // unsigned on the left half too
    EXPECT_NEAR(w.pointerAngle(at(180)), 180, 1e-3f);
}

struct DragCase {
    const char* name;
    float from, to, radius;
    float expected;
};

const DragCase kDrags[] = {
    {"top to bottom down the right half turns 180 clockwise", 0, 180, 100, 180},
    {"a quarter on the right half", 0, 90, 100, 90},
    {"top to bottom down the left half turns 180 the other way", 0, -180, 100, -180},
    {"on round the left half back to the top is clamped at 200", 0, 360, 100, 200},
    {"a full turn anticlockwise is clamped at -200", 0, -360, 100, -200},
    {"clockwise from three o'clock over the bottom to nine o'clock", 90, 270, 100, 180},
    {"a drag within 20 pixels of the centre does nothing", 0, 180, 15, 0},
};

TEST_F(Steering, AngleFromDrags) {
    for (const DragCase& d : kDrags) {
        SCOPED_TRACE(d.name);
        SteeringWheel& w = steeringWheel();
        frames(1);
        sweep(d.from, d.to, d.radius);
        EXPECT_TRUE(w.held());
        EXPECT_NEAR(w.angle(), d.expected, 0.05f);
        EXPECT_NEAR(w.steerFraction(), d.expected / 200.f, 0.001f);
    }
}

TEST_F(Steering, DeadZoneStillTracksTheFinger) {
    SteeringWheel& w = steeringWheel();
    frames(1);
    // Press outside at the top, swing round inside the dead zone to the
    // bottom, then come out at the bottom: nothing turned on the way.
    pointer(PointerEventType::Down, at(0));
    pointer(PointerEventType::Drag, at(90, 10));
    pointer(PointerEventType::Drag, at(180, 10));
    pointer(PointerEventType::Drag, at(180, 100));
    EXPECT_NEAR(w.angle(), 0, 1e-3f);
    pointer(PointerEventType::Drag, at(135, 100));
    EXPECT_NEAR(w.angle(), -45, 1e-3f);
}

TEST_F(Steering, ReleaseRunsTheLastDragThenSpringsBack) {
    SteeringWheel& w = steeringWheel();
    frames(1);
    sweep(0, 355);
    pointer(PointerEventType::Up, at(360));
    EXPECT_FALSE(w.held());
    EXPECT_NEAR(w.angle(), 200, 1e-3f);
    // 200 degrees a second: half-way after half a second, 0 after one.
    frames(30);
    EXPECT_NEAR(w.angle(), 100, 0.05f);
    frames(30);
    EXPECT_NEAR(w.angle(), 0, 0.05f);
    frames(1);
    EXPECT_FLOAT_EQ(w.angle(), 0.f);
}

TEST_F(Steering, ReturnSnapsWithoutOvershootAndWaitsWhileHeld) {
    SteeringWheel& w = steeringWheel();
    frames(1);
    // Held at 90: it stays.
    sweep(0, 90);
    frames(20);
    EXPECT_NEAR(w.angle(), 90, 1e-3f);
    // Back to within one frame's step (200 / 60 = 3.33) of the centre.
    pointer(PointerEventType::Drag, at(88));
    pointer(PointerEventType::Up, at(88));
    ASSERT_NEAR(w.angle(), 88, 1e-3f);
    // 88 = 26 frames of 3.333 (86.67), leaving 1.33: the next frame snaps to 0.
    frames(26);
    EXPECT_NEAR(w.angle(), 88 - 26 * 200.f / 60.f, 0.01f);
    frames(1);
    EXPECT_FLOAT_EQ(w.angle(), 0.f);
}

TEST_F(Steering, ImageShowsTheAngleClockwise) {
    SteeringWheel& w = steeringWheel();
    frames(1);
    sweep(0, 45);
    frames(1);
    const Transform& image = w.wheelImage->transform();
    // Local Euler z = -45, read back in 0..360.
    EXPECT_NEAR(image.localEulerAngles().z, 315, 0.01f);
    // Turned clockwise on screen: its up leans to the right.
    EXPECT_GT(image.up().x, 0.6f);
}

TEST_F(Steering, MissingImageIsAContentErrorNotACrash) {
    SceneObject& steer = make("Steer");
    auto* w = steer.addComponent<SteeringWheel>();
    frames(3);
    EXPECT_FLOAT_EQ(w->angle(), 0.f);
    EXPECT_TRUE(log.contains("UI_Element"));
}

}  // namespace
}  // namespace glb::test
