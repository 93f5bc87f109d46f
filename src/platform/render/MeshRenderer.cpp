#include "platform/render/MeshRenderer.h"

#include "platform/core/Inspector.h"
#include "platform/core/LiveList.h"

void MeshRenderer::OnEnable() {
    LiveList<MeshRenderer>::Get().Add(this);
}

void MeshRenderer::OnDisable() {
    LiveList<MeshRenderer>::Get().Remove(this);
}

const std::vector<MeshRenderer*>& MeshRenderer::live() {
    return LiveList<MeshRenderer>::Get().items();
}

void MeshRenderer::Inspect(Inspector& inspector) {
    inspector.Field("enabled", enabled_);
    inspector.Field("color", Vector3{material_.color.r, material_.color.g, material_.color.b});
}
