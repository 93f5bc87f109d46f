#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"
#include "platform/render/GpuMesh.h"

// Triangles with normals and texture coordinates, immutable once built. Primitives are shared;
// generated meshes (the city's blocks) are built from vertex arrays. Triangles are wound so that
// the cross product of their first two edges points out of the surface.
class Mesh {
public:
    // Normals are computed from the triangles when `normals` is empty; missing texture
    // coordinates read as zero. Indices out of range are an error (empty result, message in
    // `error`).
    static std::shared_ptr<const Mesh> FromArrays(std::vector<Vector3> vertices,
                                                  std::vector<uint32_t> triangles,
                                                  std::vector<Vector3> normals, std::vector<Vector2> uv,
                                                  std::string* error = nullptr);

    // Unit shapes centred on the origin: a 1 m cube, a 1 m sphere, a capsule and a cylinder 2 m
    // tall and 1 m wide along y, a 10 m plane facing up, a 1 m quad facing -z.
    static std::shared_ptr<const Mesh> Box();
    static std::shared_ptr<const Mesh> Sphere();
    static std::shared_ptr<const Mesh> Capsule();
    static std::shared_ptr<const Mesh> Cylinder();
    static std::shared_ptr<const Mesh> Plane();
    static std::shared_ptr<const Mesh> Quad();

    // `fine` again, with `coarse` (the same shape cut into fewer triangles) as its stand-in where it
    // spans under `underPixels` of radius on screen, or only casts a shadow.
    static std::shared_ptr<const Mesh> WithCoarse(const Mesh& fine, std::shared_ptr<const Mesh> coarse,
                                                  float underPixels);
    // The coarse stand-in, or null; it may have its own, coarser still.
    const Mesh* coarse() const { return coarse_.get(); }
    // The radius on screen, in pixels, under which the stand-in is drawn.
    float coarsePixels() const { return coarsePixels_; }

    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<Vector3>& normals() const { return normals_; }
    const std::vector<Vector2>& uv() const { return uv_; }
    const std::vector<uint32_t>& triangles() const { return triangles_; }
    const Vector3& boundsMin() const { return min_; }
    const Vector3& boundsMax() const { return max_; }
    // The sphere around the bounds, for culling.
    Vector3 boundsCenter() const { return (min_ + max_) * 0.5f; }
    float boundsRadius() const { return (max_ - min_).magnitude() * 0.5f; }

    // Renderer side: the buffers of this mesh in the live GL context.
    GpuMesh& gpu() const { return gpu_; }

private:
    Mesh(std::vector<Vector3> vertices, std::vector<uint32_t> triangles, std::vector<Vector3> normals,
         std::vector<Vector2> uv);
    void ComputeNormals();
    void ComputeBounds();

    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<Vector2> uv_;
    std::vector<uint32_t> triangles_;
    Vector3 min_;
    Vector3 max_;
    std::shared_ptr<const Mesh> coarse_;
    float coarsePixels_ = 0;
    mutable GpuMesh gpu_;
};
