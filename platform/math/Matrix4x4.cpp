/*
 * Builds 4x4 transforms and projections, combines and inverts them, and applies them to points and
 * directions. Vectors are columns multiplied on the right, and storage is column by column, so the
 * translation sits in m[12] to m[14], which is at(0, 3) to at(2, 3). Most builders start from a
 * default-constructed matrix and fill in only the entries that differ, so they depend on that
 * default being the identity; Perspective and inverse start from zero() instead.
 */
#include "platform/math/Matrix4x4.h"

#include "platform/math/Mathf.h"

#include <cmath>

namespace engine {

Matrix4x4 Matrix4x4::zero() {
    Matrix4x4 r;
    for (float& v : r.m)
        v = 0.0f;
    return r;
}

Matrix4x4 Matrix4x4::Translate(Vector3 t) {
    Matrix4x4 r;
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    return r;
}

// Expands the quaternion into a rotation matrix with the doubled products computed once. The
// quaternion must have unit length, or the result also scales and skews. A quarter turn about z
// has z = w = 0.7071, so zz and wz are both 1 and the x axis maps onto y.
Matrix4x4 Matrix4x4::Rotate(Quaternion q) {
    float x2 = q.x * 2, y2 = q.y * 2, z2 = q.z * 2;
    float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
    float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
    float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
    Matrix4x4 r;
    r.at(0, 0) = 1 - (yy + zz);
    r.at(0, 1) = xy - wz;
    r.at(0, 2) = xz + wy;
    r.at(1, 0) = xy + wz;
    r.at(1, 1) = 1 - (xx + zz);
    r.at(1, 2) = yz - wx;
    r.at(2, 0) = xz - wy;
    r.at(2, 1) = yz + wx;
    r.at(2, 2) = 1 - (xx + yy);
    return r;
}

Matrix4x4 Matrix4x4::Scale(Vector3 s) {
    Matrix4x4 r;
    r.m[0] = s.x;
    r.m[5] = s.y;
    r.m[10] = s.z;
    return r;
}

// Same result as Translate * Rotate * Scale without the two full products: a point is scaled
// first, then rotated, then moved. Scaling on the right multiplies whole columns, so column 0
// takes s.x, column 1 s.y and column 2 s.z.
Matrix4x4 Matrix4x4::TRS(Vector3 t, Quaternion q, Vector3 s) {
    Matrix4x4 r = Rotate(q);
    for (int row = 0; row < 3; ++row) {
        r.at(row, 0) *= s.x;
        r.at(row, 1) *= s.y;
        r.at(row, 2) *= s.z;
    }
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    return r;
}

Matrix4x4 Matrix4x4::Perspective(float fovYDeg, float aspect, float n, float f) {
    // The view space is left-handed (+Z into the screen); clip space wants -Z in, so z is not negated.
    float t = 1.0f / std::tan(fovYDeg * Mathf::Deg2Rad * 0.5f);
    // Starting from the identity would leave 1 in at(3, 3) and make w equal z + 1 instead of z.
    Matrix4x4 r = zero();
    r.at(0, 0) = t / aspect;
    r.at(1, 1) = t;
    // These two entries send z = n to -1 and z = f to 1 after the divide by w. With n = 1 and f =
    // 3 they are 2 and -3: z = 1 gives -1 / 1, and z = 3 gives 3 / 3. n and f must differ.
    r.at(2, 2) = (f + n) / (f - n);
    r.at(2, 3) = -2.0f * f * n / (f - n);
    // Copies view-space z into w, so the later divide shrinks distant things.
    r.at(3, 2) = 1.0f;
    return r;
}

// Maps the box linearly onto -1 ... 1 on each axis, leaving w at 1. With l = 0 and rr = 800, x = 0
// lands on -1 and x = 800 on 1. Opposite bounds must differ, as each span is a divisor.
Matrix4x4 Matrix4x4::Ortho(float l, float rr, float b, float t, float n, float f) {
    Matrix4x4 r;
    r.at(0, 0) = 2.0f / (rr - l);
    r.at(1, 1) = 2.0f / (t - b);
    r.at(2, 2) = 2.0f / (f - n);
    r.at(0, 3) = -(rr + l) / (rr - l);
    r.at(1, 3) = -(t + b) / (t - b);
    r.at(2, 3) = -(f + n) / (f - n);
    return r;
}

// The product applies o first and this matrix second, so the order of the operands matters.
Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
    Matrix4x4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            for (int k = 0; k < 4; ++k)
                s += at(row, k) * o.at(k, c);
            r.at(row, c) = s;
        }
    return r;
}

Vector4 Matrix4x4::operator*(Vector4 v) const {
    return {at(0, 0) * v.x + at(0, 1) * v.y + at(0, 2) * v.z + at(0, 3) * v.w,
            at(1, 0) * v.x + at(1, 1) * v.y + at(1, 2) * v.z + at(1, 3) * v.w,
            at(2, 0) * v.x + at(2, 1) * v.y + at(2, 2) * v.z + at(2, 3) * v.w,
            at(3, 0) * v.x + at(3, 1) * v.y + at(3, 2) * v.z + at(3, 3) * v.w};
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    Vector4 r = *this * Vector4(p, 1.0f);
    // A zero w has no finite point to divide down to, so x, y and z are then returned undivided.
    float w = r.w != 0.0f ? 1.0f / r.w : 1.0f;
    return {r.x * w, r.y * w, r.z * w};
}

// Skips the bottom row and the divide, so it matches MultiplyPoint only when that row is 0, 0, 0,
// 1, as TRS leaves it; projections need MultiplyPoint.
Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
    return {at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3),
            at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3),
            at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3)};
}

// Leaves out the translation column, since a direction has no position. Scale still applies, so a
// unit vector may not stay unit length.
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    return {at(0, 0) * v.x + at(0, 1) * v.y + at(0, 2) * v.z,
            at(1, 0) * v.x + at(1, 1) * v.y + at(1, 2) * v.z,
            at(2, 0) * v.x + at(2, 1) * v.y + at(2, 2) * v.z};
}

Matrix4x4 Matrix4x4::transpose() const {
    Matrix4x4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row)
            r.at(row, c) = at(c, row);
    return r;
}

Matrix4x4 Matrix4x4::inverse() const {
    // Cofactor expansion; a singular matrix gives the zero matrix.
    const float* a = m;
    // Holds the signed cofactors already transposed, so dividing by the determinant is all that
    // remains.
    float inv[16];
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // Reuses the cofactors above to expand the determinant. For Scale(2, 4, 5), inv[0] is 20 and
    // det is 40, so the first entry of the result becomes 0.5.
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    Matrix4x4 r = zero();
    // Only an exact zero is caught; a nearly singular matrix goes on to give very large entries.
    if (det == 0.0f) return r;
    float id = 1.0f / det;
    for (int i = 0; i < 16; ++i)
        r.m[i] = inv[i] * id;
    return r;
}

} // namespace engine
