#include "hero/HeroCtrl.h"

#include "platform/anim/Animator.h"
#include "platform/core/Debug.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace {
// Element 0 of the fist and foot lists is the right one, element 1 the left.
void Switch(const std::vector<Ref<Collider>>& volumes, size_t index, bool on) {
    if (index < volumes.size() && volumes[index]) volumes[index]->SetEnabled(on);
}
} // namespace

// The armed mode, every physics step while a weapon is drawn: put-away, dodges, jumps, turning,
// the armed attacks and gaits on the ground, the wall checks, then the releases of the one-shot
// parameters once their states play.
void HeroCtrl::_Combat() {
    Debug::Log("combatState");
    if (canDrawHolster && (doNextWeapon || doClimb)) {
        if (weaponState == WeaponState::None) {
            Debug::Log("NOweapon");
            return;
        }
        PutAway();
    }
    if (canEvade && !isDoubleTap && DodgeKeyWaiting())
        StartCoroutine(DoubleTap(doubleTapSpeed, coolDownSec_Evade));
    st = a->GetCurrentAnimatorStateInfo(0);
    const float dt = Time::deltaTime();
    if (grounded)
        CombatGroundedStep(dt);
    else
        CombatAirborneStep(dt);
    if (a->IsInTransition(0)) return;
    ReleaseArmedCombos();
}

void HeroCtrl::CombatGroundedStep(float dt) {
    // Unlike on foot, a jump is not gated by canJump and a vault still gets its lift.
    if (doJumpDown && !st.IsTag("Jump") && !st.IsTag("Land")) {
        a->SetBool("Jump", true);
        rb->SetVelocity(hero->up() * jumpHeight);
    }
    if (!rb->isKinematic()) rb->SetVelocity(Vector3(0, rb->velocity().y, 0));
    if (!doLShift) TurnByLookAxis(dt);
    Debug::Log(doAtk1Down ? "True" : "False");
    if (!StartArmedAttack() && doAtk2Down && !st.IsTag("Attack2")) {
        Debug::Log("Attacknew");
        doAtk2Down = false;
        a->SetBool("Attack2", true);
        StopGaits();
    }
    ToggleGait(true);
    WallGround();
    UpdateLandingReadiness(dt);
}

void HeroCtrl::CombatAirborneStep(float dt) {
    if (groundTime <= 0.3f) {
        groundTime += dt;
        a->SetBool("CanLand", groundTime >= 0.2f);
    }
    TurnByLookAxis(dt);
    WallRun();
}

// The primary button by weapon: the sword slashes, the rifle raises its aim, the pistol fires. With
// a sprint draining stamina the slash and the shot start at once instead of waiting for the tree.
// Returns true when the pistol took the press, which leaves the secondary button for this step.
bool HeroCtrl::StartArmedAttack() {
    if (!doAtk1Down || st.IsTag("Attack1")) return false;
    bool pistol = false;
    switch (weaponState) {
    case WeaponState::Sword:
        if (!staima && !st.IsName("MoveTreeSword")) a->Play("slash1");
        break;
    case WeaponState::Rifle:
        if (!staima && !st.IsName("MoveTreeRifle")) a->Play("MoveTreeRifle");
        break;
    case WeaponState::Pistol:
        if (!staima && !st.IsName("MoveTreePistol")) a->Play("pistol_shoot");
        pistol = true;
        break;
    case WeaponState::None:
        return false;
    }
    doAtk1Down = false;
    a->SetBool("Attack1", true);
    StopGaits();
    return pistol;
}

void HeroCtrl::StopGaits() {
    a->SetBool("Walking", false);
    a->SetBool("Sprinting", false);
    a->SetBool("Sneaking", false);
}

// The sword chains end past 0.4 of their first two slashes with the button up, or on their last.
void HeroCtrl::ReleaseArmedCombos() {
    if (st.IsTag("Jump") || st.IsTag("LedgeJump")) a->SetBool("Jump", false);
    if (st.IsTag("MoveTree") && !doAtk1) a->SetBool("Attack1", false);
    if (st.IsName("MoveTree") && (weaponState == WeaponState::Pistol || weaponState == WeaponState::Sword))
        a->SetBool("Attack1", false);
    if (st.IsTag("Shoot") && !doAtk1) {
        Debug::Log("AttackStop");
        a->SetBool("Attack1", false);
    }
    const bool pastLeft = (st.IsName("SwordCombo_L.slash1") || st.IsName("SwordCombo_L.slash2")) &&
                          st.normalizedTime > 0.4f && !doAtk1;
    if (pastLeft || st.IsName("SwordCombo_L.slash2.5")) {
        Debug::Log("SwardAttack");
        a->SetBool("Attack1", false);
    }
    const bool pastRight = (st.IsName("SwordCombo_R.slash3") || st.IsName("SwordCombo_R.slash4")) &&
                           st.normalizedTime > 0.4f && !doAtk2;
    if (pastRight || st.IsName("SwordCombo_R.slash5")) {
        Debug::Log("SwardAttack");
        a->SetBool("Attack2", false);
    }
    ClearDodgeAndWallRun();
}

void HeroCtrl::PunchColliderRight() {
    Switch(punchCollider, 0, true);
}
void HeroCtrl::PunchColliderRightoff() {
    Switch(punchCollider, 0, false);
}
void HeroCtrl::PunchColliderLeft() {
    Switch(punchCollider, 1, true);
}
void HeroCtrl::PunchColliderLefttoff() {
    Switch(punchCollider, 1, false);
}
void HeroCtrl::FoothColliderRight() {
    Switch(FootCollider, 0, true);
}
void HeroCtrl::FoothColliderRightoff() {
    Switch(FootCollider, 0, false);
}
void HeroCtrl::FoothColliderleft() {
    Switch(FootCollider, 1, true);
}
void HeroCtrl::FoothColliderleftoff() {
    Switch(FootCollider, 1, false);
}

void HeroCtrl::SwardAttack() {
    if (SwardCollider) SwardCollider->SetEnabled(true);
}

void HeroCtrl::SwardAttackoff() {
    if (SwardCollider) SwardCollider->SetEnabled(false);
}

void HeroCtrl::RegisterHitVolumeSwitches() {
    RegisterHandler("PunchColliderRight", [this] { PunchColliderRight(); });
    RegisterHandler("PunchColliderRightoff", [this] { PunchColliderRightoff(); });
    RegisterHandler("PunchColliderLeft", [this] { PunchColliderLeft(); });
    RegisterHandler("PunchColliderLefttoff", [this] { PunchColliderLefttoff(); });
    RegisterHandler("FoothColliderRight", [this] { FoothColliderRight(); });
    RegisterHandler("FoothColliderRightoff", [this] { FoothColliderRightoff(); });
    RegisterHandler("FoothColliderleft", [this] { FoothColliderleft(); });
    RegisterHandler("FoothColliderleftoff", [this] { FoothColliderleftoff(); });
    RegisterHandler("SwardAttack", [this] { SwardAttack(); });
    RegisterHandler("SwardAttackoff", [this] { SwardAttackoff(); });
}
