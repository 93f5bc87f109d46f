#include "platform/render/MeshRenderer.h"

#include "platform/core/Inspector.h"
#include "platform/render/LiveList.h"

namespace {
LiveList<MeshRenderer>& List() {
    // Never destroyed: scenes torn down at exit still unregister their renderers.
    static auto* list = new LiveList<MeshRenderer>;
    return *list;
}
} // namespace

void MeshRenderer::OnEnable() {
    List().Add(this);
}

void MeshRenderer::OnDisable() {
    List().Remove(this);
}

const std::vector<MeshRenderer*>& MeshRenderer::live() {
    return List().items();
}

void MeshRenderer::Inspect(Inspector& inspector) {
    inspector.Field("enabled", enabled_);
    inspector.Field("color", Vector3{material_.color.r, material_.color.g, material_.color.b});
}
