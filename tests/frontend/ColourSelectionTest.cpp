/*
 * Drives the colour selection scene as a player would, by sending clicks to named objects, and
 * checks what reaches the models, the stored preferences and the next scene. Two choices are
 * followed: the paint colour, which Play writes to PlayerPrefs, and the car variant, which travels
 * in the static DataHandler::carSel. The fixture registers the game's real scenes, so the tests
 * depend on the object names used in them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "content/ContentScenes.h"
#include "frontend/CarSelection.h"
#include "frontend/DataHandler.h"
#include "frontend/DataImplementation.h"
#include "missions/ProgressKeys.h"
#include "platform/core/ConstructionScope.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/SkeletonRenderer.h"

class ColourSelectionTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ContentScenes::RegisterAll();
    }
    // Loads at once, then runs a frame so that the new scene's start-up code is done before the
    // test looks. A failed ASSERT leaves only this helper, not the calling test.
    void Load(const char* scene) {
        ASSERT_TRUE(SceneManager::LoadNow(scene));
        RunFrames(1);
    }
    static CarSelection* Picker() { return GameObject::Find("ColourPicker")->GetComponent<CarSelection>(); }
    static Color PaintOf(const char* model) {
        return GameObject::Find(model)->GetComponent<SkeletonRenderer>()->material.color;
    }
    // Gives one digit per variant in the order Classic, Stealth, Arctic, Gold, so "0010" means
    // that only Arctic is on. A variant that is not found reads as 0, just like one switched off.
    static std::string ShownVariants() {
        std::string out;
        for (const char* v : {"VariantClassic", "VariantStealth", "VariantArctic", "VariantGold"}) {
            GameObject* go = GameObject::Find(v);
            out += go && go->activeSelf() ? "1" : "0";
        }
        return out;
    }
};

// The step wraps by the list's length: every colour is reached both ways and none past the end.
TEST_F(ColourSelectionTest, TheColourStepWrapsByTheListLengthBothWays) {
    for (int count : {4, 5}) {
        for (int from = 0; from < count; ++from) {
            SCOPED_TRACE(std::to_string(count) + " colours from " + std::to_string(from));
            EXPECT_EQ(CarSelection::Wrap(from, 1, count), (from + 1) % count);
            // The count is added before the remainder, because in C++ a negative operand gives a
            // negative one: from 0 of 4 this is 3 % 4 = 3, not -1.
            EXPECT_EQ(CarSelection::Wrap(from, -1, count), (from + count - 1) % count);
        }
    }
    // An empty list gives 0 instead of dividing by zero.
    EXPECT_EQ(CarSelection::Wrap(0, 1, 0), 0);
}

TEST_F(ColourSelectionTest, StepsPaintBothModelsAndPlayStoresTheColourAndGoesToSnow1) {
    Load("Colour selection");
    CarSelection* picker = Picker();
    // Fatal on purpose: the steps below index the list up to 4.
    ASSERT_EQ(picker->arry1.size(), 5u);
    EXPECT_EQ(PaintOf("FrontView"), picker->arry1[0]);
    // The picker starts at 0, so the first step back wraps to 4, and the second step forward wraps
    // from 4 to 0. The run ends on 1, the number Play has to store.
    const std::vector<std::pair<const char*, int>> steps = {{"ColourBack", 4},
                                                            {"ColourBack", 3},
                                                            {"ColourForward", 4},
                                                            {"ColourForward", 0},
                                                            {"ColourForward", 1}};
    for (const auto& [button, expected] : steps) {
        SCOPED_TRACE(button);
        ASSERT_TRUE(GameObject::Find(button)->SendEvent("Click"));
        EXPECT_EQ(picker->colourNumber(), expected);
        EXPECT_EQ(PaintOf("FrontView"), picker->arry1[static_cast<size_t>(expected)]);
        EXPECT_EQ(PaintOf("BackView"), picker->arry1[static_cast<size_t>(expected)]);
    }
    ASSERT_TRUE(GameObject::Find("Play")->SendEvent("Click"));
    RunFrames(1);
    EXPECT_EQ(PlayerPrefs::GetInt(ProgressKeys::ColorNumber), 1);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Snow1");
}

TEST_F(ColourSelectionTest, PlayWithoutAStepStoresColourZero) {
    // The 3 stored beforehand shows that the picker starts from 0 rather than from the saved
    // colour, and that Play overwrites the old value.
    PlayerPrefs::SetInt(ProgressKeys::ColorNumber, 3);
    Load("Colour selection");
    Picker()->OnPlayBtn();
    EXPECT_EQ(PlayerPrefs::GetInt(ProgressKeys::ColorNumber), 0);
}

// The first holder survives the loads and keeps the choice; one loaded again with its scene goes
// and leaves the choice alone.
TEST_F(ColourSelectionTest, ASecondHolderRemovesItselfAndKeepsTheChoice) {
    Load("Colour selection");
    EXPECT_EQ(DataHandler::carSel, 1);
    ASSERT_TRUE(GameObject::Find("StyleArctic")->SendEvent("Click"));
    EXPECT_EQ(DataHandler::carSel, 3);
    DataHandler* first = DataHandler::_instance.get();
    // Loading the scene again builds a second holder beside the surviving one. The choice must
    // stay 3 and the instance must still be the first.
    Load("Colour selection");
    RunFrames(1);
    EXPECT_EQ(DataHandler::carSel, 3);
    EXPECT_EQ(DataHandler::_instance.get(), first);
    int holders = 0;
    // Adds one for each match, as a bool converts to 0 or 1. Survivors are listed in the active
    // scene too.
    for (const auto& go : SceneManager::GetActiveScene().objects())
        holders += go->name == "DataHandler";
    EXPECT_EQ(holders, 1);
    Load("Snow1");
    EXPECT_EQ(ShownVariants(), "0010");
}

TEST_F(ColourSelectionTest, TheNextSceneShowsTheVariantTheNumberNames) {
    struct Case {
        int carSel;
        const char* shown;
    };
    // 0 and 1 both show Classic, and 2 to 4 show the others in order. A number outside that range
    // switches nothing off, so all four stay visible.
    for (const Case c : {Case{0, "1000"}, Case{1, "1000"}, Case{2, "0100"}, Case{3, "0010"}, Case{4, "0001"},
                         Case{7, "1111"}, Case{-1, "1111"}}) {
        SCOPED_TRACE(c.carSel);
        // Set before the load, since the scene applies the number while it starts.
        DataHandler::carSel = c.carSel;
        Load("Snow1");
        EXPECT_EQ(ShownVariants(), c.shown);
    }
}
