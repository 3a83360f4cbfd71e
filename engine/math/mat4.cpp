/*
 * Builds, combines and inverts the column-major matrices that place objects and project them to
 * clip space. The builders start from a default Mat4, which is identity, and write just the
 * elements that differ, so they depend on that default. Rotations all go through trs, and lookAt
 * builds on rotation. Bad input is answered with a usable value, mostly identity, instead of an
 * error; tryInverse is the one function that reports failure to its caller.
 */
#include "engine/math/mat4.h"

namespace glb {

Mat4 Mat4::translation(Vec3 t) {
    Mat4 r;
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    return r;
}

Mat4 Mat4::rotation(Quat q) { return trs(Vec3{}, q, Vec3::one()); }

// A zero in s makes the matrix singular, so tryInverse gives nullopt for it and inverse falls back
// to identity.
Mat4 Mat4::scaling(Vec3 s) {
    Mat4 r;
    r.m[0] = s.x;
    r.m[5] = s.y;
    r.m[10] = s.z;
    return r;
}

Mat4 Mat4::trs(Vec3 pos, Quat q, Vec3 s) {
    // The products below give a pure rotation only for a unit quaternion; a zero one becomes
    // identity here.
    q = normalized(q);
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    // Each scale factor multiplies a whole column, which is what makes the scale act before the
    // rotation. For 90 degrees about Y, yy and wy are both 0.5, so column 2 becomes (1, 0, 0)
    // times s.z: forward turns to right.
    Mat4 r;
    // Columns are the rotated, scaled axes.
    r.m[0] = (1 - 2 * (yy + zz)) * s.x;
    r.m[1] = 2 * (xy + wz) * s.x;
    r.m[2] = 2 * (xz - wy) * s.x;
    r.m[3] = 0;
    r.m[4] = 2 * (xy - wz) * s.y;
    r.m[5] = (1 - 2 * (xx + zz)) * s.y;
    r.m[6] = 2 * (yz + wx) * s.y;
    r.m[7] = 0;
    r.m[8] = 2 * (xz + wy) * s.z;
    r.m[9] = 2 * (yz - wx) * s.z;
    r.m[10] = (1 - 2 * (xx + yy)) * s.z;
    r.m[11] = 0;
    r.m[12] = pos.x;
    r.m[13] = pos.y;
    r.m[14] = pos.z;
    r.m[15] = 1;
    return r;
}

Mat4 Mat4::perspective(float fovYDegrees, float aspect, float zNear, float zFar) {
    // The negated tests also turn away a NaN angle or aspect, which plain <= comparisons would let
    // through.
    if (!(fovYDegrees > 0.0f && fovYDegrees < 180.0f) || !(aspect > 0.0f) || zNear == zFar) return {};
    float f = 1.0f / std::tan(fovYDegrees * kDeg2Rad * 0.5f);
    Mat4 r;
    r.m[0] = f / aspect;
    r.m[5] = f;
    // Together with m[14] this puts depth at -1 and +1 after the divide by w. With near 1 and far
    // 3 the terms are 2 and -3: z = 1 gives -1 / 1, and z = 3 gives 3 / 3.
    r.m[10] = (zFar + zNear) / (zFar - zNear);
    r.m[11] = 1.0f;  // clip w = view z
    r.m[14] = -2.0f * zFar * zNear / (zFar - zNear);
    // Clears the 1 left by identity; otherwise clip w would be view z + 1.
    r.m[15] = 0.0f;
    return r;
}

Mat4 Mat4::orthographic(float left, float right, float bottom, float top, float zNear, float zFar) {
    if (left == right || bottom == top || zNear == zFar) return {};
    Mat4 r;
    r.m[0] = 2.0f / (right - left);
    r.m[5] = 2.0f / (top - bottom);
    r.m[10] = 2.0f / (zFar - zNear);
    // Moves the middle of the box to 0 after scaling. For left 0 and right 4 the scale is 0.5 and
    // the offset -1, so 0 maps to -1 and 4 to +1.
    r.m[12] = -(right + left) / (right - left);
    r.m[13] = -(top + bottom) / (top - bottom);
    r.m[14] = -(zFar + zNear) / (zFar - zNear);
    return r;
}

Mat4 Mat4::lookAt(Vec3 eye, Vec3 target, Vec3 up) {
    Quat q = Quat::lookRotation(target - eye, up);
    // The view is the inverse of the camera's rigid transform.
    Quat inv = inverse(q);
    Mat4 r = rotation(inv);
    // Undoing the camera means subtracting eye first and rotating second, so the offset has to be
    // rotated too. An eye at (0, 0, -5) looking at the origin gives t = (0, 0, 5), which puts the
    // origin 5 units ahead.
    Vec3 t = inv * (-eye);
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    return r;
}

Mat4 operator*(const Mat4& a, const Mat4& b) {
    Mat4 r;
    for (int c = 0; c < 4; ++c) {
        for (int row = 0; row < 4; ++row) {
            r.m[c * 4 + row] = a.m[row] * b.m[c * 4] + a.m[4 + row] * b.m[c * 4 + 1] +
                               a.m[8 + row] * b.m[c * 4 + 2] + a.m[12 + row] * b.m[c * 4 + 3];
        }
    }
    return r;
}

Vec4 operator*(const Mat4& m, Vec4 v) {
    return {m.m[0] * v.x + m.m[4] * v.y + m.m[8] * v.z + m.m[12] * v.w,
            m.m[1] * v.x + m.m[5] * v.y + m.m[9] * v.z + m.m[13] * v.w,
            m.m[2] * v.x + m.m[6] * v.y + m.m[10] * v.z + m.m[14] * v.w,
            m.m[3] * v.x + m.m[7] * v.y + m.m[11] * v.z + m.m[15] * v.w};
}

bool operator==(const Mat4& a, const Mat4& b) {
    for (int i = 0; i < 16; ++i)
        if (a.m[i] != b.m[i]) return false;
    return true;
}

// The comparison is written so that a NaN element, or a NaN eps, makes the result false.
bool approxEqual(const Mat4& a, const Mat4& b, float eps) {
    for (int i = 0; i < 16; ++i)
        if (!(std::fabs(a.m[i] - b.m[i]) <= eps)) return false;
    return true;
}

Mat4 transpose(const Mat4& m) {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) r.m[row * 4 + c] = m.m[c * 4 + row];
    return r;
}

