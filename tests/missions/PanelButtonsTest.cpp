#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "MissionFixture.h"
#include "missions/ProgressKeys.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/prefs/PlayerPrefs.h"

namespace {
class PanelButtonsTest : public MissionFixture {
protected:
    void SetUp() override {
        MissionFixture::SetUp();
        LoadMissionScene();
    }
    std::string ActiveScene() const { return SceneManager::GetActiveScene().name(); }
};
} // namespace

// Each button leaves the paused states by setting the time scale back to 1 first, and loads what
// it names at the end of the frame; the handler registry reaches every one of them by name.
TEST_F(PanelButtonsTest, ButtonsRestoreTheTimeScaleAndLoadTheirScene) {
    struct Case {
        const char* button;
        const char* scene;
        int buildsAfter;
    };
    const Case cases[] = {
        {"Restart", "Level1", 2},    {"Next", "Level1", 2},
        {"MainMenu", "MainMenu", 1}, {"Yesselection", "Weapon selection 1", 1},
        {"GameResume", "Level1", 1}, {"No", "Level1", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        LoadMissionScene();
        builds = 1;
        Time::timeScale = 0;
        ASSERT_TRUE(director->gameObject()->SendEvent(c.button));
        EXPECT_EQ(Time::timeScale, 1.0f);
        RunFrames(1);
        EXPECT_EQ(ActiveScene(), c.scene);
        EXPECT_EQ(builds, c.buildsAfter);
        if (ActiveScene() != "Level1") SceneManager::LoadNow("Level1");
    }
}

TEST_F(PanelButtonsTest, PauseTwiceThenResumeOnceRunsTheGameWithThePanelHidden) {
    director->GamePuase();
    EXPECT_EQ(Time::timeScale, 0.0f);
    EXPECT_TRUE(pausePanel->activeSelf());
    director->GamePuase();
    director->GameResume();
    EXPECT_EQ(Time::timeScale, 1.0f);
    EXPECT_FALSE(pausePanel->activeSelf());
}

TEST_F(PanelButtonsTest, NoClosesTheWeaponPanel) {
    gunPanel->SetActive(true);
    Time::timeScale = 0;
    director->No();
    EXPECT_FALSE(gunPanel->activeSelf());
    EXPECT_EQ(Time::timeScale, 1.0f);
}

// After a win both Next and Restart start the next mission; after a defeat both replay it.
TEST_F(PanelButtonsTest, NextAndRestartContinueAfterAWinAndReplayAfterADefeat) {
    for (const char* button : {"Next", "Restart"}) {
        SCOPED_TRACE(button);
        SetLevelIndex(4);
        LoadMissionScene();
        winPanel->SetActive(true);
        director->gameObject()->SendEvent(button);
        RunFrames(1);
        EXPECT_EQ(LevelIndex(), 5);

        Time::timeScale = 0;
        director->gameObject()->SendEvent(button);
        RunFrames(1);
        EXPECT_EQ(LevelIndex(), 5);
        EXPECT_EQ(Time::timeScale, 1.0f);
    }
}

TEST_F(PanelButtonsTest, DialogueBoxShowsTheGivenText) {
    director->DilogueBoxon("Go");
    EXPECT_TRUE(dialogueBox->activeSelf());
    EXPECT_EQ(DialogueText(), "Go");
}

// The reloaded scene's score keeper starts from 0 and would overwrite "CurScore" with its first
// award, so Restart and Next bank the visit's points before reloading.
TEST_F(PanelButtonsTest, RestartAndNextBankThePointsBeforeTheReload) {
    for (const char* button : {"Restart", "Next"}) {
        SCOPED_TRACE(button);
        LoadMissionScene();
        PlayerPrefs::SetInt(ProgressKeys::Highscore, 5);
        PlayerPrefs::SetInt(ProgressKeys::CurScore, 30);
        ASSERT_TRUE(director->gameObject()->SendEvent(button));
        RunFrames(1);
        EXPECT_EQ(PlayerPrefs::GetInt(ProgressKeys::Highscore), 35);
        EXPECT_EQ(PlayerPrefs::GetInt(ProgressKeys::CurScore), 0);
    }
}
