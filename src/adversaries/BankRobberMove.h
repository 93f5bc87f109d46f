#pragma once
#include <vector>

#include "adversaries/TouchSet.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Coroutine.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector3.h"

class Animator;
class GameObject;
class Transform;

// The route runner: carries its object from waypoint to waypoint while enabled and holds where it
// is while disabled, counting no waypoint while it stands. It advances through "Waypoint" volumes, starts
// over at "Final", boards the getaway vehicle at "FinishPoint" in the boss mission and ends a cut-scene at
// "cutsceneEnd".
class BankRobberMove : public Behaviour {
public:
    Ref<GameObject> fadeimage;
    std::vector<Ref<GameObject>> Scens;
    Ref<GameObject> vehcile;
    // Distance per 1/50 s of game time.
    float speed = 0;
    std::vector<Ref<Transform>> waypoints;
    int waypointcount = 0;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    void Inspect(Inspector& out) override;

    Coroutine imageoff();
    // Moves the runner and the waypoint it runs for (with its volume) to `at`: a run handed over
    // from someone else starts where they stood.
    void StartFrom(const Vector3& at);

    static constexpr const char* RobbersText = "Robbers trying to rob bank van Go and stop them";
    // The chase route of level index 4 loops over its first eight waypoints.
    static constexpr int ChaseLoop = 8;

private:
    Transform* CurrentWaypoint() const;
    void CountWaypoint();
    void ReachFinish();
    void EndCutscene();
    void RestAtRouteEnd(const Transform& last);
    TouchSet touching_;
    // A "Waypoint" met while halted; it counts once the runner runs again and is still inside it.
    Ref<GameObject> pendingWaypoint_;
    Ref<Animator> anim_;
};
