/*
 * Checks the scalar helpers: rounding to int, angle arithmetic in degrees, repeating and easing
 * functions, and damped motion. Tables hold the inputs where such code tends to differ: ties,
 * negative values, wrap-around, empty ranges, NaN and values beyond int. The smoothDamp test is
 * the one that carries state, as each call updates the velocity passed to it and the next call
 * reads it back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <limits>

#include "engine/math/scalar.h"

namespace glb {
namespace {

TEST(Rounding, HalfEvenTable) {
    struct Case {
        double in;
        int out;
    };
    // Ties go to the even neighbour, so 0.5 and 2.5 go down while 1.5 and 3.5 go up. Values
    // outside int stop at its limits and NaN gives 0, where a plain cast would be undefined.
    const Case cases[] = {
        {0.0, 0},    {0.5, 0},     {1.5, 2},     {2.5, 2},    {3.5, 4},   {-0.5, 0},
        {-1.5, -2},  {-2.5, -2},   {0.49999999, 0}, {0.50000001, 1}, {2.6, 3}, {-2.6, -3},
        {1e12, std::numeric_limits<int>::max()}, {-1e12, std::numeric_limits<int>::min()},
        {2147483646.5, 2147483646}, {std::numeric_limits<double>::quiet_NaN(), 0},
        {std::numeric_limits<double>::infinity(), std::numeric_limits<int>::max()},
    };
    for (const Case& c : cases) EXPECT_EQ(roundHalfEven(c.in), c.out) << "input " << c.in;
}

TEST(Rounding, HalfEvenFloatKeepsLargeValues) {
    EXPECT_EQ(roundHalfEvenf(2.5f), 2.0f);
    EXPECT_EQ(roundHalfEvenf(-3.5f), -4.0f);
    EXPECT_EQ(roundHalfEvenf(0.4f), 0.0f);
    EXPECT_EQ(roundHalfEvenf(1e20f), 1e20f);   // beyond int, no clamping
    EXPECT_EQ(roundHalfEvenf(8388609.0f), 8388609.0f);  // odd integer above 2^23 stays
}

TEST(Rounding, TruncateTable) {
    struct Case {
        double in;
        int out;
    };
    // The fraction is dropped towards zero, so -2.9 gives -2 where floor would give -3.
    const Case cases[] = {
        {2.9, 2}, {-2.9, -2}, {0.999, 0}, {-0.999, 0}, {5.0, 5}, {-5.0, -5},
        {3e9, std::numeric_limits<int>::max()}, {-3e9, std::numeric_limits<int>::min()},
        {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(truncate(c.in), c.out) << "input " << c.in;
}

TEST(Angles, DeltaAngleTable) {
    struct Case {
        float from, to, delta;
    };
    // The result lies above -180 and up to 180. A half turn is reported as +180 in both
    // directions, and 0 to 190 becomes 190 - 360 = -170.
    const Case cases[] = {
        {350, 10, 20}, {10, 350, -20}, {0, 180, 180}, {180, 0, 180}, {0, 190, -170},
        {-720, 30, 30}, {45, 45, 0}, {0, 540, 180}, {90, -90, 180}, {1, 0, -1},
    };
    for (const Case& c : cases) EXPECT_NEAR(deltaAngle(c.from, c.to), c.delta, 1e-4f) << c.from << " -> " << c.to;
}

TEST(Angles, LerpAngleGoesTheShortWay) {
    // 350 -> 10 passes through 0 (360), not through 180.
    EXPECT_NEAR(lerpAngle(350, 10, 0.5f), 360.0f, 1e-4f);
    // The difference is 20, so a quarter of the way is 350 + 5. The result is not wrapped, which
    // is why values of 360 and 370 are expected here.
    EXPECT_NEAR(lerpAngle(350, 10, 0.25f), 355.0f, 1e-4f);
    EXPECT_NEAR(lerpAngle(10, 350, 0.5f), 0.0f, 1e-4f);
    EXPECT_NEAR(lerpAngle(350, 10, 2.0f), 370.0f, 1e-4f);  // t clamped to 1
    EXPECT_NEAR(lerpAngle(350, 10, -1.0f), 350.0f, 1e-4f);
}

TEST(Angles, MoveTowardsAngleCrossesZero) {
    // The step is taken along the short way, upwards through 360. Once the target is within reach,
    // the target is returned as passed in: 10, not 370.
    EXPECT_NEAR(moveTowardsAngle(350, 10, 5), 355.0f, 1e-4f);
    EXPECT_NEAR(moveTowardsAngle(350, 10, 50), 10.0f, 1e-4f);  // lands on the target
    EXPECT_NEAR(moveTowardsAngle(10, 350, 5), 5.0f, 1e-4f);
}

TEST(Scalar, RepeatAndPingPongTable) {
    struct Case {
        float t, length, repeat, pingPong;
    };
    // With length 3, repeat maps -1 to 2. pingPong has a period of 6, so 4 is on the way back at 6
    // - 4 = 2. A length of zero or less gives 0 for both.
    const Case cases[] = {
        {0, 3, 0, 0},       {1, 3, 1, 1},     {3, 3, 0, 3},     {4, 3, 1, 2},
        {6, 3, 0, 0},       {7.5f, 3, 1.5f, 1.5f}, {-1, 3, 2, 1},  {-3, 3, 0, 3},
        {5, 0, 0, 0},       {5, -2, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(repeat(c.t, c.length), c.repeat, 1e-5f) << "repeat " << c.t << " " << c.length;
        EXPECT_NEAR(pingPong(c.t, c.length), c.pingPong, 1e-5f) << "pingPong " << c.t << " " << c.length;
    }
    // A tiny negative value must not come back as length itself.
    float r = repeat(-1e-9f, 360.0f);
    // In float -1e-9 + 360 rounds to exactly 360, so simply adding the length would break the
    // upper bound.
    EXPECT_GE(r, 0.0f);
    EXPECT_LT(r, 360.0f);
}

TEST(Scalar, SmoothStepInverseLerpAndLerpEdges) {
    EXPECT_FLOAT_EQ(smoothStep(2, 4, -1), 2.0f);
    EXPECT_FLOAT_EQ(smoothStep(2, 4, 0), 2.0f);
    EXPECT_FLOAT_EQ(smoothStep(2, 4, 0.5f), 3.0f);
    EXPECT_FLOAT_EQ(smoothStep(2, 4, 1), 4.0f);
    EXPECT_FLOAT_EQ(smoothStep(2, 4, 5), 4.0f);
    // The curve is 3t^2 - 2t^3: at 0.25 that is 0.1875 - 0.03125 = 0.15625.
    EXPECT_NEAR(smoothStep(0, 1, 0.25f), 0.15625f, 1e-6f);  // eased, not linear

    EXPECT_FLOAT_EQ(inverseLerp(10, 20, 15), 0.5f);
    EXPECT_FLOAT_EQ(inverseLerp(10, 20, 30), 1.0f);
    EXPECT_FLOAT_EQ(inverseLerp(10, 20, 0), 0.0f);
    EXPECT_FLOAT_EQ(inverseLerp(20, 10, 12), 0.8f);  // reversed range
    // With equal ends the formula would be 0 / 0, so 0 is returned.
    EXPECT_FLOAT_EQ(inverseLerp(5, 5, 5), 0.0f);     // empty range

    EXPECT_FLOAT_EQ(lerp(0, 10, 1.5f), 10.0f);
    EXPECT_FLOAT_EQ(lerpUnclamped(0, 10, 1.5f), 15.0f);
    EXPECT_FLOAT_EQ(clamp(5.5f, 0, 1), 1.0f);
    EXPECT_EQ(clamp(-3, 0, 10), 0);
}

TEST(Scalar, MoveTowardsSignAndApproximately) {
    EXPECT_FLOAT_EQ(moveTowards(0, 10, 3), 3.0f);
    // The third argument is a distance, and the direction comes from the target.
    EXPECT_FLOAT_EQ(moveTowards(0, -10, 3), -3.0f);
    EXPECT_FLOAT_EQ(moveTowards(9, 10, 3), 10.0f);  // never past the target

    // Zero counts as positive, negative zero included, so the result is not 0 for any of these
    // inputs.
    EXPECT_EQ(sign(0.0f), 1.0f);
    EXPECT_EQ(sign(-0.0f), 1.0f);
    EXPECT_EQ(sign(2.0f), 1.0f);
    EXPECT_EQ(sign(-1e-20f), -1.0f);

    EXPECT_TRUE(approximately(1.0f, 1.0f + 1e-6f));
    EXPECT_FALSE(approximately(1.0f, 1.001f));
    EXPECT_TRUE(approximately(1e6f, 1e6f + 1.0f));  // relative for large values
    EXPECT_TRUE(approximately(0.1f + 0.2f, 0.3f));
}

TEST(Scalar, SmoothDampSettlesWithoutOvershoot) {
    float v = 0, x = 0, peak = 0;
    // 600 steps of 1/60 are 10 seconds, twenty times the smooth time of 0.5. The peak is kept
    // because an overshoot could have settled again by the end.
    for (int i = 0; i < 600; ++i) {
        x = smoothDamp(x, 10, v, 0.5f, 1.0f / 60);
        peak = std::fmax(peak, x);
    }
    EXPECT_NEAR(x, 10.0f, 1e-3f);
    EXPECT_LE(peak, 10.0f);
    // Roughly reaches the target within the smooth time scale (critically damped).
    v = 0;
    // Position and velocity are reset together; a leftover velocity would push the new run.
    x = 0;
    for (int i = 0; i < 60; ++i) x = smoothDamp(x, 10, v, 0.5f, 1.0f / 60);
    EXPECT_GT(x, 5.0f);

    // The speed cap holds.
    v = 0;
    x = 0;
    for (int i = 0; i < 30; ++i) {
        float before = x;
        x = smoothDamp(x, 1000, v, 0.1f, 0.1f, 2.0f);
        // One call may move at most speed times step, 2 * 0.1 = 0.2, plus a little for rounding.
        EXPECT_LE(x - before, 2.0f * 0.1f + 1e-4f);
    }

    // Rushing towards the target it lands there instead of flying past.
    for (float dir : {1.0f, -1.0f}) {
        // At speed 100 a step of 0.1 could cover far more than the distance of 1. The result must
        // be exactly the target with the velocity cleared, in both directions.
        v = 100 * dir;
        x = 0;
        x = smoothDamp(x, dir, v, 0.5f, 0.1f);
        EXPECT_EQ(x, dir);
        EXPECT_EQ(v, 0.0f);
    }

    // A zero step changes nothing.
    v = 3;
    // Velocity worked out as distance over time would be 0 / 0 here, so position and velocity must
    // come back unchanged.
    EXPECT_EQ(smoothDamp(1, 5, v, 0.5f, 0), 1.0f);
    EXPECT_EQ(v, 3.0f);
}

}  // namespace
}  // namespace glb
