#include "app/BotRoute.h"

#include <cmath>
#include <cstdint>
#include <queue>
#include <utility>

#include "platform/core/Mathf.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"

namespace {
// Head height above the feet and the hero's girth with a little room: a sphere there meets walls
// and buildings but passes over waist-high obstacles.
constexpr float probeHeight = 1.4f;
constexpr float probeRadius = 0.35f;
// Metres short of the end a sweep may stop and still count as clear.
constexpr float goalTolerance = 0.5f;
// The grid: cells of a metre, reaching this far beyond both points, at most this many a side
// (cells grow for longer ways).
constexpr float cellSize = 1.0f;
constexpr float searchMargin = 30;
constexpr int maxCellsPerSide = 240;

constexpr auto solidOnly = QueryTriggerInteraction::Ignore;

Vector3 Flat(const Vector3& v) {
    return {v.x, 0, v.z};
}

// The ground around both points, cell by cell; whether a cell is free is asked of the physics
// world the first time the search reaches it.
class Grid {
public:
    Grid(const Vector3& from, const Vector3& to) : y_(from.y) {
        minX_ = std::fmin(from.x, to.x) - searchMargin;
        minZ_ = std::fmin(from.z, to.z) - searchMargin;
        const float spanX = std::fabs(from.x - to.x) + 2 * searchMargin;
        const float spanZ = std::fabs(from.z - to.z) + 2 * searchMargin;
        cell_ = std::fmax(cellSize, std::fmax(spanX, spanZ) / maxCellsPerSide);
        nx_ = static_cast<int>(std::ceil(spanX / cell_)) + 1;
        nz_ = static_cast<int>(std::ceil(spanZ / cell_)) + 1;
        state_.assign(static_cast<size_t>(nx_) * static_cast<size_t>(nz_), Unknown);
    }

    int size() const { return nx_ * nz_; }
    int IndexOf(const Vector3& p) const {
        const int ix = Mathf::Clamp(static_cast<int>(std::lround((p.x - minX_) / cell_)), 0, nx_ - 1);
        const int iz = Mathf::Clamp(static_cast<int>(std::lround((p.z - minZ_) / cell_)), 0, nz_ - 1);
        return ix + iz * nx_;
    }
    Vector3 Center(int i) const {
        return {minX_ + static_cast<float>(i % nx_) * cell_, y_, minZ_ + static_cast<float>(i / nx_) * cell_};
    }
    void MarkFree(int i) { state_[static_cast<size_t>(i)] = Free; }
    bool FreeAt(int ix, int iz) {
        if (ix < 0 || iz < 0 || ix >= nx_ || iz >= nz_) return false;
        const int i = ix + iz * nx_;
        uint8_t& s = state_[static_cast<size_t>(i)];
        if (s == Unknown)
            s = Physics::CheckSphere(Center(i) + Vector3(0, probeHeight, 0), probeRadius, LayerMask::Ground,
                                     solidOnly)
                    ? Blocked
                    : Free;
        return s == Free;
    }
    int nx() const { return nx_; }
    float cell() const { return cell_; }

private:
    enum : uint8_t { Unknown, Free, Blocked };
    float y_;
    float minX_ = 0, minZ_ = 0, cell_ = cellSize;
    int nx_ = 0, nz_ = 0;
    std::vector<uint8_t> state_;
};

// A* over the grid, eight ways, no corner cutting; the cells from the start to the goal, or none.
std::vector<int> Search(Grid& grid, int start, int goal) {
    const int n = grid.size();
    std::vector<float> cost(static_cast<size_t>(n), Mathf::Infinity);
    std::vector<int> came(static_cast<size_t>(n), -1);
    using Entry = std::pair<float, int>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    const int nx = grid.nx();
    const auto estimate = [&](int i) {
        const float dx = std::fabs(static_cast<float>(i % nx - goal % nx));
        const float dz = std::fabs(static_cast<float>(i / nx - goal / nx));
        return (dx + dz + (std::sqrt(2.0f) - 2) * std::fmin(dx, dz)) * grid.cell();
    };
    cost[static_cast<size_t>(start)] = 0;
    open.push({estimate(start), start});
    while (!open.empty()) {
        const auto [f, i] = open.top();
        open.pop();
        if (i == goal) break;
        if (f > cost[static_cast<size_t>(i)] + estimate(i) + 1e-3f) continue;
        const int ix = i % nx, iz = i / nx;
        for (int dz = -1; dz <= 1; ++dz)
            for (int dx = -1; dx <= 1; ++dx) {
                if (dx == 0 && dz == 0) continue;
                if (!grid.FreeAt(ix + dx, iz + dz)) continue;
                if (dx != 0 && dz != 0 && (!grid.FreeAt(ix + dx, iz) || !grid.FreeAt(ix, iz + dz))) continue;
                const int j = (ix + dx) + (iz + dz) * nx;
                const float step = (dx != 0 && dz != 0 ? std::sqrt(2.0f) : 1.0f) * grid.cell();
                const float c = cost[static_cast<size_t>(i)] + step;
                if (c >= cost[static_cast<size_t>(j)]) continue;
                cost[static_cast<size_t>(j)] = c;
                came[static_cast<size_t>(j)] = i;
                open.push({c + estimate(j), j});
            }
    }
    std::vector<int> cells;
    if (came[static_cast<size_t>(goal)] < 0 && goal != start) return cells;
    for (int i = goal; i >= 0; i = came[static_cast<size_t>(i)])
        cells.push_back(i);
    return {cells.rbegin(), cells.rend()};
}
} // namespace

bool BotRoute::Clear(const Vector3& from, const Vector3& to) {
    const Vector3 along = Flat(to - from);
    const float length = along.magnitude();
    if (length <= goalTolerance) return true;
    RaycastHit hit;
    const bool blocked = Physics::SphereCast(from + Vector3(0, probeHeight, 0), probeRadius, along / length,
                                             hit, length, LayerMask::Ground, solidOnly);
    return !blocked || hit.distance >= length - goalTolerance;
}

bool BotRoute::Plan(const Vector3& from, const Vector3& to, std::vector<Vector3>& corners) {
    corners.clear();
    if (Clear(from, to)) {
        corners.push_back(to);
        return true;
    }
    Grid grid(from, to);
    const int start = grid.IndexOf(from), goal = grid.IndexOf(to);
    grid.MarkFree(start);
    grid.MarkFree(goal);
    const std::vector<int> cells = Search(grid, start, goal);
    if (cells.empty()) {
        corners.push_back(to);
        return false;
    }
    // From each corner, on to the last cell still in a straight clear line.
    Vector3 at = from;
    size_t next = 1;
    while (next < cells.size()) {
        size_t reach = next;
        while (reach + 1 < cells.size() && Clear(at, grid.Center(cells[reach + 1])))
            ++reach;
        if (reach + 1 == cells.size()) break;
        at = grid.Center(cells[reach]);
        corners.push_back(at);
        next = reach + 1;
    }
    corners.push_back(to);
    return true;
}
