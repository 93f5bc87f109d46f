/*
 * Plays the opening cut-scenes of levels 1 to 9 on the fixture's clock and looks at the scene just
 * before and just after each expected switch. A test stores the level index, loads the mission
 * scene and calls LevelAssign; from there RunSeconds or RunFrames moves the scene on. Two further
 * tests pause a scene part-way and run one with its camera and clip taken away.
 */
#include <gtest/gtest.h>

#include "MissionFixture.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace {
// A cut-scene as seen from outside: the first shot runs for `firstWait`; a two-shot scene then
// shows its second shot for `secondWait`; the objective comes last.
struct CutsceneCase {
    int level;
    float firstWait;
    float secondWait;
    const char* text;
};

void PrintTo(const CutsceneCase& c, std::ostream* os) {
    *os << "level " << c.level;
}

class CutsceneTest : public MissionFixture, public ::testing::WithParamInterface<CutsceneCase> {
protected:
    // Levels 2 and 5 have a second shot; nullptr for the others makes the test skip its middle
    // block. Ask after LoadMissionScene, since building the scene fills in both pointers.
    GameObject* SecondShot(int level) const {
        return level == 2 ? secondShot2 : level == 5 ? secondShot5 : nullptr;
    }
};
class CutscenePauseTest : public MissionFixture {};
} // namespace

TEST_P(CutsceneTest, SwitchesItsShotsOffOnTimeAndEndsWithTheObjective) {
    const CutsceneCase c = GetParam();
    SetLevelIndex(c.level);
    LoadMissionScene();
    director->LevelAssign();
    GameObject* first = cameras[c.level];
    GameObject* second = SecondShot(c.level);

    // Level 2, with waits of 2.5 s and 3.5 s, is looked at after 2.4, 2.6, 5.9 and 6.1 s: 0.1 s on
    // either side of the switches at 2.5 s and 6 s.
    RunSeconds(c.firstWait - 0.1);
    EXPECT_TRUE(first->activeSelf());
    EXPECT_FALSE(dialogueBox->activeSelf());
    EXPECT_FALSE(spawner->enabled());
    RunSeconds(0.2);
    EXPECT_FALSE(first->activeSelf());
    EXPECT_EQ(spawner->enabled(), c.level == 7) << "only the level-7 scene starts the spawner";

    if (second) {
        EXPECT_TRUE(second->activeSelf());
        EXPECT_FALSE(dialogueBox->activeSelf()) << "the objective comes after the last shot";
        RunSeconds(c.secondWait - 0.2);
        EXPECT_TRUE(second->activeSelf());
        RunSeconds(0.2);
        EXPECT_FALSE(second->activeSelf());
        EXPECT_FALSE(first->activeSelf());
    }
    // DialogueText is empty while the box is off, so a match also proves that the box has come up.
    EXPECT_EQ(DialogueText(), c.text);
}

// Clip lengths in the fixture: cameraanim 4, cameraanim2 5, cameraanim3 3, cameraanim4 2, cameraanim5 4.5.
INSTANTIATE_TEST_SUITE_P(
    ByLevelIndex, CutsceneTest,
    ::testing::Values(
        CutsceneCase{1, 4.0f, 0, "Mafia kidnap a girl,kill them all and save the girl"},
        CutsceneCase{2, 2.5f, 3.5f,
                     "Mafia rob diamond shop and trying to escape catch them before they escaped"},
        CutsceneCase{3, 4.0f, 0, "Mafia Boss is destroying city go and kill them all"},
        CutsceneCase{4, 6.0f, 0, "Gangsters are going in Van, Go and stopped them before they escape"},
        CutsceneCase{
            5, 3.0f, 3.5f,
            "Robber snatch bag from girl and trying to escape Catch the thieves and return bag to girl"},
        CutsceneCase{6, 5.0f, 0,
                     "Gangster kidnapped 2 girls and demanding money Kill all gangsters and save the girls"},
        CutsceneCase{7, 3.0f, 0,
                     "Lizard Creature destroying everything, You need to kill lizard and other creatures."},
        CutsceneCase{8, 2.0f, 0,
                     "Monster hero is waiting for you to fight, BEWARE he can throw dangerous Web "},
        CutsceneCase{9, 4.5f, 0,
                     "Gangster lord is back in the city and terrifying everyone Go and kill them all"}));

// Pausing holds the cut-scene at its current step; resuming continues where it stopped.
TEST_F(CutscenePauseTest, HoldsWhilePausedAndResumes) {
    SetLevelIndex(2);
    LoadMissionScene();
    director->LevelAssign();
    RunSeconds(2.0);
    director->GamePuase();
    RunSeconds(10);
    EXPECT_TRUE(cameras[2]->activeSelf());
    EXPECT_FALSE(secondShot2->activeSelf());
    director->GameResume();
    // 2.0 s before the pause plus 0.4 s make 2.4 s of the 2.5 s wait, so the first shot still
    // stands; the next 0.2 s cross the limit. Had the 10 s pause counted, the shot would be gone
    // already.
    RunSeconds(0.4);
    EXPECT_TRUE(cameras[2]->activeSelf());
    RunSeconds(0.2);
    EXPECT_FALSE(cameras[2]->activeSelf());
    EXPECT_TRUE(secondShot2->activeSelf());
}

TEST_F(CutscenePauseTest, MissingShotsAndClipsSkipOnlyTheirOwnSteps) {
    SetLevelIndex(1);
    LoadMissionScene();
    // Level 1 uses this clip and this camera. They are cleared after the load, because the build
    // sets them, and the text then comes within two frames instead of after the clip's 4 s.
    director->cameraanim.reset();
    director->secondCamera.reset();
    director->LevelAssign();
    RunFrames(2);
    EXPECT_EQ(DialogueText(), "Mafia kidnap a girl,kill them all and save the girl");
}
