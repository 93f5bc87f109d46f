#include <gtest/gtest.h>

#include "MissionFixture.h"
#include "missions/PauseKey.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"

namespace {
class PauseKeyTest : public MissionFixture {
protected:
    void SetUp() override {
        MissionFixture::SetUp();
        LoadMissionScene();
        auto* key = director->gameObject()->AddComponent<PauseKey>();
        key->director = director;
        key->blockingPanels = {gunPanel, winPanel};
    }
    // A press and release of the pause control within one frame.
    void Press(bool pad) {
        if (pad) {
            Input::Feed::PadButton("start", true);
            Input::Feed::PadButton("start", false);
        } else {
            Input::Feed::KeyDown(KeyCode::Escape);
            Input::Feed::KeyUp(KeyCode::Escape);
        }
        RunFrames(1);
    }
};
} // namespace

// Escape and the pad's start button open the pause panel and close it again; game time stops
// while it is up.
TEST_F(PauseKeyTest, EscapeAndStartToggleThePausePanel) {
    for (bool pad : {false, true}) {
        SCOPED_TRACE(pad ? "start" : "escape");
        Press(pad);
        EXPECT_TRUE(pausePanel->activeSelf());
        EXPECT_EQ(Time::timeScale, 0.0f);
        RunFrames(3);
        EXPECT_TRUE(pausePanel->activeSelf()) << "holding nothing keeps the pause";
        Press(pad);
        EXPECT_FALSE(pausePanel->activeSelf());
        EXPECT_EQ(Time::timeScale, 1.0f);
    }
}

// A weapon offer or the win panel answers only to its own buttons.
TEST_F(PauseKeyTest, OtherPanelsKeepThePauseClosed) {
    for (GameObject* panel : {gunPanel, winPanel}) {
        SCOPED_TRACE(panel->name);
        panel->SetActive(true);
        const float scale = Time::timeScale;
        Press(false);
        EXPECT_FALSE(pausePanel->activeSelf());
        EXPECT_EQ(Time::timeScale, scale);
        panel->SetActive(false);
    }
}

// The on-screen pause button hides while any panel is up: paused over a weapon offer or the lose
// panel and resumed, the game ran on behind that panel.
TEST_F(PauseKeyTest, TheOnScreenButtonShowsOnlyWhileNoPanelIsUp) {
    GameObject* button = GameObject::Create("PauseButton");
    director->GetComponent<PauseKey>()->button = button;
    RunFrames(1);
    EXPECT_TRUE(button->activeSelf());
    Press(false);
    EXPECT_FALSE(button->activeSelf()) << "paused";
    Press(false);
    EXPECT_TRUE(button->activeSelf());
    for (GameObject* panel : {gunPanel, winPanel}) {
        SCOPED_TRACE(panel->name);
        panel->SetActive(true);
        RunFrames(1);
        EXPECT_FALSE(button->activeSelf());
        panel->SetActive(false);
        RunFrames(1);
        EXPECT_TRUE(button->activeSelf());
    }
}
