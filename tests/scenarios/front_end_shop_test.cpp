/*
 * Walks one continuous path from the city through the menu and the shop and back, changing scenes
 * by sending Click to named buttons. PlayerPrefs carries the score, balance and unlock between
 * scenes, so each stage depends on the one before it. Objects are looked up again after a scene
 * change instead of being kept.
 */
#include <gtest/gtest.h>

#include <string>

#include "EngineFixture.h"
#include "app/Bot.h"
#include "content/ContentScenes.h"
#include "content/frontend/ShopScene.h"
#include "frontend/CarSelector.h"
#include "hero/HeroCtrl.h"
#include "missions/ProgressKeys.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/input/KeyCode.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Text.h"

namespace {
class FrontEndShopScenario : public EngineFixture {
protected:
    // The ASSERT macros need a void function, and a failure here returns only from Press, not from
    // the test that called it.
    void Press(const char* name) {
        GameObject* go = GameObject::Find(name);
        ASSERT_NE(go, nullptr) << name;
        ASSERT_TRUE(go->SendEvent("Click")) << name;
        RunFrames(1);
    }
    static std::string ActiveScene() { return SceneManager::GetActiveScene().name(); }
    static std::string TextOf(const char* name) {
        return GameObject::Find(name)->GetComponentInChildren<Text>()->text;
    }
};
} // namespace

// The player's road: the bot wins the first mission, the win panel's menu button returns to the
// menu, which shows the points; the shop (topped up with videos) sells the pistol, and back in the
// city the weapon key selects it.
TEST_F(FrontEndShopScenario, PointsWonInAMissionBuyThePistolThatTheHeroThenCarries) {
    ContentScenes::RegisterAll();
    PlayerPrefs::SetInt(ProgressKeys::Levels, 0);
    ASSERT_TRUE(SceneManager::LoadNow("Level1"));
    {
        // The block drops the bot handle once the mission is won, before the test presses buttons
        // itself.
        auto bot = Bot::Start();
        // Waits at most 90 * 50 = 4500 frames, which is 90 seconds at 50 frames a second, and
        // stops as soon as the bot is done.
        for (int frame = 0; frame < 90 * 50 && !bot->done(); ++frame)
            RunFrames(1);
        ASSERT_TRUE(bot->done()) << "mission 0 not won";
    }
    const int earned = PlayerPrefs::GetInt(ProgressKeys::CurScore);
    ASSERT_GT(earned, 0);

    Press("Main menu");
    RunFrames(1);
    ASSERT_EQ(ActiveScene(), "MainMenu");
    EXPECT_EQ(TextOf("TotallScore"), std::to_string(earned));

    Press("Shop");
    ASSERT_EQ(ActiveScene(), "Weapon selection");
    const int pistol = ShopScene::kPrices[1];
    while (PlayerPrefs::GetInt(ProgressKeys::Highscore) < pistol)
        Press("Watchvideo");
    // Read again after the top-up, which may pass the price: with a price of 1000 and a balance of
    // 1200, the purchase must leave 200.
    const int balance = PlayerPrefs::GetInt(ProgressKeys::Highscore);
    Press("NextItem");
    ASSERT_EQ(CarSelector::_instance->count, 1);
    Press("Buybtn1");
    EXPECT_EQ(PlayerPrefs::GetInt(ProgressKeys::locks2), ProgressKeys::PistolUnlocked);
    EXPECT_EQ(PlayerPrefs::GetInt(ProgressKeys::Highscore), balance - pistol);
    EXPECT_TRUE(GameObject::Find("Playbtn")->activeInHierarchy());

    Press("Back");
    ASSERT_EQ(ActiveScene(), "MainMenu");
    Press("Play");
    ASSERT_EQ(ActiveScene(), "Level1");
    HeroCtrl* hero = GameObject::FindWithTag("Player")->GetComponent<HeroCtrl>();
    RunSeconds(1);
    Input::Feed::KeyDown(KeyCode::Q);
    RunFrames(2);
    Input::Feed::KeyUp(KeyCode::Q);
    RunFrames(2);
    EXPECT_EQ(hero->weaponState, HeroCtrl::WeaponState::Pistol);
}
