#pragma once
#include <vector>

#include "platform/core/Vector3.h"

// The walkable surface as triangles: three indices per triangle, one area per triangle.
struct NavMeshTriangulation {
    std::vector<Vector3> vertices;
    std::vector<int> indices;
    std::vector<int> areas;
};
