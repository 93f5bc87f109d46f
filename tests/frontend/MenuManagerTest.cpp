/*
 * Loads the real main menu scene and drives it from outside: buttons are pressed by event, and the
 * results are read from the stored preferences, the audio sources, the ad request log and the
 * active scene. StartMenu loads the scene, runs a frame and fetches the menu pointer, so a test
 * that needs stored values writes them before calling it. A second StartMenu in the same test
 * stands for a later start of the game: the preferences carry over, while the pointer has to be
 * fetched again.
 */
#include <gtest/gtest.h>

#include "BuildSettings.h"
#include "EngineFixture.h"
#include "content/ContentScenes.h"
#include "frontend/MenuManager.h"
#include "missions/ProgressKeys.h"
#include "platform/ads/AdPanel.h"
#include "platform/ads/AdService.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

// The real "MainMenu" scene, started the way the game starts it.
class MenuManagerTest : public EngineFixture {
protected:
    // Scenes are loaded by name, so they are registered here, before a test body can ask for one.
    void SetUp() override {
        EngineFixture::SetUp();
        ContentScenes::RegisterAll();
    }
    // May be called repeatedly in one test. A failed ASSERT returns from this function only, not
    // from the test that called it.
    void StartMenu() {
        ASSERT_TRUE(SceneManager::LoadNow("MainMenu"));
        RunFrames(1);
        menu = GameObject::Find("MenuManager")->GetComponent<MenuManager>();
        ASSERT_NE(menu, nullptr);
    }
    // Looks the object up on each call, so the result belongs to the scene loaded now and not to
    // one replaced by StartMenu.
    static AudioSource* Source(const char* name) {
        return GameObject::Find(name)->GetComponent<AudioSource>();
    }
    static float VolumeOf(const char* name) { return Source(name)->volume(); }
    // Sends the click straight to the named object, so neither the pointer nor the current
    // highlight matters. The press fails the test if the object is not found or SendEvent returns
    // false.
    static void Press(const char* name) {
        GameObject* go = GameObject::Find(name);
        ASSERT_NE(go, nullptr) << name;
        ASSERT_TRUE(go->SendEvent("Click")) << name;
    }
    // Gives an empty string when nothing is selected, so a lost highlight shows up as a failed
    // comparison and not as a null access.
    static std::string Selected() {
        Selectable* s = EventSystem::currentSelected();
        return s ? s->gameObject()->name : "";
    }
    static std::string ActiveScene() { return SceneManager::GetActiveScene().name(); }

    // Null until StartMenu has run, and replaced by each later call.
    MenuManager* menu = nullptr;
};

TEST_F(MenuManagerTest, FreshInstallWritesTheAudioDefaultsAndShowsAZeroBalance) {
    StartMenu();
    // Nothing was stored by the test and a missing key reads as 0, so these ones must have been
    // written by the start itself.
    EXPECT_EQ(PlayerPrefs::GetInt(ProgressKeys::SOundmusic), 1);
    EXPECT_EQ(PlayerPrefs::GetFloat(ProgressKeys::sounvalue), 1.0f);
    EXPECT_EQ(PlayerPrefs::GetFloat(ProgressKeys::musicvalue), 1.0f);
    EXPECT_EQ(menu->soundeSlider->value(), 1.0f);
    EXPECT_EQ(menu->musicslider->value(), 1.0f);
    EXPECT_EQ(VolumeOf("BGSound"), 1.0f);
    EXPECT_EQ(VolumeOf("ButtonSound"), 1.0f);
    EXPECT_EQ(menu->TotallScore->text, "0");
}

TEST_F(MenuManagerTest, StoredVolumesAreAppliedAndTheDefaultsAreNotWrittenAgain) {
    // A stored 1 marks the defaults as already written. If the start wrote them again, 0.25 and 0
    // would both come back as 1.
    PlayerPrefs::SetInt(ProgressKeys::SOundmusic, 1);
    PlayerPrefs::SetFloat(ProgressKeys::sounvalue, 0.25f);
    // Zero is a valid stored volume and must not be mistaken for a missing one.
    PlayerPrefs::SetFloat(ProgressKeys::musicvalue, 0.0f);
    StartMenu();
    EXPECT_EQ(menu->soundeSlider->value(), 0.25f);
    // The names mislead: sounvalue and soundeSlider belong to BGSound, which plays the music,
    // while musicvalue and musicslider belong to ButtonSound, which plays the effects.
    EXPECT_EQ(VolumeOf("BGSound"), 0.25f);
    EXPECT_EQ(VolumeOf("ButtonSound"), 0.0f);
}

