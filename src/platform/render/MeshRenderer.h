#pragma once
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

private:
    template <class> friend class LiveList;
    Material material_;
    bool enabled_ = true;
    int liveSlot_ = -1;
};
