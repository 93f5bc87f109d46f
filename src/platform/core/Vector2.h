/*
 * A small two-float value type, used for pointer and screen positions; operators return new
 * values, and comparison and normalizing allow for rounding error.
 */
#pragma once
#include <cmath>

struct Vector2 {
    float x = 0, y = 0;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    static constexpr Vector2 zero() { return {0, 0}; }
    static constexpr Vector2 one() { return {1, 1}; }

    constexpr Vector2 operator+(const Vector2& o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(const Vector2& o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    /* Not guarded: dividing by zero gives infinities or NaN. */
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    Vector2& operator+=(const Vector2& o) { return *this = *this + o; }
    Vector2& operator-=(const Vector2& o) { return *this = *this - o; }
    /* Equal when less than 1e-5 apart, since the limit is on the squared length. Such equality
       doesn't chain: a == b and b == c don't imply a == c. */
    bool operator==(const Vector2& o) const { return (*this - o).sqrMagnitude() < 1e-10f; }

    float sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    Vector2 normalized() const {
        float m = magnitude();
        return m > 1e-5f ? *this / m : zero();
    }
    static float Distance(const Vector2& a, const Vector2& b) { return (a - b).magnitude(); }
};
