/*
 * Plays missions by level index and checks what happens once their enemies are gone. A typical
 * test stores the index, loads the scene, lets LevelAssign switch the group on, and empties the
 * group with KillAllEnemies so that the director's next frame judges it. Results are read from the
 * director's Win flag, the arrows, the boss component and, 3 s later, the win panel, whose showing
 * moves the stored index on. Other tests cover repeated wins, the top of the index range, what the
 * count includes and what creating a director resets.
 */
#include <gtest/gtest.h>

#include <climits>

#include "MissionFixture.h"
#include "missions/ProgressKeys.h"
#include "platform/ads/AdService.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routines.h"
#include "platform/core/RunOutcome.h"
#include "platform/prefs/PlayerPrefs.h"

namespace {
// The three WinFlag values stand for rules that set the director's Win and log a line; WinPanel
// stands for those that bring up the panel and leave Win at not_.
enum class Effect { WinFlag, WinFlagAndArrow, WinFlagAndArrow1, BossEnabled, WinPanel, Nothing };

struct RuleCase {
    int level;
    Effect effect;
};

void PrintTo(const RuleCase& c, std::ostream* os) {
    *os << "level " << c.level;
}

class MissionRuleTest : public MissionFixture, public ::testing::WithParamInterface<RuleCase> {};
class MissionRulesTest : public MissionFixture {};
} // namespace

// Each mission's rule: nothing while its enemies live, then exactly its own effect.
TEST_P(MissionRuleTest, FiresItsEffectOnceTheCountReachesZero) {
    const RuleCase c = GetParam();
    SetLevelIndex(c.level);
    LoadMissionScene();
    RunFrames(1);
    director->LevelAssign();
    RunSeconds(1);
    EXPECT_EQ(director->Win, UIManager::wins::not_);
    EXPECT_FALSE(arrow->activeSelf());
    EXPECT_FALSE(bossComponent->enabled());

    // Index 10 has no group, and enemies holds ten entries, 0 to 9.
    if (c.level < 10) KillAllEnemies(c.level);
    if (c.level == 4) {
        // Level 4 needs two things: a count of zero and leve4 false. 5 s is longer than the 3 s
        // win sequence, so a sequence started too early would show here.
        RunSeconds(5);
        EXPECT_FALSE(WinPanelShown()) << "level 4 waits for the chase to end";
        director->leve4 = false;
    }
    RunFrames(1);
    const bool winFlag = c.effect == Effect::WinFlag || c.effect == Effect::WinFlagAndArrow ||
                         c.effect == Effect::WinFlagAndArrow1;
    EXPECT_EQ(director->Win == UIManager::wins::win, winFlag);
    EXPECT_EQ(Debug::Logged("Enemyremove"), winFlag);
    EXPECT_EQ(arrow->activeSelf(), c.effect == Effect::WinFlagAndArrow);
    EXPECT_EQ(arrow1->activeSelf(), c.effect == Effect::WinFlagAndArrow1);
    EXPECT_EQ(bossComponent->enabled(), c.effect == Effect::BossEnabled);

    RunSeconds(2.9);
    EXPECT_FALSE(WinPanelShown()) << "the win sequence waits 3 s";
    RunSeconds(0.2);
    const bool won = c.effect == Effect::WinPanel;
    EXPECT_EQ(WinPanelShown(), won);
    EXPECT_EQ(LevelIndex(), won ? c.level + 1 : c.level);
    EXPECT_EQ(AdService::CountOf(AdService::Request::ShowInterstitial), won ? 1 : 0);
    EXPECT_EQ(RunOutcome::Get(), won ? "won" : "none");
}

INSTANTIATE_TEST_SUITE_P(ByLevelIndex, MissionRuleTest,
                         ::testing::Values(RuleCase{0, Effect::WinPanel},
                                           RuleCase{1, Effect::WinFlagAndArrow}, RuleCase{2, Effect::WinFlag},
                                           RuleCase{3, Effect::BossEnabled}, RuleCase{4, Effect::WinPanel},
                                           RuleCase{5, Effect::WinFlag},
                                           RuleCase{6, Effect::WinFlagAndArrow1},
                                           RuleCase{7, Effect::WinPanel}, RuleCase{8, Effect::WinPanel},
                                           RuleCase{9, Effect::WinPanel}, RuleCase{10, Effect::Nothing}));

// Rules 4 and 7 hold on every frame once met, but the director starts its win sequence once: the
// panel comes up once, the level index moves once, and no sequence is left pending behind it.
TEST_F(MissionRulesTest, WinningRulesKeepFiringButThePanelShowsOnce) {
    for (int level : {4, 7}) {
        SCOPED_TRACE(level);
        AdService::ClearRequests();
        SetLevelIndex(level);
        LoadMissionScene();
        director->LevelAssign();
        director->leve4 = false;
        KillAllEnemies(level);
        RunSeconds(3.1);
        ASSERT_TRUE(WinPanelShown());
        // Time enough for a second 3 s sequence to finish, which could move the index to level + 2
        // or ask for another interstitial.
        RunSeconds(5);
        EXPECT_EQ(LevelIndex(), level + 1);
        EXPECT_EQ(AdService::CountOf(AdService::Request::ShowInterstitial), 1);

        LoadMissionScene();
        // The first win has moved the stored index on, so it is put back before LevelAssign.
        SetLevelIndex(level);
        director->LevelAssign();
        director->leve4 = false;
        KillAllEnemies(level);
        RunFrames(1);
        // Counted after the frame in which the rule first fires, so the running sequence is
        // included; a rule that started another on each frame would raise the number.
        const int routines = Routines::Count();
        RunSeconds(1);
        EXPECT_EQ(Routines::Count(), routines) << "the rule starts no second sequence";
        RunSeconds(2.1);
        // Hidden by hand: a sequence still waiting would turn it on again within the next 3.1 s.
        winPanel->SetActive(false);
        RunSeconds(3.1);
        EXPECT_FALSE(WinPanelShown()) << "no sequence was left pending";
        EXPECT_EQ(LevelIndex(), level + 1);
    }
}

