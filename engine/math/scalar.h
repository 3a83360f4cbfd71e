// Scalar helpers shared by the whole game: clamping and interpolation, angle
// arithmetic in degrees, and the two rounding rules the game uses everywhere
// ("nearest, halves to the even neighbour" and "truncated").
#pragma once

#include <cmath>
#include <limits>
#include <type_traits>

namespace glb {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;
// Tolerance of approximately(): relative for large values, absolute below 1.
inline constexpr float kEpsilon = 1e-5f;
inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Nearest integer, exact halves go to the even neighbour (0.5 -> 0, 1.5 -> 2,
// -1.5 -> -2). Values beyond the int range clamp to its ends; NaN gives 0.
int roundHalfEven(double v);
// Same rule without leaving float (no range limit; NaN and infinities pass through).
float roundHalfEvenf(float v);
// Toward zero (2.9 -> 2, -2.9 -> -2), clamped to the int range; NaN gives 0.
int truncate(double v);

// lo and hi take the type of v, so clamp(speed, 0, 10) works for a float speed.
template <class T>
constexpr T clamp(T v, std::type_identity_t<T> lo, std::type_identity_t<T> hi) {
    return v < lo ? lo : (hi < v ? hi : v);
}

constexpr float clamp01(float v) { return clamp(v, 0.0f, 1.0f); }

constexpr float lerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
constexpr float lerp(float a, float b, float t) { return lerpUnclamped(a, b, clamp01(t)); }

// Where v lies between a and b, clamped to 0..1; a == b gives 0.
constexpr float inverseLerp(float a, float b, float v) {
    return a == b ? 0.0f : clamp01((v - a) / (b - a));
}

// 1 for v >= 0 (zero counts as positive), -1 otherwise.
constexpr float sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }

// Equal within kEpsilon, scaled by the larger magnitude when that exceeds 1.
inline bool approximately(float a, float b) {
    float scale = std::fmax(1.0f, std::fmax(std::fabs(a), std::fabs(b)));
    return std::fabs(a - b) <= kEpsilon * scale;
}

// Wraps t into [0, length); a length <= 0 gives 0.
float repeat(float t, float length);
// Bounces t between 0 and length (0 -> 0, length -> length, 2 * length -> 0).
float pingPong(float t, float length);

// Shortest signed difference from current to target in degrees, in (-180, 180].
float deltaAngle(float current, float target);
// Interpolates angles the short way round (350 -> 10 passes 0). t is clamped;
// the result is not wrapped, so lerpAngle(350, 10, 0.5) is 360.
float lerpAngle(float a, float b, float t);

// Moves current towards target by at most maxDelta, never past it.
float moveTowards(float current, float target, float maxDelta);
// moveTowards for angles in degrees, going the short way round.
float moveTowardsAngle(float current, float target, float maxDelta);

// Hermite ease from `from` to `to` as t goes 0..1 (t clamped).
float smoothStep(float from, float to, float t);

// Critically damped spring towards target, reaching it in about smoothTime
// seconds without overshooting. velocity carries state between calls; speed is
// capped at maxSpeed units per second. A deltaTime <= 0 leaves everything as is.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = kInfinity);

}  // namespace glb
