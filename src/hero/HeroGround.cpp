/*
 * Runs the hero's step on foot: one-shot action keys first, then dodge detection, the ragdoll
 * check, and a grounded or airborne step, each talking to the animator mostly through its
 * parameters. The animator state sampled into st steers most of these steps, so the order inside
 * the step matters. Parameters raised here stay set until the cleanup at the end of a later step
 * sees the state they started. Dodges run beside the steps as coroutines that watch the move-key
 * flags over several frames.
 */
#include "hero/HeroCtrl.h"
#include "platform/anim/Animator.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Rigidbody.h"

void HeroCtrl::_Base() {
    // An action may switch baseState to Fly or Climb here. Unless it ends the tick, the rest of
    // this step still runs as a step on foot, and the new handler takes over at the next dispatch.
    if (RunActionChain() == ChainResult::EndTick) return;
    if (canEvade && !isDoubleTap && DodgeKeyWaiting())
        StartCoroutine(DoubleTap(doubleTapSpeed, coolDownSec_Evade));
    // Runs before st is refreshed, so it judges the state sampled earlier, not this step's.
    CheckRagdollStart();
    st = a->GetCurrentAnimatorStateInfo(0);
    const float dt = Time::deltaTime();
    if (grounded)
        GroundedStep(dt);
    else
        AirborneStep(dt);
    // During a blend the current state is still the one being left, so clearing parameters now
    // could act on the wrong state.
    if (a->IsInTransition(0)) return;
    CleanUpByState();
    ReleaseCombos();
    ClearDodgeAndWallRun();
}

// One-shot actions; the first matching key acts.
HeroCtrl::ChainResult HeroCtrl::RunActionChain() {
    if (doNextWeapon) return WeaponKey();
    if (doDance1 && dances) {
        StartDance1();
    } else if (doDance2) {
        a->SetBool("Dance", true);
        a->SetInteger("RandomM", 2);
    } else if (doDance3) {
        a->SetBool("Dance", true);
        a->SetInteger("RandomM", 3);
    } else if (doPullLever) {
        a->SetBool("Pull", true);
    } else if (doPushButton) {
        a->SetBool("Push", true);
    } else if (doThrow) {
        StartCoroutine(SpiderThrowOff());
        // While this is false OnAnimatorMove returns early, so root motion neither moves nor turns
        // the hero.
        spiderThrow = false;
        a->SetBool("Throw", true);
    } else if (doFly) {
        if (!canFly) return ChainResult::EndTick;
        rb->SetUseGravity(false);
        a->SetBool("Jump", true);
        rb->SetVelocity(Vector3(0, 15, 0));
        if (animCtrl.fly) {
            a->SetRuntimeAnimatorController(animCtrl.fly);
            StartCoroutine(JustHolster());
            baseState = BaseState::Fly;
        }
    } else if (doClimb) {
        if (!canClimb) return ChainResult::EndTick;
        CheckClimb();
        // The mode changes only if CheckClimb left a climb state behind and a climb controller is
        // assigned; otherwise the hero stays on foot.
        if (climbState != ClimbState::None && animCtrl.climb) {
            a->SetRuntimeAnimatorController(animCtrl.climb);
            StartCoroutine(JustHolster());
            baseState = BaseState::Climb;
        }
    }
    return ChainResult::Continue;
}

// Pressed again within the selection's cool-down, the weapon key draws the selected weapon.
HeroCtrl::ChainResult HeroCtrl::WeaponKey() {
    if (canNextWeapon) {
        StartCoroutine(NextWeapon());
        return ChainResult::Continue;
    }
    // With no weapon selected there is nothing to draw, and the rest of the step is skipped,
    // turning and gaits included.
    if (weaponState == WeaponState::None) return ChainResult::EndTick;
    DrawWeapon(weaponState);
    return ChainResult::Continue;
}

// A DoubleTap that finds no free move key ends at once; not starting it then saves a routine per step.
bool HeroCtrl::DodgeKeyWaiting() const {
    // These four tests must match the branches of DoubleTap, which picks the direction again when
    // it starts.
    return (doFwd && !is2Fwd) || (doBack && !is2Back) || (doLeft && !is2Left) || (doRight && !is2Right);
}

void HeroCtrl::CheckRagdollStart() {
    if (!canRagdoll) return;
    if (st.IsTag("Fall") && a->enabled()) {
        // With startRagTime at 0.4, the ragdoll starts once 40% of the fall state has played and
        // no blend is running. An explicit startRagdoll request is looked at only outside that
        // state.
        if (st.normalizedTime > startRagTime && !a->IsInTransition(0)) StartRagdoll();
    } else if (startRagdoll) {
        StartRagdoll();
    }
}

