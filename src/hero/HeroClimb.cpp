/*
 * Runs the hero's climbing as a state machine on climbState, with _Climb taking one step per call.
 * The searches cast for a hold, keep its transform in curT and the hit in nextPoint, and make the
 * body kinematic; the later steps move the hero by his transform relative to those two. ClimbTo
 * brings him to the hold and passes to Wall or Edge, and Edge leads on to a corner turn, a pull-up
 * or a new search. None ends the climb through ExitClimb, which restores physics and the
 * controller for walking.
 */
#include <cmath>
#include <cstdio>
#include <string_view>

#include "hero/HeroCtrl.h"
#include "platform/anim/Animator.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace {
constexpr std::string_view ClimbWallName = "climbWall";
constexpr std::string_view ClimbAreaName = "climbArea";
// A target turned this far from the hero is refused.
constexpr float RefuseAngle = 60;

Transform* TransformOf(const RaycastHit& hit) {
    return hit.collider ? hit.collider->transform() : hit.transform;
}

// The angle between two directions, exact down to the smallest turns (the corner turn ends only
// once the hero is square with the new ledge, which an arc cosine cannot tell from float noise).
float PreciseAngle(const Vector3& a, const Vector3& b) {
    return std::atan2(Vector3::Cross(a, b).magnitude(), Vector3::Dot(a, b)) * Mathf::Rad2Deg;
}

// Compares the values as printed with two decimals: 0.301 and 0.304 both give 0.30 and match,
// while 0.304 and 0.306 do not. MatchP uses this to stop correcting once it is close enough.
bool SameToHundredths(float a, float b) {
    char x[32], y[32];
    std::snprintf(x, sizeof x, "%.2f", static_cast<double>(a));
    std::snprintf(y, sizeof y, "%.2f", static_cast<double>(b));
    return std::string_view(x) == std::string_view(y);
}
} // namespace

void HeroCtrl::CheckClimb() {
    if (!canClimb || !doClimb) return;
    if (v >= 0.2f)
        SearchClimbUp();
    else if (v <= -0.2f)
        SearchClimbDown();
}

void HeroCtrl::SearchClimbUp() {
    // The reach is cacheDist on the ground or in a mode other than Base, and 0.4 for a hero in the
    // air who is not climbing yet.
    if (grounded || baseState != BaseState::Base) {
        climbCheckDistance = cacheDist;
    } else {
        climbCheckDistance = 0.4f;
        Debug::Log("WAllClimb");
    }
    const Vector3 pos = hero->position();
    const Vector3 up = hero->up();
    const Vector3 fwd = hero->forward();
    RaycastHit hit;
    // A wall straight ahead takes precedence: any hit of this ray ends the search before the sweep
    // for ledges overhead.
    if (Physics::Raycast(pos + up * 1.3f, fwd, hit, 1, climbLayers)) {
        if (hit.collider->gameObject()->name == ClimbWallName && !GrabClimbWall(hit)) return;
        isClimb = true;
        climbUp = false;
        climbLong = hit.distance > 1;
        return;
    }
    // The capsule lies level, from one unit ahead of the hands to one unit behind them, and is
    // swept upwards.
    const Vector3 hands = pos + Vector3::up() * heightOffsetToEdge;
    if (!Physics::CapsuleCast(hands + fwd, hands - fwd, climbCheckRadius, Vector3::up(), hit,
                              climbCheckDistance, climbLayers))
        return;
    Transform* target = TransformOf(hit);
    if (Vector3::Angle(hero->right(), target->right()) >= RefuseAngle || isTop) return;
    // This has to come before the rotation below, which is read from curT.
    UpdateGrabPoint(hit);
    const Vector3 e = curT->eulerAngles();
    hero->SetRotation(Quaternion::Euler(e.x, e.y, 0));
    a->SetInteger("RandomM", Random::Range(0, 3));
    StartClimbByName(hit.collider->gameObject()->name);
    isClimb = true;
    climbUp = true;
    climbLong = hit.distance > 1;
}

// The forward ray found a climb wall. A combat step used to run here, and with a weapon drawn its
// put-away dropped the hanging hero out of the climb; the wall needs only the fresh state record.
// Returns false when the search ends here.
bool HeroCtrl::GrabClimbWall(const RaycastHit& hit) {
    st = a->GetCurrentAnimatorStateInfo(0);
    Debug::Log("Climb");
    Transform* wall = TransformOf(hit);
    // Refused only if both axes are off: an upright wall turned 90 degrees about the vertical
    // still passes, since the up axes agree.
    if (Vector3::Angle(hero->right(), wall->right()) >= RefuseAngle &&
        Vector3::Angle(hero->up(), wall->up()) >= RefuseAngle)
        return false;
    if (isTop) return false;
    UpdateGrabPoint(hit);
    a->SetInteger("RandomM", Random::Range(0, 3));
    rb->SetIsKinematic(true);
    // Makes a repeated search refuse the wall, and lets EdgeClimb go on to the pull-up when the
    // top is reached.
    isTop = true;
    Debug::Log("True");
    // From the air ClimbTo first draws him to the grab point; from the ground he starts on the
    // wall directly.
    climbState = grounded ? ClimbState::Wall : ClimbState::Area;
    WallClimb();
    return true;
}

