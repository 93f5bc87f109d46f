#include <gtest/gtest.h>

#include "MissionFixture.h"
#include "platform/ads/AdService.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

namespace {
class WinSequenceTest : public MissionFixture {
protected:
    void SetUp() override {
        MissionFixture::SetUp();
        SetLevelIndex(5);
        LoadMissionScene();
        starter = GameObject::Create("MissionVan")->AddComponent<Behaviour>();
    }
    Behaviour* starter = nullptr;
};
} // namespace

// A win sequence started by another component runs on that component: it dies with its object.
TEST_F(WinSequenceTest, RunsOnItsStarterAndStopsWhenTheStarterGoes) {
    enum class Fate { Stays, Destroyed, SwitchedOff };
    for (Fate fate : {Fate::Stays, Fate::Destroyed, Fate::SwitchedOff}) {
        SCOPED_TRACE(static_cast<int>(fate));
        LoadMissionScene();
        starter = GameObject::Create("MissionVan")->AddComponent<Behaviour>();
        starter->StartCoroutine(director->youwon());
        RunSeconds(1);
        if (fate == Fate::Destroyed) Object::Destroy(starter->gameObject());
        if (fate == Fate::SwitchedOff) starter->gameObject()->SetActive(false);
        RunSeconds(2.5);
        EXPECT_EQ(WinPanelShown(), fate == Fate::Stays);
    }
}

TEST_F(WinSequenceTest, TwoSequencesASecondApartShowThePanelOnce) {
    director->StartCoroutine(director->youwon());
    RunSeconds(1);
    starter->StartCoroutine(director->youwon());
    RunSeconds(1.9);
    EXPECT_FALSE(WinPanelShown());
    RunSeconds(0.2);
    EXPECT_TRUE(WinPanelShown());
    RunSeconds(2);
    EXPECT_EQ(LevelIndex(), 6);
    EXPECT_EQ(AdService::CountOf(AdService::Request::ShowInterstitial), 1);
}

// Closing the win panel and showing it again advances the level index a second time.
TEST_F(WinSequenceTest, EveryShowingOfThePanelAdvancesTheLevelIndex) {
    winPanel->SetActive(true);
    winPanel->SetActive(false);
    director->StartCoroutine(director->youwon());
    RunSeconds(3.1);
    EXPECT_EQ(LevelIndex(), 7);
    EXPECT_EQ(AdService::CountOf(AdService::Request::ShowInterstitial), 2);
}

// Once the mission is won the objective is done with: the win panel takes down the dialogue box,
// and a cut-scene that ends after the win puts up no objective over the panel.
TEST_F(WinSequenceTest, TheWinPanelLeavesNoObjectiveInTheDialogueBox) {
    const struct {
        const char* when;
        double wonAfter;
    } rows[] = {{"objective read, not closed", 8}, {"won during the cut-scene", 1}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.when);
        SetLevelIndex(9);
        LoadMissionScene();
        director->LevelAssign();
        RunSeconds(row.wonAfter);
        EXPECT_EQ(dialogueBox->activeSelf(), row.wonAfter > 4.5) << "the cut-scene lasts 4.5 s";
        director->win();
        RunSeconds(3.1);
        EXPECT_TRUE(WinPanelShown());
        EXPECT_FALSE(dialogueBox->activeSelf());
        RunSeconds(6);
        EXPECT_FALSE(dialogueBox->activeSelf());
    }
}

TEST_F(WinSequenceTest, PausedSequenceWaitsInGameTime) {
    director->StartCoroutine(director->youwon());
    director->GamePuase();
    RunSeconds(5);
    EXPECT_FALSE(WinPanelShown());
    director->GameResume();
    RunSeconds(3.1);
    EXPECT_TRUE(WinPanelShown());
}
