#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "content/level1/Level1Canvas.h"
#include "missions/ProgressKeys.h"
#include "missions/ScoreManager.h"
#include "missions/UIManager.h"
#include "platform/core/ConstructionScope.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace {
// The in-level canvas on a bare director: what each on-screen button does when pressed, the way a
// script's press action or a click reaches it.
class Level1CanvasTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        PlayerPrefs::DeleteAll();
        SceneManager::Register("MainMenu", 0, [](Scene&) {});
        SceneManager::Register("Level1", 1, [this](Scene&) { Build(); });
        SceneManager::Register("Weapon selection 1", 3, [](Scene&) {});
        SceneManager::LoadNow("Level1");
    }
    void Build() {
        director = GameObject::Create("UIManager")->AddComponent<UIManager>();
        panels = Level1Canvas::Build(*director);
    }
    static void Press(GameObject* panel, const char* button) {
        GameObject* target = panel->transform()->Find(button)->gameObject();
        ASSERT_TRUE(target->SendEvent("Click")) << button;
    }
    static std::string ActiveScene() { return SceneManager::GetActiveScene().name(); }

    UIManager* director = nullptr;
    Level1Canvas::Panels panels;
};
} // namespace

TEST_F(Level1CanvasTest, StartsWithEveryPanelHiddenAndAnEmptyWantedLevel) {
    for (GameObject* panel :
         {panels.Diloguebox, panels.Pausepanel, panels.gunbox, panels.Youwon, panels.youlose})
        EXPECT_FALSE(panel->activeSelf()) << panel->name;
    for (GameObject* star : panels.stars)
        EXPECT_FALSE(star->activeSelf());
    EXPECT_EQ(panels.enemyimage->fillAmount(), 0.0f);
    EXPECT_EQ(director->Diloguebox.get(), panels.Diloguebox);
    EXPECT_EQ(director->DilogueText.get(), panels.DilogueText);
    EXPECT_EQ(director->enemyimage.get(), panels.enemyimage);
    EXPECT_EQ(director->stars.size(), 5u);
}

// The canvas draws its children in order: the enemies' health bars come first, so the HUD and every
// panel cover them (a bar showed over the lose panel), and five empty places show a wanted level of none.
TEST_F(Level1CanvasTest, EnemyBarsDrawUnderEverythingAndTheWantedStarsShowTheirPlaces) {
    const auto& layers = panels.canvas->transform()->children();
    ASSERT_FALSE(layers.empty());
    EXPECT_EQ(layers.front(), panels.enemyBars->transform());
    for (int i = 0; i < 5; ++i) {
        const GameObject* slot = GameObject::Find("starSlot" + std::to_string(i));
        ASSERT_NE(slot, nullptr);
        EXPECT_TRUE(slot->activeInHierarchy());
    }
}

// Keyboard and pad: a panel that holds the game takes the highlight as it comes up; the win panel and
// the dialogue box, under which the game runs on, take none.
TEST_F(Level1CanvasTest, PanelsThatHoldTheGameTakeTheHighlight) {
    const struct {
        GameObject* panel;
        const char* first;
    } rows[] = {{panels.Pausepanel, "Resume"},
                {panels.youlose, "Restart"},
                {panels.gunbox, "No"},
                {panels.Youwon, nullptr},
                {panels.Diloguebox, nullptr}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.panel->name);
        EventSystem::SetSelected(nullptr);
        row.panel->SetActive(true);
        RunFrames(1);
        Selectable* selected = EventSystem::currentSelected();
        if (row.first) {
            ASSERT_NE(selected, nullptr);
            EXPECT_EQ(selected->gameObject(), row.panel->transform()->Find(row.first)->gameObject());
        } else {
            EXPECT_EQ(selected, nullptr);
        }
        row.panel->SetActive(false);
    }
}

// The win panel says what was won: the points of this visit and the mission that comes next, or the
// points alone once the campaign is done.
TEST_F(Level1CanvasTest, TheWinPanelGivesTheResult) {
    auto* keeper = GameObject::Create("ScoreManager")->AddComponent<ScoreManager>();
    RunFrames(1);
    for (int i = 0; i < 3; ++i)
        keeper->ScorAddUpdate(10);
    const struct {
        int level;
        const char* title;
        const char* result;
    } rows[] = {
        {0, "Mission complete", "Score 30 - next: mission 2 of 10"},
        {9, "Campaign complete!", "Score 30"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.level);
        PlayerPrefs::SetInt("Levels", row.level);
        panels.Youwon->SetActive(true);
        const Transform* panel = panels.Youwon->transform();
        EXPECT_EQ(panel->Find("Title/Label")->GetComponent<Text>()->text, row.title);
        EXPECT_EQ(panel->Find("ResultBox")->GetComponentInChildren<Text>()->text, row.result);
        panels.Youwon->SetActive(false);
    }
}

TEST_F(Level1CanvasTest, PauseAndResumeButtons) {
    Press(panels.canvas, "PauseButton");
    EXPECT_EQ(Time::timeScale, 0.0f);
    EXPECT_TRUE(panels.Pausepanel->activeSelf());
    EXPECT_FALSE(panels.PauseButton->activeSelf());
    Press(panels.Pausepanel, "Resume");
    EXPECT_EQ(Time::timeScale, 1.0f);
    EXPECT_FALSE(panels.Pausepanel->activeSelf());
    EXPECT_TRUE(panels.PauseButton->activeSelf());
}

TEST_F(Level1CanvasTest, PanelButtonsLoadTheirScenes) {
    const auto pressAndRun = [&](GameObject* panel, const char* button) {
        panel->SetActive(true);
        Press(panel, button);
        RunFrames(1);
    };
    pressAndRun(panels.Youwon, "Next");
    EXPECT_EQ(ActiveScene(), "Level1");
    EXPECT_EQ(PlayerPrefs::GetInt(ProgressKeys::Levels), 1)
        << "showing the win panel stored the next mission";
    pressAndRun(panels.youlose, "Restart");
    EXPECT_EQ(ActiveScene(), "Level1");
    pressAndRun(panels.gunbox, "Yes");
    EXPECT_EQ(ActiveScene(), "Weapon selection 1");
    SceneManager::LoadNow("Level1");
    pressAndRun(panels.youlose, "Main menu");
    EXPECT_EQ(ActiveScene(), "MainMenu");
}

TEST_F(Level1CanvasTest, DialogueOkAndWeaponNoCloseTheirPanels) {
    director->DilogueBoxon("Go");
    EXPECT_EQ(panels.DilogueText->text, "Go");
    Press(panels.Diloguebox, "Ok");
    EXPECT_FALSE(panels.Diloguebox->activeSelf());

    panels.gunbox->SetActive(true);
    Time::timeScale = 0;
    Press(panels.gunbox, "No");
    EXPECT_FALSE(panels.gunbox->activeSelf());
    EXPECT_EQ(Time::timeScale, 1.0f);
}
