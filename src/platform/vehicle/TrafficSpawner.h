#pragma once
#include <functional>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Prefab.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector3.h"

class GameObject;
class Transform;
class WaypointNode;

// Keeps a budget of cars in a ring round the player: fills it at the start, removes cars that drift
// too far, and brings new ones in where the camera does not look, on free stretches of road. Each
// car is configured (its node, direction, colour) before its creation handlers run.
class TrafficSpawner : public Behaviour {
public:
    // Where a new car stands: on a road node, facing along the road, in its lane.
    struct SpawnPoint {
        WaypointNode* node;
        // True when the car drives toward the node's next link.
        bool towardNext;
        Vector3 position;
        Quaternion rotation;
    };
    using Configure = std::function<void(GameObject& car, const SpawnPoint& at, int index)>;

    std::vector<PrefabRef> carPrefabs;
    // Every this many cars one comes from policePrefab instead (0: none).
    int policeEvery = 6;
    PrefabRef policePrefab;
    int carBudget = 40;
    // The ring: new cars no nearer than the inner radius, none beyond the outer; cars past
    // despawnDistance are removed.
    float minSpawnDistance = 30;
    float maxSpawnDistance = 220;
    float despawnDistance = 260;
    // No new car within this distance of another.
    float clearance = 12;
    // Sideways distance from the node line to the lane's middle.
    float laneOffset = 3.25f;
    // New cars a frame once the start is filled.
    int spawnsPerFrame = 1;
    Ref<Transform> player;
    // Where the road nodes are (searched below it once at start).
    Ref<Transform> roads;
    Configure configure;

    void Start() override;
    void Update() override;
    void Inspect(Inspector& in) override;

    int carsInPlay() const;
    // Fills free spawn places up to the budget; `outOfView` leaves out what the camera sees.
    int Fill(int most, bool outOfView);

private:
    bool PointFor(WaypointNode* node, bool towardNext, SpawnPoint& out) const;
    bool Free(const Vector3& at) const;
    bool Visible(const Vector3& at) const;
    void Spawn(const SpawnPoint& at);
    void RemoveFar();

    std::vector<Ref<WaypointNode>> nodes_;
    std::vector<Ref<GameObject>> cars_;
    int spawned_ = 0;
};
