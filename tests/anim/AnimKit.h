/*
 * Builds animation test scenes without any assets: clips are made from a length and a loop flag,
 * put into a controller's states, and the controller is handed to an Animator on a fresh object.
 * An event log can be added to that object to turn fired events into strings that a test counts.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/HumanoidSkeleton.h"
#include "platform/core/GameObject.h"

// Small clips and machines built in code, and a character to play them on.
namespace animkit {

// Root motion is set only when the velocity or the turn rate is nonzero, so a default clip carries
// none.
inline std::shared_ptr<AnimationClip> Clip(float length, bool loop = true, Vector3 velocity = {},
                                           float turnRate = 0) {
    auto c = std::make_shared<AnimationClip>();
    c->length = length;
    c->loop = loop;
    if (velocity.sqrMagnitude() > 0 || turnRate != 0) c->SetConstantRootMotion(velocity, turnRate);
    return c;
}

// Records each event handler call as "<name>:<int>".
class EventLog : public Behaviour {
public:
    std::vector<std::string> calls;
    // The argument becomes part of the recorded text: "Late" called with 2 is logged as "Late:2".
    // Both parts must match in Count.
    void Listen(const std::string& handler) {
        RegisterHandler(handler,
                        [this, handler](int arg) { calls.push_back(handler + ":" + std::to_string(arg)); });
    }
    int Count(const std::string& call) const {
        int n = 0;
        for (const auto& c : calls)
            n += c == call;
        return n;
    }
};

struct Character {
    GameObject* object = nullptr;
    Animator* animator = nullptr;
    HumanoidSkeleton* skeleton = nullptr;
};

// The skeleton pointer stays null unless withSkeleton is true, so tests that read bones must ask
// for it.
inline Character MakeCharacter(std::shared_ptr<const AnimatorController> controller,
                               bool withSkeleton = false) {
    Character c;
    c.object = GameObject::Create("Character");
    if (withSkeleton) c.skeleton = HumanoidSkeleton::Build(c.object);
    c.animator = c.object->AddComponent<Animator>();
    c.animator->SetRuntimeAnimatorController(std::move(controller));
    return c;
}

// One layer "Base" with states A (1 s loop), B (1 s loop) and C (2 s one-shot).
struct ThreeStates {
    std::shared_ptr<AnimatorController> controller = std::make_shared<AnimatorController>();
    int a, b, c;
    // The layer has to exist before states can be added to index 0.
    ThreeStates() {
        controller->AddLayer("Base");
        a = controller->AddState(0, "A", AnimatorController::ClipMotion(Clip(1)));
        b = controller->AddState(0, "B", AnimatorController::ClipMotion(Clip(1)));
        c = controller->AddState(0, "C", AnimatorController::ClipMotion(Clip(2, false)));
    }
};

} // namespace animkit
