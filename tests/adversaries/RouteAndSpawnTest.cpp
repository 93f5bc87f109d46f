#include "AdversaryFixture.h"
#include "adversaries/BankRobberMove.h"
#include "adversaries/EnemyScript2.h"
#include "adversaries/RotateCylinder.h"
#include "adversaries/ZombieSpawn.h"
#include "missions/UIManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/Mathf.h"
#include "platform/core/Prefab.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Image.h"
#include "traffic/Vehicle.h"

namespace {
// A runner with a body and a capsule, on a straight route of waypoints 10 m apart along x, each
// with a volume of the given tag.
class RouteTest : public AdversaryFixture {
protected:
    BankRobberMove* Runner(const std::vector<const char*>& tags, float speed = 0.1f, bool enabled = true) {
        ConstructionScope scope;
        GameObject* obj = GameObject::Create("Runner");
        obj->transform()->SetPosition({0, 0, 80});
        obj->AddComponent<Rigidbody>()->SetIsKinematic(true);
        auto* capsule = obj->AddComponent<CapsuleCollider>();
        capsule->SetCenter({0, 1, 0});
        capsule->SetHeight(2);
        auto* runner = obj->AddComponent<BankRobberMove>();
        runner->speed = speed;
        for (size_t k = 0; k < tags.size(); ++k) {
            GameObject* w = GameObject::Create("Waypoint" + std::to_string(k));
            w->transform()->SetPosition({10.0f * static_cast<float>(k), 0, 80});
            runner->waypoints.emplace_back(w->transform());
            if (!*tags[k]) continue;
            w->tag = tags[k];
            auto* box = w->AddComponent<BoxCollider>();
            box->SetSize({1.5f, 4, 1.5f});
            box->SetIsTrigger(true);
        }
        runner->SetEnabled(enabled);
        return runner;
    }
    void RunUntilCount(BankRobberMove* r, int count, double limit = 20) {
        for (double t = 0; t < limit && r->waypointcount != count; t += 0.02)
            RunFrames(1);
    }
};
} // namespace

// Through every "Waypoint" volume to the last, then "Final" sends it back to the first.
TEST_F(RouteTest, LoopsThroughFinal) {
    BankRobberMove* r = Runner({"Waypoint", "Waypoint", "Final"}, 0.5f);
    RunUntilCount(r, 2);
    ASSERT_EQ(r->waypointcount, 2);
    RunUntilCount(r, 0);
    EXPECT_EQ(r->waypointcount, 0);
}

// In level index 4 the ninth waypoint is never run to: index 8 wraps to 0.
TEST_F(RouteTest, ChaseRouteOfLevelFourWrapsAtEight) {
    SetLevel(4);
    BankRobberMove* r = Runner(std::vector<const char*>(9, "Waypoint"), 1.0f);
    r->waypointcount = 7;
    RunUntilCount(r, 0);
    EXPECT_EQ(r->waypointcount, 0);
}

// Halted mid-leg it stands and counts nothing; running again it goes on to the same waypoint, and
// a volume it was halted in counts then.
TEST_F(RouteTest, HaltedRunnerHoldsAndCountsNothing) {
    BankRobberMove* r = Runner({"Waypoint", "Waypoint", ""}, 0.1f);
    RunUntilCount(r, 1);
    RunFrames(20);
    r->SetEnabled(false);
    const Vector3 held = r->transform()->position();
    RunFrames(10);
    EXPECT_EQ(r->transform()->position(), held);
    r->transform()->SetPosition({10, 0, 80});
    RunFrames(3);
    EXPECT_EQ(r->waypointcount, 1) << "no count while halted";
    r->SetEnabled(true);
    RunFrames(2);
    EXPECT_EQ(r->waypointcount, 2);
}

// A step of 0.5 is 0.5 per 1/50 s of game time: 25 m/s at any frame rate, nothing when paused.
TEST_F(RouteTest, StepIsPerFiftiethOfASecond) {
    BankRobberMove* r = Runner({"", ""}, 0.5f);
    RunFrames(1);
    r->waypointcount = 1;
    r->waypoints[1]->SetPosition({100, 0, 80});
    const Vector3 start = r->transform()->position();
    RunFrames(10);
    EXPECT_NEAR(r->transform()->position().x - start.x, 5.0f, 0.01f);
    Time::timeScale = 0;
    const Vector3 paused = r->transform()->position();
    RunFrames(10);
    EXPECT_EQ(r->transform()->position(), paused);
    Time::timeScale = 1;
}

