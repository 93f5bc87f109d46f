#pragma once
#include "platform/nav/NavMeshTileSet.h"

class NavMeshGeometry;
struct NavMeshBuildSettings;

// Recast over the input triangles, one tile at a time: voxelise, keep what an agent can stand on,
// carve the agent's radius off the walls, and turn the regions into Detour polygons.
class NavMeshBuilder {
public:
    static NavMeshTileSet Build(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings);
};
