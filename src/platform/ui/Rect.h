/*
 * A small value type for rectangles, stored as a corner and a size, with the far edges and the
 * centre worked out on each call.
 */
#pragma once
#include <algorithm>

#include "platform/core/Vector2.h"

// An axis-aligned rectangle: (x, y) is its minimum corner.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
    // Does not sort its arguments: xMin 5 with xMax 3 gives a width of -2, and Contains is then
    // false for every point.
    static constexpr Rect MinMax(float xMin, float yMin, float xMax, float yMax) {
        return {xMin, yMin, xMax - xMin, yMax - yMin};
    }

    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vector2 min() const { return {x, y}; }
    constexpr Vector2 max() const { return {x + width, y + height}; }
    constexpr Vector2 size() const { return {width, height}; }
    constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }

    // Edges inclusive, so a point on the border of two touching rects hits both.
    constexpr bool Contains(const Vector2& p) const {
        return p.x >= x && p.x <= xMax() && p.y >= y && p.y <= yMax();
    }
    // Scales the corner along with the size: (10, 20, 30, 40) by 2 becomes (20, 40, 60, 80).
    constexpr Rect Scaled(float s) const { return {x * s, y * s, width * s, height * s}; }
    // Compares floats exactly, so a rounding difference makes two rectangles unequal.
    constexpr bool operator==(const Rect& o) const = default;
};
