// 2, 3 and 4 component float vectors. World space is left-handed: X right,
// Y up, Z forward. Angles are in degrees.
#pragma once

#include <cassert>
#include <cmath>

#include "engine/math/scalar.h"

namespace glb {

// Small value types with component-wise arithmetic, plus the geometry built on it. Compound
// assignments live in the structs; the binary operators are free functions that return new
// vectors. length, distance and normalized all come down to dot, so a change there reaches them,
// and lerp is lerpUnclamped with t passed through clamp01. Arguments go by value and nothing is
// shared between calls; the exception is the velocity reference of smoothDamp, which the caller
// has to keep from one call to the next.
struct Vec2 {
    float x = 0, y = 0;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    static constexpr Vec2 zero() { return {0, 0}; }
    static constexpr Vec2 one() { return {1, 1}; }
    static constexpr Vec2 up() { return {0, 1}; }
    static constexpr Vec2 down() { return {0, -1}; }
    static constexpr Vec2 right() { return {1, 0}; }
    static constexpr Vec2 left() { return {-1, 0}; }

    constexpr float& operator[](int i) {
        // Callers must keep i to 0 or 1: with asserts compiled out, any non-zero index lands on y.
        assert(i >= 0 && i < 2);
        return i == 0 ? x : y;
    }
    constexpr float operator[](int i) const {
        assert(i >= 0 && i < 2);
        return i == 0 ? x : y;
    }

    // o is a copy, so v += v and v -= v work although x changes before y is read.
    constexpr Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    constexpr Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    // s is a copy as well: (2, 3) *= v.x gives (4, 6), not a y scaled by the already doubled x.
    constexpr Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
    // No test for zero: s == 0 leaves infinities or NaN in the components. normalized() checks the
    // length before it divides.
    constexpr Vec2& operator/=(float s) { x /= s; y /= s; return *this; }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;

    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    static constexpr Vec3 zero() { return {0, 0, 0}; }
    static constexpr Vec3 one() { return {1, 1, 1}; }
    static constexpr Vec3 up() { return {0, 1, 0}; }
    static constexpr Vec3 down() { return {0, -1, 0}; }
    static constexpr Vec3 forward() { return {0, 0, 1}; }
    static constexpr Vec3 back() { return {0, 0, -1}; }
    static constexpr Vec3 right() { return {1, 0, 0}; }
    static constexpr Vec3 left() { return {-1, 0, 0}; }

    constexpr float& operator[](int i) {
        assert(i >= 0 && i < 3);
        return i == 0 ? x : (i == 1 ? y : z);
    }
    constexpr float operator[](int i) const {
        assert(i >= 0 && i < 3);
        // Index 2 is the fall-through case, so the assert is what catches an index outside 0..2.
        return i == 0 ? x : (i == 1 ? y : z);
    }

    constexpr Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    constexpr Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    constexpr Vec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    constexpr Vec3& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }
};

struct Vec4 {
    float x = 0, y = 0, z = 0, w = 0;

    constexpr Vec4() = default;
    constexpr Vec4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    // Extends a Vec3 with an explicit w; there is no default, so the caller decides between, say,
    // 1 for a point and 0 for a direction.
    constexpr Vec4(Vec3 v, float w_) : x(v.x), y(v.y), z(v.z), w(w_) {}

    // Drops w without dividing by it; a caller that needs the perspective divide has to do it
    // separately.
    constexpr Vec3 xyz() const { return {x, y, z}; }

    constexpr float& operator[](int i) {
        assert(i >= 0 && i < 4);
        return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w));
    }
    constexpr float operator[](int i) const {
        assert(i >= 0 && i < 4);
        return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w));
    }

    constexpr Vec4& operator+=(Vec4 o) { x += o.x; y += o.y; z += o.z; w += o.w; return *this; }
    constexpr Vec4& operator-=(Vec4 o) { x -= o.x; y -= o.y; z -= o.z; w -= o.w; return *this; }
    constexpr Vec4& operator*=(float s) { x *= s; y *= s; z *= s; w *= s; return *this; }
    constexpr Vec4& operator/=(float s) { x /= s; y /= s; z /= s; w /= s; return *this; }
};

// ---- Vec2 ----

constexpr Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
constexpr Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
constexpr Vec2 operator-(Vec2 a) { return {-a.x, -a.y}; }
constexpr Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
constexpr Vec2 operator*(float s, Vec2 a) { return {a.x * s, a.y * s}; }
constexpr Vec2 operator/(Vec2 a, float s) { return {a.x / s, a.y / s}; }
// Exact comparison: a NaN component makes a vector unequal even to itself, and 0 equals -0. After
// arithmetic on Vec3, approxEqual is the tolerant test.
constexpr bool operator==(Vec2 a, Vec2 b) { return a.x == b.x && a.y == b.y; }
constexpr bool operator!=(Vec2 a, Vec2 b) { return !(a == b); }

