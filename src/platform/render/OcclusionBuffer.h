#pragma once
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

// A coarse depth image of the big solid boxes in view (the city's buildings), drawn on the
// processor each frame, that tells which shapes lie wholly behind them: what the buildings hide
// costs neither vertex nor pixel work. It errs only one way: a shape it cannot be sure of counts as
// seen.
class OcclusionBuffer {
public:
    // Starts a frame seen through `viewProj` on a screen of the given aspect (width over height).
    void Begin(const glm::mat4& viewProj, float aspect);
    // Draws a box mesh of unit size (-0.5..0.5 on each axis) placed by `model`, seen from `eye`.
    void AddBox(const glm::mat4& model, const glm::vec3& eye);
    // True when every point of the sphere lies behind what was drawn.
    bool Hides(const glm::vec3& center, float radius) const;

    int width() const { return width_; }
    int height() const { return height_; }
    // Depth of a cell, 0 near .. 1 far (nothing drawn); cell (0, 0) is the bottom left one.
    float DepthAt(int x, int y) const { return depth_[static_cast<size_t>(y * width_ + x)]; }

    // Cells across: each stands for some 8 pixels of a 1280-wide window.
    static constexpr int kWidth = 160;

private:
    struct Vertex {
        float x, y, depth;
    };
    // A convex polygon of up to four corners in clip space.
    void DrawClipped(const glm::vec4* polygon, int count);
    void DrawPolygon(const Vertex* corners, int count);
    // A box face cut by the near plane has one more corner than it had.
    static constexpr int kMostCorners = 5;
    Vertex ToScreen(const glm::vec4& clip) const;

    glm::mat4 viewProj_{1.0f};
    int width_ = kWidth, height_ = 1;
    std::vector<float> depth_;
};
