#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Prefab.h"
#include "platform/core/Ref.h"

class GameObject;
class Transform;

// Spawns copies of its template at random spawn points, one at its first enabling and then one
// every 2 x `time` seconds of game time, keeping at most `maxAlive` of its copies in the scene.
class ZombieSpawn : public Behaviour {
public:
    std::vector<Ref<Transform>> Spawnpoint;
    PrefabRef Zombie;
    float time = 0;
    // Copies of this spawner alive at once; a spawn due while the cap is reached waits its turn.
    int maxAlive = 6;

    void Start() override;
    void Update() override;
    void Inspect(Inspector& out) override;

    int aliveCount();

private:
    void SpawnOne();

    float currenttime = 0;
    std::vector<Ref<GameObject>> spawned_;
};
