#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "MissionScene.h"
#include "app/Bot.h"
#include "content/level1/HeroRig.h"
#include "missions/UIManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/RunOutcome.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"

namespace {
// The gameplay scene headless, on mission 0 unless a test loads another, the bot playing from the
// hero's start.
class BotMissionScenario : public EngineFixture {
protected:
    void SetUp() override { Load(0); }
    // A fresh process state and the scene on mission `level`.
    void Load(int level) {
        EngineFixture::SetUp();
        ASSERT_TRUE(MissionScene::Load(level));
        hero = GameObject::FindWithTag("Player");
        ASSERT_NE(hero, nullptr);
        director = UIManager::_instance.get();
        ASSERT_NE(director, nullptr);
        marker = GameObject::FindWithTag("LevelAssign");
        ASSERT_NE(marker, nullptr);
        markerArea = marker->GetComponent<BoxCollider>()->bounds();
    }
    // Game seconds until `reached` holds, or -1 when `limit` passes first.
    double RunUntil(double limit, const std::function<bool()>& reached) {
        const double start = Time::timeAsDouble();
        while (Time::timeAsDouble() - start < limit) {
            RunFrames(1);
            if (reached()) return Time::timeAsDouble() - start;
        }
        return -1;
    }
    // Touching the marker's trigger: his centre within its footprint grown by his capsule's radius.
    bool NearMarker() const {
        const Vector3 p = hero->transform()->position();
        const float reach = HeroRig::kCapsuleRadius + 0.05f;
        return std::fabs(p.x - markerArea.center.x) <= markerArea.extents.x + reach &&
               std::fabs(p.z - markerArea.center.z) <= markerArea.extents.z + reach;
    }

    GameObject* hero = nullptr;
    UIManager* director = nullptr;
    GameObject* marker = nullptr;
    Bounds markerArea;
};
} // namespace

// From the hero's start the bot runs onto the first mission's marker; the hero's contact with it
// switches the mission on, and the bot turns to the mission's enemies.
TEST_F(BotMissionScenario, RunsFromTheStartOntoTheMarkerAndTheMissionStarts) {
    GameObject* group = director->Levels[0].get();
    ASSERT_FALSE(group->activeSelf());
    auto bot = Bot::Start();
    const double started = RunUntil(8, [&] { return group->activeSelf(); });
    ASSERT_GE(started, 0) << "mission not started after 8 s";
    EXPECT_LT(started, 4) << "the marker is 12 m away, a quarter turn to the right";
    EXPECT_TRUE(NearMarker()) << "on the marker when it was taken";
    RunFrames(2);
    EXPECT_EQ(GameObject::FindWithTag("LevelAssign"), nullptr);
    EXPECT_EQ(bot->aim(), Bot::Aim::Enemy);
}

// Every mission played out from the hero's start by his own fists, against gunmen who shoot back:
// the marker, then enemy after enemy punched down (the boss to half health, the bag robber caught on
// the run, the van stopped at its front), then whatever the mission has him reach, until the win
// panel shows; then the bot lets go and the run is decided. Missions 7 to 9 end with the first
// mission enemy's death, so some of their enemies are left standing.
TEST_F(BotMissionScenario, PlaysEveryMissionThroughToTheWin) {
    const struct {
        int level;
        double withinSeconds;
        bool allDown;
    } rows[] = {{0, 25, true}, {1, 40, true}, {2, 45, true},  {3, 50, true},  {4, 40, true},
                {5, 30, true}, {6, 40, true}, {7, 40, false}, {8, 35, false}, {9, 35, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE("mission " + std::to_string(row.level));
        Load(row.level);
        auto bot = Bot::Start();
        const double won = RunUntil(120, [&] { return bot->done(); });
        ASSERT_GE(won, 0) << "enemies left: " << director->enemyCount();
        EXPECT_EQ(RunOutcome::Get(), "won");
        EXPECT_TRUE(director->Youwon->activeSelf());
        if (row.allDown) {
            EXPECT_EQ(director->enemyCount(), 0);
        }
        EXPECT_LT(won, row.withinSeconds);
        RunFrames(2);
        EXPECT_EQ(Input::GetAxis("Vertical"), 0);
        EXPECT_EQ(bot->aim(), Bot::Aim::None);
    }
}

// A player reads a panel, then clicks its button: the bot does the same for the objective in the
// dialogue box and for the weapon-shop question, and clicks neither before it has shown a moment.
TEST_F(BotMissionScenario, ClicksAwayTheDialogueAndTheWeaponQuestionAfterReadingThem) {
    const struct {
        const char* name;
        std::function<GameObject*(UIManager&)> show;
    } rows[] = {
        {"dialogue",
         [](UIManager& d) {
             d.DilogueBoxon(UIManager::ObjectiveTexts[1]);
             return d.Diloguebox.get();
         }},
        {"weapon question",
         [](UIManager& d) {
             d.gunbox->SetActive(true);
             return d.gunbox.get();
         }},
    };
    auto bot = Bot::Start();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        GameObject* panel = row.show(*director);
        RunSeconds(0.5);
        EXPECT_TRUE(panel->activeSelf()) << "clicked before it could be read";
        RunSeconds(1);
        EXPECT_FALSE(panel->activeSelf());
    }
}