// The sliders change the live volume; confirm stores it, cancel and leaving without either bring
// back the stored one.
TEST_F(MenuManagerTest, SlidersConfirmAndCancel) {
    struct Case {
        const char* leaveBy; // button pressed after moving the sliders, or null to start the menu again
        // What the preferences, sliders and sources must hold once the settings have been left.
        float storedMusic;
        float storedEffects;
    };
    for (const Case c : {Case{"SettingsOk", 0.3f, 0.6f}, Case{"SettingsCancel", 1, 1}, Case{nullptr, 1, 1}}) {
        SCOPED_TRACE(c.leaveBy ? c.leaveBy : "menu started again");
        // Brings both volumes back to the default of 1; otherwise the 0.3 and 0.6 confirmed by the
        // first case would be the starting point of the second.
        PlayerPrefs::DeleteAll();
        StartMenu();
        Press("Settings");
        menu->soundeSlider->SetValue(0.3f);
        menu->musicslider->SetValue(0.6f);
        // Checked before leaving, because the sources must follow the sliders without waiting for
        // a confirm.
        EXPECT_FLOAT_EQ(VolumeOf("BGSound"), 0.3f);
        EXPECT_FLOAT_EQ(VolumeOf("ButtonSound"), 0.6f);
        if (c.leaveBy)
            Press(c.leaveBy);
        else
            StartMenu();
        // Preference, slider and source have to agree. After SettingsOk the first channel reads
        // 0.3 in all three; after a cancel or a new start it reads 1.
        EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(ProgressKeys::sounvalue), c.storedMusic);
        EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(ProgressKeys::musicvalue), c.storedEffects);
        EXPECT_FLOAT_EQ(menu->soundeSlider->value(), c.storedMusic);
        EXPECT_FLOAT_EQ(menu->musicslider->value(), c.storedEffects);
        EXPECT_FLOAT_EQ(VolumeOf("BGSound"), c.storedMusic);
        EXPECT_FLOAT_EQ(VolumeOf("ButtonSound"), c.storedEffects);
    }
}

TEST_F(MenuManagerTest, SlidersAreLabelledByTheChannelTheyChange) {
    StartMenu();
    Press("Settings");
    EXPECT_EQ(GameObject::Find("MusicLabel")->GetComponentInChildren<Text>()->text, "Music");
    EXPECT_EQ(GameObject::Find("EffectsLabel")->GetComponentInChildren<Text>()->text, "Sound effects");
    // The sliders are found by object name here, not through the menu's fields, and the clip names
    // below prove which channel each one really drives.
    GameObject::Find("MusicSlider")->GetComponent<Slider>()->SetValue(0.4f);
    EXPECT_FLOAT_EQ(VolumeOf("BGSound"), 0.4f);
    EXPECT_EQ(Source("BGSound")->clip->name(), "menu_music");
    GameObject::Find("EffectsSlider")->GetComponent<Slider>()->SetValue(0.7f);
    EXPECT_FLOAT_EQ(VolumeOf("ButtonSound"), 0.7f);
    EXPECT_EQ(Source("ButtonSound")->clip->name(), "button");
}

TEST_F(MenuManagerTest, EachStartBanksTheLastVisitOnce) {
    PlayerPrefs::SetInt(ProgressKeys::Highscore, 100);
    PlayerPrefs::SetInt(ProgressKeys::CurScore, 40);
    // The first start adds 40 to 100 and clears CurScore; the second then adds 0, so the total
    // stays at 140 and is not raised to 180.
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        StartMenu();
        EXPECT_EQ(PlayerPrefs::GetInt(ProgressKeys::Highscore), 140);
        EXPECT_EQ(PlayerPrefs::GetInt(ProgressKeys::CurScore), 0);
        EXPECT_EQ(menu->TotallScore->text, "140");
    }
}

