/*
 * Keeps traffic near the player by sampling random road nodes. Start gathers the nodes and fills
 * the ring; after that each Update drops distant cars and then tops up out of view. A candidate
 * passes from PointFor through the ring, Free and Visible tests to Spawn, which records the car in
 * the list that the budget is counted from.
 */
#include "platform/vehicle/TrafficSpawner.h"

#include <algorithm>
#include <cmath>

#include "platform/core/ConstructionScope.h"
#include "platform/core/GameObject.h"
#include "platform/core/Inspector.h"
#include "platform/core/Mathf.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/vehicle/JunctionNode.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/WaypointNode.h"

void TrafficSpawner::Start() {
    if (!player)
        if (GameObject* hero = GameObject::FindWithTag("Player")) player = hero->transform();
    if (roads)
        for (WaypointNode* node : roads->gameObject()->GetComponentsInChildren<WaypointNode>())
            if (node->previousNode && node->nextNode) nodes_.emplace_back(node);
    // Nobody has seen the streets yet: the whole budget may start anywhere in the ring.
    Fill(carBudget, false);
}

void TrafficSpawner::Update() {
    RemoveFar();
    Fill(spawnsPerFrame, true);
}

int TrafficSpawner::carsInPlay() const {
    return static_cast<int>(
        std::count_if(cars_.begin(), cars_.end(), [](const Ref<GameObject>& c) { return bool(c); }));
}

void TrafficSpawner::RemoveFar() {
    // Empty references go first, because the loop below dereferences each entry unchecked.
    cars_.erase(std::remove_if(cars_.begin(), cars_.end(), [](const Ref<GameObject>& c) { return !c; }),
                cars_.end());
    if (!player) return;
    for (const Ref<GameObject>& car : cars_)
        if (Vector3::Distance(car->transform()->position(), player->position()) > despawnDistance)
            Object::Destroy(car.get());
}

// Returns how many cars were made, which can fall short of `most`: a start with a budget of 40
// gets at most 320 tries, and later frames make up the rest.
int TrafficSpawner::Fill(int most, bool outOfView) {
    if (nodes_.empty() || (carPrefabs.empty() && !policePrefab)) return 0;
    int made = 0;
    // A few random tries a car: cheap, and an unlucky frame simply tries again next frame.
    for (int attempt = 0; attempt < most * 8 && made < most && carsInPlay() < carBudget; ++attempt) {
        WaypointNode* node =
            nodes_[static_cast<size_t>(Random::Range(0, static_cast<int>(nodes_.size())))].get();
        SpawnPoint at;
        if (!node || !PointFor(node, Random::Range(0, 2) == 0, at)) continue;
        if (player) {
            const float d = Vector3::Distance(at.position, player->position());
            if (d < minSpawnDistance || d > maxSpawnDistance) continue;
        }
        if (!Free(at.position) || (outOfView && Visible(at.position))) continue;
        Spawn(at);
        ++made;
    }
    return made;
}

// A one-way road is driven toward its next links only; two-way roads keep to the right.
bool TrafficSpawner::PointFor(WaypointNode* node, bool towardNext, SpawnPoint& out) const {
    // This overrides the random direction passed in.
    if (node->oneWay()) towardNext = true;
    const Transform* ahead = towardNext ? node->nextNode.get() : node->previousNode.get();
    if (!ahead) return false;
    const Vector3 here = node->transform()->position();
    Vector3 along = ahead->position() - here;
    along.y = 0;
    // Links less than 0.01 apart on the ground give no usable direction to normalise.
    if (along.sqrMagnitude() < 1e-4f) return false;
    along = Vector3::Normalize(along);
    // Heading (0, 0, 1) gives right (1, 0, 0), and the opposite heading gives (-1, 0, 0), so the
    // two directions land in separate lanes.
    const Vector3 right(along.z, 0, -along.x);
    out.node = node;
    out.towardNext = towardNext;
    out.position = here + (node->oneWay() ? Vector3::zero() : right * laneOffset);
    out.rotation = Quaternion::LookRotation(along);
    return true;
}

bool TrafficSpawner::Free(const Vector3& at) const {
    for (const VehicleController* car : VehicleController::all())
        if (Vector3::Distance(car->transform()->position(), at) < clearance) return false;
    if (player && Vector3::Distance(player->position(), at) < clearance) return false;
    return true;
}

// In front of the camera, within its cone (with a margin) and near enough to be made out.
bool TrafficSpawner::Visible(const Vector3& at) const {
    const Camera* camera = Camera::main();
    // With no camera nothing counts as seen, so spawning goes on.
    if (!camera) return false;
    const Transform* eye = camera->transform();
    const Vector3 to = at - eye->position();
    const float distance = to.magnitude();
    if (distance < 1e-3f) return true;
    // A 60 degree field of view gives a half cone of 55 degrees. Buildings in between are not
    // considered, so a hidden spot inside the cone still counts as visible.
    const float halfCone = (camera->fieldOfView * 0.5f + 25) * Mathf::Deg2Rad;
    return Vector3::Dot(to / distance, eye->forward()) > std::cos(halfCone) && distance < 400;
}

void TrafficSpawner::Spawn(const SpawnPoint& at) {
    const int index = spawned_++;
    // With policeEvery at 6, indices 5, 11 and 17 are police cars. The index counts every spawn
    // and does not fall when cars are removed.
    const bool police = policePrefab && policeEvery > 0 && index % policeEvery == policeEvery - 1;
    // Police cars use up an index too, so the rotation through carPrefabs skips a place at each
    // one.
    const PrefabRef& prefab = police || carPrefabs.empty()
                                  ? policePrefab
                                  : carPrefabs[static_cast<size_t>(index) % carPrefabs.size()];
    GameObject* car = nullptr;
    {
        // Set the car up before it wakes, as the editor would have.
        ConstructionScope scope;
        car = Instantiate(prefab, at.position, at.rotation);
        if (configure) configure(*car, at, index);
    }
    cars_.emplace_back(car);
}

void TrafficSpawner::Inspect(Inspector& in) {
    in.Field("carBudget", carBudget);
    in.Field("carsInPlay", carsInPlay());
    in.Field("spawned", spawned_);
}
