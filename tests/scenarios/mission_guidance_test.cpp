#include <string>

#include "EngineFixture.h"
#include "MissionScene.h"
#include "missions/ObjectiveLine.h"
#include "missions/UIManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/input/InputScript.h"
#include "platform/render/Camera.h"
#include "platform/ui/Text.h"

namespace {
// The gameplay scene headless at a stored mission: what the player is told to do and whether he
// can see where.
class MissionGuidanceScenario : public EngineFixture, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ASSERT_TRUE(MissionScene::Load(GetParam()));
        director = UIManager::_instance.get();
        ASSERT_NE(director, nullptr);
        line = GameObject::Find("ObjectiveText")->GetComponent<Text>();
        RunFrames(1);
    }
    std::string Objective() const { return line->text; }
    bool ObjectiveShown() const { return line->gameObject()->activeInHierarchy(); }

    UIManager* director = nullptr;
    Text* line = nullptr;
};
} // namespace

// From the first frame the line says to reach the marker, and the marker is on screen.
TEST_P(MissionGuidanceScenario, FirstFrameShowsTheMarkerAndSaysToReachIt) {
    EXPECT_EQ(Objective(), ObjectiveLine::kReachMarker);
    const GameObject* marker = GameObject::FindWithTag("LevelAssign");
    ASSERT_NE(marker, nullptr);
    const Camera* view = Camera::current();
    ASSERT_NE(view, nullptr);
    const Vector3 p = view->WorldToScreenPoint(marker->transform()->position());
    EXPECT_GT(p.z, 0) << "the marker is in front of the camera";
    EXPECT_GT(p.x, 0);
    EXPECT_LT(p.x, static_cast<float>(Camera::pixelWidth()));
    EXPECT_GT(p.y, 0);
    EXPECT_LT(p.y, static_cast<float>(Camera::pixelHeight()));
}

// Once the cut-scene has shown the mission's objective it replaces the line, and stays when the
// dialogue box is closed. While the box shows it, the line is not on screen a second time, and it
// goes as soon as the mission is won.
TEST_P(MissionGuidanceScenario, TheMissionsOwnObjectiveReplacesTheLine) {
    InputScript::Parse(R"([{"t": 0, "place": "Hero", "at": "LevelAssign"}])", "place.json").ApplyDue(0);
    const std::string mission = UIManager::ObjectiveTexts[GetParam()];
    RunSeconds(2);
    EXPECT_EQ(ObjectiveShown(), mission.empty()) << "a cut-scene is the briefing; the line waits for it";
    RunSeconds(10);
    EXPECT_EQ(Objective(), mission.empty() ? std::string(ObjectiveLine::kFight) : mission);
    EXPECT_EQ(ObjectiveShown(), mission.empty()) << "the dialogue box is up with the objective";
    director->Diloguebox->SetActive(false);
    RunFrames(2);
    EXPECT_EQ(Objective(), mission.empty() ? std::string(ObjectiveLine::kFight) : mission);
    EXPECT_TRUE(ObjectiveShown());
    director->win();
    RunFrames(1);
    EXPECT_FALSE(ObjectiveShown());
}

INSTANTIATE_TEST_SUITE_P(Missions, MissionGuidanceScenario, ::testing::Values(0, 1, 7),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });
