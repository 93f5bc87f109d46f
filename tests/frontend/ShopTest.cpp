/*
 * Opens the real shop scenes with a chosen balance and checks buying, the reward videos, the item
 * carousel and the ways out. OpenShop stores the balance before loading the scene, then fetches
 * the till and the carousel. Purchases are judged by the stored balance and unlock keys as well as
 * by what is visible, so a change must keep the two in step.
 */
#include <gtest/gtest.h>

#include <string>

#include "EngineFixture.h"
#include "content/ContentScenes.h"
#include "content/frontend/ShopScene.h"
#include "frontend/Buy.h"
#include "frontend/CarSelector.h"
#include "missions/ProgressKeys.h"
#include "platform/ads/AdService.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Text.h"

// The real shop scenes, opened with a balance.
class ShopTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ContentScenes::RegisterAll();
    }
    // The Highscore key is the money spent here. Both pointers are fetched again at each opening,
    // because they belong to the scene just loaded.
    void OpenShop(int balance, const char* scene = ShopScene::kFromMenu) {
        PlayerPrefs::SetInt(ProgressKeys::Highscore, balance);
        ASSERT_TRUE(SceneManager::LoadNow(scene));
        RunFrames(1);
        till = GameObject::Find("Shop")->GetComponent<Buy>();
        carousel = CarSelector::_instance.get();
        ASSERT_NE(carousel, nullptr);
    }
    static void Press(const char* name) {
        GameObject* go = GameObject::Find(name);
        ASSERT_NE(go, nullptr) << name;
        ASSERT_TRUE(go->SendEvent("Click")) << name;
    }
    // False for an object that is not found as well as for one that is off, itself or through a
    // parent.
    static bool Shown(const char* name) {
        GameObject* go = GameObject::Find(name);
        return go && go->activeInHierarchy();
    }
    // Moves forward only, so the item must be an existing index no lower than the one on show; the
    // arrow stops at the last item and the loop would not end.
    void ShowItem(int item) {
        while (carousel->count < item)
            Press("NextItem");
        RunFrames(1);
    }
    static int Balance() { return PlayerPrefs::GetInt(ProgressKeys::Highscore); }
    static std::string Scene() { return SceneManager::GetActiveScene().name(); }

    Buy* till = nullptr;
    CarSelector* carousel = nullptr;
};

// Buying writes the item's own unlock value and nothing for an item the balance does not cover.
TEST_F(ShopTest, BuyingSpendsTheBalanceAndWritesTheUnlockKey) {
    struct Case {
        int item;
        int balance;
        const char* key;
        // Differs by item: 1, 2 and 3 for the first, second and third.
        int unlockedValue;
        bool bought;
    };
    const int sword = ShopScene::kPrices[0], pistol = ShopScene::kPrices[1], rifle = ShopScene::kPrices[2];
    // Covers the limits: the exact price is enough and leaves 0, the price plus 7 leaves 7, and
    // one short of the price buys nothing.
    const Case cases[] = {
        {0, sword, ProgressKeys::locks1, 1, true},      {1, pistol, ProgressKeys::locks2, 2, true},
        {2, rifle + 7, ProgressKeys::lockss3, 3, true}, {1, pistol - 1, ProgressKeys::locks2, 2, false},
        {0, 0, ProgressKeys::locks1, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.item) + " with " + std::to_string(c.balance));
        // Without this the sword bought in the first case would still be owned in the last one,
        // which expects it locked.
        PlayerPrefs::DeleteAll();
        OpenShop(c.balance);
        ShowItem(c.item);
        EXPECT_TRUE(Shown("Buybtn1"));
        EXPECT_EQ(GameObject::Find("scoretext1")->GetComponentInChildren<Text>()->text,
                  std::to_string(ShopScene::kPrices[static_cast<size_t>(c.item)]));
        Press("Buybtn1");
        RunFrames(1);
        const int price = ShopScene::kPrices[static_cast<size_t>(c.item)];
        EXPECT_EQ(PlayerPrefs::GetInt(c.key), c.bought ? c.unlockedValue : 0);
        EXPECT_EQ(Balance(), c.bought ? c.balance - price : c.balance);
        // A refusal shows the message and keeps the price up; a purchase hides the price and
        // offers the play button instead.
        EXPECT_EQ(Shown("NotBought"), !c.bought);
        EXPECT_EQ(Shown("Playbtn"), c.bought);
        EXPECT_EQ(Shown("Amoutimage"), !c.bought);
        if (c.bought) {
            // Besides the unlock key, buying stores the item's index, counted from zero, as the
            // chosen one.
            EXPECT_EQ(PlayerPrefs::GetInt(ProgressKeys::lock1), c.item);
            EXPECT_EQ(till->scoretext->text, std::to_string(c.balance - price));
        }
    }
}