void HeroCtrl::SearchClimbDown() {
    climbCheckDistance = grounded || baseState != BaseState::Base ? cacheDist : 0.4f;
    const Vector3 up = hero->up();
    const Vector3 fwd = hero->forward();
    const Vector3 hands = hero->position() + up * heightOffsetToEdge;
    RaycastHit hit;
    if (!Physics::CapsuleCast(hands + fwd, hands - fwd, climbCheckRadius, -up, hit, climbCheckDistance,
                              climbLayers))
        return;
    if (Vector3::Angle(hero->right(), TransformOf(hit)->right()) >= RefuseAngle) return;
    UpdateGrabPoint(hit);
    hero->SetRotation(Quaternion::Euler(0, curT->eulerAngles().y, 0));
    // Cleared before StartClimbByName, which raises it again if the new hold is itself a top.
    isTop = false;
    a->SetBool("Top", false);
    a->SetInteger("RandomM", Random::Range(0, 3));
    StartClimbByName(hit.collider->gameObject()->name);
    isClimb = true;
    climbUp = false;
    climbLong = hit.distance > 1;
}

// A new object becomes the climbed one with its hit as the grab point; the same one keeps both.
void HeroCtrl::UpdateGrabPoint(const RaycastHit& hit) {
    Transform* t = TransformOf(hit);
    if (curT.get() == t) return;
    curT = t;
    nextPoint = hit.point;
}

// Needs an exact name. A match makes the body kinematic and raises the flags of that kind without
// clearing others; an unknown name leaves the body alone and sets None.
void HeroCtrl::StartClimbByName(std::string_view name) {
    struct Kind {
        std::string_view name;
        bool top, overhang;
        ClimbState state;
    };
    static constexpr Kind kinds[] = {
        {"climbObject", false, false, ClimbState::Climb},
        {"climbObjectOh", false, true, ClimbState::Climb},
        {"climbObjectTop", true, false, ClimbState::Climb},
        {"climbObjectTopOh", true, true, ClimbState::Climb},
        {ClimbAreaName, false, false, ClimbState::Area},
    };
    for (const Kind& k : kinds) {
        if (k.name != name) continue;
        rb->SetIsKinematic(true);
        if (k.top) isTop = true;
        if (k.overhang) isOverhang = true;
        climbState = k.state;
        return;
    }
    climbState = ClimbState::None;
}

// The animator record is read first because the steps below decide by its tags. A state set during
// one step is acted on in the next call.
void HeroCtrl::_Climb() {
    st = a->GetCurrentAnimatorStateInfo(0);
    // The climbed object is gone: let go.
    if (climbState != ClimbState::None && !curT) climbState = ClimbState::None;
    switch (climbState) {
    case ClimbState::Climb:
    case ClimbState::Area:
        ClimbTo();
        reset = false;
        break;
    case ClimbState::Top:
        isTop = false;
        PullUp();
        reset = false;
        break;
    case ClimbState::Corner:
        CornerLerp(climbSpeed);
        reset = false;
        break;
    case ClimbState::Wall:
        WallClimb();
        reset = false;
        break;
    case ClimbState::Edge:
        EdgeClimb();
        reset = false;
        break;
    case ClimbState::None:
        // ExitClimb sets reset and the climbing states clear it, so the exit is not repeated while
        // he stays on foot. The search comes after it, as the exit would wipe a hold found
        // earlier.
        if (!reset) ExitClimb();
        CheckClimb();
        ResumeClimbFoundOnExit();
        break;
    }
    if (doJumpDown) {
        climbState = ClimbState::None;
        jumpOffNext = v != 0;
    }
    // The parameters are lowered once their state is playing and the blend is over.
    if (a->IsInTransition(0)) return;
    if (st.IsTag("Jump")) a->SetBool("Jump", false);
    if (st.IsTag("Oh")) {
        a->SetBool("Overhang", false);
        isOverhang = false;
    }
}

// The climb key in the tick that ended a climb may find the next hold at once; the search has made
// the body kinematic for it, so the hero climbs on rather than standing frozen on foot.
void HeroCtrl::ResumeClimbFoundOnExit() {
    if (climbState == ClimbState::None || baseState != BaseState::Base || !animCtrl.climb) return;
    a->SetRuntimeAnimatorController(animCtrl.climb);
    baseState = BaseState::Climb;
    reset = false;
}

