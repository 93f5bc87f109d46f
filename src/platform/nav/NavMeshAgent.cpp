#include "platform/nav/NavMeshAgent.h"

#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Inspector.h"
#include "platform/core/Mathf.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/core/Vector2.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshObstacle.h"

namespace {
// How far a destination may lie from the mesh and still be taken (half extents of the search box).
constexpr float kDestinationReach[3] = {2, 4, 2};
// A code move shorter than this slides the agent along the mesh; a longer one places it anew.
constexpr float kSlideLimit = 1.0f;
constexpr float kArrived = 0.05f;
constexpr float kHeadway = 0.1f;
constexpr float kStuckSeconds = 1.0f;
constexpr float kUnwedgeRadius = 1.5f;
constexpr float kEdgeSlack = 0.001f;

float UnitRandom() {
    return std::min(Random::value(), 0.99999994f);
}

Vector3 V(const float* p) {
    return Vector3(p[0], p[1], p[2]);
}

// A mesh point within kUnwedgeRadius of `at`, drawn evenly over the disc, for which `free` holds.
// (Detour's own random point "around a circle" lies anywhere in a polygon the circle touches:
// metres off on an open square.)
template <class Free>
bool SpotNear(const dtNavMeshQuery& query, const dtQueryFilter& filter, const float* at, Free free,
              float* spot) {
    constexpr int kTries = 8;
    const float reach[3] = {kUnwedgeRadius, 1, kUnwedgeRadius};
    for (int i = 0; i < kTries; ++i) {
        const float angle = UnitRandom() * 2 * Mathf::PI;
        const float distance = kUnwedgeRadius * std::sqrt(UnitRandom());
        const float wish[3] = {at[0] + distance * std::cos(angle), at[1], at[2] + distance * std::sin(angle)};
        dtPolyRef ref = 0;
        if (dtStatusSucceed(query.findNearestPoly(wish, reach, &filter, &ref, spot)) && ref &&
            dtVdist2D(spot, at) <= kUnwedgeRadius && free(V(spot)))
            return true;
    }
    return false;
}

// Where a step from `from` to `to` (on the ground plane) ends on the edge of the circle it ran
// into: walked round from `from` as far as the step was long, on the side the step leans to (a
// step straight at the centre steps to its right), or, without `walkRound`, the edge point
// nearest `to`.
Vector2 EdgeOfCircle(const Vector2& centre, float clearance, const Vector2& from, const Vector2& to,
                     bool walkRound) {
    Vector2 out = from - centre;
    if (out.sqrMagnitude() < 1e-8f) out = to - centre;
    if (out.sqrMagnitude() < 1e-8f) out = Vector2(1, 0);
    const Vector2 step = to - from;
    if (!walkRound || step.sqrMagnitude() < 1e-8f) {
        const Vector2 nearest = (to - centre).sqrMagnitude() < 1e-8f ? out : to - centre;
        return centre + nearest.normalized() * clearance;
    }
    out = out.normalized();
    // Counter-clockwise round the centre, seen from above, turns `out` toward this tangent.
    const Vector2 tangent(-out.y, out.x);
    const float side = tangent.x * step.x + tangent.y * step.y >= 0 ? 1.0f : -1.0f;
    const float angle = side * step.magnitude() / clearance;
    const float c = std::cos(angle), s = std::sin(angle);
    return centre + Vector2(out.x * c - out.y * s, out.x * s + out.y * c) * clearance;
}
} // namespace

NavMeshAgent::~NavMeshAgent() {
    if (mesh_) mesh_->Unregister(this);
}

void NavMeshAgent::OnEnable() {
    mesh_ = &gameObject()->scene()->Service<NavMesh>();
    mesh_->Register(this);
}

void NavMeshAgent::OnDisable() {
    if (mesh_) mesh_->Unregister(this);
    mesh_ = nullptr;
    hasPath_ = requested_ = arrived_ = false;
}

void NavMeshAgent::LeaveCrowd() {
    if (waiting_ && mesh_) mesh_->StopWaiting(this);
    waiting_ = false;
    if (index_ >= 0 && mesh_ && mesh_->crowd()) mesh_->crowd()->removeAgent(index_);
    index_ = -1;
    for (float& p : pushed_)
        p = -1;
}