void HeroCtrl::GroundedStep(float dt) {
    if (doJumpDown && canJump && !st.IsTag("Jump") && !st.IsTag("Land")) {
        a->SetBool("Jump", true);
        // The jump speed survives the next statement, which keeps only the vertical velocity:
        // upright, a jumpHeight of 4 leaves (0, 4, 0). A ledge jump gets the parameter but no
        // push.
        if (!st.IsTag("LedgeJump")) rb->SetVelocity(hero->up() * jumpHeight);
    }
    // Root motion supplies the travel on foot, so leftover horizontal velocity would be added on
    // top of it.
    if (!rb->isKinematic()) rb->SetVelocity(Vector3(0, rb->velocity().y, 0));
    if (!doLShift) TurnByLookAxis(dt);
    StartUnarmedAttack();
    ToggleGait(false);
    WallGround();
    // The collider can be null even when grounded, because groundHit comes from the groundLayers1
    // cast alone and is emptied when that one misses.
    const Collider* under = groundHit.collider;
    a->SetBool("Balancing", under && under->gameObject()->layer == LayerMask::Climb);
    UpdateLandingReadiness(dt);
}

void HeroCtrl::AirborneStep(float dt) {
    // groundTime is shared with UpdateLandingReadiness, which zeroes it on the ground while
    // CanLand is set. A take-off from zero therefore holds CanLand false for the first 0.2 s, then
    // sets it; past 0.3 s the clock stops.
    if (groundTime <= 0.3f) {
        groundTime += dt;
        a->SetBool("CanLand", groundTime >= 0.2f);
    }
    TurnByLookAxis(dt);
    WallRun();
    if (jumpOffNext) {
        a->SetBool("Jump", true);
        jumpOffNext = false;
    }
}

void HeroCtrl::TurnByLookAxis(float dt) {
    // With mX at 1 and rotSpeed at 150 the hero turns 75 degrees per second, or 1.5 degrees in a
    // 0.02 s step.
    if (canRotate) hero->Rotate(Vector3(0, mX * rotSpeed * 0.5f * dt, 0), Space::Self);
}

void HeroCtrl::StartUnarmedAttack() {
    bool started = false;
    // A punch press wins over a kick press in the same step. While Punch1 plays the press is not
    // consumed here, and Attack1 is left to ReleaseCombos.
    if (doAtk1Down && !st.IsName("PunchCombo.Punch1")) {
        Debug::Log("Attacknew");
        doAtk1Down = false;
        a->SetBool("Attack1", true);
        started = true;
    } else if (doAtk2Down && !st.IsName("KickCombo.Kick1")) {
        Debug::Log("Attacknew");
        doAtk2Down = false;
        a->SetBool("Attack2", true);
        started = true;
    }
    if (started) StopGaits();
}

// Each gait key turns its gait off while its tree plays, and otherwise on with the other two off.
// On foot the trees are known by name; armed, by their tags, as the armed trees are several.
void HeroCtrl::ToggleGait(bool byTag) {
    struct Gait {
        bool HeroCtrl::*key;
        const char* tree;
        const char* tag;
        const char* param;
        const char* other1;
        const char* other2;
    };
    static constexpr Gait gaits[] = {
        {&HeroCtrl::doWalk, "WalkTree.TreeW", "WalkTree", "Walking", "Sneaking", "Sprinting"},
        {&HeroCtrl::doSprint, "SprintTree.TreeS", "SprintTree", "Sprinting", "Walking", "Sneaking"},
        {&HeroCtrl::doSneak, "SneakTree.TreeSn", "SneakTree", "Sneaking", "Walking", "Sprinting"},
    };
    // Handles the hold-to-sprint release before the keys, so a gait key pressed in the same step
    // still has its effect.
    if (sprintLetGo_ && a->GetBool("Sprinting")) a->SetBool("Sprinting", false);
    for (const Gait& g : gaits) {
        if (!(this->*g.key)) continue;
        // Pressing sprint while the sprint tree plays clears Sprinting; pressing it while walking
        // sets Sprinting and clears Walking and Sneaking.
        if (byTag ? st.IsTag(g.tag) : st.IsName(g.tree)) {
            a->SetBool(g.param, false);
        } else {
            Debug::Log("Attacknew");
            a->SetBool(g.param, true);
            a->SetBool(g.other1, false);
            a->SetBool(g.other2, false);
        }
        // One gait key acts per step, with walk ahead of sprint and sprint ahead of sneak.
        return;
    }
}

void HeroCtrl::UpdateLandingReadiness(float dt) {
    if (a->GetBool("CanLand")) {
        groundTime = 0;
        return;
    }
    groundTime += dt;
    // Covers a landing that came before the airborne step had set CanLand: the count carries on
    // from the time in the air up to 0.4 s.
    if (groundTime >= 0.4f) a->SetBool("CanLand", true);
}