void HeroCtrl::ClimbTo() {
    // isClimb is a one-time request from the search: it raises a single start parameter and is
    // then spent.
    if (isClimb) {
        a->SetBool(climbUp ? (climbLong ? "Climb" : "ClimbShort")
                           : (climbLong ? "ClimbDown" : "ClimbDownShort"),
                   true);
        isClimb = false;
    }
    if (grounded && v < 0) climbState = ClimbState::None;
    if (st.IsTag("Pre")) return;
    const float dt = Time::deltaTime();
    // Where the hero's origin must be for his hands to meet the grab point: below it by the hand
    // height and back from the wall.
    const Vector3 target = nextPoint - hero->up() * heightOffsetToEdge - hero->forward() * climbOffsetToWall;
    // Closes a share of the remaining gap: with climbSpeed 1 and a step of 0.02 that is 22%, so a
    // gap of 1 becomes 0.78, then about 0.61, until 0.1 or less is left.
    hero->SetPosition(Vector3::Lerp(hero->position(), target, dt * climbSpeed * 11));
    if ((hero->position() - target).magnitude() > 0.1f) return;
    for (const char* kind : {"Climb", "ClimbShort", "ClimbDown", "ClimbDownShort"})
        a->SetBool(kind, false);
    if (isOverhang) a->SetBool("Overhang", true);
    const std::string& name = curT->gameObject()->name;
    if (name == ClimbAreaName || name == ClimbWallName) {
        Debug::Log("Climb");
        climbState = ClimbState::Wall;
    } else {
        climbState = ClimbState::Edge;
    }
}

void HeroCtrl::WallClimb() {
    if (grounded && v < 0) climbState = ClimbState::None;
    a->SetBool("WallClimb", true);
    const Vector3 local = curT->InverseTransformPoint(hero->position());
    // Near the height of the object's origin the wall climb becomes an edge hang; with a hand
    // height of 2 this happens below 2.2.
    if (Mathf::Abs(local.y) < heightOffsetToEdge * 1.1f) {
        a->SetBool("WallClimb", false);
        climbState = ClimbState::Edge;
        return;
    }
    MatchP(Mathf::Abs(local.z), climbOffsetToWall, Vector3::forward(), Vector3::back());
    if (v == 0) return;
    // The target moves along with him, one unit away, so the Lerp gives a steady speed instead of
    // slowing down: about 1.3 units a second at climbSpeed 1.
    const Vector3 target = hero->TransformPoint(Vector3(0, v > 0 ? 1.0f : -1.0f, 0));
    // On the way down he lets go when the wall ends in front of him or his feet find ground.
    if (v < 0 &&
        (!Physics::Raycast(hero->position(), hero->forward(), climbOffsetToWall, climbLayers) || grounded))
        climbState = ClimbState::None;
    hero->SetPosition(Vector3::Lerp(hero->position(), target, Time::deltaTime() * climbSpeed * 1.3f));
}

void HeroCtrl::EdgeClimb() {
    const Vector3 local = curT->InverseTransformPoint(hero->position());
    MatchP(Mathf::Abs(local.z), climbOffsetToWall, Vector3::forward(), Vector3::back());
    MatchP(Mathf::Abs(local.y), heightOffsetToEdge, Vector3::up(), Vector3::down());
    if (isOverhang) a->SetBool("Overhang", true);
    // Sideways moves and the pull-up wait until the overhang state and any blend are over.
    if (!st.IsTag("Oh") && !a->IsInTransition(0)) {
        if (h != 0) Shimmy();
        if (isTop) {
            a->SetBool("Top", true);
            climbState = ClimbState::Top;
        }
    }
    // Measured from the ledge's middle: at 0.47 he shows the hang at the end but holds on, at 0.5
    // he drops. New holds are searched for only between the two end zones.
    if (local.x >= 0.44f) {
        a->SetBool("HangR", true);
        if (local.x >= 0.5f) climbState = ClimbState::None;
    } else if (local.x <= -0.44f) {
        a->SetBool("HangL", true);
        if (local.x <= -0.5f) climbState = ClimbState::None;
    } else {
        a->SetBool("HangL", false);
        a->SetBool("HangR", false);
        if (!a->IsInTransition(0)) CheckClimb();
    }
}