bool NavMeshAgent::Join(NavMesh& mesh, const Vector3& at) {
    dtCrowd* crowd = mesh.crowd();
    if (!crowd) return false;
    dtCrowdAgentParams params{};
    params.radius = radius;
    params.height = height;
    params.maxAcceleration = acceleration;
    params.maxSpeed = isStopped ? 0 : speed;
    params.collisionQueryRange = radius * 12;
    params.pathOptimizationRange = radius * 30;
    params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                         DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    params.separationWeight = 2;
    params.queryFilterType = static_cast<unsigned char>(mesh.FilterFor(areaMask));
    const float pos[3] = {at.x, at.y, at.z};
    const int index = crowd->addAgent(pos, &params);
    if (index < 0) return false;
    if (crowd->getAgent(index)->state == DT_CROWDAGENT_STATE_INVALID) {
        crowd->removeAgent(index);
        return false;
    }
    index_ = index;
    pushed_[0] = radius;
    pushed_[1] = height;
    pushed_[2] = acceleration;
    pushed_[3] = params.maxSpeed;
    pushedMask_ = areaMask;
    written_ = V(crowd->getAgent(index)->npos);
    return true;
}

void NavMeshAgent::PushParameters(NavMesh& mesh) {
    const float maxSpeed = isStopped ? 0 : speed;
    if (pushed_[0] == radius && pushed_[1] == height && pushed_[2] == acceleration &&
        pushed_[3] == maxSpeed && pushedMask_ == areaMask)
        return;
    dtCrowd* crowd = mesh.crowd();
    dtCrowdAgentParams params = crowd->getAgent(index_)->params;
    params.radius = radius;
    params.height = height;
    params.maxAcceleration = acceleration;
    params.maxSpeed = maxSpeed;
    params.collisionQueryRange = radius * 12;
    params.pathOptimizationRange = radius * 30;
    params.queryFilterType = static_cast<unsigned char>(mesh.FilterFor(areaMask));
    crowd->updateAgentParameters(index_, &params);
    pushed_[0] = radius;
    pushed_[1] = height;
    pushed_[2] = acceleration;
    pushed_[3] = maxSpeed;
    pushedMask_ = areaMask;
}

// The object is where its owner put it: a short move slides the agent along the mesh, keeping its
// path; a long one (a teleport) places it anew and plans the same destination from there.
void NavMeshAgent::FollowObject(NavMesh& mesh, const Vector3& at) {
    dtCrowd* crowd = mesh.crowd();
    dtCrowdAgent* ag = crowd->getEditableAgent(index_);
    if ((at - V(ag->npos)).magnitude() < kSlideLimit) {
        const float pos[3] = {at.x, at.y, at.z};
        if (ag->corridor.movePosition(pos, mesh.query(), crowd->getFilter(ag->params.queryFilterType))) {
            dtVcopy(ag->npos, ag->corridor.getPos());
            written_ = V(ag->npos);
            return;
        }
    }
    const bool replan = hasPath_ && !arrived_;
    LeaveCrowd();
    if (!Join(mesh, at)) return;
    if (replan) RequestTarget(destination_);
}

void NavMeshAgent::BeforeCrowdUpdate(NavMesh& mesh) {
    const Vector3 at = transform()->position();
    if (index_ < 0) {
        Join(mesh, at);
        return;
    }
    PushParameters(mesh);
    const Vector3 simulated = V(mesh.crowd()->getAgent(index_)->npos);
    const Vector3& reference = updatePosition ? written_ : simulated;
    if ((at - reference).sqrMagnitude() > 1e-8f) FollowObject(mesh, at);
}

void NavMeshAgent::AfterCrowdUpdate(NavMesh& mesh, float dt) {
    if (index_ < 0) return;
    const dtCrowdAgent* ag = mesh.crowd()->getAgent(index_);
    if (updatePosition) {
        for (const NavMeshObstacle* obstacle : mesh.obstacles())
            StepAsideFrom(mesh, *obstacle);
        written_ = V(ag->npos);
        transform()->SetPosition(written_);
    }
    if (updateRotation) Face(dt);
    CheckArrival();
    if (index_ >= 0) CheckProgress(mesh, dt);
}

