/*
 * Turns a prefab into a live object tree: runs its factory, then names, parents and places the
 * root.
 */
#include "platform/core/Prefab.h"

#include "platform/core/ConstructionScope.h"
#include "platform/core/GameObject.h"

GameObject* Instantiate(const Prefab& prefab, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    // Stays open until return, so naming, parenting and placing happen inside it too.
    ConstructionScope scope;
    GameObject* root = prefab.Build();
    if (!root) return nullptr;
    root->name = prefab.name() + "(Clone)";
    if (parent) root->transform()->SetParent(parent, false);
    // Set after parenting, with the parent already in place.
    root->transform()->SetPositionAndRotation(position, rotation);
    return root;
}

GameObject* Instantiate(const PrefabRef& prefab, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    return prefab ? Instantiate(*prefab, position, rotation, parent) : nullptr;
}
