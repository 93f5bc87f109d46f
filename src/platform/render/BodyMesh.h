#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/anim/HumanBodyBones.h"
#include "platform/anim/HumanoidSkeleton.h"
#include "platform/core/Vector3.h"

// One continuous body for a humanoid skeleton of given proportions: torso, neck and head, arms
// with hands, legs with feet, each a rounded tube that overlaps its neighbours at the joints and
// is skinned to two bones, blending across every joint so that nothing opens when the limbs bend.
// Vertices are in the character's space at the rest pose; a region per vertex says which part of
// the clothing it wears. Meshes are shared by every character of the same build.
class BodyMesh {
public:
    struct Vertex {
        float position[3];
        float normal[3];
        // Around the limb (0..1) and along it in metres: the web pattern's grid.
        float uv[2];
        float bones[2];
        // Of the first bone; the second has the rest.
        float weight;
        float region;
    };

    // How finely the surface is cut: near for the camera's neighbourhood, far (about a fifth of the
    // vertices) beyond it, distant (about half of far's) for the people down the street, tiny (a few
    // hundred triangles, limbs from their joints' rings alone) for people a few dozen pixels tall.
    enum class Detail { Near, Far, Distant, Tiny };

    // `girth` widens the body without lengthening its bones (a heavier build).
    static std::shared_ptr<const BodyMesh> For(const HumanoidProportions& proportions, float girth = 1,
                                               Detail detail = Detail::Near);

    const std::vector<Vertex>& vertices() const { return vertices_; }
    const std::vector<uint32_t>& triangles() const { return triangles_; }
    // Rest position of each bone relative to the character: skinning moves a vertex by its
    // bones' change from here.
    const std::array<Vector3, kHumanBoneCount>& restPositions() const { return rest_; }
    // Every vertex lies within this distance of the hips' rest position, in any pose a skeleton
    // can take.
    float reach() const { return reach_; }
    Detail detail() const { return detail_; }

    // Renderer side: binds the vertex array, uploading it first in a new GL context.
    void Bind() const;
    int indexCount() const { return static_cast<int>(triangles_.size()); }

    BodyMesh(const HumanoidProportions& proportions, float girth, Detail detail);
    BodyMesh(const BodyMesh&) = delete;
    BodyMesh& operator=(const BodyMesh&) = delete;
    ~BodyMesh();

private:
    struct Ring;
    void AddTube(const std::vector<Ring>& rings, bool trunk);
    void AddHead(const Vector3& centre, const Vector3& radii, int region);
    void AddOutwardTriangle(uint32_t a, uint32_t b, uint32_t c);
    void Upload() const;

    std::vector<Vertex> vertices_;
    std::vector<uint32_t> triangles_;
    std::array<Vector3, kHumanBoneCount> rest_{};
    float reach_ = 0;
    Detail detail_;
    int limbSegments_, trunkSegments_, capSteps_, headRings_, headSegments_;
    bool thinLimbs_;

    mutable uint32_t generation_ = 0;
    mutable unsigned vao_ = 0, vbo_ = 0, ibo_ = 0;
};
