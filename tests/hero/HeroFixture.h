#pragma once
#include <memory>
#include <string_view>

#include "EngineFixture.h"
#include "hero/HeroCtrl.h"
#include "platform/core/Vector3.h"
#include "platform/input/KeyCode.h"

class AnimatorController;
class CapsuleCollider;
class GameObject;
class Image;
class Rigidbody;
class RopeThrow;

// Reaches the controller's private fields the way the overlay does, by name.
class HeroCtrlProbe {
public:
    explicit HeroCtrlProbe(HeroCtrl& h) : h_(h) {}
    bool& staima() { return h_.staima; }
    bool& staminaincrease() { return h_.staminaincrease; }
    bool& staminaincrease1() { return h_.staminaincrease1; }
    bool& dances() { return h_.dances; }
    bool& spiderThrow() { return h_.spiderThrow; }
    bool& canRoop() { return h_.canRoop; }
    bool& canNextWeapon() { return h_.canNextWeapon; }
    bool canDrawHolster() const { return h_.canDrawHolster; }
    bool grounded() const { return h_.grounded; }
    bool grounded1() const { return h_.grounded1; }
    bool isDoubleTap() const { return h_.isDoubleTap; }
    bool is2Fwd() const { return h_.is2Fwd; }
    int MaxHeatlh() const { return h_.MaxHeatlh; }
    float& groundTime() { return h_.groundTime; }
    float cacheDist() const { return h_.cacheDist; }
    float distY() const { return h_.distY; }
    const std::vector<Transform*>& bones() const { return h_.bones; }
    GameObject* cam() const { return h_.cam.get(); }
    static int& count() { return HeroCtrl::count; }
    bool HeroCtrl::*Flag(int i) const;
    static constexpr int kFlags = 23;

private:
    HeroCtrl& h_;
};

// A flat ground, a camera rig and the hero with a small state machine whose states carry the
// tags the controller tests. Tests put the machine into a state with PlayState and hold it there
// (HoldState starts a long transition out of it, so the state stays current).
class HeroFixture : public EngineFixture {
protected:
    void SetUp() override;

    // The hero's machine: an untagged idle, one state per tag and name the controller tests, and a
    // clip walking forward at 2 m/s.
    static std::shared_ptr<const AnimatorController> FixtureController();
    // The parameters the controller sets on the hero's machine.
    static void AddHeroParameters(AnimatorController& c);

    void PlayState(std::string_view state);
    // Starts a 100 s transition from the current state (any but "Idle") to "Idle".
    void HoldState();
    // Keys go down in the next frame; Tap releases in the frame after.
    static void KeyDown(KeyCode key);
    static void KeyUp(KeyCode key);
    void Tap(KeyCode key);
    static void SetAxis(std::string_view axis, float value);
    // Takes the body off gravity and puts it there at rest (in the air, or back on the ground).
    void HoverAt(const Vector3& position);

    HeroCtrlProbe probe() { return HeroCtrlProbe(*hero); }
    bool Param(std::string_view name) const;

    GameObject* heroObject = nullptr;
    HeroCtrl* hero = nullptr;
    Animator* anim = nullptr;
    Rigidbody* body = nullptr;
    CapsuleCollider* capsule = nullptr;
    RopeThrow* rope = nullptr;
    Image* staminaBar = nullptr;
    Image* healthBar = nullptr;
    GameObject* climbButton = nullptr;
    GameObject* camera = nullptr;
};
