#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"

class GameObject;
class Transform;

// A template: a named factory that builds an object tree.
class Prefab {
public:
    using Factory = std::function<GameObject*()>;
    Prefab(std::string name, Factory build) : name_(std::move(name)), build_(std::move(build)) {}

    const std::string& name() const { return name_; }
    GameObject* Build() const { return build_(); }

private:
    std::string name_;
    Factory build_;
};

using PrefabRef = std::shared_ptr<const Prefab>;

// Builds a new tree named "<prefab name>(Clone)" at the given pose.
GameObject* Instantiate(const Prefab& prefab, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
GameObject* Instantiate(const PrefabRef& prefab, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
