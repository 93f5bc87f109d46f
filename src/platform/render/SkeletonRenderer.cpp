#include "platform/render/SkeletonRenderer.h"

#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string_view>

#include "platform/core/GameObject.h"
#include "platform/core/LiveList.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

namespace {
Transform* FindDescendant(Transform& t, std::string_view name) {
    for (Transform* child : t.children()) {
        if (child->gameObject()->name == name) return child;
        if (Transform* found = FindDescendant(*child, name)) return found;
    }
    return nullptr;
}

bool IsHead(const Transform& bone) {
    const std::string& name = bone.gameObject()->name;
    return name.size() >= 4 && name.compare(name.size() - 4, 4, "Head") == 0;
}

glm::mat4 Shape(const Vector3& center, const Quaternion& rotation, const Vector3& size) {
    return glm::scale(glm::translate(glm::mat4(1.0f), {center.x, center.y, center.z}) *
                          glm::mat4_cast(glm::quat(rotation.w, rotation.x, rotation.y, rotation.z)),
                      {size.x, size.y, size.z});
}
} // namespace

void SkeletonRenderer::OnEnable() {
    LiveList<SkeletonRenderer>::Get().Add(this);
}

void SkeletonRenderer::OnDisable() {
    LiveList<SkeletonRenderer>::Get().Remove(this);
}

const std::vector<SkeletonRenderer*>& SkeletonRenderer::live() {
    return LiveList<SkeletonRenderer>::Get().items();
}

Transform* SkeletonRenderer::Root() {
    if (!rootBone) rootBone = FindDescendant(*transform(), kHipBone);
    return rootBone ? rootBone.get() : transform();
}

bool SkeletonRenderer::IsBone(const Transform& t) {
    const GameObject* g = t.gameObject();
    return g->activeInHierarchy() && !g->GetComponent<MeshRenderer>() && !g->GetComponent<SkeletonRenderer>();
}

void SkeletonRenderer::CollectLimbs(std::vector<Limb>& out) {
    Transform* root = Root();
    if (IsBone(*root) || root == transform()) CollectFrom(*root, out);
}

void SkeletonRenderer::CollectFrom(const Transform& bone, std::vector<Limb>& out) const {
    const Vector3 from = bone.position();
    const bool head = IsHead(bone);
    if (head) {
        const float d = headRadius * 2.0f;
        out.push_back(
            {Mesh::Sphere().get(), Shape(from + bone.up() * headRadius, bone.rotation(), {d, d, d})});
    }
    for (const Transform* child : bone.children()) {
        if (!IsBone(*child)) continue;
        const Vector3 to = child->position();
        const Vector3 along = to - from;
        const float length = along.magnitude();
        if (!head && length > 1e-3f) {
            const float d = limbRadius * 2.0f;
            out.push_back({Mesh::Capsule().get(),
                           Shape((from + to) * 0.5f, Quaternion::FromToRotation(Vector3::up(), along),
                                 {d, length * 0.5f, d})});
        }
        CollectFrom(*child, out);
    }
}