TEST_F(MissionRulesTest, TheWinPanelHoldsTheLevelIndexAtTheTopOfItsRange) {
    SetLevelIndex(INT_MAX);
    LoadMissionScene();
    // Showing the panel is what moves the index, and INT_MAX + 1 would overflow a signed int, so
    // the value has to stay.
    winPanel->SetActive(true);
    EXPECT_EQ(LevelIndex(), INT_MAX);
}

// Replayed from the menu's first level button, mission 0 wins again, also for a save that has
// recorded its first win already.
TEST_F(MissionRulesTest, FirstMissionWinsOnEveryVisit) {
    const struct {
        const char* visit;
        int storedFlag;
    } rows[] = {{"first", 0}, {"replay", 1}};
    // The rows depend on their order: the first visit stores the flag that the second expects to
    // find.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.visit);
        EXPECT_EQ(PlayerPrefs::GetInt(ProgressKeys::firtlevel), row.storedFlag);
        SetLevelIndex(0);
        LoadMissionScene();
        director->LevelAssign();
        KillAllEnemies(0);
        RunSeconds(3.2);
        EXPECT_TRUE(WinPanelShown());
        EXPECT_EQ(LevelIndex(), 1);
        EXPECT_EQ(PlayerPrefs::GetInt(ProgressKeys::firtlevel), 1);
    }
}

TEST_F(MissionRulesTest, FirstMissionNeedsItsGroupActive) {
    SetLevelIndex(0);
    LoadMissionScene();
    // LevelAssign is not called, so the group stays off. No enemy is left to count, which shows
    // that a count of zero alone does not win.
    KillAllEnemies(0);
    RunSeconds(5);
    EXPECT_FALSE(WinPanelShown());
    EXPECT_EQ(PlayerPrefs::GetInt(ProgressKeys::firtlevel), 0);
}

TEST_F(MissionRulesTest, BossIsEnabledAgainOnEveryFrameOnceTheCountIsZero) {
    SetLevelIndex(3);
    LoadMissionScene();
    director->LevelAssign();
    KillAllEnemies(3);
    RunFrames(1);
    ASSERT_TRUE(bossComponent->enabled());
    // Switched off from outside, the component is back one frame later: the rule does not stop
    // after firing once, so disabling the boss does not last while the count is zero.
    bossComponent->SetEnabled(false);
    RunFrames(1);
    EXPECT_TRUE(bossComponent->enabled());
}

// The rule judges the group from the moment it is on, cut-scene or not.
TEST_F(MissionRulesTest, MissionIsJudgedWhileItsCutsceneRuns) {
    SetLevelIndex(1);
    LoadMissionScene();
    // Emptied before the group comes on, so the first frame after LevelAssign judges a count of
    // zero, long before the 4 s clip is over.
    KillAllEnemies(1);
    director->LevelAssign();
    RunFrames(1);
    EXPECT_TRUE(cameras[1]->activeSelf()) << "cut-scene still running";
    EXPECT_EQ(director->Win, UIManager::wins::win);
}

// Count objects of groups that are off, and switched-off ones, are not counted.
TEST_F(MissionRulesTest, CountCoversActiveObjectsOnly) {
    SetLevelIndex(2);
    LoadMissionScene();
    director->LevelAssign();
    RunFrames(1);
    // The scene holds 20 tagged objects, two in each of ten groups, but group 2 alone is on: the
    // count is 2, and 1 after one is switched off.
    EXPECT_EQ(director->enemyCount(), EnemiesPerGroup);
    EXPECT_TRUE(Debug::Logged(std::to_string(EnemiesPerGroup)));
    enemies[2][0]->SetActive(false);
    RunFrames(1);
    EXPECT_EQ(director->enemyCount(), EnemiesPerGroup - 1);
}

TEST_F(MissionRulesTest, MarkerWithoutAGroupForTheLevelIndexChangesNothing) {
    SetLevelIndex(10);
    LoadMissionScene();
    director->LevelAssign();
    RunSeconds(5);
    for (GameObject* group : groups)
        EXPECT_FALSE(group->activeSelf());
    EXPECT_FALSE(WinPanelShown());
    EXPECT_FALSE(dialogueBox->activeSelf());
}

TEST_F(MissionRulesTest, CreationRegistersTheFirstDirectorAndClearsTheWantedLevel) {
    // Stands in for a value left by an earlier run, to show that creating the director sets it
    // back to 0.
    UIManager::currentlevel = 4;
    LoadMissionScene();
    EXPECT_EQ(UIManager::_instance.get(), director);
    EXPECT_EQ(UIManager::currentlevel, 0);
    EXPECT_TRUE(director->leve4);

    // A reload replaces the scene: the old director is gone, so the new one registers.
    LoadMissionScene();
    EXPECT_EQ(UIManager::_instance.get(), director);
}

TEST_F(MissionRulesTest, WinLogsAndShowsThePanelAfterThreeSeconds) {
    SetLevelIndex(3);
    LoadMissionScene();
    // Called directly, with the enemies alive and no group on, so the wait and the panel are
    // tested apart from the rules.
    director->win();
    EXPECT_TRUE(Debug::Logged("win"));
    RunSeconds(2.9);
    EXPECT_FALSE(WinPanelShown());
    RunSeconds(0.2);
    EXPECT_TRUE(WinPanelShown());
    EXPECT_EQ(LevelIndex(), 4);
}