// Out-of-range or missing waypoints leave the runner standing.
TEST_F(RouteTest, BadIndexStandsStill) {
    BankRobberMove* r = Runner({"", ""});
    r->waypointcount = 5;
    RunFrames(2);
    const Vector3 at = r->transform()->position();
    RunFrames(5);
    EXPECT_EQ(r->transform()->position(), at);
}

// "FinishPoint": nothing outside level 3; in level 3 a runner boards its vehicle, and the vehicle
// itself halts there and stays, so the win its arrival started shows.
TEST_F(RouteTest, FinishPointBoardsInLevelThreeAndKeepsTheVanAlive) {
    BankRobberMove* outside = Runner({"", ""});
    outside->OnTriggerEnter(*Volume("FinishPoint"));
    EXPECT_TRUE(outside->gameObject()->activeSelf());
    Object::Destroy(outside->gameObject());

    SetLevel(3);
    BankRobberMove* van = Runner({"", ""});
    van->gameObject()->AddComponent<Vehicle>();
    GameObject* driver = GameObject::Create("Driver", van->gameObject());
    driver->SetActive(false);
    van->SetEnabled(false);
    BankRobberMove* robber = Runner({"", ""});
    robber->vehcile = van->gameObject();
    RunFrames(1);
    robber->OnTriggerEnter(*Volume("FinishPoint"));
    EXPECT_FALSE(robber->gameObject()->activeSelf());
    EXPECT_TRUE(van->enabled());
    EXPECT_TRUE(driver->activeSelf());

    GameObject* youwon = GameObject::Create("Youwon");
    youwon->SetActive(false);
    director->Youwon = youwon;
    Collider* finish = Volume("FinishPoint");
    van->OnTriggerEnter(*finish);
    van->GetComponent<Vehicle>()->OnTriggerEnter(*finish);
    EXPECT_TRUE(van->gameObject()->activeSelf());
    EXPECT_FALSE(van->enabled());
    RunSeconds(3.1);
    EXPECT_TRUE(youwon->activeSelf());
}

namespace {
class SpawnTest : public AdversaryFixture {
protected:
    ZombieSpawn* Spawner(int points) {
        auto* spawner = GameObject::Create("ZombieSpawn")->AddComponent<ZombieSpawn>();
        for (int k = 0; k < points; ++k) {
            GameObject* p = GameObject::Create("Point");
            p->transform()->SetPosition({5.0f * static_cast<float>(k), 0, 50});
            spawner->Spawnpoint.emplace_back(p->transform());
        }
        spawner->Zombie =
            std::make_shared<Prefab>("ZombieHulk@run", [] { return GameObject::Create("Zombie"); });
        spawner->time = 5;
        spawner->SetEnabled(false);
        return spawner;
    }
    int Copies() {
        return static_cast<int>(GameObject::FindGameObjectsWithTag("Untagged").size()) - baseline;
    }
    int baseline = 0;
};
} // namespace

// With `time` 5: one copy at the first enabling, then one every 10 s, up to the cap.
TEST_F(SpawnTest, SpawnsAtEnablingThenEveryTwiceTimeUpToTheCap) {
    ZombieSpawn* spawner = Spawner(3);
    spawner->maxAlive = 3;
    RunFrames(1);
    baseline = static_cast<int>(GameObject::FindGameObjectsWithTag("Untagged").size());
    spawner->SetEnabled(true);
    RunFrames(1);
    EXPECT_EQ(spawner->aliveCount(), 1);
    RunSeconds(9.9);
    EXPECT_EQ(spawner->aliveCount(), 1);
    RunSeconds(0.2);
    EXPECT_EQ(spawner->aliveCount(), 2);
    RunSeconds(60);
    EXPECT_EQ(spawner->aliveCount(), 3) << "capped";
    EXPECT_EQ(Copies(), 3);
}

