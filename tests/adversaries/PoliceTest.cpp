#include "AdversaryFixture.h"
#include "adversaries/EnemyScript.h"
#include "content/adversaries/AdversaryPrefabs.h"
#include "missions/ScoreManager.h"
#include "missions/UIManager.h"
#include "platform/core/Debug.h"
#include "platform/core/Prefab.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/BoxCollider.h"

namespace {
using PoliceTest = AdversaryFixture;
} // namespace

// The kill is worth 20 to 60 by the wanted level 1 to 5, nothing outside it, and raises the level
// either way.
TEST_F(PoliceTest, ScoreByWantedLevel) {
    const struct {
        int wanted;
        int points;
    } rows[] = {{0, 0}, {1, 20}, {2, 30}, {3, 40}, {4, 50}, {5, 60}, {6, 0}};
    for (const auto& row : rows) {
        SCOPED_TRACE("wanted " + std::to_string(row.wanted));
        EnemyScript* officer = Enemy<EnemyScript>({0, 0, 60}, 50, 50);
        RunFrames(1);
        const int before = ScoreManager::_instance->score();
        UIManager::currentlevel = row.wanted;
        officer->Health(50);
        EXPECT_EQ(ScoreManager::_instance->score() - before, row.points);
        EXPECT_EQ(UIManager::currentlevel, row.wanted + 1);
        officer->Health(50);
        EXPECT_EQ(UIManager::currentlevel, row.wanted + 1) << "the death steps run once";
        RunFrames(1);
    }
}

// A web ball kills an officer outright; a zombie copy takes 90 and is wrapped.
TEST_F(PoliceTest, WebBallOnOfficerAndOnZombie) {
    EnemyScript* officer = Enemy<EnemyScript>({0, 0, 60}, 100, 20);
    EnemyScript* zombie = Enemy<EnemyScript>({4, 0, 60}, 100, 20);
    zombie->gameObject()->name = EnemyScript::ZombieCopy;
    RunFrames(1);
    Debug::ClearCapture();
    officer->OnTriggerEnter(*Volume("Spider"));
    zombie->OnTriggerEnter(*Volume("Spider"));
    EXPECT_TRUE(officer->dead());
    EXPECT_TRUE(Debug::Logged("PolicemanDie"));
    EXPECT_FALSE(zombie->dead());
    EXPECT_EQ(zombie->CurrentHealth, 10);
    EXPECT_FALSE(zombie->attacking());
    EXPECT_TRUE(zombie->SPider->activeSelf());
}

// Nearer than `mindistance` the officer stands and fires rather than walking into the hero; far
// off it closes in.
TEST_F(PoliceTest, StandsAndFiresCloseUpAndClosesInFromAfar) {
    const struct {
        float at;
        bool moves;
    } rows[] = {{1.5f, false}, {6, false}, {30, true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.at);
        EnemyScript* officer = Enemy<EnemyScript>({0, 0, row.at}, 50, 20);
        officer->mindistance = 4;
        officer->maxDistance = 12;
        officer->DestroyEnemyDistance = 100;
        EXPECT_EQ(StepOfAFrame(*officer) > 0.1f, row.moves);
        Object::Destroy(officer->gameObject());
        RunFrames(1);
    }
}

// Once engaged, an officer the hero has left behind gives up with every "Police1" officer and
// clears the wanted level; one never engaged does not.
TEST_F(PoliceTest, GiveUpNeedsAnEngagement) {
    EnemyScript* far = Enemy<EnemyScript>({0, 0, 60}, 50, 20);
    far->gameObject()->tag = "Police1";
    far->maxDistance = 10;
    far->DestroyEnemyDistance = 40;
    Ref<GameObject> farBody(far->gameObject());
    UIManager::currentlevel = 2;
    RunFrames(3);
    EXPECT_TRUE(farBody) << "never engaged";
    far->transform()->SetPosition({0, 0, 5});
    RunFrames(1);
    far->transform()->SetPosition({0, 0, 60});
    RunFrames(2);
    EXPECT_FALSE(farBody);
    EXPECT_EQ(UIManager::currentlevel, 0);
}

// The officer from the police template plans its way to the hero on the navigation mesh, and plans
// again only once he has moved on by more than a metre.
TEST_F(PoliceTest, OfficerPlansOnTheNavigationMesh) {
    GameObject* ground = GameObject::Create("Ground");
    ground->transform()->SetPosition({0, -0.5f, 0});
    ground->transform()->SetLocalScale({120, 1, 120});
    ground->AddComponent<BoxCollider>();
    NavMesh::Bake();
    GameObject* officer = Instantiate(AdversaryPrefabs::Police({}), {0, 0, 40}, Quaternion::identity());
    auto* agent = officer->GetComponent<NavMeshAgent>();
    ASSERT_NE(agent, nullptr);
    EXPECT_FALSE(agent->updatePosition) << "the script's steps own the position";
    RunFrames(2);
    EXPECT_LT(Vector3::Distance(agent->destination(), hero->transform()->position()), 0.5f);
    const Vector3 first = agent->destination();
    hero->transform()->SetPosition({0.5f, 0, 0});
    RunFrames(1);
    EXPECT_EQ(agent->destination(), first);
    hero->transform()->SetPosition({3, 0, 0});
    RunFrames(1);
    EXPECT_NEAR(agent->destination().x, 3, 0.5f);
}
