/*
 * A colour value with per-channel arithmetic, clamped blending and packing into 32 bits. The
 * operators don't clamp, so sums and products may leave 0..1; ToRGBA32 brings them back into
 * range.
 */
#pragma once
#include <algorithm>

// Linear RGBA, each channel 0..1 (UI graphics, materials, debug lines).
struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color yellow() { return {1, 0.92f, 0.016f, 1}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }

    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr bool operator==(const Color& o) const = default;

    static Color Lerp(const Color& a, const Color& b, float t) {
        t = std::clamp(t, 0.0f, 1.0f);
        // There is no operator-, so the difference is b plus a times -1; alpha is blended like the
        // rest. With a.r = 0.2, b.r = 0.6 and t = 0.5, r becomes 0.2 + 0.4 * 0.5 = 0.4.
        return a + (b + a * -1.0f) * t;
    }
    // 8-bit channels packed as R in the lowest byte (the byte order of an RGBA texture).
    constexpr unsigned int ToRGBA32() const {
        auto byte = [](float v) {
            // The cast truncates, so adding 0.5 rounds to nearest: 0.5 gives 127.5 + 0.5 = 128.
            return static_cast<unsigned int>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
        };
        return byte(r) | (byte(g) << 8) | (byte(b) << 16) | (byte(a) << 24);
    }
};
