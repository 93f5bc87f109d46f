// What the objective line says once a mission that ends with a rescue has had its gang beaten.
#include <gtest/gtest.h>

#include "MissionFixture.h"
#include "missions/ObjectiveLine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace {
class ObjectiveLineTest : public MissionFixture {
protected:
    std::string LineAfterTheFight(int level) {
        SetLevelIndex(level);
        LoadMissionScene();
        GameObject* box = GameObject::Create("ObjectiveBox");
        auto* objective = box->AddComponent<ObjectiveLine>();
        objective->line = box->AddComponent<Text>();
        objective->dialogue = dialogueText;
        objective->director = director;
        RunFrames(1);
        dialogueText->text = "the mission's own objective";
        director->Win = UIManager::wins::win;
        RunFrames(1);
        return objective->line->text;
    }
};
} // namespace

// The rescue missions name what is left; the others keep their objective. The level stored by the
// win panel afterwards does not change the line.
TEST_F(ObjectiveLineTest, NamesTheRescueLeftOnceTheGangIsBeaten) {
    const struct {
        int level;
        const char* line;
    } rows[] = {
        {1, "Free the girl"},  {2, "Take back the stolen bag"},    {5, "Pick up the dropped bag"},
        {6, "Free the girls"}, {3, "the mission's own objective"}, {7, "the mission's own objective"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.level);
        EXPECT_EQ(LineAfterTheFight(row.level), row.line);
        SetLevelIndex(row.level + 1);
        RunFrames(1);
        EXPECT_EQ(GameObject::Find("ObjectiveBox")->GetComponent<ObjectiveLine>()->line->text, row.line);
    }
}

// Play after the last mission loads the city with no marker: the line says the campaign is done. With
// nothing to say, its box does not stand empty on screen.
TEST_F(ObjectiveLineTest, SaysTheCampaignIsDoneAndHidesWhenEmpty) {
    const struct {
        int level;
        const char* line;
    } rows[] = {{10, ObjectiveLine::kCampaignDone}, {3, ""}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.level);
        SetLevelIndex(row.level);
        LoadMissionScene();
        auto* objective = GameObject::Create("Objective")->AddComponent<ObjectiveLine>();
        GameObject* box = GameObject::Create("ObjectiveBox");
        objective->line = GameObject::Create("ObjectiveText", box)->AddComponent<Text>();
        objective->box = box;
        objective->dialogue = dialogueText;
        objective->director = director;
        RunFrames(1);
        EXPECT_EQ(objective->line->text, row.line);
        EXPECT_EQ(box->activeSelf(), *row.line != '\0');
    }
}