// One-shot parameters are cleared once their states have started.
void HeroCtrl::CleanUpByState() {
    if (st.IsTag("Jump") || st.IsTag("LedgeJump")) {
        a->SetBool("Jump", false);
    } else if (st.IsTag("Dance")) {
        a->SetBool("Dance", false);
    } else if (st.IsTag("Action")) {
        a->SetBool("Pull", false);
        a->SetBool("Push", false);
        a->SetBool("Throw", false);
    } else if (st.IsTag("StandUp")) {
        a->SetInteger("RandomM", 3);
        a->SetBool("StandUp", false);
    }
}

void HeroCtrl::ReleaseCombos() {
    // Holding the key past 70% of the first punch keeps Attack1 set so the combo can go on;
    // letting go clears it. The second punch clears it regardless of the key.
    if ((st.IsName("PunchCombo.Punch1") && st.normalizedTime > 0.7f && !doAtk1) ||
        st.IsName("PunchCombo.Punch2")) {
        Debug::Log("Attacknew");
        a->SetBool("Attack1", false);
    }
    if ((st.IsName("KickCombo.Kick1") && st.normalizedTime > 0.7f && !doAtk2) || st.IsName("KickCombo.Kick2"))
        a->SetBool("Attack2", false);
}

Coroutine HeroCtrl::DoubleTap(float tapSpeed, float coolDown) {
    // Stays set through the awaited routine, cool-down included, so _Base starts no second
    // detection and one direction is watched at a time.
    isDoubleTap = true;
    if (doFwd && !is2Fwd)
        co_await DoubleForward(tapSpeed, coolDown);
    else if (doBack && !is2Back)
        co_await DoubleBack(tapSpeed, coolDown);
    else if (doLeft && !is2Left)
        co_await DoubleLeft(tapSpeed, coolDown);
    else if (doRight && !is2Right)
        co_await DoubleRight(tapSpeed, coolDown);
    isDoubleTap = false;
}

Coroutine HeroCtrl::DoubleForward(float dTapSpeed, float coolDown) {
    return DoubleDirection(&HeroCtrl::doFwd, &HeroCtrl::is2Fwd, "Evade_F", dTapSpeed, coolDown);
}
Coroutine HeroCtrl::DoubleBack(float dTapSpeed, float coolDown) {
    return DoubleDirection(&HeroCtrl::doBack, &HeroCtrl::is2Back, "Evade_B", dTapSpeed, coolDown);
}
Coroutine HeroCtrl::DoubleLeft(float dTapSpeed, float coolDown) {
    return DoubleDirection(&HeroCtrl::doLeft, &HeroCtrl::is2Left, "Evade_L", dTapSpeed, coolDown);
}
Coroutine HeroCtrl::DoubleRight(float dTapSpeed, float coolDown) {
    return DoubleDirection(&HeroCtrl::doRight, &HeroCtrl::is2Right, "Evade_R", dTapSpeed, coolDown);
}

// The second key-down counts from 0.1 s after the first until the polled frame time reaches
// dTapSpeed; the time adds one frame delta per poll, not the length of the short waits.
Coroutine HeroCtrl::DoubleDirection(bool HeroCtrl::*key, bool HeroCtrl::*running, const char* evadeParam,
                                    float dTapSpeed, float coolDown) {
    this->*running = true;
    float t = 0;
    co_await WaitForSeconds(0.1f);
    while (t < dTapSpeed) {
        // With a dTapSpeed of 0.2 and frames of 0.02 s this allows about ten polls. The time is
        // added before the key is tested, so the last poll still counts.
        t += Time::deltaTime();
        co_await WaitForSeconds(0.01f);
        if (this->*key) {
            // The animator is tested again because this runs after waits, outside the check made
            // by the tick.
            if (a) a->SetBool(evadeParam, true);
            // The cool-down is spent with the running flag still set, which blocks the next dodge.
            // Without a second tap the loop runs out and the flag is released with no cool-down.
            co_await WaitForSeconds(coolDown);
            break;
        }
    }
    this->*running = false;
}

// Once a dodge or a wall run plays, its parameters have done their work.
void HeroCtrl::ClearDodgeAndWallRun() {
    if (st.IsTag("Evade")) {
        a->SetBool("Evade_F", false);
        a->SetBool("Evade_B", false);
        a->SetBool("Evade_L", false);
        a->SetBool("Evade_R", false);
    }
    // In the air the wall-run parameters are left alone here, since the run may still be going on.
    if (st.IsTag("WallRun") && grounded) ClearWallRunBools();
}
