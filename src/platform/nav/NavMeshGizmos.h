#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Vector3.h"

// Draws the navigation mesh round the camera while the developer overlay is open: the edges of its
// triangles (sidewalks blue, roads orange, jumps violet) and each agent's path ahead, from where the
// crowd has it through the corners it steers by (white) on to its destination (grey past the last
// corner the crowd looks ahead to).
class NavMeshGizmos : public Behaviour {
public:
    float radius = 60;

    void LateUpdate() override;

private:
    struct Edge {
        int a, b, area;
    };
    void CollectEdges();
    void DrawMesh(const Vector3& eye) const;
    void DrawPaths(const Vector3& eye) const;

    // The triangulation's edges, each once, for the mesh build `revision_`.
    std::vector<Edge> edges_;
    unsigned revision_ = 0;
};
