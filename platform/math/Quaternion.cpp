/*
 * Rotation arithmetic on unit quaternions: building them from angles, axes and directions,
 * blending them, and reading angles back. Most builders and blends end in Normalize, while the
 * products and the turning of a vector take their inputs as already unit length. Since q and -q
 * are the same rotation, comparisons and blends look at the sign of the dot product first. The
 * clamped blends forward to the unclamped ones, and RotateTowards turns an angle limit into a
 * blend fraction.
 */
#include "platform/math/Quaternion.h"

#include "platform/math/Mathf.h"

#include <cmath>

namespace engine {

// The axis may have any length except near zero, which gives the identity. 90 degrees about (0, 2,
// 0) uses the half angle 45 and gives (0, 0.707, 0, 0.707).
Quaternion Quaternion::AngleAxis(float angleDeg, Vector3 axis) {
    Vector3 n = axis.normalized();
    if (n.sqrMagnitude() == 0.0f) return identity();
    float half = angleDeg * Mathf::Deg2Rad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
    float hx = xDeg * Mathf::Deg2Rad * 0.5f, hy = yDeg * Mathf::Deg2Rad * 0.5f,
          hz = zDeg * Mathf::Deg2Rad * 0.5f;
    Quaternion qx{std::sin(hx), 0, 0, std::cos(hx)};
    Quaternion qy{0, std::sin(hy), 0, std::cos(hy)};
    Quaternion qz{0, 0, std::sin(hz), std::cos(hz)};
    return qy * qx * qz;
}

// Hamilton product: b acts first, then this, so swapping the operands changes the result. The
// length is not restored here, so rounding builds up over long chains of products.
Quaternion Quaternion::operator*(Quaternion b) const {
    const Quaternion& a = *this;
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

Vector3 Quaternion::operator*(Vector3 v) const {
    // v' = v + 2w (q x v) + 2 q x (q x v), q being the vector part.
    Vector3 q{x, y, z};
    // Holds for unit quaternions only. For 90 degrees about Y and v = (0, 0, 1): t = (1.414, 0,
    // 0), t * w = (1, 0, 0) and q x t = (0, 0, -1), so the sum is (1, 0, 0).
    Vector3 t = Vector3::Cross(q, v) * 2.0f;
    return v + t * w + Vector3::Cross(q, t);
}

bool Quaternion::operator==(Quaternion o) const {
    return std::fabs(Dot(*this, o)) > 1.0f - 1e-6f;
}

Quaternion Quaternion::Normalize(Quaternion q) {
    float m = std::sqrt(Dot(q, q));
    if (m < Mathf::Epsilon * 8.0f) return identity();
    return {q.x / m, q.y / m, q.z / m, q.w / m};
}

// The dot product is the cosine of half the angle, hence the factor 2. Near-equal rotations give
// exactly 0, which RotateTowards tests for.
float Quaternion::Angle(Quaternion a, Quaternion b) {
    float d = std::fabs(Dot(a, b));
    if (d > 1.0f - 1e-6f) return 0.0f;
    return std::acos(Mathf::Min(d, 1.0f)) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::LerpUnclamped(Quaternion a, Quaternion b, float t) {
    // Negating b keeps its rotation but puts it on the same side as a, so the blend takes the
    // shorter arc.
    if (Dot(a, b) < 0.0f) b = {-b.x, -b.y, -b.z, -b.w};
    return Normalize(
        {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t});
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    float d = Dot(a, b);
    if (d < 0.0f) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // Below about 1.8 degrees between the quaternions, sin(theta) gets too small to divide by, and
    // the linear blend is nearly the same.
    if (d > 0.9995f) return LerpUnclamped(a, b, t);
    float theta = std::acos(Mathf::Min(d, 1.0f));
    float s = std::sin(theta);
    // The weights keep unit length: with theta = 60 degrees and t = 0.5 both are 0.5 / 0.866 =
    // 0.577.
    float wa = std::sin((1.0f - t) * theta) / s, wb = std::sin(t * theta) / s;
    return Normalize({a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb});
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
    float angle = Angle(from, to);
    // Also keeps the division below away from zero. With 90 degrees to go and maxDegrees 30 the
    // fraction is 1/3; the cap at 1 prevents overshoot.
    if (angle == 0.0f) return to;
    return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegrees / angle));
}

// Rotation from an orthonormal basis given as the columns (right, up, forward).
static Quaternion FromBasis(Vector3 r, Vector3 u, Vector3 f) {
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quaternion q;
    // Each branch takes the root for a component that is not small, so that s, four times that
    // component, is a sound divisor. The identity has trace 3, s = 4 and w = 1; a half turn about
    // Y has trace -1 and goes to the m11 branch with y = 1.
    if (trace > 0.0f) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return Quaternion::Normalize(q);
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    Vector3 f = forward.normalized();
    if (f.sqrMagnitude() == 0.0f) return identity();
    Vector3 r = Vector3::Cross(up, f);
    if (r.sqrMagnitude() < 1e-10f) {
        // Looking straight along up: keep the turn that FromToRotation would give.
        return FromToRotation(Vector3::forward(), f);
    }
    r = r.normalized();
    // Recomputed from f and r, so the basis is orthonormal even when the given up is not
    // perpendicular to forward.
    Vector3 u = Vector3::Cross(f, r);
    return FromBasis(r, u, f);
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    Vector3 a = from.normalized(), b = to.normalized();
    if (a.sqrMagnitude() == 0.0f || b.sqrMagnitude() == 0.0f) return identity();
    float d = Vector3::Dot(a, b);
    if (d > 1.0f - 1e-6f) return identity();
    // Near opposite directions the cross product and 1 + d both vanish, so a half turn about some
    // perpendicular axis is used. Crossing with right fails when a lies along X, hence the second
    // try with up.
    if (d < -1.0f + 1e-6f) {
        Vector3 axis = Vector3::Cross(Vector3::right(), a);
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up(), a);
        return AngleAxis(180.0f, axis);
    }
    Vector3 c = Vector3::Cross(a, b);
    // (sin, 1 + cos) of an angle is proportional to (sin, cos) of its half, so no trigonometry is
    // needed. From +Z to +X gives (0, 1, 0, 1), normalized to 90 degrees about Y.
    return Normalize({c.x, c.y, c.z, 1.0f + d});
}

