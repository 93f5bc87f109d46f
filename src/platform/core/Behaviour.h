#pragma once
#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Coroutine.h"
#include "platform/core/Routines.h"

class Collider;
struct Collision;

// A component with `enabled` and the frame, step and contact handlers the engine calls.
class Behaviour : public Component {
public:
    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool enabledSelf() const override { return enabled_; }
    bool isActiveAndEnabled() const;

    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnGUI() {}
    // After the animator's update. The animator applies root motion itself only when no
    // behaviour of the object overrides this.
    virtual void OnAnimatorMove() { animatorMoveNotOverridden_ = true; }
    virtual void OnAnimatorIK(int /*layer*/) {}
    // Contact handlers run on disabled behaviours too (not on inactive objects).
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(const Collision&) {}

    RoutineId StartCoroutine(Coroutine routine) { return Routines::Start(this, std::move(routine)); }
    void StopCoroutine(RoutineId id) { Routines::Stop(id); }
    void StopAllCoroutines() { Routines::StopAll(this); }

    // Registers a public operation under its name in the object's handler registry, where clip
    // events, on-screen controls and scripts call it.
    void RegisterHandler(const std::string& name, std::function<void()> fn);
    void RegisterHandler(const std::string& name, std::function<void(int)> fn);

    bool started() const { return started_; }

private:
    friend class Scene;
    friend class Animator;
    bool enabled_ = true;
    bool animatorMoveNotOverridden_ = false;
    bool started_ = false;
    int sceneSlot_ = -1;
};
