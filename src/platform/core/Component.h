#pragma once
#include <string>
#include <string_view>

#include "platform/core/Object.h"

class GameObject;
class Transform;
class Inspector;
struct Vector3;

// Owned by its object. Engine components (bodies, colliders, animators) and game behaviours alike.
class Component : public Object {
public:
    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view t) const;

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInParent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;

    // Lists the component's fields by name for the overlay and the trace.
    virtual void Inspect(Inspector&) {}
    // The animator's state block of the trace; false for everything else.
    virtual bool InspectAnimation(Inspector&) { return false; }
    // The body's velocity for the trace; false when the component has none.
    virtual bool TraceVelocity(Vector3&) const { return false; }
    const char* TypeName() const;

    // Lifecycle, called by the object: Awake once when first active, OnEnable/OnDisable as the
    // component becomes live or stops being live, OnDestroy once when destroyed after Awake.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Non-behaviour components are always enabled.
    virtual bool enabledSelf() const { return true; }

private:
    friend class GameObject;
    friend class Scene;
    friend class Behaviour;
    GameObject* gameObject_ = nullptr;
    bool awoken_ = false;
    bool live_ = false;
    bool destroyed_ = false;
    mutable const char* typeName_ = nullptr;
};
