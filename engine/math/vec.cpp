#include "engine/math/vec.h"

namespace glb {

Vec2 moveTowards(Vec2 current, Vec2 target, float maxDelta) {
    Vec2 d = target - current;
    float dist = length(d);
    if (dist <= maxDelta || dist == 0.0f) return target;
    return current + d * (maxDelta / dist);
}

Vec3 moveTowards(Vec3 current, Vec3 target, float maxDelta) {
    Vec3 d = target - current;
    float dist = length(d);
    if (dist <= maxDelta || dist == 0.0f) return target;
    return current + d * (maxDelta / dist);
}

float angleBetween(Vec3 a, Vec3 b) {
    // atan2 of |a x b| and a.b keeps precision near 0 and 180, where acos does not.
    float c = length(cross(a, b));
    float d = dot(a, b);
    if (c == 0.0f && d == 0.0f) return 0.0f;
    return std::atan2(c, d) * kRad2Deg;
}

float signedAngle(Vec3 from, Vec3 to, Vec3 axis) {
    float angle = angleBetween(from, to);
    return dot(axis, cross(from, to)) < 0.0f ? -angle : angle;
}

Vec3 projectOnPlane(Vec3 v, Vec3 normal) {
    float n2 = sqrLength(normal);
    if (!(n2 > 0.0f)) return v;
    return v - normal * (dot(v, normal) / n2);
}

Vec3 smoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float deltaTime,
                float maxSpeed) {
    if (!(deltaTime > 0.0f)) return current;
    smoothTime = std::fmax(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    Vec3 goal = target;
    Vec3 change = current - target;
    // The speed cap limits the length of the offset, not each component.
    float maxChange = maxSpeed * smoothTime;
    float len = length(change);
    if (len > maxChange && len > 0.0f) change = change * (maxChange / len);
    target = current - change;
    Vec3 temp = (velocity + change * omega) * deltaTime;
    velocity = (velocity - temp * omega) * decay;
    Vec3 out = target + (change + temp) * decay;
    // Stepped past the goal: land on it and stop.
    if (dot(goal - current, out - goal) > 0.0f) {
        out = goal;
        velocity = Vec3{};
    }
    return out;
}

}  // namespace glb
