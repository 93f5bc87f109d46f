#pragma once
#include <array>

#include "platform/nav/NavMeshArea.h"
#include "platform/physics/LayerMask.h"

// How the navigation mesh is built, in metres and degrees. Part of the cache key: a change here
// rebuilds every cached mesh.
struct NavMeshBuildSettings {
    float agentRadius = 0.3f;
    float agentHeight = 1.8f;
    float agentMaxClimb = 0.45f;
    float agentMaxSlope = 45;
    float cellSize = 0.3f;
    float cellHeight = 0.05f;
    // Cells along a tile's side.
    int tileSize = 64;
    float minRegionArea = 4;
    float mergeRegionArea = 40;
    float maxEdgeLength = 12;
    float maxSimplificationError = 1.3f;
    float detailSampleDistance = 1;
    float detailSampleMaxError = 0.05f;
    // Layers whose static colliders feed the build.
    int layerMask = ~LayerMask::Of({LayerMask::IgnoreRaycast, LayerMask::Ragdoll, LayerMask::Water,
                                    LayerMask::Cars, LayerMask::Pedestrians});
    // Trigger volumes on these layers carve their inside out of the mesh (nobody walks under water).
    int carveLayerMask = LayerMask::Bit(LayerMask::Water);
    // Path cost factor per area; roads cost more so walkers keep to the sidewalks.
    std::array<float, NavMeshArea::kCount> areaCosts = [] {
        std::array<float, NavMeshArea::kCount> costs{};
        costs.fill(1);
        costs[NavMeshArea::Jump] = 2;
        costs[NavMeshArea::Road] = 8;
        return costs;
    }();
};
