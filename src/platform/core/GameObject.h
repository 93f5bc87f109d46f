#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObjectTag.h"
#include "platform/core/Object.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Transform.h"
#include "platform/core/Vector3.h"

class Scene;
class Prefab;

// A named, tagged scene object with a transform and components.
class GameObject : public Object {
public:
    ~GameObject() override;

    // Created in the active scene. Awake of its components runs once it is active, or, inside a
    // construction scope, when the scope closes (after the builder has set the editor values).
    static GameObject* Create(std::string name, GameObject* parent = nullptr);

    std::string name;
    GameObjectTag tag{*this};
    int layer = 0;

    Transform* transform() const { return transform_; }
    Scene* scene() const { return scene_; }
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool value);
    bool CompareTag(std::string_view t) const { return tag == t; }

    template <class T, class... Args> T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    template <class T> T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
        return out;
    }
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // Changes whenever a component is added or removed, so a list drawn from the components knows
    // when to draw it again.
    uint64_t componentsVersion() const { return componentsVersion_; }

    // The object's handler registry (clip events, on-screen controls, scripts).
    void RegisterHandler(const std::string& handlerName, Component* owner, std::function<void(int)> fn);
    // Calls every live handler registered under the name; false when there is none.
    bool SendEvent(std::string_view handlerName, int arg = 0);
    bool HasHandler(std::string_view handlerName) const;

    // Active objects only, in scene order. The tag finders cost the objects carrying the tag.
    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
    static void FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out);

    static void DontDestroyOnLoad(GameObject* obj);
    bool dontDestroyOnLoad() const { return dontDestroyOnLoad_; }

    // Frame loop and scene side.
    void DestroyNow();
    bool pendingKill() const { return pendingKill_; }
    void DestroyComponentNow(Component* c);
    static void DestroyComponentLater(Component* c);

private:
    friend class Scene;
    friend class Transform;
    friend class ConstructionScope;
    friend class TagIndex;
    GameObject() = default;
    void Attach(std::unique_ptr<Component> c);
    void RefreshActive(bool parentActive);
    void AwakeAndEnable();
    void GoLive(Component& c);
    void GoDead(Component& c);
    void SetComponentEnabled(Component& c, bool enabled);
    friend class Behaviour;

    struct Handler {
        std::string name;
        Component* owner;
        std::shared_ptr<Object::Life> ownerLife;
        std::function<void(int)> fn;
    };

    Transform* transform_ = nullptr;
    Scene* scene_ = nullptr;
    // When the object joined its scene; the tag index keeps this order.
    uint64_t sceneOrder_ = 0;
    std::vector<std::unique_ptr<Component>> components_;
    uint64_t componentsVersion_ = 0;
    // Shared so that a handler being called survives the registry changing under it.
    std::vector<std::shared_ptr<const Handler>> handlers_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool dontDestroyOnLoad_ = false;
    bool pendingKill_ = false;
};

template <class T> T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform_->children())
        if (T* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T> std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    std::function<void(const GameObject*)> walk = [&](const GameObject* g) {
        if (!includeInactive && !g->activeInHierarchy_) return;
        for (T* t : g->GetComponents<T>())
            out.push_back(t);
        for (Transform* child : g->transform_->children())
            walk(child->gameObject());
    };
    walk(this);
    return out;
}

template <class T> T* GameObject::GetComponentInParent() const {
    for (const Transform* t = transform_; t; t = t->parent())
        if (T* c = t->gameObject()->GetComponent<T>()) return c;
    return nullptr;
}

template <class T> T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T> T* Component::GetComponentInParent() const {
    return gameObject_->GetComponentInParent<T>();
}
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
