#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Vector3.h"

class Scene;
class Transform;
struct NavMeshBuildSettings;

// What the navigation mesh is built from, in world space: solid boxes (each filled as a volume, so
// nothing can stand inside a building) and triangles of meshes, each with its navigation area.
class NavMeshGeometry {
public:
    // An oriented box: centre, unit axes and half extents along them.
    struct Box {
        Vector3 center;
        Vector3 axis[3];
        float half[3];
        int area;
    };

    // The enabled, solid, static colliders (no body) of active objects on the settings' layers;
    // an object's area comes from the nearest NavMeshArea on it or above it.
    static NavMeshGeometry FromScene(const Scene& scene, const NavMeshBuildSettings& settings);

    void AddBox(const Transform& transform, const Vector3& center, const Vector3& size, int area);
    void AddMesh(const Transform& transform, const std::vector<Vector3>& vertices,
                 const std::vector<int>& indices, int area);

    const std::vector<Box>& boxes() const { return boxes_; }
    const std::vector<float>& vertices() const { return vertices_; }
    const std::vector<int>& triangles() const { return triangles_; }
    const std::vector<int>& areas() const { return areas_; }
    int triangleCount() const { return static_cast<int>(areas_.size()); }
    bool empty() const { return areas_.empty() && boxes_.empty(); }
    const Vector3& boundsMin() const { return min_; }
    const Vector3& boundsMax() const { return max_; }

    // Fingerprint of the triangles, their areas and the settings: the cache key.
    uint64_t Hash(const NavMeshBuildSettings& settings) const;

private:
    int AddVertex(const Vector3& v);
    void Encapsulate(const Vector3& v);

    std::vector<Box> boxes_;
    std::vector<float> vertices_;
    std::vector<int> triangles_;
    std::vector<int> areas_;
    bool hasBounds_ = false;
    Vector3 min_{0, 0, 0};
    Vector3 max_{0, 0, 0};
};
