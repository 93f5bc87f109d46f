#include "platform/render/OcclusionBuffer.h"

#include <algorithm>
#include <cmath>
#include <glm/matrix.hpp>

namespace {
// The box's corners, and its faces as corner loops with the local axis each faces along.
constexpr float kCorners[8][3] = {{-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, -0.5f},
                                  {-0.5f, 0.5f, -0.5f},  {-0.5f, -0.5f, 0.5f}, {0.5f, -0.5f, 0.5f},
                                  {0.5f, 0.5f, 0.5f},    {-0.5f, 0.5f, 0.5f}};
struct Face {
    int corners[4];
    int axis;
    float side;
};
constexpr Face kFaces[6] = {{{0, 1, 2, 3}, 2, -1}, {{4, 5, 6, 7}, 2, 1},  {{0, 1, 5, 4}, 1, -1},
                            {{3, 2, 6, 7}, 1, 1},  {{0, 3, 7, 4}, 0, -1}, {{1, 2, 6, 5}, 0, 1}};

// In front of the near plane (clip z above -w), with a margin so that nothing divides by almost 0.
float NearDistance(const glm::vec4& p) {
    return p.z + p.w - 1e-4f;
}
} // namespace

void OcclusionBuffer::Begin(const glm::mat4& viewProj, float aspect) {
    viewProj_ = viewProj;
    width_ = kWidth;
    height_ = std::clamp(static_cast<int>(std::lround(static_cast<float>(kWidth) / std::max(aspect, 0.01f))),
                         1, kWidth * 4);
    depth_.assign(static_cast<size_t>(width_ * height_), 1.0f);
}

OcclusionBuffer::Vertex OcclusionBuffer::ToScreen(const glm::vec4& clip) const {
    const float inv = 1.0f / clip.w;
    return {(clip.x * inv * 0.5f + 0.5f) * static_cast<float>(width_),
            (clip.y * inv * 0.5f + 0.5f) * static_cast<float>(height_), clip.z * inv * 0.5f + 0.5f};
}

// Only the faces turned to the eye, as the GPU draws them: from inside a box (the camera in a wall)
// it hides nothing.
void OcclusionBuffer::AddBox(const glm::mat4& model, const glm::vec3& eye) {
    const glm::vec3 local = glm::vec3(glm::inverse(model) * glm::vec4(eye, 1.0f));
    const glm::mat4 m = viewProj_ * model;
    glm::vec4 corners[8];
    for (int i = 0; i < 8; ++i)
        corners[i] = m * glm::vec4(kCorners[i][0], kCorners[i][1], kCorners[i][2], 1.0f);
    for (const Face& f : kFaces) {
        if (local[f.axis] * f.side <= 0.5f) continue;
        const glm::vec4 quad[4] = {corners[f.corners[0]], corners[f.corners[1]], corners[f.corners[2]],
                                   corners[f.corners[3]]};
        DrawClipped(quad, 4);
    }
}

// Cuts the face at the near plane (a corner behind the camera has no place on screen) and draws
// what is left.
void OcclusionBuffer::DrawClipped(const glm::vec4* polygon, int count) {
    glm::vec4 kept[kMostCorners];
    int n = 0;
    for (int i = 0; i < count; ++i) {
        const glm::vec4& a = polygon[i];
        const glm::vec4& b = polygon[(i + 1) % count];
        const float da = NearDistance(a), db = NearDistance(b);
        if (da >= 0) kept[n++] = a;
        if ((da >= 0) != (db >= 0)) kept[n++] = a + (b - a) * (da / (da - db));
    }
    if (n < 3) return;
    Vertex screen[kMostCorners];
    for (int i = 0; i < n; ++i)
        screen[i] = ToScreen(kept[i]);
    DrawPolygon(screen, n);
}