// The crowd knows nothing of the obstacle, so a step that ends inside its circle walks round the
// circle's edge instead, as far as the step went, on the side it leaned to; where the mesh ends
// there (the obstacle against a wall) the agent stays where it stood, unless that is deeper inside
// (the obstacle walked into it). A destination inside the circle is not walked round to: the
// agent waits at the edge until it plans afresh.
void NavMeshAgent::StepAsideFrom(NavMesh& mesh, const NavMeshObstacle& obstacle) {
    dtCrowd* crowd = mesh.crowd();
    dtCrowdAgent* ag = crowd->getEditableAgent(index_);
    const Vector3 centre3 = obstacle.transform()->position();
    const Vector3 at = V(ag->npos);
    if (Inside(obstacle, at) <= kEdgeSlack) return;
    const float clearance = radius + obstacle.radius;
    const Vector2 centre(centre3.x, centre3.z);
    const bool walkRound = Inside(obstacle, destination_) <= 0;
    const Vector2 edge =
        EdgeOfCircle(centre, clearance, Vector2(written_.x, written_.z), Vector2(at.x, at.z), walkRound);
    const dtQueryFilter* filter = crowd->getFilter(ag->params.queryFilterType);
    const float out[3] = {edge.x, at.y, edge.y};
    const float before[3] = {written_.x, written_.y, written_.z};
    if (!ag->corridor.movePosition(out, mesh.query(), filter)) return;
    // A millimetre inside is the edge itself, as rounding leaves it.
    const float depthNow = Inside(obstacle, V(ag->corridor.getPos())) - kEdgeSlack;
    if (depthNow > 0 && depthNow > Inside(obstacle, written_))
        ag->corridor.movePosition(before, mesh.query(), filter);
    dtVcopy(ag->npos, ag->corridor.getPos());
}

// How deep a foot of this agent at `p` stands inside the circle it keeps clear of `obstacle` (0 or
// less: outside, or above or below it).
float NavMeshAgent::Inside(const NavMeshObstacle& obstacle, const Vector3& p) const {
    if (!obstacle.isActiveAndEnabled()) return -1;
    const Vector3 centre = obstacle.transform()->position();
    if (p.y > centre.y + obstacle.height || centre.y > p.y + height) return -1;
    return radius + obstacle.radius - Vector2::Distance(Vector2(p.x, p.z), Vector2(centre.x, centre.z));
}

// An agent that wants to move but has stood still for a while has a corridor that leads nowhere
// (pressed into a corner where two areas meet, say): it is placed afresh where it stands and plans
// its destination again, and gives the path up if that does not help either.
void NavMeshAgent::CheckProgress(NavMesh& mesh, float dt) {
    const Vector3 at = V(mesh.crowd()->getAgent(index_)->npos);
    const bool wantsToMove =
        hasPath_ && !arrived_ && !requested_ && !isStopped && desiredVelocity().magnitude() > 0.2f;
    if (!wantsToMove || (at - progressAt_).magnitude() > kHeadway) {
        if (wantsToMove) replanned_ = false;
        progressAt_ = at;
        sinceProgress_ = 0;
        return;
    }
    sinceProgress_ += dt;
    if (sinceProgress_ < kStuckSeconds) return;
    sinceProgress_ = 0;
    // Once planning afresh from where it stands has not helped, the path is given up, so its owner
    // sends it elsewhere.
    if (replanned_) {
        replanned_ = false;
        Unwedge(mesh, at);
        return;
    }
    replanned_ = true;
    LeaveCrowd();
    if (Join(mesh, at)) RequestTarget(destination_);
}

void NavMeshAgent::Face(float dt) {
    const Vector3 v = velocity();
    if (v.x * v.x + v.z * v.z < 0.01f) return;
    const float yaw = transform()->eulerAngles().y;
    const float target = std::atan2(v.x, v.z) * Mathf::Rad2Deg;
    transform()->SetRotation(
        Quaternion::Euler(0, Mathf::MoveTowardsAngle(yaw, target, angularSpeed * dt), 0));
}

