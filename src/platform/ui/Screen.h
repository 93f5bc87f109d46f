#pragma once

// The size of the drawing surface in pixels. The window sets it on every resize; headless runs
// keep the UI's reference resolution.
class Screen {
public:
    static int width() { return width_; }
    static int height() { return height_; }
    static void SetSize(int width, int height);
    static void Reset();

private:
    static inline int width_ = 1280;
    static inline int height_ = 720;
};