std::optional<Mat4> tryInverse(const Mat4& m) {
    // Cofactors from the 2x2 minors of the top two rows (s) and bottom two rows (c),
    // in double so near-singular camera matrices keep their precision.
    auto a = [&m](int row, int col) { return double(m.m[col * 4 + row]); };
    double s0 = a(0, 0) * a(1, 1) - a(1, 0) * a(0, 1);
    double s1 = a(0, 0) * a(1, 2) - a(1, 0) * a(0, 2);
    double s2 = a(0, 0) * a(1, 3) - a(1, 0) * a(0, 3);
    double s3 = a(0, 1) * a(1, 2) - a(1, 1) * a(0, 2);
    double s4 = a(0, 1) * a(1, 3) - a(1, 1) * a(0, 3);
    double s5 = a(0, 2) * a(1, 3) - a(1, 2) * a(0, 3);
    double c5 = a(2, 2) * a(3, 3) - a(3, 2) * a(2, 3);
    double c4 = a(2, 1) * a(3, 3) - a(3, 1) * a(2, 3);
    double c3 = a(2, 1) * a(3, 2) - a(3, 1) * a(2, 2);
    double c2 = a(2, 0) * a(3, 3) - a(3, 0) * a(2, 3);
    double c1 = a(2, 0) * a(3, 2) - a(3, 0) * a(2, 2);
    double c0 = a(2, 0) * a(3, 1) - a(3, 0) * a(2, 1);
    // Expands the determinant by pairing each top minor with the bottom minor of the two remaining
    // columns.
    double det = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
    // There is no tolerance: a uniform scale of 1e-20 has a determinant near 1e-60, which double
    // still holds, and is inverted.
    if (det == 0.0 || !std::isfinite(det)) return std::nullopt;
    double k = 1.0 / det;
    double b[4][4] = {
        {a(1, 1) * c5 - a(1, 2) * c4 + a(1, 3) * c3, -a(0, 1) * c5 + a(0, 2) * c4 - a(0, 3) * c3,
         a(3, 1) * s5 - a(3, 2) * s4 + a(3, 3) * s3, -a(2, 1) * s5 + a(2, 2) * s4 - a(2, 3) * s3},
        {-a(1, 0) * c5 + a(1, 2) * c2 - a(1, 3) * c1, a(0, 0) * c5 - a(0, 2) * c2 + a(0, 3) * c1,
         -a(3, 0) * s5 + a(3, 2) * s2 - a(3, 3) * s1, a(2, 0) * s5 - a(2, 2) * s2 + a(2, 3) * s1},
        {a(1, 0) * c4 - a(1, 1) * c2 + a(1, 3) * c0, -a(0, 0) * c4 + a(0, 1) * c2 - a(0, 3) * c0,
         a(3, 0) * s4 - a(3, 1) * s2 + a(3, 3) * s0, -a(2, 0) * s4 + a(2, 1) * s2 - a(2, 3) * s0},
        {-a(1, 0) * c3 + a(1, 1) * c1 - a(1, 2) * c0, a(0, 0) * c3 - a(0, 1) * c1 + a(0, 2) * c0,
         -a(3, 0) * s3 + a(3, 1) * s1 - a(3, 2) * s0, a(2, 0) * s3 - a(2, 1) * s1 + a(2, 2) * s0},
    };
    Mat4 r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) r.m[col * 4 + row] = float(b[row][col] * k);
    // A nonzero determinant can still give elements too large for float, such as the inverse of a
    // 1e-39 scale.
    for (float v : r.m)
        if (!std::isfinite(v)) return std::nullopt;
    return r;
}

// The result does not show whether the inversion failed; callers that must know use tryInverse.
Mat4 inverse(const Mat4& m) { return tryInverse(m).value_or(Mat4{}); }

Vec3 transformPoint(const Mat4& m, Vec3 p) {
    Vec4 r = m * Vec4{p, 1.0f};
    // A w of 1, as affine matrices give, needs no divide. A negative w is divided like any other,
    // so a point behind a perspective camera comes out mirrored in x and y.
    if (r.w != 0.0f && r.w != 1.0f) return r.xyz() / r.w;
    return r.xyz();
}

// With w = 0 the last column drops out; scale still applies, so a unit vector may not stay unit
// length.
Vec3 transformVector(const Mat4& m, Vec3 v) { return (m * Vec4{v, 0.0f}).xyz(); }

}  // namespace glb
