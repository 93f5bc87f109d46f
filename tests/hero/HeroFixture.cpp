/*
 * Builds the small world the hero tests run in and gives them ways to drive it. SetUp makes
 * ground, camera, UI and a hero whose animator runs one shared controller of mostly empty states,
 * so a test can put him in a named state without real clips. Tests then feed input or place the
 * body, run frames, and read the outcome from animator parameters, the body or the flags reached
 * through the probe.
 */
#include "HeroFixture.h"

#include "hero/RopeThrow.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/ConstructionScope.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Image.h"

namespace {
using P = AnimatorControllerParameterType;

constexpr const char* kBools[] = {"Balancing", "Walking", "Sprinting", "Sneaking", "Evade_F",  "Evade_B",
                                  "Evade_L",   "Evade_R", "WallLow",   "WallHigh", "WallRunL", "WallRunR",
                                  "WallRunUp", "StandUp", "Pull",      "Push",     "Dance",    "Throw",
                                  "Attack1",   "Attack2", "Sword",     "Pistol",   "Rifle",    "Jump"};

struct TaggedState {
    const char* path;
    const char* tag;
};
constexpr TaggedState kStates[] = {
    {"Jumping", "Jump"},          {"Landing", "Land"},         {"Ledge", "LedgeJump"},
    {"Falling", "Fall"},          {"Dancing", "Dance"},        {"Acting", "Action"},
    {"GettingUp", "StandUp"},     {"Evading", "Evade"},        {"WalkTree.TreeW", ""},
    {"SprintTree.TreeS", ""},     {"SneakTree.TreeSn", ""},    {"PunchCombo.Punch1", ""},
    {"KickCombo.Kick1", ""},      {"WallRun.RunL", "WallRun"}, {"WallRun.RunR", "WallRun"},
    {"WallRun.RunUp", "WallRun"},
};
} // namespace

// Maps a test's flag number to a HeroCtrl member, so the order of this table is what the numbers
// in the tests mean: Flag(5) is doFwd and Flag(14) is doSprint. Insert in the middle and those
// rows check the wrong flag. The index is not checked; it must lie in 0 to kFlags - 1.
bool HeroCtrl::*HeroCtrlProbe::Flag(int i) const {
    static constexpr bool HeroCtrl::*flags[kFlags] = {
        &HeroCtrl::doJumpDown,  &HeroCtrl::doAtk1Down,   &HeroCtrl::doAtk1,   &HeroCtrl::doAtk2Down,
        &HeroCtrl::doAtk2,      &HeroCtrl::doFwd,        &HeroCtrl::doBack,   &HeroCtrl::doLeft,
        &HeroCtrl::doRight,     &HeroCtrl::doNextWeapon, &HeroCtrl::doCombat, &HeroCtrl::doFly,
        &HeroCtrl::doClimb,     &HeroCtrl::doWalk,       &HeroCtrl::doSprint, &HeroCtrl::doSneak,
        &HeroCtrl::doLShift,    &HeroCtrl::doDance1,     &HeroCtrl::doDance2, &HeroCtrl::doDance3,
        &HeroCtrl::doPullLever, &HeroCtrl::doPushButton, &HeroCtrl::doThrow,
    };
    return flags[i];
}

void HeroFixture::AddHeroParameters(AnimatorController& c) {
    for (const char* f : {"AxisX", "AxisY", "MouseX"})
        c.AddParameter(f, P::Float);
    // These two start true, so the hero begins as standing before any ground cast has run.
    c.AddParameter("Grounded", P::Bool, 1);
    c.AddParameter("CanLand", P::Bool, 1);
    for (const char* b : kBools)
        c.AddParameter(b, P::Bool);
    c.AddParameter("RandomM", P::Int);
}