void NavMeshAgent::CheckArrival() {
    const dtCrowdAgent* ag = mesh_->crowd()->getAgent(index_);
    if (waiting_) return;
    if (requested_) {
        if (ag->targetState == DT_CROWDAGENT_TARGET_VALID) {
            requested_ = false;
            // A partial path ends at the reachable point nearest the target.
            if (ag->corridor.getPathCount() > 0) destination_ = V(ag->corridor.getTarget());
        } else if (ag->targetState == DT_CROWDAGENT_TARGET_FAILED ||
                   ag->targetState == DT_CROWDAGENT_TARGET_NONE) {
            requested_ = hasPath_ = false;
        }
        return;
    }
    if (!hasPath_ || arrived_) return;
    // Brake early enough to come to rest at the stopping distance rather than past it.
    const float speedNow = velocity().magnitude();
    const float braking = acceleration > 0 ? speedNow * speedNow / (2 * acceleration) : 0;
    const float stopAt = stoppingDistance > kArrived ? stoppingDistance + braking : kArrived;
    if (remainingDistance() <= stopAt) {
        arrived_ = true;
        mesh_->crowd()->resetMoveTarget(index_);
    }
}

bool NavMeshAgent::RequestTarget(const Vector3& target) {
    dtCrowd* crowd = mesh_->crowd();
    const dtCrowdAgent* ag = crowd->getAgent(index_);
    const dtQueryFilter* filter = crowd->getFilter(ag->params.queryFilterType);
    const float center[3] = {target.x, target.y, target.z};
    dtPolyRef ref = 0;
    float nearest[3];
    if (dtStatusFailed(mesh_->query()->findNearestPoly(center, kDestinationReach, filter, &ref, nearest)) ||
        !ref)
        return false;
    if (waiting_ || !mesh_->TakePlanningTurn()) {
        // The old path is walked on meanwhile.
        if (!waiting_) mesh_->WaitForPlanning(this);
        waiting_ = true;
        waitingRef_ = ref;
        dtVcopy(waitingTarget_, nearest);
    } else if (!PlanWholePath(ref, nearest) && !crowd->requestMoveTarget(index_, ref, nearest)) {
        return false;
    }
    destination_ = V(nearest);
    hasPath_ = requested_ = true;
    arrived_ = false;
    return true;
}

void NavMeshAgent::PlanWaitingPath() {
    waiting_ = false;
    if (index_ < 0 || !requested_) return;
    mesh_->TakePlanningTurn();
    if (!PlanWholePath(waitingRef_, waitingTarget_) &&
        !mesh_->crowd()->requestMoveTarget(index_, waitingRef_, waitingTarget_))
        requested_ = hasPath_ = false;
}

// Steps the agent to a free spot close by, out of whatever pins it, and drops its path, so its
// owner sends it elsewhere.
void NavMeshAgent::Unwedge(NavMesh& mesh, const Vector3& at) {
    dtCrowd* crowd = mesh.crowd();
    const dtCrowdAgent* ag = crowd->getAgent(index_);
    float spot[3];
    auto clearOfObstacles = [&](const Vector3& p) {
        for (const NavMeshObstacle* obstacle : mesh.obstacles())
            if (Inside(*obstacle, p) > 0) return false;
        return true;
    };
    const bool found = SpotNear(*mesh.query(), *crowd->getFilter(ag->params.queryFilterType), ag->npos,
                                clearOfObstacles, spot);
    ResetPath();
    if (!found) return;
    LeaveCrowd();
    if (!Join(mesh, V(spot))) Join(mesh, at);
    if (updatePosition && index_ >= 0) transform()->SetPosition(written_);
}

