#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Vector3.h"
#include "platform/nav/NavMeshArea.h"

class NavMesh;
class NavMeshObstacle;

// A walker on the scene's navigation mesh, moved by the scene's one crowd once per frame (path
// finding, steering and local avoidance). With `updatePosition` the agent owns its object's
// position: it writes it after every crowd step, and a position moved by code in between is taken
// over (re-projected onto the mesh), not snapped back. Without it, the object's owner (code or root
// motion) moves the object and the agent follows it, only planning and steering.
class NavMeshAgent : public Behaviour {
public:
    float speed = 3.5f;
    // Degrees per second, when the agent turns its object (`updateRotation`).
    float angularSpeed = 120;
    float acceleration = 8;
    float stoppingDistance = 0;
    float radius = 0.3f;
    float height = 1.8f;
    // Keeps the path but brakes to a halt.
    bool isStopped = false;
    bool updatePosition = true;
    bool updateRotation = true;
    int areaMask = NavMeshArea::AllAreas;

    ~NavMeshAgent() override;

    // Plans a path to the mesh point nearest `target`. False when the agent is not on the mesh or
    // nothing of the mesh lies near the target; the old path is then kept.
    bool SetDestination(const Vector3& target);
    // Puts the agent on the mesh point nearest `position`, dropping its path; false when none is near.
    bool Warp(const Vector3& position);
    void ResetPath();

    bool isOnNavMesh() const { return index_ >= 0; }
    // A destination was asked for and the crowd has not planned it yet.
    bool pathPending() const;
    bool hasPath() const { return hasPath_; }
    const Vector3& destination() const { return destination_; }
    // Along the path to its end: infinity while pending, 0 without a path.
    float remainingDistance() const;
    // The velocity the crowd steers toward this frame, avoidance included.
    Vector3 desiredVelocity() const;
    Vector3 velocity() const;
    // Where the simulation has the agent.
    Vector3 nextPosition() const;
    // The next corners of the path, up to `maxCorners` (the crowd looks a few ahead); `reachesEnd`
    // tells whether the last one is the path's end. 0 without a path or while pending.
    int PathCorners(Vector3* out, int maxCorners, bool& reachesEnd) const;

    void OnEnable() override;
    void OnDisable() override;
    void Inspect(Inspector& in) override;

    // Crowd side.
    void LeaveCrowd();
    void BeforeCrowdUpdate(NavMesh& mesh);
    void AfterCrowdUpdate(NavMesh& mesh, float dt);
    void PlanWaitingPath();

private:
    bool Join(NavMesh& mesh, const Vector3& at);
    void FollowObject(NavMesh& mesh, const Vector3& at);
    void PushParameters(NavMesh& mesh);
    bool RequestTarget(const Vector3& target);
    // The crowd's corridor to `ref` (a Detour polygon reference), planned whole at once.
    bool PlanWholePath(unsigned int ref, const float* target);
    void StepAsideFrom(NavMesh& mesh, const NavMeshObstacle& obstacle);
    float Inside(const NavMeshObstacle& obstacle, const Vector3& p) const;
    void CheckArrival();
    void CheckProgress(NavMesh& mesh, float dt);
    void Unwedge(NavMesh& mesh, const Vector3& at);
    void Face(float dt);

    NavMesh* mesh_ = nullptr;
    int index_ = -1;
    // Position the agent last gave its object.
    Vector3 written_;
    Vector3 destination_;
    bool hasPath_ = false;
    bool requested_ = false;
    // In line for a planning turn, with the mesh point it asked for.
    bool waiting_ = false;
    unsigned int waitingRef_ = 0;
    float waitingTarget_[3] = {0, 0, 0};
    bool arrived_ = false;
    // Where the agent last made headway and for how long it has wanted to move since.
    Vector3 progressAt_;
    float sinceProgress_ = 0;
    bool replanned_ = false;
    // What the crowd was last told, to notice changed fields.
    float pushed_[6] = {-1, -1, -1, -1, -1, -1};
    int pushedMask_ = -1;
};