constexpr float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
// Enough for comparing distances without the square root, as long as the other side is squared
// too: within 5 means sqrLength <= 25.
constexpr float sqrLength(Vec2 v) { return dot(v, v); }
// Squares first, so components beyond about 1.8e19 overflow to infinity and those around 1e-23
// vanish to 0.
inline float length(Vec2 v) { return std::sqrt(sqrLength(v)); }
inline float distance(Vec2 a, Vec2 b) { return length(a - b); }
// A zero-length (or NaN) vector stays zero.
inline Vec2 normalized(Vec2 v) {
    float len = length(v);
    // Written as len > 0 so that a NaN length fails the test too and takes the zero branch instead
    // of spreading.
    return len > 0.0f ? v / len : Vec2{};
}
// t outside 0..1 extrapolates: from (0, 0) to (10, 0), t = 1.5 gives (15, 0).
constexpr Vec2 lerpUnclamped(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
constexpr Vec2 lerp(Vec2 a, Vec2 b, float t) { return lerpUnclamped(a, b, clamp01(t)); }
// Component-wise product; operator* takes only a vector and a float, and dot gives the summed
// form.
constexpr Vec2 scale(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
// Picks per component, so the result may be neither input: (1, 5) and (3, 2) give (1, 2). When
// either side is NaN the comparison fails and b's component is taken.
constexpr Vec2 min(Vec2 a, Vec2 b) { return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y}; }
constexpr Vec2 max(Vec2 a, Vec2 b) { return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y}; }
// Goes along the straight line, with maxDelta limiting its length rather than x and y separately:
// from (0, 0) to (3, 4) with maxDelta 1 gives (0.6, 0.8). Within maxDelta it returns target
// itself, so an equality test can detect arrival. A negative maxDelta moves away from target.
Vec2 moveTowards(Vec2 current, Vec2 target, float maxDelta);

// ---- Vec3 ----

constexpr Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
constexpr Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
constexpr Vec3 operator-(Vec3 a) { return {-a.x, -a.y, -a.z}; }
constexpr Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
constexpr Vec3 operator*(float s, Vec3 a) { return {a.x * s, a.y * s, a.z * s}; }
constexpr Vec3 operator/(Vec3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
constexpr bool operator==(Vec3 a, Vec3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
constexpr bool operator!=(Vec3 a, Vec3 b) { return !(a == b); }

constexpr float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// The usual formula; in our left-handed space cross(right, up) is forward and
// cross(up, forward) is right.
constexpr Vec3 cross(Vec3 a, Vec3 b) {
    // Order matters: swapping a and b flips the result, and signedAngle takes its sign from this.
    // cross(forward, right) is up, which makes that turn positive about up. Parallel vectors give
    // zero.
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
constexpr float sqrLength(Vec3 v) { return dot(v, v); }
inline float length(Vec3 v) { return std::sqrt(sqrLength(v)); }
inline float distance(Vec3 a, Vec3 b) { return length(a - b); }
// A zero-length (or NaN) vector stays zero.
inline Vec3 normalized(Vec3 v) {
    float len = length(v);
    return len > 0.0f ? v / len : Vec3{};
}
constexpr Vec3 lerpUnclamped(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
constexpr Vec3 lerp(Vec3 a, Vec3 b, float t) { return lerpUnclamped(a, b, clamp01(t)); }
constexpr Vec3 scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
constexpr Vec3 min(Vec3 a, Vec3 b) {
    return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z};
}
constexpr Vec3 max(Vec3 a, Vec3 b) {
    return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z};
}
// Every component within eps.
inline bool approxEqual(Vec3 a, Vec3 b, float eps) {
    // eps is absolute and does not grow with the values, unlike in approximately(). The test is a
    // box, not a sphere, so the points may lie up to about 1.73 * eps apart. NaN compares as not
    // equal.
    return std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps && std::fabs(a.z - b.z) <= eps;
}

// Same rule as the Vec2 form: the step is measured along the line, and target is returned exactly
// once it is in reach.
Vec3 moveTowards(Vec3 current, Vec3 target, float maxDelta);
// Unsigned angle in degrees, 0..180; 0 when either vector is zero.
float angleBetween(Vec3 a, Vec3 b);
// Angle from `from` to `to` in degrees, positive when the turn is clockwise
// looking down `axis` (so forward to right about up is +90), -180..180.
float signedAngle(Vec3 from, Vec3 to, Vec3 axis);
// v with its component along normal removed; a zero normal leaves v as is.
Vec3 projectOnPlane(Vec3 v, Vec3 normal);
// Vector form of smoothDamp (same spring on each component of the offset).
Vec3 smoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float deltaTime,
                float maxSpeed = kInfinity);

// ---- Vec4 ----

constexpr Vec4 operator+(Vec4 a, Vec4 b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
constexpr Vec4 operator-(Vec4 a, Vec4 b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
constexpr Vec4 operator-(Vec4 a) { return {-a.x, -a.y, -a.z, -a.w}; }
constexpr Vec4 operator*(Vec4 a, float s) { return {a.x * s, a.y * s, a.z * s, a.w * s}; }
constexpr Vec4 operator*(float s, Vec4 a) { return {a.x * s, a.y * s, a.z * s, a.w * s}; }
constexpr Vec4 operator/(Vec4 a, float s) { return {a.x / s, a.y / s, a.z / s, a.w / s}; }
constexpr bool operator==(Vec4 a, Vec4 b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }
constexpr bool operator!=(Vec4 a, Vec4 b) { return !(a == b); }
// w counts like the other components: (1, 0, 0, 1) with itself gives 2, so use xyz() for a purely
// spatial product.
constexpr float dot(Vec4 a, Vec4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

}  // namespace glb
