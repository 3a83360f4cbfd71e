// Rotations as unit quaternions. Angles are in degrees. Conventions (left-handed,
// X right, Y up, Z forward):
//   +angle about X (right) lowers the nose: forward goes to down at +90;
//   +angle about Z (forward) rolls left: up goes to left at +90;
//   +angle about Y (up) turns right: forward goes to right at +90.
// Euler angles apply Z first, then X, then Y: euler(x, y, z) = qY * qX * qZ.
#pragma once

#include "engine/math/vec.h"

namespace glb {

struct Quat {
    float x = 0, y = 0, z = 0, w = 1;

    constexpr Quat() = default;
    constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quat identity() { return {}; }
    // Degrees about X, Y and Z, applied Z, then X, then Y.
    static Quat euler(Vec3 degrees);
    static Quat euler(float x, float y, float z) { return euler(Vec3{x, y, z}); }
    // A zero axis gives identity.
    static Quat angleAxis(float degrees, Vec3 axis);
    // The rotation whose +Z is forward and whose +Y lies as close to up as
    // possible. A zero forward gives identity; a forward parallel to up gives
    // the shortest rotation from +Z to forward.
    static Quat lookRotation(Vec3 forward, Vec3 up = Vec3::up());
    // Shortest rotation taking direction from onto direction to; opposite
    // directions turn 180 degrees about some perpendicular axis; a zero vector
    // gives identity.
    static Quat fromToRotation(Vec3 from, Vec3 to);

    // Euler angles in degrees, each in [0, 360), such that euler(eulerAngles())
    // is the same rotation. Facing straight up or down, the roll is reported as 0.
    Vec3 eulerAngles() const;
};

// a * b rotates by b first, then by a.
constexpr Quat operator*(Quat a, Quat b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
            a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// Rotates v (q is expected to be unit length).
constexpr Vec3 operator*(Quat q, Vec3 v) {
    Vec3 u{q.x, q.y, q.z};
    Vec3 t = cross(u, v) * 2.0f;
    return v + t * q.w + cross(u, t);
}

// Exact component equality; use approxEqual to compare rotations.
constexpr bool operator==(Quat a, Quat b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }
constexpr bool operator!=(Quat a, Quat b) { return !(a == b); }

constexpr float dot(Quat a, Quat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

// Unit length; a zero (or NaN) quaternion gives identity.
Quat normalized(Quat q);
// Inverse rotation; a zero quaternion gives identity.
Quat inverse(Quat q);
// Spherical interpolation the short way round, t clamped to 0..1.
Quat slerp(Quat a, Quat b, float t);
Quat slerpUnclamped(Quat a, Quat b, float t);
// Normalised linear interpolation the short way round, t clamped to 0..1.
// Cheaper than slerp, uneven speed over large angles.
Quat lerp(Quat a, Quat b, float t);
// Angle in degrees (0..180) of the rotation taking a to b.
float angleBetween(Quat a, Quat b);
// Rotates from towards to by at most maxDegrees, never past to.
Quat rotateTowards(Quat from, Quat to, float maxDegrees);
// Same rotation within eps per component; q and -q count as equal.
bool approxEqual(Quat a, Quat b, float eps);

}  // namespace glb
