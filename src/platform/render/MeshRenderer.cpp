/*
 * Keeps the list of live renderers up to date and works out where each one stands in the world.
 * OnEnable() and OnDisable() enter and remove the renderer, while placement() caches its matrix
 * and bounding sphere until the mesh pointer or the hierarchy stamp differs. `mesh` must be set
 * before placement() is called.
 */
#include "platform/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "platform/core/Inspector.h"
#include "platform/core/LiveList.h"
#include "platform/core/Transform.h"
#include "platform/render/TransformMatrix.h"

void MeshRenderer::OnEnable() {
    transform_ = transform();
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

const MeshRenderer::Placement& MeshRenderer::placement() const {
    const Transform* t = transform_ ? transform_ : transform();
    const uint64_t stamp = t->hierarchyChangeStamp();
    if (placement_.mesh != mesh.get() || placement_.stamp != stamp) {
        // The cached mesh is null until the first placement, so that one does not count as a move;
        // after a later change the flag stays set.
        placement_.moved = placement_.moved || placement_.mesh != nullptr;
        const Vector3 c = mesh->boundsCenter();
        placement_.model = WorldMatrix(*t);
        placement_.center = glm::vec3(placement_.model * glm::vec4(c.x, c.y, c.z, 1.0f));
        // A radius of 0.5 under scales 1, 3 and 2 becomes 1.5, enough for the longest axis.
        placement_.radius = mesh->boundsRadius() * LargestScale(placement_.model);
        placement_.mesh = mesh.get();
        placement_.stamp = stamp;
    }
    return placement_;
}

float MeshRenderer::LargestScale(const glm::mat4& model) {
    float largest = 0;
    // The first three columns are the scaled axes; comparing squared lengths leaves a single
    // square root for the end.
    for (int axis = 0; axis < 3; ++axis)
        largest = std::max(largest, glm::dot(glm::vec3(model[axis]), glm::vec3(model[axis])));
    return std::sqrt(largest);
}
