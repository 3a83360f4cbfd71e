/*
 * Checks quaternion rotations: axis directions, Euler order, conversion back to angles, look and
 * from-to construction, interpolation and degenerate input. Since q and -q are one rotation and
 * several Euler triples can name the same one, most checks compare rotations or rotated vectors,
 * not raw components. Angles are in degrees, and Euler triples hold pitch, yaw and roll about x, y
 * and z. The random test uses a fixed seed, so a failure repeats.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <random>

#include "engine/math/quat.h"

namespace glb {
namespace {

// Same rotation: compare what they do to the basis, not their components.
::testing::AssertionResult sameRotation(Quat a, Quat b, float eps = 1e-4f) {
    // Normalising first takes length out of the comparison. approxEqual accepts q and -q as equal,
    // which a later test checks with a tolerance of 0.
    if (approxEqual(normalized(a), normalized(b), eps)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ", " << a.w << ") vs ("
                                         << b.x << ", " << b.y << ", " << b.z << ", " << b.w << ")";
}

::testing::AssertionResult near(Vec3 a, Vec3 b, float eps = 1e-5f) {
    if (approxEqual(a, b, eps)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", "
                                         << b.y << ", " << b.z << ")";
}

TEST(Quat, AxisConventions) {
    struct Case {
        const char* rule;
        Vec3 axis;
        Vec3 in, out;
    };
    const Case cases[] = {
        {"+90 about right lowers the nose", Vec3::right(), Vec3::forward(), Vec3::down()},
        {"+90 about forward rolls left", Vec3::forward(), Vec3::up(), Vec3::left()},
        {"+90 about up turns right", Vec3::up(), Vec3::forward(), Vec3::right()},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(near(Quat::angleAxis(90, c.axis) * c.in, c.out)) << c.rule;
        // Scaling the unit axis by 90 gives a triple with one angle set, such as (90, 0, 0) for
        // right, so each Euler component is tied to the same axis and sign as angleAxis.
        Vec3 e{c.axis.x * 90, c.axis.y * 90, c.axis.z * 90};
        EXPECT_TRUE(near(Quat::euler(e) * c.in, c.out)) << c.rule << " (euler)";
    }
}

TEST(Quat, EulerAppliesZThenXThenY) {
    // Pitch 90 then yaw 90: the nose points down and yaw cannot move it.
    EXPECT_TRUE(near(Quat::euler(90, 90, 0) * Vec3::forward(), Vec3::down()));
    // Roll 90 (up -> left), then yaw 90 (left -> forward).
    EXPECT_TRUE(near(Quat::euler(0, 90, 90) * Vec3::up(), Vec3::forward()));
    // Roll 90 (up -> left), then pitch 90: left is on the pitch axis and stays.
    EXPECT_TRUE(near(Quat::euler(90, 0, 90) * Vec3::up(), Vec3::left()));
    // A product applies its rightmost factor first, so this reads roll 40, then pitch 20, then yaw
    // 30.
    EXPECT_TRUE(sameRotation(Quat::euler(20, 30, 40), Quat::angleAxis(30, Vec3::up()) *
                                                          Quat::angleAxis(20, Vec3::right()) *
                                                          Quat::angleAxis(40, Vec3::forward())));
}

TEST(Quat, EulerAnglesRoundTrip) {
    // Includes pitch at and near +-90, where yaw and roll act about one line, and angles beyond a
    // full turn.
    const Vec3 table[] = {
        {0, 0, 0},     {30, 0, 0},     {0, 45, 0},    {0, 0, 60},     {-30, 0, 0},   {10, 20, 30},
        {89, 10, 20},  {90, 0, 0},     {90, 30, 40},  {-90, 30, 40},  {270, 5, 5},   {-89.99f, 170, -170},
        {179, 181, 359}, {720, -720, 45}, {45, 359.9f, 0.1f}, {0, 180, 180}, {135, 0, 0}, {60, -120, 200},
    };
    for (Vec3 e : table) {
        Quat q = Quat::euler(e);
        // The angles may differ from the input and still be right: (135, 0, 0) is the same
        // rotation as (45, 180, 180). The loop therefore rebuilds the quaternion and compares
        // that, and checks the angles only for their range.
        Vec3 back = q.eulerAngles();
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
        EXPECT_TRUE(sameRotation(Quat::euler(back), q)) << e.x << " " << e.y << " " << e.z;
    }
    // Single-axis angles come back as given, wrapped to [0, 360).
    EXPECT_TRUE(near(Quat::euler(30, 0, 0).eulerAngles(), Vec3{30, 0, 0}, 1e-3f));
    // Negative angles wrap upwards: -30 + 360 = 330.
    EXPECT_TRUE(near(Quat::euler(-30, 0, 0).eulerAngles(), Vec3{330, 0, 0}, 1e-3f));
    EXPECT_TRUE(near(Quat::euler(0, -90, 0).eulerAngles(), Vec3{0, 270, 0}, 1e-3f));
    EXPECT_TRUE(near(Quat::euler(10, 20, 30).eulerAngles(), Vec3{10, 20, 30}, 1e-3f));
    EXPECT_TRUE(near(Quat::identity().eulerAngles(), Vec3{}, 0));

    // Close to straight up or down, where yaw and roll nearly share an axis.
    for (float pitch : {89.9f, 89.999f, 90.0f, 90.001f, -89.9999f, -90.0f, 269.999f}) {
        // Sixteen yaw and twelve roll values for each of seven pitches give 1344 rotations around
        // the poles.
        for (float yaw = -180; yaw <= 180; yaw += 23.3f) {
            for (float roll = -180; roll <= 180; roll += 31.1f) {
                Quat q = Quat::euler(pitch, yaw, roll);
                // The error is measured as one angle in degrees. Near the poles yaw and roll can
                // trade freely, so comparing them one by one would fail on correct results.
                EXPECT_LT(angleBetween(Quat::euler(q.eulerAngles()), q), 1e-3f) << pitch << " " << yaw << " " << roll;
            }
        }
    }

    // Random rotations, including ones that are not built from euler().
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> d(-1, 1);
    for (int i = 0; i < 2000; ++i) {
        Quat q = normalized(Quat{d(rng), d(rng), d(rng), d(rng)});
        EXPECT_TRUE(sameRotation(Quat::euler(q.eulerAngles()), q));
    }
}

TEST(Quat, LookRotation) {
    // A zero vector has no direction, so the result is the identity.
    EXPECT_EQ(Quat::lookRotation(Vec3{}), Quat::identity());
    EXPECT_TRUE(sameRotation(Quat::lookRotation(Vec3::forward()), Quat::identity()));
    EXPECT_TRUE(sameRotation(Quat::lookRotation(Vec3::right()), Quat::euler(0, 90, 0)));
    EXPECT_TRUE(sameRotation(Quat::lookRotation(Vec3::back()), Quat::euler(0, 180, 0)));
    // Looking equally down and forward is pitch +45, because positive pitch lowers the nose.
    EXPECT_TRUE(sameRotation(Quat::lookRotation(Vec3{0, -1, 1}), Quat::euler(45, 0, 0)));
    // A custom up rolls the result: looking forward with up = left is a 90 roll.
    EXPECT_TRUE(sameRotation(Quat::lookRotation(Vec3::forward(), Vec3::left()), Quat::euler(0, 0, 90)));

    // Straight up and straight down are parallel to the default up vector, where a cross product
    // with it is zero and gives no right axis. (1e-3, 1, 0) comes close to that case.
    const Vec3 dirs[] = {{3, 1, -2}, {0, 1, 0}, {0, -2, 0}, {1e-3f, 1, 0}, {-1, 0, 0}, {0.2f, -0.9f, -0.1f}};
    for (Vec3 f : dirs) {
        Quat q = Quat::lookRotation(f);
        EXPECT_NEAR(std::sqrt(dot(q, q)), 1.0f, 1e-5f);
        EXPECT_TRUE(near(q * Vec3::forward(), normalized(f), 1e-4f));
        Vec3 up = q * Vec3::up();
        // Up must be at right angles to forward; together with the unit length above this shows a
        // proper rotation.
        EXPECT_NEAR(dot(up, normalized(f)), 0.0f, 1e-4f);
        // Unless looking straight up or down, the up axis stays above the horizon.
        if (std::fabs(normalized(f).y) < 0.99f) {
            EXPECT_GT(up.y, 0.0f);
        }
    }
}

TEST(Quat, FromToRotation) {
    // Covers general pairs, opposite directions, and parallel vectors of different length. For
    // opposite vectors many axes give a valid half turn, so the checks below do not ask for a
    // particular one.
    const Vec3 pairs[][2] = {
        {{0, 0, 1}, {1, 0, 0}}, {{1, 2, 3}, {-3, 0.5f, 1}}, {{0, 1, 0}, {0, -1, 0}},
        {{1, 0, 0}, {-1, 0, 0}}, {{0, 0, 1}, {0, 0, -4}}, {{2, 0, 0}, {5, 0, 0}},
    };
    for (const auto& p : pairs) {
        Quat q = Quat::fromToRotation(p[0], p[1]);
        // A rotation keeps length, so both vectors are normalised: (0, 0, 1) can reach the
        // direction of (0, 0, -4) but not its size.
        EXPECT_TRUE(near(q * normalized(p[0]), normalized(p[1]), 1e-4f));
        // The turn must be no larger than the angle between the vectors, which rules out extra
        // twist about the target.
        EXPECT_NEAR(angleBetween(Quat::identity(), q), angleBetween(p[0], p[1]), 1e-2f);
    }
    EXPECT_EQ(Quat::fromToRotation(Vec3{}, Vec3::up()), Quat::identity());
}

TEST(Quat, SlerpEndpointsAndShortWay) {
    Quat a = Quat::euler(10, 20, 30);
    Quat b = Quat::euler(-40, 100, 5);
    EXPECT_TRUE(sameRotation(slerp(a, b, 0), a));
    EXPECT_TRUE(sameRotation(slerp(a, b, 1), b));
    EXPECT_TRUE(sameRotation(slerp(a, b, 2), b));   // clamped
    EXPECT_TRUE(sameRotation(slerp(a, b, -1), a));
    // The angle grows in step with t: at 0.3 the result has covered 30 percent of the arc.
    EXPECT_NEAR(angleBetween(a, slerp(a, b, 0.3f)), 0.3f * angleBetween(a, b), 1e-2f);

    // b written as -b is the same rotation; the halfway point must be 45, not 135.
    Quat yaw90 = Quat::angleAxis(90, Vec3::up());
    Quat negated{-yaw90.x, -yaw90.y, -yaw90.z, -yaw90.w};
    EXPECT_TRUE(sameRotation(slerp(Quat::identity(), negated, 0.5f), Quat::angleAxis(45, Vec3::up())));
    // 270 the long way is -90 the short way.
    EXPECT_TRUE(sameRotation(slerp(Quat::identity(), Quat::angleAxis(270, Vec3::up()), 0.5f),
                             Quat::angleAxis(-45, Vec3::up())));
    // lerp has to pick the nearer sign as well. Without that, the halfway point checked next would
    // not be 45 degrees from the start.
    EXPECT_TRUE(sameRotation(lerp(Quat::identity(), negated, 1.0f), yaw90));
    EXPECT_NEAR(angleBetween(Quat::identity(), lerp(Quat::identity(), negated, 0.5f)), 45.0f, 1e-3f);
    // Nearly equal rotations do not blow up.
    Quat c = Quat::angleAxis(1e-4f, Vec3::up());
    // The half angle is so small that w rounds to 1, and the plain slerp formula would then divide
    // by the sine of zero.
    Quat s = slerp(Quat::identity(), c, 0.5f);
    EXPECT_TRUE(std::isfinite(s.w));
}

TEST(Quat, AngleBetweenAndRotateTowards) {
    EXPECT_NEAR(angleBetween(Quat::identity(), Quat::euler(0, 90, 0)), 90.0f, 1e-4f);
    // A turn of 270 one way is 90 the other, and the smaller angle is reported.
    EXPECT_NEAR(angleBetween(Quat::identity(), Quat::euler(0, 270, 0)), 90.0f, 1e-3f);
    EXPECT_NEAR(angleBetween(Quat::identity(), Quat::euler(0, 180, 0)), 180.0f, 1e-3f);
    // Half of 0.01 degrees has a cosine that rounds to 1 in float, so taking the angle from the
    // arc cosine alone would give 0.
    EXPECT_NEAR(angleBetween(Quat::euler(0, 0, 10), Quat::euler(0, 0, 10.01f)), 0.01f, 1e-4f);

    Quat from = Quat::identity(), to = Quat::euler(0, 90, 0);
    Quat step = rotateTowards(from, to, 30);
    // The step covers 30 of the 90 degrees and leaves 60.
    EXPECT_NEAR(angleBetween(from, step), 30.0f, 1e-3f);
    EXPECT_NEAR(angleBetween(step, to), 60.0f, 1e-3f);
    EXPECT_TRUE(sameRotation(rotateTowards(from, to, 200), to));  // never past the target
    EXPECT_TRUE(sameRotation(rotateTowards(from, to, 0), from));
}

TEST(Quat, InverseApproxEqualAndDegenerateInput) {
    Quat q = Quat::euler(33, -71, 12);
    EXPECT_TRUE(sameRotation(q * inverse(q), Quat::identity()));
    Vec3 v{1, 2, 3};
    EXPECT_TRUE(near(inverse(q) * (q * v), v, 1e-5f));
    EXPECT_TRUE(approxEqual(q, Quat{-q.x, -q.y, -q.z, -q.w}, 0));
    // Flipping the sign of one component gives a different rotation, unlike flipping all four.
    EXPECT_FALSE(approxEqual(q, Quat{-q.x, q.y, q.z, q.w}, 1e-3f));
    EXPECT_FALSE(q == (Quat{-q.x, -q.y, -q.z, -q.w}));  // == is exact

    // Zero length cannot be divided out, so a zero quaternion or a zero axis gives the identity
    // instead of NaN.
    EXPECT_EQ(normalized(Quat{0, 0, 0, 0}), Quat::identity());
    EXPECT_EQ(inverse(Quat{0, 0, 0, 0}), Quat::identity());
    EXPECT_EQ(Quat::angleAxis(45, Vec3{}), Quat::identity());
    // Unnormalised input still reports the right angles.
    Quat big{q.x * 3, q.y * 3, q.z * 3, q.w * 3};
    EXPECT_TRUE(sameRotation(Quat::euler(big.eulerAngles()), q));
}

}  // namespace
}  // namespace glb
