/*
 * Checks the 4x4 matrix type: storage order, composition, inverses, and the projection and view
 * builders. Most checks push known points through a matrix and compare the result within a
 * tolerance, which pins down the conventions: column vectors, +Z forward and clip depth from -1 to
 * 1. Degenerate input is expected to give the identity.
 */
#include <gtest/gtest.h>

#include <random>

#include "engine/math/mat4.h"

namespace glb {
namespace {

::testing::AssertionResult near(Vec3 a, Vec3 b, float eps = 1e-4f) {
    if (approxEqual(a, b, eps)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", "
                                         << b.y << ", " << b.z << ")";
}

TEST(Mat4, LayoutIsColumnMajor) {
    Mat4 t = Mat4::translation(Vec3{1, 2, 3});
    // at(row, column) reads m[column * 4 + row], so the translation in column 3 sits at indices 12
    // to 14.
    EXPECT_EQ(t.m[12], 1.0f);
    EXPECT_EQ(t.m[13], 2.0f);
    EXPECT_EQ(t.m[14], 3.0f);
    EXPECT_EQ(t.at(0, 3), 1.0f);
    EXPECT_EQ(t.position(), (Vec3{1, 2, 3}));
    EXPECT_EQ(transpose(t).at(3, 0), 1.0f);
    EXPECT_EQ(transpose(transpose(t)), t);
    // (a * b) applies b first.
    Mat4 s = Mat4::scaling(Vec3{2, 2, 2});
    // Scaling first gives (2, 2, 2), and moving by (1, 2, 3) gives (3, 4, 5). The other order
    // moves to (2, 3, 4) and then doubles it.
    EXPECT_TRUE(near(transformPoint(t * s, Vec3{1, 1, 1}), Vec3{3, 4, 5}));
    EXPECT_TRUE(near(transformPoint(s * t, Vec3{1, 1, 1}), Vec3{4, 6, 8}));
}

TEST(Mat4, TrsMatchesQuaternionRotation) {
    Vec3 pos{5, -2, 7}, sc{2, 0.5f, 3};
    Quat rot = Quat::euler(25, -60, 110);
    Mat4 m = Mat4::trs(pos, rot, sc);
    const Vec3 points[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {-3, 2, 0.5f}};
    for (Vec3 p : points) {
        EXPECT_TRUE(near(transformPoint(m, p), pos + rot * scale(sc, p)));
        // A vector is a direction, so the translation must not show up here.
        EXPECT_TRUE(near(transformVector(m, p), rot * scale(sc, p)));
    }
    EXPECT_TRUE(approxEqual(m, Mat4::translation(pos) * Mat4::rotation(rot) * Mat4::scaling(sc), 1e-5f));
    EXPECT_TRUE(near(transformVector(Mat4::rotation(Quat::euler(0, 90, 0)), Vec3::forward()), Vec3::right()));
}

TEST(Mat4, InverseTimesMatrixIsIdentity) {
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> d(-10, 10);
    std::vector<Mat4> mats = {
        Mat4::trs(Vec3{1, 2, 3}, Quat::euler(10, 20, 30), Vec3{1, 2, 0.5f}),
        Mat4::perspective(60, 16.0f / 9, 0.1f, 1000),
        Mat4::orthographic(-4, 6, -2, 3, 0.5f, 50),
        Mat4::lookAt(Vec3{3, 4, -5}, Vec3{0, 1, 0}),
    };
    for (int i = 0; i < 50; ++i) {
        Mat4 r;
        // Fills all 16 entries, so the inverse cannot rely on a last row of 0, 0, 0, 1. The fixed
        // seed gives the same matrices on each run.
        for (float& v : r.m) v = d(rng);
        mats.push_back(r);
    }
    for (const Mat4& m : mats) {
        auto inv = tryInverse(m);
        ASSERT_TRUE(inv.has_value());
        // Both orders are checked, as rounding error can differ between them.
        EXPECT_TRUE(approxEqual(*inv * m, Mat4::identity(), 2e-4f));
        EXPECT_TRUE(approxEqual(m * *inv, Mat4::identity(), 2e-4f));
    }
}

TEST(Mat4, SingularInverseFallsBackToIdentity) {
    // Zero scale on y flattens space, so no inverse exists. tryInverse reports that, while inverse
    // hides it behind the identity.
    Mat4 flat = Mat4::scaling(Vec3{1, 0, 1});
    EXPECT_FALSE(tryInverse(flat).has_value());
    EXPECT_EQ(inverse(flat), Mat4::identity());
    Mat4 zero;
    for (float& v : zero.m) v = 0;
    EXPECT_EQ(inverse(zero), Mat4::identity());
}

TEST(Mat4, PerspectiveMapsNearAndFarToClipDepth) {
    const float n = 0.3f, f = 500.0f;
    Mat4 p = Mat4::perspective(90, 2.0f, n, f);
    // transformPoint divides by w, so the near plane comes out at -1 and the far plane at 1.
    EXPECT_NEAR(transformPoint(p, Vec3{0, 0, n}).z, -1.0f, 1e-5f);
    EXPECT_NEAR(transformPoint(p, Vec3{0, 0, f}).z, 1.0f, 1e-4f);
    // Clip w is view-space depth (the camera looks down +Z).
    EXPECT_FLOAT_EQ((p * Vec4{0, 0, 10, 1}).w, 10.0f);
    // With a 90 degree vertical fov, y = z is the top edge; aspect 2 widens x.
    EXPECT_TRUE(near(transformPoint(p, Vec3{0, 10, 10}), Vec3{0, 1, transformPoint(p, Vec3{0, 0, 10}).z}));
    // At depth 10 half the height is 10 * tan(45) = 10, and aspect 2 makes half the width 20, so x
    // = 20 is the right edge.
    EXPECT_NEAR(transformPoint(p, Vec3{20, 0, 10}).x, 1.0f, 1e-5f);   // +X is screen right
    EXPECT_NEAR(transformPoint(p, Vec3{-20, 0, 10}).x, -1.0f, 1e-5f);
    // Depth grows monotonically between the planes.
    EXPECT_LT(transformPoint(p, Vec3{0, 0, 1}).z, transformPoint(p, Vec3{0, 0, 2}).z);

    // Zero aspect, near equal to far, and zero field of view would each divide by zero.
    EXPECT_EQ(Mat4::perspective(60, 0, 0.1f, 10), Mat4::identity());
    EXPECT_EQ(Mat4::perspective(60, 1, 5, 5), Mat4::identity());
    EXPECT_EQ(Mat4::perspective(0, 1, 0.1f, 10), Mat4::identity());
}

TEST(Mat4, OrthographicMapsTheBoxToClipSpace) {
    Mat4 o = Mat4::orthographic(-4, 6, -2, 3, 1, 11);
    EXPECT_TRUE(near(transformPoint(o, Vec3{-4, -2, 1}), Vec3{-1, -1, -1}));
    EXPECT_TRUE(near(transformPoint(o, Vec3{6, 3, 11}), Vec3{1, 1, 1}));
    // The middle of the box maps to the origin: x is (-4 + 6) / 2 = 1, y is 0.5 and z is 6.
    EXPECT_TRUE(near(transformPoint(o, Vec3{1, 0.5f, 6}), Vec3{0, 0, 0}));
    EXPECT_EQ(Mat4::orthographic(1, 1, 0, 1, 0, 1), Mat4::identity());
}

TEST(Mat4, LookAtPutsTheTargetOnViewForward) {
    Vec3 eye{3, 4, -5}, target{-1, 0, 2};
    Mat4 v = Mat4::lookAt(eye, target);
    EXPECT_TRUE(near(transformPoint(v, eye), Vec3{}));
    // The offset is (-4, -4, 7), whose length is sqrt(16 + 16 + 49) = 9, so the target lands at
    // (0, 0, 9).
    EXPECT_TRUE(near(transformPoint(v, target), Vec3{0, 0, distance(eye, target)}));
    // World up stays on the upper half of the view.
    EXPECT_GT(transformVector(v, Vec3::up()).y, 0.0f);
}

}  // namespace
}  // namespace glb
