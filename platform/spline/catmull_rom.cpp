/*
 * Evaluates a spline through control points and measures it, so that a caller can ask for a place
 * by distance rather than by parameter. The constructor walks the curve once and fills lengths_,
 * which holds the running length at each sample. A distance goes through paramAt, which searches
 * that table for a parameter t; point and tangent then split t into a segment and a local u and
 * mix the four control points around it.
 */
#include "platform/spline/catmull_rom.h"

#include <algorithm>
#include <cmath>

namespace glb {

CatmullRomPath::CatmullRomPath(std::span<const Vec3> points, bool closed, int samplesPerSegment)
    : points_(points.begin(), points.end()), closed_(closed), samples_(std::max(1, samplesPerSegment)) {
    const int segs = segments();
    if (segs == 0) return;
    lengths_.reserve(static_cast<std::size_t>(segs * samples_ + 1));
    lengths_.push_back(0.f);
    Vec3 prev = point(0.f);
    // On a closed path the last sample has t equal to the segment count, which wraps to t = 0, so
    // the table includes the stretch back to the first point.
    for (int i = 1; i <= segs * samples_; ++i) {
        Vec3 p = point(static_cast<float>(i) / static_cast<float>(samples_));
        lengths_.push_back(lengths_.back() + distance(prev, p));
        prev = p;
    }
}

int CatmullRomPath::segments() const {
    const int n = static_cast<int>(points_.size());
    if (n < 2) return 0;
    return closed_ ? n : n - 1;
}

Vec3 CatmullRomPath::at(int i) const {
    const int n = static_cast<int>(points_.size());
    // The double modulo keeps negative indices in range: with 4 points, i = -1 gives (-1 + 4) % 4
    // = 3.
    if (closed_) return points_[static_cast<std::size_t>(((i % n) + n) % n)];
    return points_[static_cast<std::size_t>(std::clamp(i, 0, n - 1))];
}

void CatmullRomPath::segmentPoints(int seg, Vec3& p0, Vec3& p1, Vec3& p2, Vec3& p3) const {
    p0 = at(seg - 1);
    p1 = at(seg);
    p2 = at(seg + 1);
    p3 = at(seg + 2);
}

namespace {
// Splits t into a segment index and the local parameter 0..1.
void locate(float t, int segs, bool closed, int& seg, float& u) {
    if (closed) {
        t = std::fmod(t, static_cast<float>(segs));
        if (t < 0) t += static_cast<float>(segs);
    } else {
        t = std::clamp(t, 0.f, static_cast<float>(segs));
    }
    // The cap matters at the very end of an open path: with 3 segments, t = 3 gives segment 2 and
    // u = 1, not a segment 3 that does not exist.
    seg = std::min(static_cast<int>(std::floor(t)), segs - 1);
    u = t - static_cast<float>(seg);
}
}  // namespace

Vec3 CatmullRomPath::point(float t) const {
    if (points_.empty()) return {};
    const int segs = segments();
    if (segs == 0) return points_[0];
    int seg;
    float u;
    locate(t, segs, closed_, seg, u);
    Vec3 p0, p1, p2, p3;
    segmentPoints(seg, p0, p1, p2, p3);
    const float u2 = u * u, u3 = u2 * u;
    return 0.5f * ((2.f * p1) + (p2 - p0) * u + (2.f * p0 - 5.f * p1 + 4.f * p2 - p3) * u2 +
                   (3.f * p1 - p0 - 3.f * p2 + p3) * u3);
}

Vec3 CatmullRomPath::tangent(float t) const {
    const int segs = segments();
    if (segs == 0) return {};
    int seg;
    float u;
    locate(t, segs, closed_, seg, u);
    Vec3 p0, p1, p2, p3;
    segmentPoints(seg, p0, p1, p2, p3);
    const float u2 = u * u;
    return 0.5f * ((p2 - p0) + (2.f * p0 - 5.f * p1 + 4.f * p2 - p3) * (2.f * u) +
                   (3.f * p1 - p0 - 3.f * p2 + p3) * (3.f * u2));
}

float CatmullRomPath::paramAt(float d) const {
    if (lengths_.empty()) return 0.f;
    const float total = lengths_.back();
    if (total <= 0.f) return 0.f;
    if (closed_) {
        d = std::fmod(d, total);
        if (d < 0) d += total;
    } else {
        d = std::clamp(d, 0.f, total);
    }
    // Finds the first sample beyond d. As lengths_ starts at 0 and d is not negative, the index is
    // at least 1, so i - 1 below is valid. A d equal to the total finds none and maps to the end
    // of the path.
    auto it = std::upper_bound(lengths_.begin(), lengths_.end(), d);
    if (it == lengths_.end()) return static_cast<float>(segments());
    const std::size_t i = static_cast<std::size_t>(it - lengths_.begin());  // lengths_[i-1] <= d < lengths_[i]
    const float a = lengths_[i - 1], b = lengths_[i];
    const float f = b > a ? (d - a) / (b - a) : 0.f;
    // Turns a sample index back into t: with 24 samples per segment, i - 1 = 36 and f = 0.5 give
    // 36.5 / 24, about 1.52.
    return (static_cast<float>(i - 1) + f) / static_cast<float>(samples_);
}

Vec3 CatmullRomPath::directionAt(float d) const { return normalized(tangent(paramAt(d))); }

}  // namespace glb
