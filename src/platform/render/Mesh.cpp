/*
 * Turns vertex arrays into finished meshes with one normal and one texture coordinate per vertex,
 * plus bounds. FromArrays() checks the input before the constructor runs, since the constructor
 * and ComputeNormals() index without checking. WithCoarse() copies a finished mesh and attaches a
 * simpler one to it.
 */
#include "platform/render/Mesh.h"

#include <algorithm>

Mesh::Mesh(std::vector<Vector3> vertices, std::vector<uint32_t> triangles, std::vector<Vector3> normals,
           std::vector<Vector2> uv)
    : vertices_(std::move(vertices)), normals_(std::move(normals)), uv_(std::move(uv)),
      triangles_(std::move(triangles)) {
    // After the checks in FromArrays(), a mismatch here can only mean that no normals were given.
    if (normals_.size() != vertices_.size()) ComputeNormals();
    uv_.resize(vertices_.size());
    ComputeBounds();
}

std::shared_ptr<const Mesh> Mesh::FromArrays(std::vector<Vector3> vertices, std::vector<uint32_t> triangles,
                                             std::vector<Vector3> normals, std::vector<Vector2> uv,
                                             std::string* error) {
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return std::shared_ptr<const Mesh>();
    };
    if (triangles.size() % 3 != 0)
        return fail("triangle list has " + std::to_string(triangles.size()) +
                    " indices, not a multiple of 3");
    // With 4 vertices the valid indices are 0 to 3, so a 4 is refused.
    for (uint32_t index : triangles)
        if (index >= vertices.size())
            return fail("triangle index " + std::to_string(index) + " is past the " +
                        std::to_string(vertices.size()) + " vertices");
    if (!normals.empty() && normals.size() != vertices.size())
        return fail(std::to_string(normals.size()) + " normals for " + std::to_string(vertices.size()) +
                    " vertices");
    if (!uv.empty() && uv.size() != vertices.size())
        return fail(std::to_string(uv.size()) + " texture coordinates for " +
                    std::to_string(vertices.size()) + " vertices");
    // The constructor is private, which rules out std::make_shared.
    return std::shared_ptr<const Mesh>(
        new Mesh(std::move(vertices), std::move(triangles), std::move(normals), std::move(uv)));
}

std::shared_ptr<const Mesh> Mesh::WithCoarse(const Mesh& fine, std::shared_ptr<const Mesh> coarse,
                                             float underPixels) {
    auto mesh = std::shared_ptr<Mesh>(new Mesh(fine.vertices_, fine.triangles_, fine.normals_, fine.uv_));
    mesh->coarse_ = std::move(coarse);
    mesh->coarsePixels_ = underPixels;
    return mesh;
}

void Mesh::ComputeNormals() {
    normals_.assign(vertices_.size(), Vector3::zero());
    for (size_t i = 0; i + 2 < triangles_.size(); i += 3) {
        // The cross product is twice the triangle's area long: legs of 2 and 1 add a vector of
        // length 2, legs of 1 and 1 one of length 1.
        const uint32_t a = triangles_[i], b = triangles_[i + 1], c = triangles_[i + 2];
        // Unnormalised, so larger faces weigh more at a shared vertex.
        const Vector3 face = Vector3::Cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
        normals_[a] += face;
        normals_[b] += face;
        normals_[c] += face;
    }
    for (Vector3& n : normals_)
        n = Vector3::Normalize(n);
}

void Mesh::ComputeBounds() {
    if (vertices_.empty()) return;
    // Starting from a real vertex keeps the origin out of the box: x values of 5 to 7 give 5..7,
    // not 0..7.
    min_ = max_ = vertices_.front();
    for (const Vector3& v : vertices_) {
        min_ = Vector3::Min(min_, v);
        max_ = Vector3::Max(max_, v);
    }
}
