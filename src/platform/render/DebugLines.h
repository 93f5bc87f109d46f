#pragma once
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Vector3.h"

// Lines drawn over the world in the next rendered frame only. Without a window they are dropped.
class DebugLines {
public:
    static void Add(const Vector3& from, const Vector3& to, const Color& color = Color::white());
    // The same with the colour as RGB in a vector (the physics debug drawing's form).
    static void AddRgb(const Vector3& from, const Vector3& to, const Vector3& rgb) {
        Add(from, to, Color{rgb.x, rgb.y, rgb.z, 1.0f});
    }

    // Renderer side: x, y, z, r, g, b, a per vertex, two vertices a line.
    static const std::vector<float>& vertices();
    static void Clear();
};
