/*
 * Loads the gameplay scene at chosen campaign positions, opens its win panel and checks the title
 * and the saved progress.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "content/ContentScenes.h"
#include "missions/ProgressKeys.h"
#include "missions/UIManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Text.h"

class CampaignEndTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ContentScenes::RegisterAll();
    }
};

// The win panel of the last mission says the whole campaign is won; the others name the mission.
TEST_F(CampaignEndTest, TheLastWinPanelSaysTheCampaignIsComplete) {
    struct Case {
        int level;
        const char* title;
    };
    for (const Case c :
         {Case{0, "Mission complete"}, Case{8, "Mission complete"}, Case{9, "Campaign complete!"}}) {
        SCOPED_TRACE(c.level);
        // Stored before the load, so that the scene starts on this mission.
        PlayerPrefs::SetInt(ProgressKeys::Levels, c.level);
        ASSERT_TRUE(SceneManager::LoadNow("Level1"));
        GameObject* panel = UIManager::_instance->Youwon.get();
        panel->SetActive(true);
        // Showing the panel is what advances the saved level. Mission 8 therefore leaves 9 stored,
        // yet its title must still be the ordinary one.
        EXPECT_EQ(PlayerPrefs::GetInt(ProgressKeys::Levels), c.level + 1);
        EXPECT_EQ(panel->transform()->Find("Title/Label")->GetComponent<Text>()->text, c.title);
    }
}
