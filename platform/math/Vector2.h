/*
 * A two-component float vector passed by value, with its arithmetic defined inline. Comparison and
 * normalizing use a tolerance of 1e-5, while plain division does not check for zero.
 */
#pragma once
#include <cmath>

namespace engine {

struct Vector2 {
    // These initializers make a default-constructed vector zero.
    float x = 0.0f, y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    static constexpr Vector2 zero() { return {0, 0}; }
    static constexpr Vector2 one() { return {1, 1}; }

    // Index 0 is x and every other index is y; there is no range check.
    float& operator[](int i) { return i == 0 ? x : y; }
    float operator[](int i) const { return i == 0 ? x : y; }

    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    Vector2& operator+=(Vector2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vector2& operator-=(Vector2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    Vector2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    // Equal when the difference is shorter than 1e-5.
    bool operator==(Vector2 o) const { return (*this - o).sqrMagnitude() < 1e-10f; }
    // Defined through ==, so both share the tolerance: (0, 0) and (0.000001, 0) are not different.
    bool operator!=(Vector2 o) const { return !(*this == o); }

    // Needs no square root, so it can be evaluated at compile time and suits comparing lengths.
    constexpr float sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // A vector of length 1e-5 or less normalizes to zero.
    Vector2 normalized() const {
        float m = magnitude();
        // The threshold prevents a division by zero and keeps rounding noise from becoming a unit
        // direction.
        return m > 1e-5f ? *this / m : zero();
    }
    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
    static Vector2 Lerp(Vector2 a, Vector2 b, float t) {
        // t is held to 0 ... 1, so the result stays between the ends: t = 1.5 gives b.
        t = t < 0 ? 0 : (t > 1 ? 1 : t);
        return a + (b - a) * t;
    }
    static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
};

// Lets the factor stand first, as in 2.0f * v.
inline constexpr Vector2 operator*(float s, Vector2 v) {
    return v * s;
}

} // namespace engine
