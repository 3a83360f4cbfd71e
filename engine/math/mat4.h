// 4x4 float matrices, column-major (m[col * 4 + row]) so they upload to OpenGL
// as they are. Vectors are columns: (a * b) * v applies b first. Projections
// take our left-handed view space (camera looks down +Z, X right, Y up) to
// OpenGL clip space with depth -1 at the near plane and +1 at the far plane.
#pragma once

#include <optional>

#include "engine/math/quat.h"
#include "engine/math/vec.h"

namespace glb {

struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    constexpr float& at(int row, int col) { return m[col * 4 + row]; }
    constexpr float at(int row, int col) const { return m[col * 4 + row]; }
    constexpr Vec4 column(int col) const { return {m[col * 4], m[col * 4 + 1], m[col * 4 + 2], m[col * 4 + 3]}; }
    constexpr Vec4 row(int r) const { return {m[r], m[4 + r], m[8 + r], m[12 + r]}; }
    // The translation part (last column).
    constexpr Vec3 position() const { return {m[12], m[13], m[14]}; }

    static constexpr Mat4 identity() { return {}; }
    static Mat4 translation(Vec3 t);
    static Mat4 rotation(Quat q);
    static Mat4 scaling(Vec3 s);
    // Translate * rotate * scale: scales first, then rotates, then moves.
    static Mat4 trs(Vec3 pos, Quat rot, Vec3 scale);
    // Vertical field of view in degrees. Degenerate input (fov outside (0, 180),
    // aspect <= 0, zNear == zFar) gives identity.
    static Mat4 perspective(float fovYDegrees, float aspect, float zNear, float zFar);
    // Maps the box to -1..1 on every axis (near to -1, far to +1). An empty
    // extent on any axis gives identity.
    static Mat4 orthographic(float left, float right, float bottom, float top, float zNear, float zFar);
    // World-to-view matrix of a camera at eye looking at target; the view
    // space it gives looks down +Z. Degenerate input gives a view at eye facing +Z.
    static Mat4 lookAt(Vec3 eye, Vec3 target, Vec3 up = Vec3::up());
};

Mat4 operator*(const Mat4& a, const Mat4& b);
Vec4 operator*(const Mat4& m, Vec4 v);
bool operator==(const Mat4& a, const Mat4& b);
inline bool operator!=(const Mat4& a, const Mat4& b) { return !(a == b); }
// Every element within eps.
bool approxEqual(const Mat4& a, const Mat4& b, float eps);

Mat4 transpose(const Mat4& m);
// General inverse; nullopt when the matrix is singular.
std::optional<Mat4> tryInverse(const Mat4& m);
// General inverse; a singular matrix gives identity.
Mat4 inverse(const Mat4& m);

// Transforms a point (w = 1) and divides by the resulting w when it is not 0.
Vec3 transformPoint(const Mat4& m, Vec3 p);
// Transforms a direction: the upper 3x3 only, no translation.
Vec3 transformVector(const Mat4& m, Vec3 v);

}  // namespace glb
