/*
 * Creates one drawn child object per call, without a collider: callers that need a solid shape add
 * their own.
 */
#include "content/level1/ShapePart.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

GameObject* ShapePart::Add(const std::string& name, GameObject* parent,
                           const std::shared_ptr<const Mesh>& mesh, const Color& color,
                           const Vector3& localPosition, const Vector3& scale) {
    GameObject* g = GameObject::Create(name, parent);
    g->transform()->SetLocalPosition(localPosition);
    g->transform()->SetLocalScale(scale);
    g->AddComponent<MeshRenderer>(mesh, Material(color));
    // Returned for further changes, as the street lamp's light turns its shadows off.
    return g;
}
