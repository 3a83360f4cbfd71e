// A smooth path through control points: a uniform Catmull-Rom spline, open
// (the end points are repeated) or closed (the last point joins the first),
// with an arc-length table so that followers move at a steady speed.
#pragma once

#include <span>
#include <vector>

#include "engine/math/vec.h"

namespace glb {

class CatmullRomPath {
public:
    CatmullRomPath() = default;
    CatmullRomPath(std::span<const Vec3> points, bool closed, int samplesPerSegment = 24);

    bool empty() const { return points_.empty(); }
    bool closed() const { return closed_; }
    // Segments: n - 1 for an open path, n for a closed one (0 for fewer than 2 points).
    int segments() const;
    float length() const { return lengths_.empty() ? 0.f : lengths_.back(); }

    // Parameter t runs 0..segments(); the curve passes control point i at t = i.
    Vec3 point(float t) const;
    // Derivative dP/dt (zero vector for fewer than 2 points).
    Vec3 tangent(float t) const;

    // Arc length 0..length() -> parameter (clamped; a closed path wraps).
    float paramAt(float distance) const;
    Vec3 pointAt(float distance) const { return point(paramAt(distance)); }
    Vec3 directionAt(float distance) const;

private:
    void segmentPoints(int seg, Vec3& p0, Vec3& p1, Vec3& p2, Vec3& p3) const;
    Vec3 at(int i) const;

    std::vector<Vec3> points_;
    bool closed_ = false;
    int samples_ = 24;
    std::vector<float> lengths_;  // cumulative length at each sample
};

}  // namespace glb
