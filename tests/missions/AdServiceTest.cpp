#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "platform/ads/AdPanel.h"
#include "platform/ads/AdService.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"

namespace {
class AdServiceTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        SceneManager::Register("AdsA", 20, [](Scene&) {});
        SceneManager::Register("AdsB", 21, [](Scene&) {});
        SceneManager::LoadNow("AdsA");
    }
    static int PanelsUp() {
        int n = 0;
        for (const auto& obj : SceneManager::GetActiveScene().objects())
            n += obj->name == "AdPanel" && !obj->pendingKill() ? 1 : 0;
        return n;
    }
};
using R = AdService::Request;
} // namespace

TEST_F(AdServiceTest, RecordsEveryRequestInOrder) {
    AdService::Start(AdService::configuredPublisherId());
    AdService::FetchRewardedVideo();
    AdService::ShowRewardedVideo();
    AdService::ShowInterstitial();
    AdService::ShowInterstitial();
    EXPECT_EQ(AdService::requests(), (std::vector<R>{R::Start, R::FetchRewardedVideo, R::ShowRewardedVideo,
                                                     R::ShowInterstitial, R::ShowInterstitial}));
    EXPECT_TRUE(AdService::started());
    EXPECT_EQ(AdService::publisherId(), AdService::configuredPublisherId());
}

// An advert shows even before the service was started, and only one panel is ever up.
TEST_F(AdServiceTest, InterstitialIsAPanelOverEverythingThatTheCloseButtonRemoves) {
    AdService::ShowInterstitial();
    AdService::ShowInterstitial();
    RunSeconds(AdService::InterstitialHoldSeconds + 0.1);
    AdPanel* panel = AdPanel::Current();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(PanelsUp(), 1);
    ASSERT_TRUE(GameObject::Find("Close")->SendEvent("Click"));
    RunFrames(1);
    EXPECT_EQ(AdPanel::Current(), nullptr);
    EXPECT_EQ(PanelsUp(), 0);
}

// The game never waits on an advert: the panel survives the scene change that usually follows
// the request and goes by itself after a few seconds of real time, paused game or not.
TEST_F(AdServiceTest, PanelOutlivesASceneLoadAndClosesByItself) {
    AdService::ShowInterstitial();
    SceneManager::LoadScene("AdsB");
    Time::timeScale = 0;
    RunFrames(1);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "AdsB");
    EXPECT_EQ(PanelsUp(), 1);
    RunSeconds(AdService::InterstitialHoldSeconds + AdPanel::ShownSeconds + 0.1);
    EXPECT_EQ(PanelsUp(), 0);
}

// The card waits so the result it follows is seen, then shows what the content gave it.
TEST_F(AdServiceTest, InterstitialWaitsBeforeCoveringTheScreenAndShowsTheHouseCard) {
    AdService::SetHouseCard([] { return HouseCard{"The weapon shop", {"Your balance: 40 points"}}; });
    AdService::ShowInterstitial();
    auto shown = [] { return AdPanel::Current() && AdPanel::Current()->GetComponent<Canvas>()->enabled(); };
    RunSeconds(AdService::InterstitialHoldSeconds - 0.2);
    EXPECT_FALSE(shown()) << "nothing covers the screen yet";
    RunSeconds(0.4);
    EXPECT_TRUE(shown());
    bool balanceShown = false;
    for (const auto& obj : SceneManager::GetActiveScene().objects())
        if (const Text* t = obj->GetComponent<Text>()) balanceShown |= t->text == "Your balance: 40 points";
    EXPECT_TRUE(balanceShown);
    AdService::SetHouseCard({});
}
