#pragma once
#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

// Draws a mesh at its object's transform with its own material instance. Renderers of the same
// mesh are drawn together in one instanced call.
class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    explicit MeshRenderer(std::shared_ptr<const Mesh> m, const Material& mat = {})
        : mesh(std::move(m)), material_(mat) {}

    std::shared_ptr<const Mesh> mesh;
    bool castShadows = true;

    // This renderer's own material.
    Material& material() { return material_; }
    const Material& material() const { return material_; }
    void SetMaterial(const Material& m) { material_ = m; }

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value) { enabled_ = value; }

    void Inspect(Inspector& inspector) override;
    void OnEnable() override;
    void OnDisable() override;

    // Renderers on active objects, enabled or not, in the order they came live.
    static const std::vector<MeshRenderer*>& live();

    // The world matrix and bounding sphere, worked out again only when the mesh or a transform up
    // the hierarchy changed, so a city that stands still costs no matrix a frame.
    struct Placement {
        glm::mat4 model{1.0f};
        glm::vec3 center{0.0f};
        float radius = 0;
        const Mesh* mesh = nullptr;
        uint64_t stamp = 0;
        // Moved or given another mesh since it was first placed: such a renderer may move again,
        // so it stays out of anything kept from frame to frame (the cached shadow map).
        bool moved = false;
    };
    const Placement& placement() const;
    // Ask the processor to fetch what placement() reads, a few renderers ahead of a loop over
    // thousands of them: first the renderer itself, then (once it is there) its transform.
    void PrefetchSelf() const {
        __builtin_prefetch(this);
        __builtin_prefetch(&placement_);
        __builtin_prefetch(&placement_.stamp);
    }
    void PrefetchTransform() const { __builtin_prefetch(transform_); }

    // The largest axis scale of a world matrix: how much it grows a bounding sphere.
    static float LargestScale(const glm::mat4& model);

private:
    template <class> friend class LiveList;
    Material material_;
    mutable Placement placement_;
    // The object's, kept while live so that placement() reaches it in one step.
    Transform* transform_ = nullptr;
    bool enabled_ = true;
    int liveSlot_ = -1;
};
