#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <tuple>

#include "EngineFixture.h"
#include "adversaries/EnemyScript2.h"
#include "adversaries/MissionGunman.h"
#include "content/level1/Level1Missions.h"
#include "missions/ProgressKeys.h"
#include "missions/ScoreManager.h"
#include "missions/UIManager.h"
#include "platform/anim/HumanoidSkeleton.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/BodyMesh.h"
#include "platform/render/Camera.h"
#include "platform/render/SkeletonRenderer.h"
#include "platform/ui/Text.h"

namespace {
// The mission layer of the gameplay scene on its own (no city, no hero): a camera stands in for
// the follow camera.
class Level1MissionsTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        PlayerPrefs::DeleteAll();
        SceneManager::Register("Level1", 1, [this](Scene&) {
            GameObject::Create("Main Camera")->AddComponent<Camera>();
            built = Level1Missions::Build(nullptr);
        });
    }
    void Load(int levelIndex) {
        PlayerPrefs::SetInt(ProgressKeys::Levels, levelIndex);
        ASSERT_TRUE(SceneManager::LoadNow("Level1"));
    }
    // The gunmen the director counts (mission 5 counts its bag robber too).
    std::vector<MissionGunman*> Gunmen(int i) const {
        std::vector<MissionGunman*> out;
        for (MissionGunman* e :
             built.groups[static_cast<size_t>(i)]->GetComponentsInChildren<MissionGunman>())
            if (e->destroyableobject && e->destroyableobject->activeInHierarchy()) out.push_back(e);
        return out;
    }
    int Robbers(int i) const {
        return static_cast<int>(
            built.groups[static_cast<size_t>(i)]->GetComponentsInChildren<EnemyScript2>().size());
    }
    Level1Missions::Built built;
};
} // namespace

TEST_F(Level1MissionsTest, AllGroupsStartOffAndTheMarkerStandsAtTheStoredMission) {
    for (int level : {0, 4, 9, 10}) {
        SCOPED_TRACE(level);
        Load(level);
        for (GameObject* group : built.groups)
            EXPECT_FALSE(group->activeSelf());
        if (level == 10) {
            EXPECT_EQ(built.marker, nullptr);
            continue;
        }
        ASSERT_NE(built.marker, nullptr);
        EXPECT_EQ(built.marker->tag, "LevelAssign");
        const Vector3 d = built.marker->transform()->position() - Level1Missions::Site(level);
        EXPECT_LT(d.x * d.x + d.z * d.z, 1.0f);
    }
}

// Every mission group carries enemies the director counts (the van chase's only once the van is
// caught), and a cut-scene camera that takes over the view while it is on.
TEST_F(Level1MissionsTest, EachMissionHasCountedEnemiesAndACutsceneCameraThatTakesOver) {
    for (int level = 1; level < 10; ++level) {
        SCOPED_TRACE(level);
        Load(level);
        Camera* followCamera = Camera::current();
        built.director->LevelAssign();
        RunFrames(1);
        EXPECT_EQ(built.director->enemyCount() > 0, level != 4);
        EXPECT_EQ(built.director->enemyCount(), static_cast<int>(Gunmen(level).size()) + Robbers(level));
        EXPECT_NE(Camera::current(), followCamera);
        RunSeconds(8);
        EXPECT_EQ(Camera::current(), followCamera) << "the cut-scene gives the view back";
        EXPECT_EQ(built.panels.DilogueText->text, UIManager::ObjectiveTexts[level]);
    }
}

// The first mission has no cut-scene, so starting it leaves the view with the hero's camera.
TEST_F(Level1MissionsTest, FirstMissionStartsWithoutTakingTheView) {
    Load(0);
    Camera* followCamera = Camera::current();
    built.director->LevelAssign();
    RunFrames(1);
    EXPECT_GT(built.director->enemyCount(), 0);
    EXPECT_EQ(Camera::current(), followCamera);
    RunSeconds(8);
    EXPECT_EQ(Camera::current(), followCamera);
}

// Beating the gunmen of mission 1 empties the count: the rescue flag rises, the arrow shows and
// every kill is worth 10 points.
TEST_F(Level1MissionsTest, KillingTheGunmenCompletesTheMissionObjective) {
    Load(1);
    built.director->LevelAssign();
    RunFrames(1);
    const std::vector<MissionGunman*> enemies = Gunmen(1);
    ASSERT_FALSE(enemies.empty());
    for (MissionGunman* enemy : enemies)
        while (!enemy->dead())
            enemy->Health(enemy->Damadge);
    RunFrames(1);
    EXPECT_EQ(built.director->enemyCount(), 0);
    EXPECT_EQ(built.director->Win, UIManager::wins::win);
    EXPECT_TRUE(built.director->Arrow->activeSelf());
    const int points = 10 * static_cast<int>(enemies.size());
    EXPECT_EQ(ScoreManager::_instance->score(), points);
    EXPECT_EQ(built.panels.ScoreText->text, std::to_string(points));
}

TEST_F(Level1MissionsTest, WantedLevelSpawnsOfficersAtTheSpawnPoints) {
    Load(0);
    built.director->LevelUpdate();
    built.director->LevelUpdate();
    int officers = 0;
    for (const auto& obj : SceneManager::GetActiveScene().objects())
        officers += obj->name == "Police(Clone)" ? 1 : 0;
    EXPECT_EQ(officers, 3);
    EXPECT_TRUE(built.panels.stars[1]->activeSelf());
}

