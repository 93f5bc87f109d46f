/*
 * Times the enemies' cost per frame in three ways: their Update calls alone, whole frames that
 * contain them, and a frame in which a wanted-level step brings officers in. Crowd sets up the
 * first two, while the third builds its own hero and UIManager. BenchEngine comes first in each
 * benchmark, because its constructor resets the static state the scene is then built on. One frame
 * runs before timing starts, so work done only on a first frame stays out of the figures.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "BenchEngine.h"
#include "adversaries/BulletTarget.h"
#include "adversaries/EnemyScript.h"
#include "adversaries/EnemyScript1.h"
#include "content/adversaries/AdversaryPrefabs.h"
#include "content/adversaries/EnemyRig.h"
#include "content/level1/HeroRig.h"
#include "hero/HeroCtrl.h"
#include "missions/UIManager.h"
#include "platform/core/ConstructionScope.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Prefab.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace {
// The hero, 10 mission gunmen and 20 officers round him, and 100 homing bullets in flight.
class Crowd {
public:
    Crowd() {
        ConstructionScope scope;
        // Immortal, so the crowd keeps fighting through every measured frame.
        HeroRig::Build({0, 0, 0}, 0)->CurrentHealth = 1 << 30;
        const PrefabRef bullet = EnemyRig::Bullet(false);
        // With x = k * 3 - 15, the gunman at k = 5 starts 12 from the hero, between the two
        // distances set below, while k = 0 starts about 19 away, beyond both.
        for (int k = 0; k < 10; ++k) {
            EnemyRig::Parts parts = EnemyRig::Build("Gunman", "Police", {k * 3.0f - 15, 0, 12}, 180, {});
            auto* g = parts.rig.root->AddComponent<EnemyScript1>();
            g->CurrentHealth = 60;
            g->mindistance = 7;
            g->maxDistance = 16;
            gunmen.push_back(g);
        }
        AdversaryPrefabs::Tuning t;
        const PrefabRef police = AdversaryPrefabs::Police(t);
        for (int k = 0; k < 20; ++k)
            officers.push_back(Instantiate(police, {k * 2.0f - 20, 0, -25}, Quaternion::identity())
                                   ->GetComponent<EnemyScript>());
        for (int k = 0; k < 100; ++k)
            bullets.push_back(Instantiate(bullet, {k * 0.5f - 25, 1, 60}, Quaternion::identity())
                                  ->GetComponent<BulletTarget>());
        for (BulletTarget* b : bullets)
            b->lifetime = 1e6f;
    }
    // Plain pointers that Crowd does not own. BM_AdversaryHandlers calls through them unchecked,
    // so none of these objects may be destroyed while it runs.
    std::vector<EnemyScript1*> gunmen;
    std::vector<EnemyScript*> officers;
    std::vector<BulletTarget*> bullets;
};
} // namespace

// The adversaries' own per-frame handlers for the crowd: chases, fire, ceilings, homing.
static void BM_AdversaryHandlers(benchmark::State& state) {
    BenchEngine engine;
    Crowd crowd;
    FrameLoop::RunFrame();
    for (auto _ : state) {
        // Update is called directly and no frame runs inside the loop, so physics and animators
        // add nothing to this figure.
        for (EnemyScript1* g : crowd.gunmen)
            g->Update();
        for (EnemyScript* o : crowd.officers)
            o->Update();
        for (BulletTarget* b : crowd.bullets)
            b->Update();
    }
}
BENCHMARK(BM_AdversaryHandlers)->Unit(benchmark::kMillisecond);

// A whole headless frame with the crowd: handlers, animators, physics.
static void BM_AdversaryCrowdFrame(benchmark::State& state) {
    BenchEngine engine;
    Crowd crowd;
    FrameLoop::RunFrame();
    for (auto _ : state)
        FrameLoop::RunFrame();
}
BENCHMARK(BM_AdversaryCrowdFrame)->Unit(benchmark::kMillisecond);

// The wanted level's fifth step: five officers spawned and woken in its frame.
static void BM_WantedBurstOfFive(benchmark::State& state) {
    BenchEngine engine;
    {
        ConstructionScope scope;
        HeroRig::Build({0, 0, 0}, 0);
    }
    auto* director = GameObject::Create("UIManager")->AddComponent<UIManager>();
    GameObject* bar = GameObject::Create("enemyimage");
    bar->AddComponent<RectTransform>();
    director->enemyimage = bar->AddComponent<Image>();
    director->level1 = 1;
    director->level5 = 5;
    director->maxWantedEnemies = 1000;
    director->Enemy = AdversaryPrefabs::Police({});
    for (int k = 0; k < 4; ++k) {
        GameObject* point = GameObject::Create("SpawnPoint");
        point->transform()->SetPosition({k * 10.0f, 0, 40});
        director->SpawnPoint.emplace_back(point);
    }
    FrameLoop::RunFrame();
    for (auto _ : state) {
        // The level is put back to 4 on each pass, so LevelUpdate starts from the same step every
        // time instead of climbing further.
        UIManager::currentlevel = 4;
        director->LevelUpdate();
        FrameLoop::RunFrame();
        // Clearing up is untimed. Without it the officers of earlier passes would pile up and each
        // frame would cost more than the last; the extra frame lets the destruction finish before
        // timing resumes.
        state.PauseTiming();
        for (GameObject* officer : GameObject::FindGameObjectsWithTag("Police1"))
            Object::Destroy(officer);
        FrameLoop::RunFrame();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_WantedBurstOfFive)->Unit(benchmark::kMillisecond);
