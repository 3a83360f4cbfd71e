/*
 * Checks the vector maths against results worked out by hand: axis and sign conventions,
 * arithmetic, angles, interpolation and damping. The cases share no state, so their order does not
 * matter. Results that floats hold exactly are compared for equality, rounded ones with a
 * tolerance. Zero, NaN, tiny and opposite vectors and factors outside 0 to 1 fix what callers may
 * rely on at the edges.
 */
#include <gtest/gtest.h>

#include "engine/math/vec.h"

namespace glb {
namespace {

TEST(Vec3, CrossFollowsTheLeftHandedBasis) {
    EXPECT_EQ(cross(Vec3::right(), Vec3::up()), Vec3::forward());
    EXPECT_EQ(cross(Vec3::up(), Vec3::forward()), Vec3::right());
    EXPECT_EQ(cross(Vec3::forward(), Vec3::right()), Vec3::up());
    EXPECT_EQ(cross(Vec3::up(), Vec3::right()), Vec3::back());
}

TEST(Vec3, ArithmeticAndIndexing) {
    Vec3 a{1, 2, 3};
    Vec3 b{4, -5, 6};
    EXPECT_EQ(a + b, (Vec3{5, -3, 9}));
    EXPECT_EQ(a - b, (Vec3{-3, 7, -3}));
    EXPECT_EQ(-a, (Vec3{-1, -2, -3}));
    EXPECT_EQ(2.0f * a, a * 2.0f);
    EXPECT_EQ(a / 2.0f, (Vec3{0.5f, 1, 1.5f}));
    EXPECT_EQ(scale(a, b), (Vec3{4, -10, 18}));
    EXPECT_EQ(min(a, b), (Vec3{1, -5, 3}));
    EXPECT_EQ(max(a, b), (Vec3{4, 2, 6}));
    EXPECT_FLOAT_EQ(dot(a, b), 12.0f);
    // a + b - a leaves b, and times 2 over 4 halves it to (2, -2.5, 3). No step rounds, so the
    // comparison can be exact.
    Vec3 c = a;
    c += b;
    c -= a;
    c *= 2;
    c /= 4;
    EXPECT_EQ(c, b * 0.5f);
    c[1] = 9;
    EXPECT_EQ(c[0], 2.0f);
    EXPECT_EQ(c[1], 9.0f);
    EXPECT_EQ(c[2], 3.0f);
    EXPECT_NE(a, b);
}

TEST(Vec3, NormalizedKeepsZeroAndNaNSafe) {
    EXPECT_EQ(normalized(Vec3{}), Vec3{});
    EXPECT_EQ(normalized(Vec2{}), Vec2{});
    float nan = std::numeric_limits<float>::quiet_NaN();
    // NaN never equals itself, so matching the zero vector proves that no component came out as
    // NaN.
    EXPECT_EQ(normalized(Vec3{nan, 0, 0}), Vec3{});
    EXPECT_TRUE(approxEqual(normalized(Vec3{3, 0, 4}), Vec3{0.6f, 0, 0.8f}, 1e-6f));
    // The squared length is about 5e-30, which a float still holds, so a vector this short must
    // not be taken for zero.
    EXPECT_FLOAT_EQ(length(normalized(Vec3{1e-15f, 2e-15f, 0})), 1.0f);
    EXPECT_FLOAT_EQ(distance(Vec3{1, 1, 1}, Vec3{1, 4, 5}), 5.0f);
}

TEST(Vec3, AnglesTable) {
    // Degrees, with the sign taken about axis. From (1, 0, 1) to (0, 0, 5) is 45 to the left, so
    // -45, whatever the lengths.
    struct Case {
        Vec3 from, to, axis;
        float unsignedDeg, signedDeg;
    };
    const Case cases[] = {
        {Vec3::forward(), Vec3::right(), Vec3::up(), 90, 90},   // turning right is positive
        {Vec3::forward(), Vec3::left(), Vec3::up(), 90, -90},
        {Vec3::forward(), Vec3::forward(), Vec3::up(), 0, 0},
        {Vec3::forward(), Vec3::back(), Vec3::up(), 180, 180},
        {Vec3{1, 0, 1}, Vec3{0, 0, 5}, Vec3::up(), 45, -45},
        {Vec3::up(), Vec3::left(), Vec3::forward(), 90, 90},    // rolling left about forward is positive
        {Vec3{}, Vec3::up(), Vec3::up(), 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(angleBetween(c.from, c.to), c.unsignedDeg, 1e-4f);
        EXPECT_NEAR(signedAngle(c.from, c.to, c.axis), c.signedDeg, 1e-4f);
    }
    // Precise for tiny angles, where an acos would return 0.
    EXPECT_NEAR(angleBetween(Vec3{1, 0, 0}, Vec3{1, 1e-4f, 0}), 1e-4f * kRad2Deg, 1e-7f);
}

TEST(Vec3, LerpMoveTowardsAndProjection) {
    Vec3 a{0, 0, 0}, b{10, 0, 0};
    EXPECT_EQ(lerp(a, b, 0.25f), (Vec3{2.5f, 0, 0}));
    EXPECT_EQ(lerp(a, b, 2.0f), b);
    EXPECT_EQ(lerp(a, b, -1.0f), a);
    EXPECT_EQ(lerpUnclamped(a, b, 1.5f), (Vec3{15, 0, 0}));

    EXPECT_TRUE(approxEqual(moveTowards(a, Vec3{3, 4, 0}, 1), Vec3{0.6f, 0.8f, 0}, 1e-6f));
    EXPECT_EQ(moveTowards(a, Vec3{3, 4, 0}, 7), (Vec3{3, 4, 0}));  // no overshoot
    EXPECT_EQ(moveTowards(Vec2{}, Vec2{0, 2}, 0.5f), (Vec2{0, 0.5f}));

    EXPECT_EQ(projectOnPlane(Vec3{1, 2, 3}, Vec3::up()), (Vec3{1, 0, 3}));
    // A normal of length 5 must give the same plane as a unit one.
    EXPECT_TRUE(approxEqual(projectOnPlane(Vec3{1, 2, 3}, Vec3{0, 5, 0}), Vec3{1, 0, 3}, 1e-6f));
    EXPECT_EQ(projectOnPlane(Vec3{1, 2, 3}, Vec3{}), (Vec3{1, 2, 3}));
}

TEST(Vec3, SmoothDampReachesTargetAlongTheLine) {
    Vec3 pos{}, vel{};
    Vec3 target{3, 0, 4};
    for (int i = 0; i < 600; ++i) {
        pos = smoothDamp(pos, target, vel, 0.3f, 1.0f / 60);
        // The target is 5 away from the start, so a longer pos would mean overshoot.
        EXPECT_LE(length(pos), 5.0f + 1e-4f);
    }
    EXPECT_TRUE(approxEqual(pos, target, 1e-3f));

    // Rushing at the target it lands there instead of flying past.
    pos = Vec3{};
    vel = Vec3{0, 0, 100};
    // At 100 a second, 0.1 s would cover 10 units where only 1 is left.
    pos = smoothDamp(pos, Vec3{0, 0, 1}, vel, 0.5f, 0.1f);
    EXPECT_EQ(pos, (Vec3{0, 0, 1}));
    EXPECT_EQ(vel, Vec3{});
}

}  // namespace
}  // namespace glb
