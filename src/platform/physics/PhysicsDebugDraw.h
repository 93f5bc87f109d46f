#pragma once
#include <functional>

#include "platform/core/Vector3.h"

// Lines for the renderer to show: collider outlines on request and, while casts are recorded,
// each cast's path. Colours are RGB in 0..1.
class PhysicsDebugDraw {
public:
    using LineSink = std::function<void(const Vector3& from, const Vector3& to, const Vector3& color)>;

    static void SetSink(LineSink sink);
    static bool active();
    // Sends the outlines of every collider of the active scene to the sink.
    static void DrawColliders();
    // While on, every ray and sweep sends its path (green to the hit, red when it misses).
    static void SetDrawCasts(bool on);
    static bool drawCasts();

    // Engine side.
    static void Line(const Vector3& from, const Vector3& to, const Vector3& color);
    static void Reset();
};
