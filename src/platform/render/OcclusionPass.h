#pragma once
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "platform/render/OcclusionBuffer.h"

class Material;
class Mesh;
class RenderQueue;

// What the buildings in front hide. The meshes the view may show are offered first; the big solid
// boxes among them are drawn into the occlusion buffer, and only what they leave in sight goes on
// to the frame's queue.
class OcclusionPass {
public:
    // Starts a frame seen through `viewProj` on a screen of the given aspect (width over height).
    void Begin(const glm::mat4& viewProj, float aspect);
    // A mesh in the view, drawn with `cut`, its bounding sphere `pixels` of radius on screen.
    void Offer(const Mesh& mesh, const Mesh& cut, const glm::mat4& model, const Material& material,
               const glm::vec3& center, float radius, float distance, float pixels);
    // After every mesh was offered: draws the occluders among them, seen from `eye`.
    void DrawOccluders(const glm::vec3& eye);
    bool Hides(const glm::vec3& center, float radius) const { return buffer_.Hides(center, radius); }
    // Adds every offered mesh left in sight to `queue`; returns how many are hidden.
    int Fill(RenderQueue& queue) const;

private:
    struct Candidate {
        const Mesh* mesh;
        glm::mat4 model;
        const Material* material;
        glm::vec3 center;
        float radius, distance;
    };
    std::vector<Candidate> candidates_;
    std::vector<glm::mat4> occluders_;
    OcclusionBuffer buffer_;
};
