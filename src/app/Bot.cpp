#include "app/Bot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "adversaries/TVS.h"
#include "app/BotRoute.h"
#include "app/BotSteering.h"
#include "missions/ProgressKeys.h"
#include "missions/UIManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/core/RunOutcome.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/prefs/PlayerPrefs.h"

namespace {
// The bot's own input source: it adds to the devices and scripts and never releases what they hold.
constexpr const char* source = "bot";
constexpr const char* destroyAbleTag = "DestroyAble";

// Inside the marker's trigger, well clear of its edges (it is 3 m across).
constexpr float markerArrival = 0.6f;
// Centre to centre, where a punch lands on a stand-in enemy: its radius, the hero's and a fist.
constexpr float enemyReach = 0.95f;
// Creeping on the spot while turning to face an enemy at arm's length.
constexpr float facingCreep = 0.15f;
constexpr double punchInterval = 0.45;
// Every third blow at a standing enemy is a kick.
constexpr int blowsPerKick = 3;
// A goal moving faster than this (m/s) is a runner: the hero runs after it, punching within reach.
constexpr float runnerSpeed = 0.8f;
constexpr float fleeingReach = 1.6f;
// Rescue targets count when he touches them; some are solid, so he runs into them.
constexpr float rescueArrival = 0.3f;

// No headway: the distance to the goal has not dropped by `headwayStep` in `stuckSeconds`.
constexpr float headwayStep = 0.3f;
constexpr double stuckSeconds = 1.0;
constexpr double strafeSeconds = 0.8;
// A low obstacle meets the knee ray but not the head ray.
constexpr float kneeHeight = 0.5f;
constexpr float headHeight = 1.7f;
constexpr float obstacleLookAhead = 1.2f;
// Running fast enough for a jump to carry over.
constexpr float jumpingPace = 0.5f;

// Seconds a panel shows before the bot clicks it away, as a player reads it first.
constexpr double readSeconds = 1.0;
// While the scene has no hero, how often to look for one.
constexpr double lookUpInterval = 0.5;

// A corner counts as passed this close; a goal that has moved this far gets a new route.
constexpr float cornerPass = 1.0f;
constexpr float goalMoved = 2.0f;

double Now() {
    return Time::timeAsDouble();
}

float GroundDistance(const Vector3& a, const Vector3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

Ref<GameObject> ChildNamed(const Ref<GameObject>& parent, const char* name) {
    if (!parent) return nullptr;
    Transform* child = parent->transform()->Find(name);
    return child ? child->gameObject() : nullptr;
}

// What a mission asks the hero to reach once its enemies are down: the kidnapped girls, the stolen
// bag, the van he chases.
constexpr std::array<std::string_view, 4> rescueTags = {"GirleChair", "Girls", "Bag", "FrontCar"};

bool IsRescueTarget(const GameObject& obj) {
    return std::any_of(rescueTags.begin(), rescueTags.end(),
                       [&](std::string_view tag) { return obj.CompareTag(tag); });
}

// The nearest on the ground of the active objects under `root` that `pick` turns into a goal; pick
// returns null to look further down.
template <class F> GameObject* NearestBelow(Transform* root, const Vector3& from, F&& pick) {
    GameObject* nearest = nullptr;
    float nearestSqr = Mathf::Infinity;
    auto visit = [&](auto& self, Transform* t) -> void {
        for (Transform* child : t->children()) {
            if (!child->gameObject()->activeInHierarchy()) continue;
            GameObject* goal = pick(child);
            if (!goal) {
                self(self, child);
                continue;
            }
            const Vector3 d = goal->transform()->position() - from;
            const float sqr = d.x * d.x + d.z * d.z;
            if (sqr < nearestSqr) {
                nearestSqr = sqr;
                nearest = goal;
            }
        }
    };
    visit(visit, root);
    return nearest;
}
} // namespace

std::shared_ptr<Bot> Bot::Start() {
    auto bot = std::make_shared<Bot>();
    Input::AddPump([weak = std::weak_ptr<Bot>(bot)] {
        if (auto b = weak.lock()) b->Play();
    });
    return bot;
}

void Bot::Stop() {
    if (stopped_) return;
    stopped_ = true;
    LetGo();
}

void Bot::Play() {
    if (stopped_ || done_) return;
    ReleaseTaps();
    if (RunOutcome::Get() != "none") {
        done_ = true;
        LetGo();
        return;
    }
    if (!hero_) LookUpScene();
    if (!hero_ || !hero_->activeInHierarchy()) {
        aim_ = Aim::None;
        return;
    }
    AnswerPanels();
    Heading heading;
    if (!PickGoal(hero_->transform()->position(), heading)) {
        Feed(0, 0, 0);
        return;
    }
    Drive(heading);
}

// The goal moves away from the hero faster than a walk: a runner he has to catch.
bool Bot::GoalRunsAway(const Vector3& goal) {
    const double now = Now();
    const double dt = now - goalSeenAt_;
    const Vector3 last = goalSeen_;
    goalSeen_ = goal;
    goalSeenAt_ = now;
    if (dt <= 0 || dt > 0.2) return false;
    return GroundDistance(last, goal) / static_cast<float>(dt) > runnerSpeed;
}

void Bot::LookUpScene() {
    const double now = Time::unscaledTimeAsDouble();
    if (now < nextLookUp_) return;
    nextLookUp_ = now + lookUpInterval;
    hero_ = GameObject::FindWithTag("Player");
    if (!hero_) return;
    marker_ = GameObject::FindWithTag("LevelAssign");
    goal_ = nullptr;
    group_ = dialogue_ = dialogueOk_ = weaponQuestion_ = weaponNo_ = nullptr;
    UIManager* director = UIManager::_instance.get();
    if (!director) return;
    const int level = PlayerPrefs::GetInt(ProgressKeys::Levels);
    if (level >= 0 && level < static_cast<int>(director->Levels.size()))
        group_ = director->Levels[static_cast<size_t>(level)];
    dialogue_ = director->Diloguebox;
    dialogueOk_ = ChildNamed(dialogue_, "Ok");
    weaponQuestion_ = director->gunbox;
    weaponNo_ = ChildNamed(weaponQuestion_, "No");
}

bool Bot::PickGoal(const Vector3& from, Heading& heading) {
    GameObject* goal = nullptr;
    if (marker_ && marker_->activeInHierarchy() && !marker_->pendingKill()) {
        aim_ = Aim::Marker;
        goal = marker_.get();
        heading.arriveRadius = markerArrival;
    } else if (GameObject* enemy = NearestEnemy(from)) {
        aim_ = Aim::Enemy;
        goal = enemy;
        heading.arriveRadius = enemyReach;
    } else if (GameObject* target = NearestRescueTarget(from)) {
        aim_ = Aim::Rescue;
        goal = target;
        heading.arriveRadius = rescueArrival;
    } else {
        aim_ = Aim::None;
        goal_ = nullptr;
        return false;
    }
    heading.point = goal->transform()->position();
    if (goal_ != goal) {
        goal_ = goal;
        route_.clear();
    }
    return true;
}

// The enemies of a group are the objects holding an active "DestroyAble" (the director counts those),
// and the boss once the director has woken him.
GameObject* Bot::NearestEnemy(const Vector3& from) const {
    if (!group_ || !group_->activeInHierarchy()) return nullptr;
    return NearestBelow(group_->transform(), from, [](Transform* t) -> GameObject* {
        GameObject* g = t->gameObject();
        if (const TVS* boss = g->GetComponent<TVS>(); boss && boss->enabled() && !boss->handedOver())
            return g;
        return g->CompareTag(destroyAbleTag) && t->parent() ? t->parent()->gameObject() : nullptr;
    });
}

// A dropped bag has left its robber's group for the scene's root.
GameObject* Bot::NearestRescueTarget(const Vector3& from) const {
    if (!group_ || !group_->activeInHierarchy()) return nullptr;
    GameObject* target = NearestBelow(group_->transform(), from, [](Transform* t) {
        return IsRescueTarget(*t->gameObject()) ? t->gameObject() : nullptr;
    });
    return target ? target : GameObject::FindWithTag("Bag");
}

void Bot::Drive(const Heading& heading) {
    const Transform* hero = hero_->transform();
    const Vector3 at = hero->position();
    FollowRoute(at, heading.point);
    const bool lastLeg = corner_ + 1 >= route_.size();
    const BotSteering::Command c =
        lastLeg ? BotSteering::Steer(at, hero->forward(), heading.point, heading.arriveRadius)
                : BotSteering::PassThrough(at, hero->forward(), route_[corner_]);
    const bool fleeing = GoalRunsAway(heading.point);
    if (c.arrived || (fleeing && c.distance < fleeingReach)) {
        bestDistance_ = c.distance;
        headwaySince_ = Now();
        if (aim_ == Aim::Enemy)
            FaceAndPunch(c.bearing, fleeing);
        else
            Feed(0, 0, 0);
        return;
    }
    WatchHeadway(c.distance, c.bearing);
    if (c.forward >= jumpingPace && LowObstacleAhead()) Tap("Jump", jumpHeld_);
    Feed(fleeing ? 1.0f : c.forward, c.turn, Now() < strafeUntil_ ? strafeSide_ : 0.0f);
}

// Plans anew for a new or moved goal, and moves on to the next corner once the hero is at this one.
void Bot::FollowRoute(const Vector3& at, const Vector3& goal) {
    if (route_.empty() || GroundDistance(routeEnd_, goal) > goalMoved) Replan(at, goal);
    while (corner_ + 1 < route_.size() && GroundDistance(at, route_[corner_]) < cornerPass) {
        ++corner_;
        ResetHeadway();
    }
}

void Bot::Replan(const Vector3& at, const Vector3& goal) {
    BotRoute::Plan(at, goal, route_);
    corner_ = 0;
    routeEnd_ = goal;
    ResetHeadway();
}

void Bot::ResetHeadway() {
    bestDistance_ = Mathf::Infinity;
    headwaySince_ = Now();
    stuckCount_ = 0;
}

// The hero turns only while he moves, so he creeps round until he faces the enemy, then stands and
// fights, two punches and a kick; one that runs away he runs after, punching as he goes.
void Bot::FaceAndPunch(float bearing, bool fleeing) {
    if (Mathf::Abs(bearing) > BotSteering::facingDegrees) {
        Feed(fleeing ? 1.0f : facingCreep, BotSteering::Turn(bearing), 0);
        return;
    }
    Feed(fleeing ? 1.0f : 0.0f, fleeing ? BotSteering::Turn(bearing) : 0.0f, 0);
    if (Now() < nextPunch_) return;
    if (!fleeing && ++blows_ % blowsPerKick == 0)
        Tap("mouse 1", kickHeld_);
    else
        Tap("mouse 0", punchHeld_);
    nextPunch_ = Now() + punchInterval;
}

bool Bot::LowObstacleAhead() const {
    const Transform* hero = hero_->transform();
    const Vector3 ahead = Vector3::Normalize(Vector3(hero->forward().x, 0, hero->forward().z));
    const Vector3 feet = hero->position();
    const int mask = LayerMask::Ground;
    constexpr auto solidOnly = QueryTriggerInteraction::Ignore;
    if (!Physics::Raycast(feet + Vector3(0, kneeHeight, 0), ahead, obstacleLookAhead, mask, solidOnly))
        return false;
    return !Physics::Raycast(feet + Vector3(0, headHeight, 0), ahead, obstacleLookAhead, mask, solidOnly);
}

// Blocked while facing the goal: first a jump, and if that does not free him a sidestep (each time
// to the other side) and a fresh route from where he stands.
void Bot::WatchHeadway(float distance, float bearing) {
    const double now = Now();
    if (distance < bestDistance_ - headwayStep || bestDistance_ == Mathf::Infinity) {
        bestDistance_ = distance;
        headwaySince_ = now;
        stuckCount_ = 0;
        return;
    }
    if (Mathf::Abs(bearing) > BotSteering::sharpTurnDegrees) {
        headwaySince_ = now;
        return;
    }
    if (now - headwaySince_ < stuckSeconds) return;
    bestDistance_ = distance;
    headwaySince_ = now;
    if (stuckCount_++ % 2 == 0) {
        Tap("Jump", jumpHeld_);
    } else {
        strafeSide_ = -strafeSide_;
        strafeUntil_ = now + strafeSeconds;
        route_.clear();
    }
}

void Bot::AnswerPanels() {
    AnswerPanel(dialogue_, dialogueOk_, dialogueShown_);
    AnswerPanel(weaponQuestion_, weaponNo_, questionShown_);
}

// Clicks `button` once `panel` has shown for the reading time, as a player's click on it.
void Bot::AnswerPanel(const Ref<GameObject>& panel, const Ref<GameObject>& button, double& shownSince) {
    if (!panel || !panel->activeInHierarchy()) {
        shownSince = -1;
        return;
    }
    const double now = Time::unscaledTimeAsDouble();
    if (shownSince < 0) shownSince = now;
    if (now - shownSince < readSeconds || !button || !button->activeInHierarchy()) return;
    button->SendEvent("Click");
    shownSince = -1;
}

// Down for one sample: the frame it goes down in sees the press, the next one the release.
void Bot::Tap(const char* control, bool& held) {
    if (held) return;
    Input::Feed::ButtonSource(source, control, true);
    held = true;
}

void Bot::ReleaseTaps() {
    if (jumpHeld_) Input::Feed::ButtonSource(source, "Jump", false);
    if (punchHeld_) Input::Feed::ButtonSource(source, "mouse 0", false);
    if (kickHeld_) Input::Feed::ButtonSource(source, "mouse 1", false);
    jumpHeld_ = punchHeld_ = kickHeld_ = false;
}

void Bot::Feed(float forward, float turn, float strafe) {
    // The player's look sensitivity scales the look axis; the bot wants its own turn rate.
    const float sensitivity = Input::bindings().lookSensitivity;
    Input::Feed::SetAxisSource(source, "Vertical", forward);
    Input::Feed::SetAxisSource(source, "Horizontal", strafe);
    Input::Feed::SetAxisSource(source, "Mouse X", sensitivity > 0.01f ? turn / sensitivity : turn);
}

void Bot::LetGo() {
    ReleaseTaps();
    Feed(0, 0, 0);
    aim_ = Aim::None;
}
