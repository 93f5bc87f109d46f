#pragma once
#include "platform/core/Vector2.h"

// The size of the drawing surface in pixels. The window sets it on every resize; headless runs
// keep the UI's reference resolution.
class Screen {
public:
    // The UI's reference resolution: canvases lay out in it, and the input layer reports the
    // pointer and touches in its pixels.
    static constexpr int kReferenceWidth = 1280;
    static constexpr int kReferenceHeight = 720;

    static int width() { return width_; }
    static int height() { return height_; }
    static void SetSize(int width, int height);
    // Between the input layer's reference pixels and screen pixels (both origin bottom-left).
    static Vector2 FromReference(const Vector2& p) {
        return {p.x * static_cast<float>(width_) / kReferenceWidth,
                p.y * static_cast<float>(height_) / kReferenceHeight};
    }
    static Vector2 ToReference(const Vector2& p) {
        return {p.x * kReferenceWidth / static_cast<float>(width_),
                p.y * kReferenceHeight / static_cast<float>(height_)};
    }
    static void Reset();

private:
    static inline int width_ = 1280;
    static inline int height_ = 720;
};
