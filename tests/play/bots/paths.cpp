// Shortest forward paths from tangent constructions: for each pair of turning
// circles (one at the start pose, one at the end pose, each to the left or the
// right) the common tangent gives turn-straight-turn; when the circles are
// close a third circle touching both gives turn-turn-turn. The shortest of
// the candidates wins.
#include "tests/play/bots/paths.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace glb::bot {

namespace {

constexpr float kTwoPi = 2.f * std::numbers::pi_v<float>;

float wrapPositive(float a) {
    a = std::fmod(a, kTwoPi);
    if (a < 0) a += kTwoPi;
    // A whole turn that is really no turn at all.
    if (a > kTwoPi - 1e-5f) a = 0;
    return a;
}

Vec2 dir(float a) { return {std::cos(a), std::sin(a)}; }
Vec2 leftPerp(Vec2 v) { return {-v.y, v.x}; }
float angleOf(Vec2 v) { return std::atan2(v.y, v.x); }

// Centre of the turning circle on side `turn` (+1 left, -1 right) of a pose.
Vec2 centre(const Pose& q, int turn, float r) { return q.p + leftPerp(dir(q.heading)) * (r * turn); }

Pose advance(const Pose& q, const Piece& piece, float s, float r) {
    if (piece.turn == 0) return {q.p + dir(q.heading) * s, q.heading};
    const Vec2 c = centre(q, piece.turn, r);
    const float dh = piece.turn * s / r;
    const Vec2 rel = q.p - c;
    const float cs = std::cos(dh), sn = std::sin(dh);
    return {c + Vec2{rel.x * cs - rel.y * sn, rel.x * sn + rel.y * cs}, q.heading + dh};
}

void consider(Path& best, float& bestLength, const Pose& from, float r, std::initializer_list<Piece> pieces) {
    float total = 0;
    for (const Piece& p : pieces) total += p.length;
    if (total < bestLength) {
        bestLength = total;
        best.start = from;
        best.radius = r;
        best.pieces.assign(pieces.begin(), pieces.end());
    }
}

}  // namespace

float wrapAngle(float a) {
    a = std::fmod(a + std::numbers::pi_v<float>, kTwoPi);
    if (a < 0) a += kTwoPi;
    return a - std::numbers::pi_v<float>;
}

float Path::length() const {
    float total = 0;
    for (const Piece& p : pieces) total += p.length;
    return total;
}

Pose Path::at(float s) const {
    Pose q = start;
    for (const Piece& p : pieces) {
        if (s <= p.length) return advance(q, p, std::max(s, 0.f), radius);
        q = advance(q, p, p.length, radius);
        s -= p.length;
    }
    return q;
}

std::vector<Vec2> Path::sample(float step) const {
    std::vector<Vec2> out;
    const float total = length();
    const int n = std::max(1, static_cast<int>(std::ceil(total / step)));
    out.reserve(n + 1);
    for (int i = 0; i <= n; ++i) out.push_back(at(total * i / n).p);
    return out;
}

void appendStraight(Path& path, float length) {
    if (length <= 0) return;
    if (!path.pieces.empty() && path.pieces.back().turn == 0) path.pieces.back().length += length;
    else path.pieces.push_back({0, length});
}

Path shortestPath(const Pose& from, const Pose& to, float r) {
    Path best;
    best.start = from;
    best.radius = r;
    float bestLength = std::numeric_limits<float>::infinity();
    for (int t1 : {1, -1}) {
        for (int t2 : {1, -1}) {
            const Vec2 c1 = centre(from, t1, r), c2 = centre(to, t2, r);
            const Vec2 v = c2 - c1;
            const float d = length(v);
            // Turn, straight, turn along the common tangent.
            const float k = static_cast<float>(t2 - t1) * r;
            if (d >= std::fabs(k)) {
                const float straight = std::sqrt(std::max(0.f, d * d - k * k));
                const float u = (d < 1e-6f && k == 0) ? from.heading : angleOf(v) - std::atan2(k, straight);
                const float a1 = wrapPositive(t1 * (u - from.heading));
                const float a2 = wrapPositive(t2 * (to.heading - u));
                consider(best, bestLength, from, r, {{t1, a1 * r}, {0, straight}, {t2, a2 * r}});
            }
            // Turn, turn the other way, turn: circles of the same side, close together.
            if (t1 == t2 && d < 4 * r && d > 1e-6f) {
                const Vec2 mid = (c1 + c2) * 0.5f;
                const float h = std::sqrt(4 * r * r - d * d / 4);
                for (float side : {1.f, -1.f}) {
                    const Vec2 c3 = mid + leftPerp(v * (1.f / d)) * (h * side);
                    // Headings where the middle circle takes over and hands back.
                    auto headingAt = [&](Vec2 touch, Vec2 c) {
                        const Vec2 w = (touch - c) * (-1.f / (t1 * r));
                        return angleOf(Vec2{w.y, -w.x});
                    };
                    const float u1 = headingAt((c1 + c3) * 0.5f, c1);
                    const float u2 = headingAt((c3 + c2) * 0.5f, c2);
                    const float a1 = wrapPositive(t1 * (u1 - from.heading));
                    const float a2 = wrapPositive(-t1 * (u2 - u1));
                    const float a3 = wrapPositive(t1 * (to.heading - u2));
                    consider(best, bestLength, from, r, {{t1, a1 * r}, {-t1, a2 * r}, {t1, a3 * r}});
                }
            }
        }
    }
    return best;
}

Path shortestPathTo(const Pose& from, Vec2 to, float r) {
    Path best;
    float bestLength = std::numeric_limits<float>::infinity();
    for (int i = 0; i < 24; ++i) {
        Path p = shortestPath(from, {to, kTwoPi * i / 24}, r);
        if (p.length() < bestLength) {
            bestLength = p.length();
            best = std::move(p);
        }
    }
    return best;
}

}  // namespace glb::bot