Vector3 Quaternion::eulerAngles() const {
    Quaternion q = Normalize(*this);
    float m02 = 2.0f * (q.x * q.z + q.w * q.y);
    float m22 = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
    float m10 = 2.0f * (q.x * q.y + q.w * q.z);
    float m11 = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
    float m12 = 2.0f * (q.y * q.z - q.w * q.x);
    float m00 = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
    float m01 = 2.0f * (q.x * q.y - q.w * q.z);
    // Rounding can push the value just past 1, where asin would return NaN.
    float sx = Mathf::Clamp(-m12, -1.0f, 1.0f);
    float ex, ey, ez;
    if (std::fabs(sx) > 0.99999f) {
        // Straight up or down: yaw and roll turn about the same axis; put it all in yaw.
        ex = sx > 0 ? 90.0f : -90.0f;
        ez = 0.0f;
        // With pitch 90 only yaw minus roll can be recovered, with -90 only their sum: Euler(90,
        // 50, 20) reads back as (90, 30, 0).
        ey = (sx > 0 ? std::atan2(m01, m00) : std::atan2(-m01, m00)) * Mathf::Rad2Deg;
    } else {
        ex = std::asin(sx) * Mathf::Rad2Deg;
        ey = std::atan2(m02, m22) * Mathf::Rad2Deg;
        ez = std::atan2(m10, m11) * Mathf::Rad2Deg;
    }
    return {Mathf::WrapAngle360(ex), Mathf::WrapAngle360(ey), Mathf::WrapAngle360(ez)};
}

// The angle spans 0 to 360: a negative w gives more than 180. With almost no rotation the axis is
// undefined, and right is returned to avoid dividing by zero.
void Quaternion::ToAngleAxis(float& angleDeg, Vector3& axis) const {
    Quaternion q = Normalize(*this);
    float w = Mathf::Clamp(q.w, -1.0f, 1.0f);
    angleDeg = 2.0f * std::acos(w) * Mathf::Rad2Deg;
    float s = std::sqrt(1.0f - w * w);
    axis = s < 1e-6f ? Vector3::right() : Vector3{q.x / s, q.y / s, q.z / s};
}

} // namespace engine
