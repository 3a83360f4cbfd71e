#include "engine/math/scalar.h"

namespace glb {

namespace {

int clampToInt(double v) {
    if (std::isnan(v)) return 0;
    if (v <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    if (v >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return static_cast<int>(v);
}

// v - floor(v) is exact for doubles, so the half test below is exact too and
// does not depend on the FPU rounding mode.
template <class F>
F roundHalfEvenImpl(F v) {
    if (!std::isfinite(v)) return v;
    F f = std::floor(v);
    F frac = v - f;
    if (frac > F(0.5)) return f + F(1);
    if (frac < F(0.5)) return f;
    return std::fmod(f, F(2)) == F(0) ? f : f + F(1);
}

}  // namespace

int roundHalfEven(double v) { return clampToInt(roundHalfEvenImpl(v)); }

float roundHalfEvenf(float v) { return roundHalfEvenImpl(v); }

int truncate(double v) { return clampToInt(std::trunc(v)); }

float repeat(float t, float length) {
    if (!(length > 0.0f)) return 0.0f;
    float r = t - std::floor(t / length) * length;
    // Rounding can land exactly on length (tiny negative t); that is the same place as 0.
    if (r >= length || r < 0.0f) return 0.0f;
    return r;
}

float pingPong(float t, float length) {
    if (!(length > 0.0f)) return 0.0f;
    float r = repeat(t, length * 2.0f);
    return length - std::fabs(r - length);
}

float deltaAngle(float current, float target) {
    float d = repeat(target - current, 360.0f);
    return d > 180.0f ? d - 360.0f : d;
}

float lerpAngle(float a, float b, float t) { return a + deltaAngle(a, b) * clamp01(t); }

float moveTowards(float current, float target, float maxDelta) {
    float d = target - current;
    if (std::fabs(d) <= maxDelta) return target;
    return current + sign(d) * maxDelta;
}

float moveTowardsAngle(float current, float target, float maxDelta) {
    float d = deltaAngle(current, target);
    if (-maxDelta < d && d < maxDelta) return target;
    return moveTowards(current, current + d, maxDelta);
}

float smoothStep(float from, float to, float t) {
    t = clamp01(t);
    t = t * t * (3.0f - 2.0f * t);
    return from + (to - from) * t;
}

float smoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed) {
    if (!(deltaTime > 0.0f)) return current;
    smoothTime = std::fmax(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    // Cheap approximation of exp(-x), good for the x a frame produces.
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float goal = target;
    float maxChange = maxSpeed * smoothTime;
    change = clamp(change, -maxChange, maxChange);
    target = current - change;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    // Never step past the goal: land on it and stop.
    if ((goal - current > 0.0f) == (out > goal)) {
        out = goal;
        velocity = 0.0f;
    }
    return out;
}

}  // namespace glb
