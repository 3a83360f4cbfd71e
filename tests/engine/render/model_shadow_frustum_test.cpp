// The sun's shadow box: holds the whole play area whatever the sun's angle,
// fits it tightly, keeps to whole texels, and refuses what makes no box.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/quat.h"
#include "engine/render/shadow_frustum.h"

namespace glb::render {
namespace {

const Vec3 kMin{-60, 0, -40}, kMax{60, 8, 80};

Vec3 corner(int i) { return {i & 1 ? kMax.x : kMin.x, i & 2 ? kMax.y : kMin.y, i & 4 ? kMax.z : kMin.z}; }

TEST(ShadowFrustum, HoldsTheWholeAreaTightlyFromEverySunAngle) {
    const Vec3 suns[] = {{0.3f, -1, 0.2f}, {0, -1, 0}, {1, -0.2f, 0}, {-0.5f, -0.5f, -0.7f}, {0, 1, 0}};
    for (Vec3 sun : suns) {
        SCOPED_TRACE(testing::Message() << sun.x << "," << sun.y << "," << sun.z);
        ShadowFrustum f = fitShadowFrustum(sun, kMin, kMax, 2048);
        ASSERT_TRUE(f.valid);
        float widest = 0;
        for (int i = 0; i < 8; ++i) {
            Vec3 p = transformPoint(f.viewProjection, corner(i));
            EXPECT_LE(std::fabs(p.x), 1.0f);
            EXPECT_LE(std::fabs(p.y), 1.0f);
            EXPECT_GE(p.z, -1.0f);
            EXPECT_LE(p.z, 1.0f);
            widest = std::max({widest, std::fabs(p.x), std::fabs(p.y)});
        }
        EXPECT_GT(widest, 0.99f) << "the box is not fitted to the area";
        // Nearer the sun means smaller depth: a point above the area is in
        // front of the ground under it (unless the sun is below).
        if (sun.y < 0) {
            Vec3 ground = transformPoint(f.viewProjection, {0, 0, 0});
            Vec3 above = transformPoint(f.viewProjection, Vec3{0, 0, 0} - normalized(sun) * 5);
            EXPECT_LT(above.z, ground.z);
        }
    }
}

TEST(ShadowFrustum, AMovedAreaSlidesTheMapByWholeTexels) {
    const Vec3 sun{0.4f, -1, 0.3f};
    ShadowFrustum a = fitShadowFrustum(sun, kMin, kMax, 1024);
    const Vec3 shift{3.3f, 0, -1.7f};
    ShadowFrustum b = fitShadowFrustum(sun, kMin + shift, kMax + shift, 1024);
    ASSERT_TRUE(a.valid && b.valid);
    EXPECT_NEAR(a.texelSize, b.texelSize, 1e-4f);
    // A fixed world point moves across the map by a whole number of texels.
    for (Vec3 p : {Vec3{0, 0, 0}, Vec3{10, 2, 30}}) {
        const Vec3 pa = transformPoint(a.viewProjection, p), pb = transformPoint(b.viewProjection, p);
        for (float d : {(pb.x - pa.x) * 512, (pb.y - pa.y) * 512}) EXPECT_NEAR(d, std::round(d), 0.02f) << d;
    }
}

TEST(ShadowFrustum, NoBoxForAnEmptyAreaNoSunOrATinyMap) {
    EXPECT_FALSE(fitShadowFrustum({0, -1, 0}, kMax, kMin, 1024).valid);
    EXPECT_FALSE(fitShadowFrustum({0, 0, 0}, kMin, kMax, 1024).valid);
    EXPECT_FALSE(fitShadowFrustum({0, -1, 0}, kMin, kMax, 0).valid);
}

}  // namespace
}  // namespace glb::render
