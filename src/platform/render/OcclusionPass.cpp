#include "platform/render/OcclusionPass.h"

#include <algorithm>

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderQueue.h"
#include "platform/render/TransformMatrix.h"

namespace {
// A solid box at least this wide on every side and this big on screen hides what is behind it
// in the occlusion buffer: the city's buildings, not its kerbs and slabs.
constexpr float kOccluderSide = 2.0f, kOccluderPixelRadius = 16.0f;

bool Occludes(const Mesh& mesh, const glm::mat4& model, const Material& material, float pixels) {
    if (&mesh != Mesh::Box().get() || material.color.a < 1.0f || pixels < kOccluderPixelRadius) return false;
    const glm::vec3 s = SquaredAxisScales(model);
    return std::min(s.x, std::min(s.y, s.z)) >= kOccluderSide * kOccluderSide;
}
} // namespace

void OcclusionPass::Begin(const glm::mat4& viewProj, float aspect) {
    candidates_.clear();
    occluders_.clear();
    buffer_.Begin(viewProj, aspect);
}

void OcclusionPass::Offer(const Mesh& mesh, const Mesh& cut, const glm::mat4& model, const Material& material,
                          const glm::vec3& center, float radius, float distance, float pixels) {
    if (Occludes(mesh, model, material, pixels)) occluders_.push_back(model);
    candidates_.push_back({&cut, model, &material, center, radius, distance});
}

void OcclusionPass::DrawOccluders(const glm::vec3& eye) {
    for (const glm::mat4& box : occluders_)
        buffer_.AddBox(box, eye);
}

int OcclusionPass::Fill(RenderQueue& queue) const {
    int hidden = 0;
    for (const Candidate& c : candidates_)
        if (!buffer_.Hides(c.center, c.radius))
            queue.Add(*c.mesh, c.model, *c.material, c.distance);
        else
            ++hidden;
    return hidden;
}
