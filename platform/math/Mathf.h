#pragma once
// Scalar helpers shared by the engine and the game. Angles are in degrees at every interface.
#include <cmath>
#include <cstdint>
#include <limits>

namespace engine {

struct Mathf {
    static constexpr float PI = 3.14159265358979323846f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    // Smallest positive (denormal) float; the floor of "approximately equal".
    static constexpr float Epsilon = std::numeric_limits<float>::denorm_min();

    // |a - b| < max(1e-6 * max(|a|, |b|), 8 * Epsilon).
    static bool Approximately(float a, float b);
    // Halves go to the even neighbour: 2.5 -> 2, 3.5 -> 4, -2.5 -> -2.
    static float Round(float f);
    static int RoundToInt(float f);
    static int FloorToInt(float f) { return static_cast<int>(std::floor(f)); }
    static int CeilToInt(float f) { return static_cast<int>(std::ceil(f)); }
    // 1 for zero and positive values, -1 for negative ones.
    static float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }
    static float Abs(float f) { return std::fabs(f); }
    static float Min(float a, float b) { return a < b ? a : b; }
    static float Max(float a, float b) { return a > b ? a : b; }
    static float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
    static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    // Where v lies between a and b, clamped to 0 ... 1; 0 when a == b.
    static float InverseLerp(float a, float b, float v);
    // Interpolates angles along the shorter way round.
    static float LerpAngle(float a, float b, float t);
    static float MoveTowards(float current, float target, float maxDelta);
    static float MoveTowardsAngle(float current, float target, float maxDelta);
    // Shortest signed difference from current to target, in -180 ... 180.
    static float DeltaAngle(float current, float target);
    // t wrapped into 0 ... length.
    static float Repeat(float t, float length);
    static float PingPong(float t, float length);
    // An angle folded into -180 ... 180 (180 stays 180).
    static float WrapAngle180(float degrees);
    // An angle folded into 0 ... 360.
    static float WrapAngle360(float degrees);
    static float SmoothStep(float from, float to, float t);
};

} // namespace engine
