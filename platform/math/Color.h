#pragma once
#include "platform/math/Mathf.h"

#include <cmath>
#include <cstdint>

namespace engine {

// Linear RGBA colour, each channel 0 ... 1 (values outside are kept, as lights and emission use them).
struct Color {
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    static constexpr Color FromRGBA8(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
        // Plain division with no gamma conversion: 255 gives exactly 1 and 128 about 0.502.
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }

    constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    // Alpha is subtracted too: white minus red is (0, 1, 1, 0).
    constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    bool operator==(Color o) const;
    // Shares the tolerance of ==, so tiny differences do not count.
    bool operator!=(Color o) const { return !(*this == o); }

    // Channel-wise blend, t clamped to 0 ... 1.
    static Color Lerp(Color a, Color b, float t) {
        t = Mathf::Clamp01(t);
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }
    // Channels as bytes, rounded (halves to even) and clamped. Inline: textures are filled a texel at a
    // time with it.
    void ToRGBA8(uint8_t out[4]) const {
        out[0] = static_cast<uint8_t>(std::nearbyint(Mathf::Clamp01(r) * 255.0f));
        out[1] = static_cast<uint8_t>(std::nearbyint(Mathf::Clamp01(g) * 255.0f));
        out[2] = static_cast<uint8_t>(std::nearbyint(Mathf::Clamp01(b) * 255.0f));
        out[3] = static_cast<uint8_t>(std::nearbyint(Mathf::Clamp01(a) * 255.0f));
    }
};

} // namespace engine
