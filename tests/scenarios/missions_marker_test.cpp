#include "EngineFixture.h"
#include "content/ContentScenes.h"
#include "missions/ProgressKeys.h"
#include "missions/UIManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/SceneManager.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Camera.h"
#include "platform/ui/Text.h"

namespace {
// What the hero's own contact does on reaching a mission marker, standing in until his contact
// handler is built: the marker goes and the director assigns the mission.
class MarkerContact : public Behaviour {
public:
    void OnTriggerEnter(Collider& other) override {
        if (!other.CompareTag("LevelAssign") || other.gameObject()->pendingKill()) return;
        Object::Destroy(other.gameObject());
        if (UIManager::_instance) UIManager::_instance->LevelAssign();
    }
};

// The gameplay scene headless with mission 1 stored: the hero is put on the marker, the
// mission's group comes on with its cut-scene camera in charge of the view, and when the shot
// ends the view is the hero's camera again and the dialogue box holds the objective.
class MissionMarkerScenario : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        PlayerPrefs::DeleteAll();
        PlayerPrefs::SetInt(ProgressKeys::Levels, 1);
        ContentScenes::RegisterAll();
        ASSERT_TRUE(SceneManager::LoadNow("Level1"));
        hero = GameObject::FindWithTag("Player");
        ASSERT_NE(hero, nullptr);
        hero->AddComponent<MarkerContact>();
        director = UIManager::_instance.get();
        ASSERT_NE(director, nullptr);
    }
    // Through the body: the hero's root motion moves his body from where the body is.
    void PlaceHeroAt(const Vector3& point) {
        hero->GetComponent<Rigidbody>()->SetPosition(point);
        hero->transform()->SetPosition(point);
    }

    GameObject* hero = nullptr;
    UIManager* director = nullptr;
};
} // namespace

TEST_F(MissionMarkerScenario, ReachingTheMarkerStartsTheMissionAndItsCutscene) {
    RunFrames(10);
    GameObject* group = director->Levels[1].get();
    ASSERT_NE(group, nullptr);
    EXPECT_FALSE(group->activeSelf());
    Camera* heroView = Camera::current();
    ASSERT_NE(heroView, nullptr);
    GameObject* marker = GameObject::FindWithTag("LevelAssign");
    ASSERT_NE(marker, nullptr);

    PlaceHeroAt(marker->transform()->position());
    RunSeconds(0.5);
    EXPECT_TRUE(group->activeSelf());
    EXPECT_EQ(GameObject::FindWithTag("LevelAssign"), nullptr) << "the marker is used up";
    ASSERT_NE(Camera::current(), heroView);
    EXPECT_EQ(Camera::current()->gameObject(), director->secondCamera.get());
    EXPECT_FALSE(director->Diloguebox->activeSelf());

    RunSeconds(5.0);
    EXPECT_EQ(Camera::current(), heroView);
    EXPECT_TRUE(director->Diloguebox->activeSelf());
    EXPECT_EQ(director->DilogueText->text, "Mafia kidnap a girl,kill them all and save the girl");
    EXPECT_GT(director->enemyCount(), 0) << "the mission's enemies are out";
}