// A gunman takes one blow from each of the hero's hit volumes that touches it, though the volume
// meets both its body and its hit trigger, and nothing from other volumes.
TEST_F(Level1MissionsTest, GunmenTakeOneBlowPerHitVolume) {
    Load(1);
    built.director->LevelAssign();
    RunFrames(1);
    MissionGunman* enemy = Gunmen(1).front();
    const int full = enemy->CurrentHealth;
    const auto touch = [&](const char* tag) {
        GameObject* volume = GameObject::Create("HitVolume");
        volume->tag = tag;
        volume->AddComponent<Rigidbody>()->SetIsKinematic(true);
        auto* sphere = volume->AddComponent<SphereCollider>();
        sphere->SetRadius(0.5f);
        sphere->SetIsTrigger(true);
        volume->transform()->SetPosition(enemy->transform()->position() + Vector3(0, 1, 0));
        RunFrames(2);
        Object::Destroy(volume);
        RunFrames(1);
    };
    touch("Untagged");
    EXPECT_EQ(enemy->CurrentHealth, full);
    touch("Punch");
    EXPECT_EQ(enemy->CurrentHealth, full - enemy->Damadge);
    touch("Foot");
    EXPECT_EQ(enemy->CurrentHealth, full - 2 * enemy->Damadge);
}

namespace {
// Width of the torso over standing height of a figure's skinned body at rest.
float Breadth(GameObject* figure) {
    const BodyMesh* body = figure->GetComponent<SkeletonRenderer>()->body();
    const float torso = static_cast<float>(BodyLook::Region::Torso);
    float minX = INFINITY, maxX = -INFINITY, minY = INFINITY, maxY = -INFINITY;
    for (const BodyMesh::Vertex& v : body->vertices()) {
        minY = std::min(minY, v.position[1]), maxY = std::max(maxY, v.position[1]);
        if (v.region != torso) continue;
        minX = std::min(minX, v.position[0]), maxX = std::max(maxX, v.position[0]);
    }
    return (maxX - minX) / (maxY - minY);
}
} // namespace

// The boss is built heavier than his gunmen, not just scaled up: broader for his height, in clothes
// of his own.
TEST_F(Level1MissionsTest, TheBossIsABroaderManThanHisGunmen) {
    Load(3);
    built.director->LevelAssign();
    RunFrames(2);
    GameObject* boss = built.director->Tvs.get();
    ASSERT_NE(boss, nullptr);
    const std::vector<MissionGunman*> gang = Gunmen(3);
    ASSERT_FALSE(gang.empty());
    GameObject* gunman = gang.front()->gameObject();
    EXPECT_GT(Breadth(boss), Breadth(gunman) * 1.15f);
    EXPECT_GT(boss->GetComponent<CapsuleCollider>()->height(),
              gunman->GetComponent<CapsuleCollider>()->height() * 1.2f);
    const auto* bossFigure = boss->GetComponent<SkeletonRenderer>();
    const auto* gunmanFigure = gunman->GetComponent<SkeletonRenderer>();
    EXPECT_NE(bossFigure->material.color, gunmanFigure->material.color);
    EXPECT_NE(bossFigure->look[BodyLook::Region::Torso].paint,
              gunmanFigure->look[BodyLook::Region::Torso].paint);
}

// The gang's vans have a dressed driver at the wheel, seated (knees out in front of his hips, head
// under the roof), with no solid capsule of his own: mission 4's drives from the start, mission 3's
// is hidden until the runner boards.
TEST_F(Level1MissionsTest, VanDriversSitAtTheWheel) {
    for (const auto& [level, name, manned] :
         {std::tuple{3, "GetawayVan", false}, std::tuple{4, "EnemyCar", true}}) {
        SCOPED_TRACE(name);
        Load(level);
        built.director->LevelAssign();
        RunFrames(3);
        GameObject* van = GameObject::Find(name);
        ASSERT_NE(van, nullptr);
        Transform* first = van->transform()->children().front();
        ASSERT_EQ(first->gameObject()->name, "Driver");
        EXPECT_EQ(first->gameObject()->activeSelf(), manned);
        first->gameObject()->SetActive(true);
        RunFrames(3);
        const auto* skeleton = first->GetComponent<HumanoidSkeleton>();
        ASSERT_NE(skeleton, nullptr);
        EXPECT_TRUE(first->GetComponent<SkeletonRenderer>()->skinned);
        EXPECT_FALSE(first->GetComponent<CapsuleCollider>()->enabled());
        const Vector3 hips = van->transform()->InverseTransformPoint(skeleton->hips()->position());
        const Vector3 knee =
            van->transform()->InverseTransformPoint(skeleton->bone(HumanBodyBones::LeftLowerLeg)->position());
        const Vector3 head =
            van->transform()->InverseTransformPoint(skeleton->bone(HumanBodyBones::Head)->position());
        EXPECT_GT(knee.z - hips.z, 0.3f) << "thighs forward";
        EXPECT_NEAR(knee.y, hips.y, 0.15f) << "thighs level";
        EXPECT_GT(head.y, hips.y + 0.4f);
        EXPECT_LT(head.y + 0.15f, 2.0f) << "his head under the van's roof";
    }
}
