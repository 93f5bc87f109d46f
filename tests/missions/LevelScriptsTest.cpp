/*
 * Exercises small scene scripts one at a time: buttons that leave a scene, the lose panel, a close
 * button, a bobbing arrow and debug keys. Each test attaches the script to a fresh object,
 * triggers it through SendEvent, SetActive, key input or passing time, and reads the result from
 * the active scene, the ad requests, the run outcome or the object itself.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "missions/ArrowMove.h"
#include "missions/LevelLoad.h"
#include "missions/Managing.h"
#include "missions/Ok.h"
#include "missions/ReloadLvl.h"
#include "missions/YouloseAd.h"
#include "platform/ads/AdService.h"
#include "platform/core/ConstructionScope.h"
#include "platform/core/GameObject.h"
#include "platform/core/RunOutcome.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"

namespace {
class LevelScriptsTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        SceneManager::Register("MainMenu", 0, [](Scene&) {});
        SceneManager::Register("Level1", 1, [](Scene&) {});
        SceneManager::Register("Start", 7, [](Scene&) {});
        SceneManager::LoadNow("Start");
    }
    std::string ActiveScene() const { return SceneManager::GetActiveScene().name(); }
};
} // namespace

// Leaving a scene asks for an interstitial at once and does not wait for it.
TEST_F(LevelScriptsTest, SceneExitsRequestAnInterstitialAndLoadAtTheEndOfTheFrame) {
    struct Case {
        const char* handler;
        const char* scene;
    };
    for (const Case c :
         {Case{"LoadLevel", "MainMenu"}, Case{"Quit", "MainMenu"}, Case{"LoadScene", "Level1"}}) {
        SCOPED_TRACE(c.handler);
        SceneManager::LoadNow("Start");
        // The request of the previous case would otherwise still be in the list, which is compared
        // as a whole below.
        AdService::ClearRequests();
        GameObject* buttons = GameObject::Create("Buttons");
        buttons->AddComponent<LevelLoad>();
        buttons->AddComponent<Managing>();
        ASSERT_TRUE(buttons->SendEvent(c.handler, 3));
        EXPECT_EQ(AdService::requests(),
                  std::vector<AdService::Request>{AdService::Request::ShowInterstitial});
        // The handler has returned but no frame has run yet, so the old scene must still be
        // active; the next frame brings the new one.
        EXPECT_EQ(ActiveScene(), "Start");
        RunFrames(1);
        EXPECT_EQ(ActiveScene(), c.scene);
    }
}

TEST_F(LevelScriptsTest, LosePanelShowingMarksTheRunLost) {
    GameObject* panel = GameObject::Create("youlose");
    // Switched off before the script is attached, so that the later SetActive(true) is what marks
    // the run; the "none" in between checks that attaching alone does not.
    panel->SetActive(false);
    panel->AddComponent<YouloseAd>();
    EXPECT_EQ(RunOutcome::Get(), "none");
    panel->SetActive(true);
    EXPECT_EQ(RunOutcome::Get(), "lost");
}

TEST_F(LevelScriptsTest, OkHidesItsPanel) {
    GameObject* panel = GameObject::Create("Panel");
    Ok* ok = GameObject::Create("Close", panel)->AddComponent<Ok>();
    ok->Panel = panel;
    ok->gameObject()->SendEvent("Off");
    EXPECT_FALSE(panel->activeSelf());
}

// The arrow rises from minpos to maxpos in 1/speed seconds, falls back as long, and stands still
// while the game is paused.
TEST_F(LevelScriptsTest, ArrowPingPongsBetweenItsEndsInGameTime) {
    ArrowMove* arrow = GameObject::Create("Arrow")->AddComponent<ArrowMove>();
    arrow->minpos = {0, 1, 0};
    arrow->maxpos = {0, 3, 0};
    // At 0.5 the rise from 1 to 3 takes 2 s, one unit per second: y is 2 after 1 s, 3 after 2 s
    // and back at 1 after 4 s.
    arrow->speed = 0.5f;
    struct Sample {
        double at;
        float y;
    };
    double now = 0;
    for (const Sample s : {Sample{1, 2}, Sample{2, 3}, Sample{3, 2}, Sample{4, 1}, Sample{5, 2}}) {
        RunSeconds(s.at - now);
        now = s.at;
        EXPECT_NEAR(arrow->transform()->position().y, s.y, 0.03) << "at " << s.at << " s";
    }
    // The arrow is half-way up at y = 2 here; one more second of movement would take it to 3.
    Time::timeScale = 0;
    RunSeconds(1);
    EXPECT_NEAR(arrow->transform()->position().y, 2, 0.03);
}

// Keys are looked at in the order 0, 9, 8, 7, 6, 5 and the first one down decides.
TEST_F(LevelScriptsTest, DebugKeysLoadByBuildIndexFirstKeyWins) {
    for (int i = 2; i <= 5; ++i)
        SceneManager::Register("Debug" + std::to_string(i), i, [](Scene&) {});
    struct Case {
        std::vector<KeyCode> keys;
        int buildIndex;
    };
    // The last row holds keys outside the list, so index 7 means that nothing was loaded. In the
    // second row 0 wins although 5 is fed first: the order of checking counts, not that of
    // pressing.
    const Case cases[] = {
        {{KeyCode::Alpha9, KeyCode::Alpha5}, 1},
        {{KeyCode::Alpha5, KeyCode::Alpha0}, 0},
        {{KeyCode::Alpha6, KeyCode::Alpha7}, 3},
        {{KeyCode::Alpha8}, 2},
        {{KeyCode::Alpha6}, 4},
        {{KeyCode::Alpha5}, 5},
        {{KeyCode::Alpha1, KeyCode::Alpha4}, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.buildIndex);
        SceneManager::LoadNow("Start");
        GameObject::Create("Debug")->AddComponent<ReloadLvl>();
        for (KeyCode key : c.keys)
            Input::Feed::KeyDown(key);
        RunFrames(1);
        for (KeyCode key : c.keys)
            Input::Feed::KeyUp(key);
        RunFrames(1);
        EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), c.buildIndex);
    }
}
