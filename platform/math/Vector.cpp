/*
 * The longer Vector3 operations: blending, stepping, angles and projection. Degenerate input, such
 * as a zero vector or parallel directions, is caught before a division could produce NaN.
 */
#include "platform/math/Mathf.h"
#include "platform/math/Vector3.h"

namespace engine {

Vector3 Vector3::Lerp(Vector3 a, Vector3 b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector3 Vector3::Slerp(Vector3 a, Vector3 b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector3 Vector3::SlerpUnclamped(Vector3 a, Vector3 b, float t) {
    float la = a.magnitude(), lb = b.magnitude();
    // A zero vector has no direction to turn from or to, so blend in a straight line.
    if (la < 1e-6f || lb < 1e-6f) return LerpUnclamped(a, b, t);
    Vector3 da = a / la, db = b / lb;
    float cosAngle = Mathf::Clamp(Dot(da, db), -1.0f, 1.0f);
    float angle = std::acos(cosAngle);
    // Direction and length are blended apart: from (2, 0, 0) to (0, 0, 4) at t = 0.5 turns 45
    // degrees with length 3.
    float length = la + (lb - la) * t;
    // Nearly parallel directions have a cross product too short to serve as an axis.
    if (angle < 1e-5f) return LerpUnclamped(da, db, t).normalized() * length;
    Vector3 axis;
    if (angle > Mathf::PI - 1e-5f) {
        // Opposite directions: any perpendicular axis is as good as another; prefer one in the ground plane.
        axis = Cross(da, Vector3::up());
        if (axis.sqrMagnitude() < 1e-8f) axis = Cross(da, Vector3::right());
    } else {
        axis = Cross(da, db);
    }
    axis = axis.normalized();
    // Rodrigues' rotation of da about axis by t * angle.
    float phi = angle * t;
    float c = std::cos(phi), s = std::sin(phi);
    Vector3 dir = da * c + Cross(axis, da) * s + axis * (Dot(axis, da) * (1.0f - c));
    return dir * length;
}

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistance) {
    Vector3 d = target - current;
    float len = d.magnitude();
    // Returning target exactly lets callers arrive without overshoot. The zero test matters when
    // maxDistance is negative, where the division would be 0 / 0.
    if (len <= maxDistance || len == 0.0f) return target;
    return current + d / len * maxDistance;
}

float Vector3::Angle(Vector3 from, Vector3 to) {
    float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denom < 1e-15f) return 0.0f;
    float dot = Mathf::Clamp(Dot(from, to) / denom, -1.0f, 1.0f);
    return std::acos(dot) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
    float unsignedAngle = Angle(from, to);
    // The cross product points along the turn's axis: from forward to right about up gives +90,
    // the reverse -90.
    float sign = Mathf::Sign(Dot(axis, Cross(from, to)));
    return unsignedAngle * sign;
}

Vector3 Vector3::Project(Vector3 v, Vector3 onNormal) {
    float sq = onNormal.sqrMagnitude();
    if (sq < Mathf::Epsilon) return zero();
    // Dividing by the squared length means onNormal need not be unit: (3, 4, 0) onto (2, 0, 0) is
    // 2 * 6 / 4 = 3 along X.
    return onNormal * (Dot(v, onNormal) / sq);
}

Vector3 Vector3::ProjectOnPlane(Vector3 v, Vector3 planeNormal) {
    // A near-zero normal projects to zero, so v comes back unchanged.
    return v - Project(v, planeNormal);
}

Vector3 Vector3::ClampMagnitude(Vector3 v, float maxLength) {
    float sq = v.sqrMagnitude();
    // Comparing squares saves the square root for vectors already short enough.
    if (sq > maxLength * maxLength) return v / std::sqrt(sq) * maxLength;
    return v;
}

} // namespace engine
