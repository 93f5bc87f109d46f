#pragma once
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Vector3.h"

// Lines drawn over the world in the next rendered frame only. Without a window they are dropped.
class DebugLines {
public:
    static void Add(const Vector3& from, const Vector3& to, const Color& color = Color::white());

    // Renderer side: x, y, z, r, g, b, a per vertex, two vertices a line.
    static const std::vector<float>& vertices();
    static void Clear();
};