// Covers the cells that lie wholly inside the convex polygon, with the farthest depth the polygon
// has within each: a shape that peeks through a gap narrower than a cell, or lies just in front of
// a wall seen at a slant, still counts as seen.
void OcclusionBuffer::DrawPolygon(const Vertex* v, int n) {
    float area = 0;
    for (int i = 0; i < n; ++i) {
        const Vertex &p = v[i], &q = v[(i + 1) % n];
        area += p.x * q.y - q.x * p.y;
    }
    if (std::abs(area) < 1e-6f) return;
    const float sign = area > 0 ? 1.0f : -1.0f;
    float minX = v[0].x, maxX = v[0].x, minY = v[0].y, maxY = v[0].y, farthest = v[0].depth;
    for (int i = 1; i < n; ++i) {
        minX = std::min(minX, v[i].x), maxX = std::max(maxX, v[i].x);
        minY = std::min(minY, v[i].y), maxY = std::max(maxY, v[i].y);
        farthest = std::max(farthest, v[i].depth);
    }
    const int x0 = std::max(0, static_cast<int>(std::floor(minX)));
    const int x1 = std::min(width_ - 1, static_cast<int>(std::floor(maxX)));
    const int y0 = std::max(0, static_cast<int>(std::floor(minY)));
    const int y1 = std::min(height_ - 1, static_cast<int>(std::floor(maxY)));
    if (x0 > x1 || y0 > y1) return;
    // Each edge as e.x * x + e.y * y + e.z, positive inside, already lowered by its least value over
    // a cell round the point, so that a cell centre passes only when the whole cell is inside.
    glm::vec3 edges[kMostCorners];
    for (int i = 0; i < n; ++i) {
        const Vertex &p = v[i], &q = v[(i + 1) % n];
        glm::vec3 e(sign * (p.y - q.y), sign * (q.x - p.x), sign * (p.x * q.y - p.y * q.x));
        e.z -= 0.5f * (std::abs(e.x) + std::abs(e.y));
        edges[i] = e;
    }
    // The depth as a plane over the screen, through three corners of the polygon.
    const Vertex &a = v[0], &b = v[1], &c = v[2];
    const float det = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
    if (std::abs(det) < 1e-9f) return;
    const float dzdx = ((b.depth - a.depth) * (c.y - a.y) - (c.depth - a.depth) * (b.y - a.y)) / det;
    const float dzdy = ((c.depth - a.depth) * (b.x - a.x) - (b.depth - a.depth) * (c.x - a.x)) / det;
    const float acrossCell = 0.5f * (std::abs(dzdx) + std::abs(dzdy));
    for (int y = y0; y <= y1; ++y) {
        const float py = static_cast<float>(y) + 0.5f;
        float* row = depth_.data() + static_cast<ptrdiff_t>(y) * width_;
        for (int x = x0; x <= x1; ++x) {
            const float px = static_cast<float>(x) + 0.5f;
            bool inside = true;
            for (int i = 0; i < n && inside; ++i)
                inside = edges[i].x * px + edges[i].y * py + edges[i].z >= 0;
            if (!inside) continue;
            const float z = a.depth + dzdx * (px - a.x) + dzdy * (py - a.y) + acrossCell;
            row[x] = std::min(row[x], std::min(z, farthest));
        }
    }
}

// Every cell the sphere's box touches on screen must hold something nearer than the box's nearest
// corner.
bool OcclusionBuffer::Hides(const glm::vec3& center, float radius) const {
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f, nearest = 1.0f;
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 corner =
            center + glm::vec3(i & 1 ? radius : -radius, i & 2 ? radius : -radius, i & 4 ? radius : -radius);
        const glm::vec4 clip = viewProj_ * glm::vec4(corner, 1.0f);
        if (NearDistance(clip) <= 0) return false;
        const Vertex v = ToScreen(clip);
        minX = std::min(minX, v.x), maxX = std::max(maxX, v.x);
        minY = std::min(minY, v.y), maxY = std::max(maxY, v.y);
        nearest = std::min(nearest, v.depth);
    }
    const int x0 = std::max(0, static_cast<int>(std::floor(minX)));
    const int x1 = std::min(width_ - 1, static_cast<int>(std::floor(maxX)));
    const int y0 = std::max(0, static_cast<int>(std::floor(minY)));
    const int y1 = std::min(height_ - 1, static_cast<int>(std::floor(maxY)));
    if (x0 > x1 || y0 > y1) return false;
    for (int y = y0; y <= y1; ++y) {
        const float* row = depth_.data() + static_cast<ptrdiff_t>(y) * width_;
        for (int x = x0; x <= x1; ++x)
            if (row[x] >= nearest) return false;
    }
    return true;
}
