/*
 * Counts down to each spawn and holds it back while the cap is reached. Start and Update both go
 * through SpawnOne, which records the copy in spawned_, and aliveCount clears out the dead ones
 * before counting.
 */
#include "adversaries/ZombieSpawn.h"

#include "platform/core/GameObject.h"
#include "platform/core/Inspector.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace {
// The countdown runs at half the game's pace.
constexpr float CountdownRate = 0.5f;
} // namespace

void ZombieSpawn::Start() {
    SpawnOne();
    currenttime = time;
}

void ZombieSpawn::Update() {
    currenttime -= Time::deltaTime() * CountdownRate;
    // The countdown goes on below zero at the cap, so a spawn follows as soon as a copy goes.
    if (currenttime > 0 || aliveCount() >= maxAlive) return;
    SpawnOne();
    currenttime = time;
}

int ZombieSpawn::aliveCount() {
    std::erase_if(spawned_, [](const Ref<GameObject>& z) { return !z || z->pendingKill(); });
    return static_cast<int>(spawned_.size());
}

// No spawn points, no spawn.
void ZombieSpawn::SpawnOne() {
    if (!Zombie || Spawnpoint.empty()) return;
    const int pick = Random::Range(0, static_cast<int>(Spawnpoint.size()));
    const Transform* point = Spawnpoint[static_cast<size_t>(pick)].get();
    // The caller resets the countdown all the same, so an empty slot costs a whole interval.
    if (!point) return;
    spawned_.emplace_back(Instantiate(Zombie, point->position(), point->rotation()));
}

void ZombieSpawn::Inspect(Inspector& out) {
    out.Field("time", time);
    out.Field("currenttime", currenttime);
    out.Field("maxAlive", maxAlive);
}
