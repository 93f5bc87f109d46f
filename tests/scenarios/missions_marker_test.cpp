#include <cmath>

#include "EngineFixture.h"
#include "MissionScene.h"
#include "missions/UIManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/InputScript.h"
#include "platform/render/Camera.h"
#include "platform/ui/Text.h"

namespace {
// The gameplay scene headless with mission 1 stored: the hero is put a few steps from the marker
// and runs into it, the mission's group comes on with its cut-scene camera in charge of the view,
// and when the shot ends the view is the hero's camera again and the dialogue box holds the
// objective.
class MissionMarkerScenario : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ASSERT_TRUE(MissionScene::Load(1));
        hero = GameObject::FindWithTag("Player");
        ASSERT_NE(hero, nullptr);
        director = UIManager::_instance.get();
        ASSERT_NE(director, nullptr);
    }
    // Runs the script's due actions before each frame, its times counted from `start`.
    void Play(InputScript& script, double start, double seconds) {
        const int frames = static_cast<int>(std::lround(seconds / clock.frameTime));
        for (int i = 0; i < frames; ++i) {
            script.ApplyDue(Time::unscaledTimeAsDouble() - start);
            RunFrames(1);
        }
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

    // Five metres short of the marker, facing it; the stick goes forward and back to rest.
    const Vector3 site = marker->transform()->position();
    ASSERT_EQ(site, Vector3(26, 1, 26));
    InputScript walk = InputScript::Parse(R"([{"t": 0, "place": "Hero", "at": [26, 0.2, 21]},
                                              {"t": 0.3, "axis": "Vertical", "value": 1},
                                              {"t": 1.5, "axis": "Vertical", "value": 0}])",
                                          "walk.json");
    const double start = Time::unscaledTimeAsDouble();
    bool taken = false;
    for (int i = 0; i < 100 && !taken; ++i) {
        Play(walk, start, 0.02);
        taken = group->activeSelf();
    }
    ASSERT_TRUE(taken) << "the hero ran into the marker";
    EXPECT_GT(hero->transform()->position().z, 21.5f) << "he got there on foot";
    Play(walk, start, 1.0);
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