TEST_F(MenuManagerTest, PlayKeepsTheStoredLevelAndALevelButtonOverridesIt) {
    struct Case {
        const char* button;
        int levelAfter;
    };
    // Levels holds an index counted from zero, so Level4 stores 3 and Level1 stores 0, while Play
    // leaves the 6 alone. All three load the same scene, "Level1"; only the stored index tells the
    // missions apart.
    for (const Case c : {Case{"Play", 6}, Case{"Level4", 3}, Case{"Level1", 0}}) {
        SCOPED_TRACE(c.button);
        // Written again for each case, since a level button overwrites it.
        PlayerPrefs::SetInt(ProgressKeys::Levels, 6);
        StartMenu();
        Press("Missions");
        Press(c.button);
        RunFrames(1);
        EXPECT_EQ(ActiveScene(), "Level1");
        EXPECT_EQ(PlayerPrefs::GetInt(ProgressKeys::Levels), c.levelAfter);
    }
}

TEST_F(MenuManagerTest, AdRequestsComeInTheGamesOrder) {
    using R = AdService::Request;
    StartMenu();
    // Both requests are made by the start alone, before a button is pressed.
    EXPECT_EQ(AdService::requests(), (std::vector<R>{R::Start, R::FetchRewardedVideo}));
    EXPECT_EQ(AdService::publisherId(), AdService::configuredPublisherId());
    Press("Exit");
    EXPECT_TRUE(menu->ExitPanel->activeSelf());
    Press("ExitNo");
    EXPECT_FALSE(menu->ExitPanel->activeSelf());
    Press("Play");
    EXPECT_TRUE(menu->Loading->activeSelf());
    // The list is cumulative: the two requests from the start are still in front, and the presses
    // since then have added two interstitials.
    EXPECT_EQ(AdService::requests(),
              (std::vector<R>{R::Start, R::FetchRewardedVideo, R::ShowInterstitial, R::ShowInterstitial}));
    // No frame has run since Play was pressed, so the panel is seen while the loading screen is
    // still up. The frame that follows brings in the level.
    ASSERT_NE(AdPanel::Current(), nullptr);
    EXPECT_TRUE(AdPanel::Current()->shown()) << "over the loading screen";
    RunFrames(1);
    EXPECT_EQ(ActiveScene(), "Level1");
    // Nothing covers the city once it is playable.
    for (double t = 0; t < AdService::InterstitialHoldSeconds + 0.5; t += 0.5) {
        // Sampled every half second until past the interstitial's hold time, so a panel that
        // outlives the scene change or appears late is caught as well.
        EXPECT_EQ(AdPanel::Current(), nullptr);
        RunSeconds(0.5);
    }
}

TEST_F(MenuManagerTest, ExitYesQuitsAndTheStoreButtonsOpenTheConfiguredPages) {
    StartMenu();
    Press("RateUs");
    Press("MoreGames");
    const std::string rate =
        std::string(WEBCITY_STORE_URL) + "/store/apps/details?id=" + Application::identifier();
    // Compares the whole list, so the order of the two presses counts and an extra page would
    // fail.
    EXPECT_EQ(Application::openedURLs(), (std::vector<std::string>{rate, WEBCITY_MORE_GAMES_URL}));
    Press("Exit");
    Press("ExitYes");
    // Quitting is only recorded as a request, which lets the test run on and read it.
    EXPECT_TRUE(Application::quitRequested());
}

TEST_F(MenuManagerTest, TheShopAndTheViewerButtonsOpenTheirScenes) {
    for (const auto& [button, scene] :
         {std::pair{"Shop", "Weapon selection"}, std::pair{"Creatures", "CreatureViewer"}}) {
        SCOPED_TRACE(button);
        StartMenu();
        Press(button);
        // The new scene is checked after a frame has run, as with the level buttons.
        RunFrames(1);
        EXPECT_EQ(ActiveScene(), scene);
    }
}

