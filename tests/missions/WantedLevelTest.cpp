#include <gtest/gtest.h>

#include "MissionFixture.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"

namespace {
class WantedLevelTest : public MissionFixture {
protected:
    void SetUp() override {
        MissionFixture::SetUp();
        LoadMissionScene();
    }
};
} // namespace

// With level1 = 1 every step spawns as many officers as the wanted level; stars light at their
// thresholds and stay lit; the bar grows 0.2 a step and is full after five.
TEST_F(WantedLevelTest, EachStepSpawnsTheWantedLevelInOfficersAndLightsItsStar) {
    const int expectedClones[7] = {1, 3, 6, 10, 15, 21, 28};
    for (int step = 1; step <= 7; ++step) {
        SCOPED_TRACE(step);
        director->LevelUpdate();
        EXPECT_EQ(UIManager::currentlevel, step);
        EXPECT_EQ(director->level, std::min(step, 5)) << "capped at level5";
        EXPECT_EQ(Clones(), expectedClones[step - 1]) << "the uncapped counter sets the copies";
        EXPECT_FLOAT_EQ(WantedBar(), std::min(0.2f * static_cast<float>(step), 1.0f));
        for (int s = 0; s < 5; ++s)
            EXPECT_EQ(StarLit(s), s < step);
    }
}

TEST_F(WantedLevelTest, CopiesAppearAtSpawnPoints) {
    for (int step = 0; step < 3; ++step)
        director->LevelUpdate();
    for (const auto& obj : SceneManager::GetActiveScene().objects()) {
        if (obj->name != "Police(Clone)") continue;
        const Vector3 p = obj->transform()->position();
        const bool atAPoint = p.y == 0 && p.z == 0 && (p.x == 0 || p.x == 10 || p.x == 20);
        EXPECT_TRUE(atAPoint) << p.x << "," << p.y << "," << p.z;
    }
}

TEST_F(WantedLevelTest, SpawnsStartAtTheFirstThreshold) {
    director->level1 = 3;
    director->LevelUpdate();
    director->LevelUpdate();
    EXPECT_EQ(Clones(), 0);
    EXPECT_FALSE(StarLit(0));
    director->LevelUpdate();
    EXPECT_EQ(Clones(), 3);
    EXPECT_TRUE(StarLit(0));
    EXPECT_TRUE(StarLit(2)) << "level3 = 3 too";
}

// Only a counter already cleared (by the officers' give-up) clears stars and bar.
TEST_F(WantedLevelTest, ResetClearsStarsAndBarOnlyAtZeroOrBelow) {
    struct Case {
        int counter;
        bool cleared;
    };
    for (const Case c : {Case{3, false}, Case{1, false}, Case{0, true}, Case{-1, true}}) {
        SCOPED_TRACE(c.counter);
        LoadMissionScene();
        for (int step = 0; step < 3; ++step)
            director->LevelUpdate();
        UIManager::currentlevel = c.counter;
        director->ResetLevel();
        EXPECT_EQ(StarLit(0), !c.cleared);
        EXPECT_EQ(StarLit(2), !c.cleared);
        EXPECT_FLOAT_EQ(WantedBar(), c.cleared ? 0.0f : 0.6f);
    }
}

// With a cap, the steps keep raising the level but never keep more officers alive than it allows;
// copies that go make room for new ones.
TEST_F(WantedLevelTest, CapHoldsTheLiveCopies) {
    director->maxWantedEnemies = 4;
    for (int step = 0; step < 4; ++step)
        director->LevelUpdate();
    EXPECT_EQ(Clones(), 4);
    EXPECT_EQ(UIManager::currentlevel, 4);
    for (const auto& obj : SceneManager::GetActiveScene().objects())
        if (obj->name == "Police(Clone)") {
            Object::Destroy(obj.get());
            break;
        }
    RunFrames(1);
    director->LevelUpdate();
    EXPECT_EQ(Clones(), 4);
}
