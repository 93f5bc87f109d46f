/*
 * Draws debug lines for the active navigation mesh and its agents' paths. LateUpdate gathers the
 * mesh's edges again only when its revision changes, then draws from that list each frame,
 * filtered by distance to the camera. The edges hold vertex indices and no positions, so they are
 * valid only with the triangulation they were collected from.
 */
#include "platform/nav/NavMeshGizmos.h"

#include <algorithm>

#include "platform/core/Transform.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/PhysicsDebugDraw.h"
#include "platform/render/Camera.h"
#include "platform/ui/DevOverlay.h"

namespace {
// Above the mesh, which itself lies up to a cell above the ground, so the lines do not flicker in it.
const Vector3 kLift(0, 0.08f, 0);
// Higher than kLift, so a path stays visible over the mesh edges it crosses.
const Vector3 kPathLift(0, 0.25f, 0);
const Vector3 kPathColour(1, 1, 1);
const Vector3 kBeyondColour(0.55f, 0.55f, 0.55f);
constexpr int kMaxCorners = 8;

Vector3 AreaColour(int area) {
    switch (area) {
    case NavMeshArea::Road:
        return {1.0f, 0.55f, 0.1f};
    case NavMeshArea::Jump:
        return {0.7f, 0.3f, 1.0f};
    default:
        return {0.2f, 0.7f, 1.0f};
    }
}

// Distance on the ground plane only; the camera's height does not shrink the circle drawn.
bool Near(const Vector3& p, const Vector3& eye, float radius) {
    const float dx = p.x - eye.x, dz = p.z - eye.z;
    return dx * dx + dz * dz < radius * radius;
}
} // namespace

void NavMeshGizmos::LateUpdate() {
    const Camera* camera = Camera::main();
    const NavMesh* mesh = NavMesh::Active();
    // DrawPaths uses the active mesh without a test of its own and relies on this one.
    if (!DevOverlay::visible() || !PhysicsDebugDraw::active() || !camera || !mesh) return;
    if (revision_ != mesh->revision()) {
        revision_ = mesh->revision();
        CollectEdges();
    }
    const Vector3 eye = camera->transform()->position();
    DrawMesh(eye);
    DrawPaths(eye);
}

// A polygon fanned into triangles shares its inner edges between them: each edge is kept once,
// with the area of the first triangle that has it.
void NavMeshGizmos::CollectEdges() {
    const NavMeshTriangulation& t = NavMesh::CalculateTriangulation();
    edges_.clear();
    edges_.reserve(t.indices.size());
    for (size_t i = 0; i + 2 < t.indices.size(); i += 3) {
        const int area = t.areas[i / 3];
        for (int k = 0; k < 3; ++k) {
            const int a = t.indices[i + static_cast<size_t>(k)];
            const int b = t.indices[i + static_cast<size_t>((k + 1) % 3)];
            // The smaller index goes first, so the two directions in which neighbouring triangles
            // walk a shared edge compare equal.
            edges_.push_back({std::min(a, b), std::max(a, b), area});
        }
    }
    auto byEnds = [](const Edge& x, const Edge& y) { return x.a != y.a ? x.a < y.a : x.b < y.b; };
    // unique removes only adjacent duplicates, hence the sort; its stability keeps the first
    // triangle's edge, and so its area, in front. Triangles (0,1,2) and (0,2,3) give six edges, of
    // which the second 0-2 is removed, leaving five.
    std::stable_sort(edges_.begin(), edges_.end(), byEnds);
    edges_.erase(std::unique(edges_.begin(), edges_.end(),
                             [](const Edge& x, const Edge& y) { return x.a == y.a && x.b == y.b; }),
                 edges_.end());
}

void NavMeshGizmos::DrawMesh(const Vector3& eye) const {
    const std::vector<Vector3>& v = NavMesh::CalculateTriangulation().vertices;
    for (const Edge& e : edges_) {
        const Vector3& a = v[static_cast<size_t>(e.a)];
        const Vector3& b = v[static_cast<size_t>(e.b)];
        // One near end is enough; an edge that crosses the circle with both ends outside is not
        // drawn.
        if (Near(a, eye, radius) || Near(b, eye, radius))
            PhysicsDebugDraw::Line(a + kLift, b + kLift, AreaColour(e.area));
    }
}

void NavMeshGizmos::DrawPaths(const Vector3& eye) const {
    Vector3 corners[kMaxCorners];
    for (const NavMeshAgent* agent : NavMesh::Active()->agents()) {
        const Vector3 from = agent->nextPosition();
        if (!agent->hasPath() || !Near(from, eye, radius)) continue;
        bool reachesEnd = false;
        const int count = agent->PathCorners(corners, kMaxCorners, reachesEnd);
        // The end of the line drawn so far. With no corners it is still the agent's position, and
        // the grey line starts there.
        Vector3 at = from;
        for (int i = 0; i < count; ++i) {
            PhysicsDebugDraw::Line(at + kPathLift, corners[i] + kPathLift, kPathColour);
            at = corners[i];
        }
        if (!reachesEnd)
            PhysicsDebugDraw::Line(at + kPathLift, agent->destination() + kPathLift, kBeyondColour);
    }
}