// The crowd plans only a few steps at once and queues the rest, a handful of searches a frame, so
// with a street full of people a long walk could wait half a minute for its path. The whole path is
// planned here instead and handed to the crowd as its corridor.
bool NavMeshAgent::PlanWholePath(dtPolyRef ref, const float* target) {
    dtCrowd* crowd = mesh_->crowd();
    dtCrowdAgent* ag = crowd->getEditableAgent(index_);
    const dtQueryFilter* filter = crowd->getFilter(ag->params.queryFilterType);
    const dtPolyRef start = ag->corridor.getFirstPoly();
    if (!start) return false;
    constexpr int kMaxPath = 256;
    dtPolyRef path[kMaxPath];
    int count = 0;
    if (dtStatusFailed(
            mesh_->query()->findPath(start, ref, ag->npos, target, filter, path, &count, kMaxPath)) ||
        count == 0 || path[0] != start)
        return false;
    float end[3];
    dtVcopy(end, target);
    // A partial path ends at the point of its last polygon nearest the target.
    if (path[count - 1] != ref &&
        dtStatusFailed(mesh_->query()->closestPointOnPoly(path[count - 1], target, end, nullptr)))
        return false;
    ag->corridor.setCorridor(end, path, count);
    ag->boundary.reset();
    ag->partial = path[count - 1] != ref;
    ag->targetRef = path[count - 1];
    dtVcopy(ag->targetPos, end);
    ag->targetPathqRef = DT_PATHQ_INVALID;
    ag->targetReplan = false;
    ag->targetReplanTime = 0;
    ag->targetState = DT_CROWDAGENT_TARGET_VALID;
    return true;
}

bool NavMeshAgent::SetDestination(const Vector3& target) {
    if (index_ < 0 || !mesh_) return false;
    return RequestTarget(target);
}

bool NavMeshAgent::Warp(const Vector3& position) {
    if (!mesh_) return false;
    LeaveCrowd();
    hasPath_ = requested_ = arrived_ = false;
    if (!Join(*mesh_, position)) return false;
    if (updatePosition) transform()->SetPosition(written_);
    return true;
}

void NavMeshAgent::ResetPath() {
    hasPath_ = requested_ = arrived_ = false;
    if (index_ >= 0) mesh_->crowd()->resetMoveTarget(index_);
}

bool NavMeshAgent::pathPending() const {
    return requested_;
}

float NavMeshAgent::remainingDistance() const {
    if (!hasPath_ || index_ < 0) return 0;
    if (requested_) return Mathf::Infinity;
    const dtCrowdAgent* ag = mesh_->crowd()->getAgent(index_);
    Vector3 from = V(ag->npos);
    if (arrived_ || ag->ncorners == 0) return (destination_ - from).magnitude();
    float sum = 0;
    for (int i = 0; i < ag->ncorners; ++i) {
        const Vector3 corner = V(&ag->cornerVerts[i * 3]);
        sum += (corner - from).magnitude();
        from = corner;
    }
    // Past the corners the crowd looks ahead to, the straight line is the best estimate.
    if (!(ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END)) sum += (destination_ - from).magnitude();
    return sum;
}

Vector3 NavMeshAgent::desiredVelocity() const {
    if (index_ < 0) return Vector3::zero();
    return V(mesh_->crowd()->getAgent(index_)->nvel);
}

Vector3 NavMeshAgent::velocity() const {
    if (index_ < 0) return Vector3::zero();
    return V(mesh_->crowd()->getAgent(index_)->vel);
}

Vector3 NavMeshAgent::nextPosition() const {
    if (index_ < 0) return transform()->position();
    return V(mesh_->crowd()->getAgent(index_)->npos);
}

int NavMeshAgent::PathCorners(Vector3* out, int maxCorners, bool& reachesEnd) const {
    reachesEnd = arrived_;
    if (index_ < 0 || !hasPath_ || requested_ || arrived_) return 0;
    const dtCrowdAgent* ag = mesh_->crowd()->getAgent(index_);
    const int count = std::min(ag->ncorners, maxCorners);
    for (int i = 0; i < count; ++i)
        out[i] = V(&ag->cornerVerts[i * 3]);
    reachesEnd = count > 0 && count == ag->ncorners && (ag->cornerFlags[count - 1] & DT_STRAIGHTPATH_END);
    return count;
}

void NavMeshAgent::Inspect(Inspector& in) {
    in.Field("speed", speed);
    in.Field("stoppingDistance", stoppingDistance);
    in.Field("isStopped", isStopped);
    in.Field("isOnNavMesh", isOnNavMesh());
    in.Field("pathPending", pathPending());
    in.Field("remainingDistance", remainingDistance());
    in.Field("destination", destination_);
    in.Field("desiredVelocity", desiredVelocity());
}
