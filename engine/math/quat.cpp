#include "engine/math/quat.h"

#include <algorithm>

namespace glb {

namespace {

constexpr double kD2R = 3.14159265358979323846 / 180.0;
constexpr double kR2D = 180.0 / 3.14159265358979323846;

// Quaternion from a rotation matrix given by its columns (the images of X, Y, Z).
Quat fromBasis(Vec3 cx, Vec3 cy, Vec3 cz) {
    double m00 = cx.x, m10 = cx.y, m20 = cx.z;
    double m01 = cy.x, m11 = cy.y, m21 = cy.z;
    double m02 = cz.x, m12 = cz.y, m22 = cz.z;
    double trace = m00 + m11 + m22;
    double qx, qy, qz, qw;
    // Pick the largest component to divide by, for precision.
    if (trace > 0.0) {
        double s = std::sqrt(trace + 1.0) * 2.0;
        qw = 0.25 * s;
        qx = (m21 - m12) / s;
        qy = (m02 - m20) / s;
        qz = (m10 - m01) / s;
    } else if (m00 > m11 && m00 > m22) {
        double s = std::sqrt(1.0 + m00 - m11 - m22) * 2.0;
        qw = (m21 - m12) / s;
        qx = 0.25 * s;
        qy = (m01 + m10) / s;
        qz = (m02 + m20) / s;
    } else if (m11 > m22) {
        double s = std::sqrt(1.0 + m11 - m00 - m22) * 2.0;
        qw = (m02 - m20) / s;
        qx = (m01 + m10) / s;
        qy = 0.25 * s;
        qz = (m12 + m21) / s;
    } else {
        double s = std::sqrt(1.0 + m22 - m00 - m11) * 2.0;
        qw = (m10 - m01) / s;
        qx = (m02 + m20) / s;
        qy = (m12 + m21) / s;
        qz = 0.25 * s;
    }
    return normalized(Quat{float(qx), float(qy), float(qz), float(qw)});
}

float wrapDegrees(double d) {
    d = std::fmod(d, 360.0);
    if (d < 0.0) d += 360.0;
    float f = float(d);
    return f >= 360.0f ? 0.0f : f;
}

}  // namespace

Quat Quat::euler(Vec3 deg) {
    double hx = deg.x * kD2R * 0.5, hy = deg.y * kD2R * 0.5, hz = deg.z * kD2R * 0.5;
    double sx = std::sin(hx), cx = std::cos(hx);
    double sy = std::sin(hy), cy = std::cos(hy);
    double sz = std::sin(hz), cz = std::cos(hz);
    // qY * qX * qZ written out.
    double x = cy * sx * cz + sy * cx * sz;
    double y = sy * cx * cz - cy * sx * sz;
    double z = cy * cx * sz - sy * sx * cz;
    double w = cy * cx * cz + sy * sx * sz;
    return {float(x), float(y), float(z), float(w)};
}

Quat Quat::angleAxis(float degrees, Vec3 axis) {
    Vec3 n = normalized(axis);
    if (n == Vec3{}) return {};
    double h = degrees * kD2R * 0.5;
    float s = float(std::sin(h));
    return {n.x * s, n.y * s, n.z * s, float(std::cos(h))};
}

Quat Quat::lookRotation(Vec3 forward, Vec3 up) {
    Vec3 f = normalized(forward);
    if (f == Vec3{}) return {};
    Vec3 r = cross(up, f);
    float rl = length(r);
    if (!(rl > 1e-6f * std::max(1.0f, length(up)))) return fromToRotation(Vec3::forward(), f);
    r = r / rl;
    Vec3 u = cross(f, r);
    return fromBasis(r, u, f);
}

Quat Quat::fromToRotation(Vec3 from, Vec3 to) {
    Vec3 a = normalized(from), b = normalized(to);
    if (a == Vec3{} || b == Vec3{}) return {};
    float d = dot(a, b);
    if (d < -0.999999f) {
        // Opposite: half a turn about any axis perpendicular to a.
        Vec3 axis = cross(Vec3::right(), a);
        if (sqrLength(axis) < 1e-6f) axis = cross(Vec3::up(), a);
        axis = normalized(axis);
        return {axis.x, axis.y, axis.z, 0.0f};
    }
    Vec3 c = cross(a, b);
    return normalized(Quat{c.x, c.y, c.z, 1.0f + d});
}

Vec3 Quat::eulerAngles() const {
    double n = std::sqrt(double(x) * x + double(y) * y + double(z) * z + double(w) * w);
    if (!(n > 0.0)) return {};
    double qx = x / n, qy = y / n, qz = z / n, qw = w / n;
    // Entries of R = Ry * Rx * Rz that the angles come from.
    double r12 = 2.0 * (qy * qz - qw * qx);        // -sin(x)
    double r02 = 2.0 * (qx * qz + qw * qy);        // sin(y) cos(x)
    double r22 = 1.0 - 2.0 * (qx * qx + qy * qy);  // cos(y) cos(x)
    double r10 = 2.0 * (qx * qy + qw * qz);        // cos(x) sin(z)
    double r11 = 1.0 - 2.0 * (qx * qx + qz * qz);  // cos(x) cos(z)
    double cosX = std::hypot(r02, r22);
    // atan2 rather than asin keeps the pitch precise close to straight up or down.
    double ax = std::atan2(-r12, cosX);
    double ay, az;
    if (cosX > 1e-9) {
        ay = std::atan2(r02, r22);
        az = std::atan2(r10, r11);
    } else {
        // Straight up or down: yaw and roll turn about the same axis; keep roll 0.
        double r00 = 1.0 - 2.0 * (qy * qy + qz * qz);  // cos(y)
        double r20 = 2.0 * (qx * qz - qw * qy);        // -sin(y)
        ay = std::atan2(-r20, r00);
        az = 0.0;
    }
    return {wrapDegrees(ax * kR2D), wrapDegrees(ay * kR2D), wrapDegrees(az * kR2D)};
}

Quat normalized(Quat q) {
    float len = std::sqrt(dot(q, q));
    if (!(len > 0.0f) || !std::isfinite(len)) return {};
    return {q.x / len, q.y / len, q.z / len, q.w / len};
}

Quat inverse(Quat q) {
    float n = dot(q, q);
    if (!(n > 0.0f)) return {};
    return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

Quat slerpUnclamped(Quat a, Quat b, float t) {
    double d = dot(a, b);
    // Going to -b is the same rotation and the shorter arc.
    if (d < 0.0) {
        b = Quat{-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    double wa, wb;
    if (d > 0.9995) {
        // Nearly the same: plain lerp is accurate and avoids dividing by sin ~ 0.
        wa = 1.0 - t;
        wb = t;
    } else {
        double theta = std::acos(std::min(d, 1.0));
        double s = std::sin(theta);
        wa = std::sin((1.0 - t) * theta) / s;
        wb = std::sin(t * theta) / s;
    }
    return normalized(Quat{float(wa * a.x + wb * b.x), float(wa * a.y + wb * b.y),
                           float(wa * a.z + wb * b.z), float(wa * a.w + wb * b.w)});
}

Quat slerp(Quat a, Quat b, float t) { return slerpUnclamped(a, b, clamp01(t)); }

Quat lerp(Quat a, Quat b, float t) {
    t = clamp01(t);
    float sb = dot(a, b) < 0.0f ? -t : t;
    float sa = 1.0f - t;
    return normalized(Quat{sa * a.x + sb * b.x, sa * a.y + sb * b.y, sa * a.z + sb * b.z,
                           sa * a.w + sb * b.w});
}

float angleBetween(Quat a, Quat b) {
    Quat r = normalized(inverse(normalized(a)) * normalized(b));
    // 2 * atan2(|v|, |w|) stays precise for small angles, where acos(w) does not.
    double v = std::sqrt(double(r.x) * r.x + double(r.y) * r.y + double(r.z) * r.z);
    return float(2.0 * std::atan2(v, std::fabs(double(r.w))) * kR2D);
}

Quat rotateTowards(Quat from, Quat to, float maxDegrees) {
    float angle = angleBetween(from, to);
    if (angle == 0.0f || maxDegrees >= angle) return normalized(to);
    if (maxDegrees <= 0.0f) return normalized(from);
    return slerpUnclamped(from, to, maxDegrees / angle);
}

bool approxEqual(Quat a, Quat b, float eps) {
    auto close = [eps](Quat p, Quat q, float s) {
        return std::fabs(p.x - s * q.x) <= eps && std::fabs(p.y - s * q.y) <= eps &&
               std::fabs(p.z - s * q.z) <= eps && std::fabs(p.w - s * q.w) <= eps;
    };
    return close(a, b, 1.0f) || close(a, b, -1.0f);
}

}  // namespace glb
