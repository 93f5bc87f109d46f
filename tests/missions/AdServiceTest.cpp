#include <functional>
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

// An advert that goes with a scene change covers the outgoing scene's last frame (on screen while
// the next one loads) and never the scene loaded after it, whichever of the two was asked first.
TEST_F(AdServiceTest, AnAdvertCoversTheSceneChangeAndNotTheNextScene) {
    struct Case {
        const char* name;
        std::function<void()> ask;
    };
    const Case cases[] = {
        {"advert, then the load",
         [] {
             AdService::ShowInterstitial();
             SceneManager::LoadScene("AdsB");
         }},
        {"the load, then the advert",
         [] {
             SceneManager::LoadScene("AdsB");
             AdService::ShowInterstitial();
         }},
        {"an advert still waiting from an earlier frame",
         [this] {
             AdService::ShowInterstitial();
             RunFrames(3);
             SceneManager::LoadScene("AdsB");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneManager::LoadNow("AdsA");
        c.ask();
        ASSERT_NE(AdPanel::Current(), nullptr);
        EXPECT_TRUE(AdPanel::Current()->shown()) << "drawn in the frame before the load";
        RunFrames(1);
        EXPECT_EQ(SceneManager::GetActiveScene().name(), "AdsB");
        for (double t = 0; t < AdService::InterstitialHoldSeconds + AdPanel::ShownSeconds; t += 0.5) {
            EXPECT_EQ(PanelsUp(), 0);
            EXPECT_EQ(AdPanel::Current(), nullptr);
            RunSeconds(0.5);
        }
    }
}

// The game never waits on an advert: it goes by itself after a few seconds of real time, paused
// game or not.
TEST_F(AdServiceTest, PanelClosesByItselfInAPausedGame) {
    AdService::ShowInterstitial();
    Time::timeScale = 0;
    RunSeconds(AdService::InterstitialHoldSeconds + 0.1);
    EXPECT_EQ(PanelsUp(), 1);
    RunSeconds(AdPanel::ShownSeconds);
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