// No spawn points: no copies, no crash.
TEST_F(SpawnTest, NoSpawnPointsSpawnsNothing) {
    ZombieSpawn* spawner = Spawner(0);
    spawner->SetEnabled(true);
    RunSeconds(25);
    EXPECT_EQ(spawner->aliveCount(), 0);
}

// A quarter turn a second at speed 90, the other way at -90.
TEST_F(SpawnTest, RotateCylinderTurnsByGameTime) {
    for (int speed : {90, -90}) {
        GameObject* obj = GameObject::Create("Cylinder");
        obj->AddComponent<RotateCylinder>()->speed = speed;
        RunFrames(1);
        const float start = obj->transform()->eulerAngles().y;
        RunSeconds(1);
        const float turned = Mathf::DeltaAngle(start, obj->transform()->eulerAngles().y);
        EXPECT_NEAR(turned, speed, 2.5f);
    }
}

namespace {
using RobberTest = AdversaryFixture;
} // namespace

// The robber reaching its finish shows the lose panel and stops the game; killed first, it drops
// the bag (free, solid, where it fell), shows the arrow and no finish loses any more.
TEST_F(RobberTest, EscapeLosesAndDeathDropsTheBag) {
    GameObject* lose = GameObject::Create("youlose");
    lose->SetActive(false);
    EnemyScript2* robber = Enemy<EnemyScript2>({0, 0, 40}, 40, 20);
    robber->YOulose = lose;
    RunFrames(1);
    robber->OnTriggerEnter(*Volume("FinishPoint"));
    EXPECT_TRUE(lose->activeSelf());
    EXPECT_EQ(Time::timeScale, 0);
    Time::timeScale = 1;
    lose->SetActive(false);

    EnemyScript2* second = Enemy<EnemyScript2>({5, 0, 40}, 40, 20);
    GameObject* bag = GameObject::Create("Bag", second->gameObject());
    bag->transform()->SetLocalPosition({0.3f, 1, 0});
    auto* box = bag->AddComponent<BoxCollider>();
    box->SetEnabled(false);
    bag->AddComponent<Rigidbody>()->SetIsKinematic(true);
    GameObject* arrow = GameObject::Create("Arrow");
    arrow->SetActive(false);
    second->Bag = bag;
    second->Arrow = arrow;
    RunFrames(1);
    second->OnTriggerEnter(*Volume("Punch"));
    second->OnTriggerEnter(*Volume("Foot"));
    EXPECT_TRUE(second->dead());
    EXPECT_EQ(bag->transform()->parent(), nullptr);
    EXPECT_NEAR(bag->transform()->position().x, 5.3f, 1e-3f);
    EXPECT_TRUE(box->enabled());
    EXPECT_FALSE(bag->GetComponent<Rigidbody>()->isKinematic());
    EXPECT_TRUE(arrow->activeSelf());
    second->OnTriggerEnter(*Volume("FinishPoint"));
    EXPECT_FALSE(lose->activeSelf());
}

// A bystander run off to his flee point, the route's last with no volume, stops running there.
TEST_F(RouteTest, BystanderStopsRunningAtHisFleePoint) {
    BankRobberMove* r = nullptr;
    Animator* anim = nullptr;
    {
        ConstructionScope scope;
        EnemyRig::Parts parts = EnemyRig::Build("Bystander", "Untagged", {0, 0, 80}, 90, EnemyRig::Look{});
        anim = parts.rig.animator;
        r = parts.rig.root->AddComponent<BankRobberMove>();
        r->speed = 0.2f;
        for (float x : {0.0f, 8.0f}) {
            GameObject* w = GameObject::Create("FleePoint");
            w->transform()->SetPosition({x, 0, 80});
            r->waypoints.emplace_back(w->transform());
        }
        GameObject* first = r->waypoints[0]->gameObject();
        first->tag = "Waypoint";
        auto* box = first->AddComponent<BoxCollider>();
        box->SetSize({1.5f, 4, 1.5f});
        box->SetIsTrigger(true);
    }
    RunFrames(1);
    anim->Play("Running");
    RunFrames(10);
    EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo(0).IsName("Running")) << "still on his way";
    RunSeconds(3);
    EXPECT_NEAR(r->transform()->position().x, 8, 0.05f);
    EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
}