TEST_F(ShopTest, TheNotEnoughMessageGoesAfterTwoAndAHalfSeconds) {
    OpenShop(0);
    Press("Buybtn1");
    // Samples a tenth of a second on either side of the limit: still there at 2.4 seconds, gone by
    // 2.6.
    RunSeconds(2.4);
    EXPECT_TRUE(Shown("NotBought"));
    RunSeconds(0.2);
    EXPECT_FALSE(Shown("NotBought"));
}

// A stale click, the pad or a script pressing buy again must not charge for what is owned.
TEST_F(ShopTest, ASecondBuyOfTheSameItemChargesNothing) {
    OpenShop(1000);
    Press("Buybtn1");
    RunFrames(1);
    const int after = Balance();
    ASSERT_EQ(after, 1000 - ShopScene::kPrices[0]);
    // Calls the purchase directly and then by event, without going through the button, so the
    // check for an owned item has to be in Buy1 itself.
    till->Buy1();
    GameObject::Find("Shop")->SendEvent("Buy1");
    RunFrames(1);
    EXPECT_EQ(Balance(), after);
    // The till's own balance must match the stored one.
    EXPECT_EQ(till->balance(), after);
    EXPECT_EQ(PlayerPrefs::GetInt(ProgressKeys::locks1), 1);
}

TEST_F(ShopTest, VideosAddFiftyEachAndCountTowardsAPurchase) {
    // Starts 150 short, which three videos at 50 each make up exactly, so the purchase leaves 0.
    OpenShop(ShopScene::kPrices[0] - 150);
    for (int i = 0; i < 3; ++i)
        Press("Watchvideo");
    EXPECT_EQ(Balance(), ShopScene::kPrices[0]);
    EXPECT_EQ(AdService::CountOf(AdService::Request::ShowRewardedVideo), 3);
    Press("Buybtn1");
    EXPECT_EQ(Balance(), 0);
    EXPECT_EQ(PlayerPrefs::GetInt(ProgressKeys::locks1), 1);
}

TEST_F(ShopTest, OpeningTheShopBanksTheLastVisit) {
    PlayerPrefs::SetInt(ProgressKeys::CurScore, 70);
    OpenShop(30, ShopScene::kFromMission);
    // The 70 from the last visit is added to the stored 30, and CurScore is cleared so that it
    // cannot be counted twice.
    EXPECT_EQ(Balance(), 100);
    EXPECT_EQ(PlayerPrefs::GetInt(ProgressKeys::CurScore), 0);
    // The text set on opening begins with a space; the one set after a purchase does not.
    EXPECT_EQ(till->scoretext->text, " 100");
}

// One item on show at a time; the arrows stop at the ends.
TEST_F(ShopTest, TheCarouselShowsOneItemAndStopsAtTheEnds) {
    OpenShop(0);
    // One digit per model in the order sword, pistol, rifle, so "010" means that only the pistol
    // is on show.
    auto shownModels = [] {
        std::string out;
        for (const char* m : {"SwordModel", "PistolModel", "RifleModel"})
            out += Shown(m) ? "1" : "0";
        return out;
    };
    EXPECT_EQ(shownModels(), "100");
    EXPECT_FALSE(Shown("Previous"));
    // The arrow is hidden at this end, so the method is called directly to show that it keeps the
    // limit itself. Next is tried the same way at the last index, 2.
    carousel->previus();
    EXPECT_EQ(carousel->count, 0);
    Press("NextItem");
    RunFrames(1);
    EXPECT_EQ(shownModels(), "010");
    EXPECT_TRUE(Shown("Previous"));
    EXPECT_TRUE(Shown("RequirementPistol"));
    EXPECT_FALSE(Shown("RequirementSword"));
    Press("NextItem");
    RunFrames(1);
    EXPECT_FALSE(Shown("NextItem"));
    carousel->Next();
    EXPECT_EQ(carousel->count, 2);
    EXPECT_EQ(shownModels(), "001");
}

TEST_F(ShopTest, EachShopLeadsBackWhereItWasOpenedFromAndPlayLeadsToTheColours) {
    struct Case {
        const char* shop;
        const char* button;
        const char* scene;
    };
    // Owning the first item is what makes the play button available. OpenShop writes only the
    // balance, so this holds for all three cases.
    PlayerPrefs::SetInt(ProgressKeys::locks1, 1);
    for (const Case c :
         {Case{ShopScene::kFromMenu, "Back", "MainMenu"}, Case{ShopScene::kFromMission, "Back", "Level1"},
          Case{ShopScene::kFromMenu, "Playbtn", "Colour selection"}}) {
        SCOPED_TRACE(std::string(c.shop) + " " + c.button);
        OpenShop(0, c.shop);
        Press(c.button);
        RunFrames(1);
        EXPECT_EQ(Scene(), c.scene);
    }
}
