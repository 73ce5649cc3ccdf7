/*
 * Scalar helpers for rounding, interpolation and angles in degrees. The angle functions build on
 * one another: Repeat wraps a difference, DeltaAngle turns it into the shorter signed turn, and
 * LerpAngle and MoveTowardsAngle step along that turn. They keep no state.
 */
#include "platform/math/Mathf.h"

#include <algorithm>
#include <cfenv>

namespace engine {

bool Mathf::Approximately(float a, float b) {
    // The Epsilon floor lets 0 match 0, which a strict comparison with zero tolerance would
    // reject.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}

float Mathf::Round(float f) {
    // nearbyint follows the current rounding mode, which is round-half-to-even unless someone changed it.
    return std::nearbyint(f);
}

int Mathf::RoundToInt(float f) {
    return static_cast<int>(std::nearbyint(f));
}

float Mathf::InverseLerp(float a, float b, float v) {
    if (a == b) return 0.0f;
    return Clamp01((v - a) / (b - a));
}

float Mathf::Repeat(float t, float length) {
    // floor wraps negatives upwards (-30 with length 360 gives 330); the clamp absorbs rounding at
    // the ends.
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float Mathf::PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}

float Mathf::DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    // From 350 to 10, Repeat(-340) gives 20; from 10 to 350, 340 becomes -20.
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

float Mathf::LerpAngle(float a, float b, float t) {
    float delta = DeltaAngle(a, b);
    return a + delta * Clamp01(t);
}

float Mathf::MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

float Mathf::MoveTowardsAngle(float current, float target, float maxDelta) {
    float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) return target;
    // Rebased next to current, so 350 towards 10 by 5 heads for 370 and gives 355.
    target = current + delta;
    return MoveTowards(current, target, maxDelta);
}

float Mathf::WrapAngle180(float degrees) {
    float a = std::fmod(degrees, 360.0f);
    if (a > 180.0f) a -= 360.0f;
    if (a < -180.0f) a += 360.0f;
    return a;
}

float Mathf::WrapAngle360(float degrees) {
    float a = std::fmod(degrees, 360.0f);
    if (a < 0.0f) a += 360.0f;
    // A tiny negative plus 360 can round to exactly 360.
    if (a >= 360.0f) a -= 360.0f;
    return a;
}

float Mathf::SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

} // namespace engine
