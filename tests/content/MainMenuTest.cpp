/*
 * Works the main menu through its buttons: the scene is loaded anew for each test, a Click event
 * is sent to a button found by name, and the saved scores, the active scene or a screen's active
 * state are checked afterwards.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "content/ContentScenes.h"
#include "missions/ProgressKeys.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/ControlsScreen.h"

class MainMenuTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ContentScenes::RegisterAll();
        ASSERT_TRUE(SceneManager::LoadNow("MainMenu"));
        // Gives the scene's behaviours a frame to run Start before a test clicks anything.
        RunFrames(1);
    }
};

TEST_F(MainMenuTest, PlayBanksThePointsAndStartsTheCity) {
    PlayerPrefs::SetInt(ProgressKeys::CurScore, 40);
    PlayerPrefs::SetInt(ProgressKeys::Highscore, 100);
    ASSERT_TRUE(GameObject::Find("Play")->SendEvent("Click"));
    RunFrames(1);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Level1");
    // 100 + 40 = 140: the current score is added to the stored one, not compared with it, and then
    // goes back to 0.
    EXPECT_EQ(PlayerPrefs::GetInt(ProgressKeys::Highscore), 140);
    EXPECT_EQ(PlayerPrefs::GetInt(ProgressKeys::CurScore), 0);
}

TEST_F(MainMenuTest, ControlsButtonOpensTheControlsScreen) {
    GameObject* screen = GameObject::Find("Canvas")->transform()->Find("ControlsScreen")->gameObject();
    EXPECT_FALSE(screen->activeSelf());
    ASSERT_TRUE(GameObject::Find("Controls")->SendEvent("Click"));
    EXPECT_TRUE(screen->activeSelf());
}