// Missions are reached in order: the buttons up to the furthest level index are on, each one
// beyond it carries a lock, and that furthest index is kept when an earlier mission is replayed.
TEST_F(MenuManagerTest, LevelButtonsOpenEveryMissionReachedAndTheEndSaysTheCampaignIsComplete) {
    // A stored level of 4 opens indexes 0 to 4, hence five buttons. A stored 10 lies past the last
    // index, 9, so the count stops at ten.
    struct Case {
        int storedLevel;
        int buttonsOn;
        const char* text;
    };
    for (const Case c : {Case{0, 1, "Missions won: 0 of 10"}, Case{4, 5, "Missions won: 4 of 10"},
                         Case{10, 10, "Campaign complete! Replay any mission."}}) {
        SCOPED_TRACE(c.storedLevel);
        // Also clears the furthest level, which is remembered apart from Levels and would
        // otherwise carry over from the case before.
        PlayerPrefs::DeleteAll();
        PlayerPrefs::SetInt(ProgressKeys::Levels, c.storedLevel);
        StartMenu();
        int on = 0;
        for (const Ref<Button>& b : menu->LevelButtons)
            on += b->interactable ? 1 : 0;
        EXPECT_EQ(on, c.buttonsOn);
        // Locks and buttons are matched by index below, so the two lists must have the same
        // length.
        ASSERT_EQ(menu->LevelLocks.size(), menu->LevelButtons.size());
        for (size_t level = 0; level < menu->LevelButtons.size(); ++level) {
            const GameObject* lock = menu->LevelLocks[level].get();
            ASSERT_NE(lock, nullptr);
            EXPECT_EQ(lock->transform()->parent(), menu->LevelButtons[level]->transform());
            // A lock shows exactly when its button is off, so the two must be changed together.
            EXPECT_EQ(lock->activeSelf(), !menu->LevelButtons[level]->interactable) << "level " << level;
        }
        EXPECT_EQ(menu->CampaignText->text, c.text);
    }
    // Goes on from the last case, with the campaign complete. Replaying Level3 lowers Levels to 2,
    // yet the text stays, so progress cannot be read from Levels alone.
    Press("Missions");
    Press("Level3");
    RunFrames(1);
    StartMenu();
    EXPECT_EQ(PlayerPrefs::GetInt(ProgressKeys::Levels), 2);
    EXPECT_EQ(menu->CampaignText->text, "Campaign complete! Replay any mission.");
}

TEST_F(MenuManagerTest, SoundSwitchMutesBothChannelsAndIsRemembered) {
    StartMenu();
    Press("Settings");
    Press("SoundToggle");
    // The first pass checks the running menu, the second the one started again. SettingsOk is
    // never pressed, so the switch has to be stored as soon as it is used.
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        EXPECT_TRUE(Source("BGSound")->mute());
        EXPECT_TRUE(Source("ButtonSound")->mute());
        EXPECT_EQ(menu->SoundToggleLabel->text, "Sound: off");
        StartMenu();
    }
    Press("Settings");
    Press("SoundToggle");
    EXPECT_FALSE(Source("BGSound")->mute());
}

// Keyboard and pad: the first button is highlighted at start, Return presses the highlighted one,
// and a panel takes the highlight while it is up and gives it back when it goes.
TEST_F(MenuManagerTest, ThePadAndKeyboardReachEveryPanel) {
    StartMenu();
    EXPECT_EQ(Selected(), "Play");
    EventSystem::Navigate(MoveDirection::Down);
    EXPECT_EQ(Selected(), "Missions");
    // No frame runs between these steps, so opening or closing a panel must move the highlight
    // within the Submit call itself.
    EventSystem::Submit();
    EXPECT_EQ(Selected(), "Level1");
    EventSystem::Navigate(MoveDirection::Down);
    EXPECT_EQ(Selected(), "MissionsBack");
    EventSystem::Submit();
    EXPECT_EQ(Selected(), "Missions");
    for (int i = 0; i < 6; ++i)
        EventSystem::Navigate(MoveDirection::Down);
    EXPECT_EQ(Selected(), "Exit");
    EventSystem::Submit();
    // The exit question starts on the answer that stays in the game, so pressing Return twice does
    // not quit.
    EXPECT_EQ(Selected(), "ExitNo");
}

TEST_F(MenuManagerTest, SettingsOpenTheControlsScreen) {
    StartMenu();
    Press("Settings");
    Press("Controls");
    EXPECT_TRUE(GameObject::Find("ControlsScreen")->activeSelf());
}
