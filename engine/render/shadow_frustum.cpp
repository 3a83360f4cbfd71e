#include "engine/render/shadow_frustum.h"

#include <algorithm>
#include <cmath>

#include "engine/math/quat.h"

namespace glb::render {

ShadowFrustum fitShadowFrustum(Vec3 rays, Vec3 areaMin, Vec3 areaMax, int mapSize, float margin) {
    ShadowFrustum f;
    if (mapSize < 3 || !(areaMax.x > areaMin.x) || !(areaMax.y >= areaMin.y) || !(areaMax.z > areaMin.z) ||
        length(rays) < 1e-6f)
        return f;
    // Straight down (or up) has no single "up" for the view: take +Z then.
    const Vec3 dir = normalized(rays);
    const Vec3 up = std::fabs(dir.y) > 0.999f ? Vec3{0, 0, 1} : Vec3::up();
    f.view = inverse(Mat4::rotation(Quat::lookRotation(dir, up)));
    Vec3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
    for (int i = 0; i < 8; ++i) {
        const Vec3 corner{i & 1 ? areaMax.x : areaMin.x, i & 2 ? areaMax.y : areaMin.y, i & 4 ? areaMax.z : areaMin.z};
        const Vec3 v = transformPoint(f.view, corner);
        lo = min(lo, v);
        hi = max(hi, v);
    }
    // A square map over the wider side with a texel to spare at each edge,
    // its centre on whole texels: the area stays inside after the snap.
    const float side = std::max(hi.x - lo.x, hi.y - lo.y);
    f.texelSize = side / (mapSize - 2);
    const float half = f.texelSize * mapSize * 0.5f;
    const float cx = std::round((lo.x + hi.x) * 0.5f / f.texelSize) * f.texelSize;
    const float cy = std::round((lo.y + hi.y) * 0.5f / f.texelSize) * f.texelSize;
    const Mat4 proj = Mat4::orthographic(cx - half, cx + half, cy - half, cy + half, lo.z - margin, hi.z + 0.01f);
    f.viewProjection = proj * f.view;
    f.valid = true;
    return f;
}

}  // namespace glb::render