std::shared_ptr<const AnimatorController> HeroFixture::FixtureController() {
    // Built on the first call and then shared by every fixture, hence const: a change made for one
    // test would leak into the others.
    static const std::shared_ptr<const AnimatorController> controller = [] {
        auto c = std::make_shared<AnimatorController>();
        AddHeroParameters(*c);
        // Must be added before the transition below looks it up by name.
        c->AddParameter("Hold", P::Trigger);

        const int base = c->AddLayer("Base Layer");
        const int idle = c->AddEmptyState(base, "Idle");
        for (const TaggedState& s : kStates)
            c->AddEmptyState(base, s.path, s.tag);
        auto walk = std::make_shared<AnimationClip>();
        walk->length = 1;
        // The one state here that travels: 2 m/s forward, which at playback 1.2 and moveSpeed 1.5
        // carries him 3.6 m in a second.
        walk->SetConstantRootMotion(Vector3(0, 0, 2), 0);
        c->AddState(base, "Walk", AnimatorController::ClipMotion(walk));
        c->SetDefaultState(base, idle);
        c->AddTransition(base, -1, idle, 100)
            .conditions.push_back({c->FindParameter("Hold"), AnimatorConditionMode::If, 0});
        // Added second, so it is layer 1, whose weight the creation test reads.
        c->AddEmptyState(c->AddLayer("FootIK", 0, true), "Empty");
        return c;
    }();
    return controller;
}

void HeroFixture::SetUp() {
    EngineFixture::SetUp();
    ConstructionScope scope;
    // Centred at -0.5 and 1 thick, so its top is at height 0.
    Box("Ground", Vector3(0, -0.5f, 0), Vector3(60, 1, 60));
    camera = GameObject::Create("CameraRig");
    // Tagged before the hero exists; the creation test expects him to hold this object as his
    // camera.
    camera->tag = "MainCamera";

    GameObject* ui = GameObject::Create("UI");
    staminaBar = GameObject::Create("stamina", ui)->AddComponent<Image>();
    healthBar = GameObject::Create("Healthbar", ui)->AddComponent<Image>();
    climbButton = GameObject::Create("ClimbButton", ui);

    heroObject = GameObject::Create("Hero");
    heroObject->tag = "Player";
    body = heroObject->AddComponent<Rigidbody>();
    capsule = heroObject->AddComponent<CapsuleCollider>();
    capsule->SetRadius(0.3f);
    anim = heroObject->AddComponent<Animator>();
    anim->SetUpdateMode(AnimatorUpdateMode::AnimatePhysics);
    anim->SetRuntimeAnimatorController(FixtureController());
    rope = heroObject->AddComponent<RopeThrow>();
    hero = heroObject->AddComponent<HeroCtrl>();
    hero->CurrentHealth = 100;
    hero->stamina = staminaBar;
    hero->Healthbar = healthBar;
    hero->climbButton = climbButton;
}

void HeroFixture::PlayState(std::string_view state) {
    anim->Play(state, 0);
}

void HeroFixture::HoldState() {
    anim->SetTrigger("Hold");
    RunFrames(1);
}

void HeroFixture::KeyDown(KeyCode key) {
    Input::Feed::KeyDown(key);
}

void HeroFixture::KeyUp(KeyCode key) {
    Input::Feed::KeyUp(key);
}

// The release is fed after the frame, so it takes effect only in the next frame the caller runs.
void HeroFixture::Tap(KeyCode key) {
    KeyDown(key);
    RunFrames(1);
    KeyUp(key);
}

void HeroFixture::SetAxis(std::string_view axis, float value) {
    Input::Feed::SetAxisSource("test", axis, value);
}

// Gravity stays off afterwards; a test that needs him to rest on something must switch it back on.
// Clearing the velocity keeps earlier motion from carrying him away.
void HeroFixture::HoverAt(const Vector3& position) {
    body->SetUseGravity(false);
    body->SetVelocity(Vector3::zero());
    body->SetPosition(position);
}

bool HeroFixture::Param(std::string_view name) const {
    return anim->GetBool(name);
}