// Sideways along the ledge, fast in the leading half of each hand-over-hand cycle; a hold round the
// corner ahead starts the corner turn.
void HeroCtrl::Shimmy() {
    const float dt = Time::deltaTime();
    const Vector3 probe =
        hero->position() + hero->forward() * climbOffsetToWall + hero->up() * heightOffsetToEdge;
    // normalizedTime counts whole loops too, so 3.7 becomes 0.7: slow at 0.3 to the right, fast at
    // 0.9 to the left.
    const float phase = st.normalizedTime - std::floor(st.normalizedTime);
    const bool right = h > 0;
    RaycastHit hit;
    if (Physics::SphereCast(probe, 0.2f, right ? hero->right() : -hero->right(), hit, 0.4f, climbLayers)) {
        nextPoint = hit.point;
        curT = TransformOf(hit);
        a->SetBool(right ? "CornerR" : "CornerL", true);
        cornerReach = right ? 0.4f : -0.4f;
        climbState = ClimbState::Corner;
    }
    const bool fast = right ? phase < 0.5f : phase >= 0.5f;
    const float speed = fast ? 0.9f : 0.3f;
    hero->Translate(curT->right() * (right ? speed : -speed) * dt, Space::World);
}

void HeroCtrl::CornerLerp(float speed) {
    const float dt = Time::deltaTime();
    // Worked out again from his own axes in each step, so the target swings round with him as he
    // turns.
    const Vector3 target = nextPoint + hero->right() * cornerReach - hero->forward() * climbOffsetToWall -
                           hero->up() * heightOffsetToEdge;
    const float angle = PreciseAngle(hero->right(), curT->right());
    a->SetBool("HangL", false);
    a->SetBool("HangR", false);
    // Slow for the wide part of the turn, quick for the last 15 degrees: at speed 1 and a step of
    // 0.02, 8% and then 30% of what is left.
    const float rate = angle <= 15 ? 15 * speed : 4 * speed;
    hero->SetPosition(Vector3::Lerp(hero->position(), target, rate * dt));
    hero->SetRotation(Quaternion::Lerp(hero->rotation(), curT->rotation(), rate * dt));
    if (angle > 0.01f) return;
    const Vector3 local = curT->InverseTransformPoint(hero->position());
    MatchP(Mathf::Abs(local.z), climbOffsetToWall, Vector3::forward(), Vector3::back());
    a->SetBool("CornerL", false);
    a->SetBool("CornerR", false);
    climbState = ClimbState::Edge;
}

void HeroCtrl::PullUp() {
    Debug::Log("FinishClimbUp");
    if (!st.IsTag("Top") || a->IsInTransition(0)) return;
    const float t = st.normalizedTime;
    // The animation has played through; the next call runs ExitClimb.
    if (t > 1) {
        climbState = ClimbState::None;
        return;
    }
    const float step = Time::deltaTime() * climbSpeed;
    // Up to 0.4 of the animation he rises and moves forward, up to 0.6 he moves forward only, and
    // after that the body gets its physics back.
    if (t <= 0.4f) {
        Debug::Log("EnterGround");
        DisableClimbVolumes();
        Debug::Log("FinishClimbUp");
        hero->Translate(Vector3::up() * step * 8, Space::Self);
        hero->Translate(Vector3::forward() * step * 8, Space::Self);
        return;
    }
    if (t <= 0.6f)
        hero->Translate(Vector3::forward() * step * 2.5f, Space::Self);
    else if (rb->isKinematic())
        rb->SetIsKinematic(false);
    if (!rb->isKinematic()) rb->SetVelocity(Vector3(0, rb->velocity().y, 0));
}

// The lips of the roof would stop the hero as he pulls himself over them.
void HeroCtrl::DisableClimbVolumes() {
    climbVolumes.SetEnabled(false);
}

// Moves him along positive when he is too far and along negative when too near, so positive must
// be the direction that shortens dist. With smoothDistanceSpeed 2, an excess above 0.1 is
// corrected at 4 times the step and a smaller one at 0.75, which softens the arrival.
// smoothDistanceSpeed must not be zero.
void HeroCtrl::MatchP(float dist, float desiredDist, Vector3 positive, Vector3 negative) {
    if (SameToHundredths(dist, desiredDist)) return;
    const float step = climbSpeed * Time::deltaTime();
    if (dist > desiredDist) {
        const float rate =
            dist > desiredDist + 0.1f ? step * smoothDistanceSpeed * 2 : step / (smoothDistanceSpeed / 1.5f);
        hero->Translate(positive * rate, Space::Self);
    }
    if (dist < desiredDist) hero->Translate(negative * step * smoothDistanceSpeed * 2, Space::Self);
}

// Back on foot with physics; a climbed object that is gone leaves the hero turned as he is.
void HeroCtrl::ExitClimb() {
    if (!animCtrl.climb) return;
    rb->SetIsKinematic(false);
    isTop = false;
    isOverhang = false;
    // Only the yaw is kept, so he stands upright; it must be read before curT is dropped.
    if (curT) hero->SetRotation(Quaternion::Euler(0, curT->eulerAngles().y, 0));
    curT.reset();
    climbState = ClimbState::None;
    if (animCtrl.baseC) a->SetRuntimeAnimatorController(animCtrl.baseC);
    baseState = BaseState::Base;
    reset = true;
}
