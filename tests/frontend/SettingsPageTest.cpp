/*
 * Opens the settings page from the real main menu and checks the path of a choice: a button
 * changes the caption at once, confirm stores and applies it, and cancel drops it. SetUp leaves
 * the menu loaded with the page closed, so a test calls OpenPage before using the page. The last
 * test works on DisplaySettings directly, without the page.
 */
#include <gtest/gtest.h>

#include <string>

#include "EngineFixture.h"
#include "camera/CameraOrbit.h"
#include "content/ContentScenes.h"
#include "frontend/DisplaySettings.h"
#include "frontend/SettingsPage.h"
#include "platform/character/FollowCamera.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/QualitySettings.h"
#include "platform/core/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/input/InputBindings.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

// The settings page of the real menu, opened by its button.
class SettingsPageTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ContentScenes::RegisterAll();
        OpenMenu();
    }
    // Separate from SetUp so that a test which has moved on to another scene can come back to the
    // menu.
    void OpenMenu() {
        ASSERT_TRUE(SceneManager::LoadNow("MainMenu"));
        RunFrames(1);
    }
    // The panel is looked up after the press that opens it. Call this again after a confirm or
    // cancel, which close the page.
    void OpenPage() {
        Press("Settings");
        page = GameObject::Find("SettingsPanel")->GetComponent<SettingsPage>();
        ASSERT_NE(page, nullptr);
    }
    static void Press(const char* name) {
        GameObject* go = GameObject::Find(name);
        ASSERT_NE(go, nullptr) << name;
        ASSERT_TRUE(go->SendEvent("Click")) << name;
    }
    static std::string Caption(const char* button) {
        return GameObject::Find(button)->GetComponentInChildren<Text>()->text;
    }

    SettingsPage* page = nullptr;
};

TEST_F(SettingsPageTest, EachButtonStepsItsChoiceAndShowsIt) {
    struct Case {
        const char* button;
        const char* before;
        const char* after;
    };
    OpenPage();
    // The first caption of each case is the default, as nothing has been stored. One press moves
    // one step, and the caption changes before any confirm.
    for (const Case c :
         {Case{"WindowMode", "Window", "Fullscreen"}, Case{"Resolution", "1280 x 720", "1366 x 768"},
          Case{"VSync", "VSync: on", "VSync: off"}, Case{"FrameCap", "Frame cap: none", "Frame cap: 30"},
          Case{"CameraMode", "Camera: follow", "Camera: orbit"},
          Case{"SprintMode", "Sprint: toggle", "Sprint: hold"},
          Case{"InvertY", "Invert Y: off", "Invert Y: on"}}) {
        SCOPED_TRACE(c.button);
        EXPECT_EQ(Caption(c.button), c.before);
        Press(c.button);
        EXPECT_EQ(Caption(c.button), c.after);
    }
}

TEST_F(SettingsPageTest, ConfirmStoresAndAppliesEverything) {
    OpenPage();
    // Buttons are repeated to step further: three presses take the size from 1280 x 720 past 1366
    // x 768 to 1920 x 1080, and two take the frame cap from none through 30 to 60.
    for (const char* b : {"WindowMode", "Resolution", "Resolution", "Resolution", "VSync", "FrameCap",
                          "FrameCap", "CameraMode", "SprintMode", "InvertY"})
        Press(b);
    GameObject::Find("SensitivitySlider")->GetComponent<Slider>()->SetValue(2.0f);
    Press("SettingsOk");
    EXPECT_EQ(PlayerPrefs::GetInt(DisplaySettings::kFullscreenKey), 1);
    EXPECT_EQ(PlayerPrefs::GetInt(DisplaySettings::kWidthKey), 1920);
    EXPECT_EQ(PlayerPrefs::GetInt(DisplaySettings::kHeightKey), 1080);
    // This key holds the negative: 1 means VSync is off, which matches the vSyncCount of 0 below.
    EXPECT_EQ(PlayerPrefs::GetInt(DisplaySettings::kVSyncOffKey), 1);
    EXPECT_EQ(PlayerPrefs::GetInt(DisplaySettings::kFrameCapKey), 60);
    EXPECT_EQ(PlayerPrefs::GetInt(SettingsPage::kCameraKey), 1);
    EXPECT_EQ(PlayerPrefs::GetInt(SettingsPage::kSprintHoldKey), 1);
    EXPECT_EQ(QualitySettings::vSyncCount, 0);
    EXPECT_EQ(Application::targetFrameRate, 60);
    EXPECT_TRUE(Input::bindings().invertY);
    EXPECT_FLOAT_EQ(Input::bindings().lookSensitivity, 2.0f);
    std::string error;
    // Look settings are stored inside the JSON of the input bindings, not under keys of their own,
    // so the stored text is parsed to check them apart from the live bindings.
    const auto stored = InputBindings::FromJson(PlayerPrefs::GetString(InputBindings::prefsKey), error);
    ASSERT_TRUE(stored) << error;
    EXPECT_TRUE(stored->invertY);
    EXPECT_FLOAT_EQ(stored->lookSensitivity, 2.0f);
    EXPECT_FALSE(GameObject::Find("SettingsPanel"));
}

TEST_F(SettingsPageTest, CancelDropsTheEditsAndTheNextOpeningStartsFromWhatIsStored) {
    OpenPage();
    Press("WindowMode");
    Press("InvertY");
    Press("SettingsCancel");
    // A key that was never written also reads 0, which is the windowed default.
    EXPECT_EQ(PlayerPrefs::GetInt(DisplaySettings::kFullscreenKey), 0);
    EXPECT_FALSE(Input::bindings().invertY);
    OpenPage();
    EXPECT_EQ(Caption("WindowMode"), "Window");
    EXPECT_EQ(Caption("InvertY"), "Invert Y: off");
}

// Keys remapped on the controls screen while the page is open are not undone by its confirm.
TEST_F(SettingsPageTest, ConfirmKeepsKeysRemappedMeanwhile) {
    OpenPage();
    Press("InvertY");
    // A copy of the live bindings, changed and set after the page was opened. Confirm must put its
    // own look values into the bindings as they are then; writing back a set taken at opening
    // would undo the new Jump key.
    InputBindings remapped = Input::bindings();
    remapped.FindButton("Jump")->keys = {KeyCode::J};
    Input::SetBindings(remapped);
    Press("SettingsOk");
    EXPECT_EQ(Input::bindings().FindButton("Jump")->keys, std::vector<KeyCode>{KeyCode::J});
    EXPECT_TRUE(Input::bindings().invertY);
}

TEST_F(SettingsPageTest, TheCameraChoiceIsTheCameraOfTheCity) {
    for (bool orbit : {true, false}) {
        SCOPED_TRACE(orbit);
        // The previous pass ended in Level1, so the menu has to be loaded again.
        OpenMenu();
        OpenPage();
        // The button toggles, so it is pressed only if the stored choice differs. The second pass
        // opens with orbit stored and needs a press to return to follow.
        if (page->orbitCamera() != orbit) Press("CameraMode");
        Press("SettingsOk");
        ASSERT_TRUE(SceneManager::LoadNow("Level1"));
        GameObject* rig = GameObject::FindWithTag("MainCamera");
        ASSERT_NE(rig, nullptr);
        // Both components sit on the same rig, and exactly one may be enabled.
        EXPECT_EQ(rig->GetComponent<CameraOrbit>()->enabled(), orbit);
        EXPECT_EQ(rig->GetComponent<FollowCamera>()->enabled(), !orbit);
    }
}

TEST_F(SettingsPageTest, ListsWrapAndStoredSizesAreCheckedOnReading) {
    DisplaySettings s;
    // As many steps as there are entries lead back to the first one, for the sizes and the frame
    // caps alike.
    for (size_t i = 0; i < DisplaySettings::kResolutions.size(); ++i)
        s.NextResolution();
    EXPECT_EQ(s.size, DisplaySettings::kResolutions[0]);
    for (size_t i = 0; i < DisplaySettings::kFrameCaps.size(); ++i)
        s.NextFrameCap();
    EXPECT_EQ(s.frameCap, 0);
    PlayerPrefs::SetInt(DisplaySettings::kWidthKey, 1000);
    PlayerPrefs::SetInt(DisplaySettings::kHeightKey, 700);
    DisplaySettings odd = DisplaySettings::Stored();
    // A plausible size outside the list is kept as stored. It has no position in the list, so the
    // next step goes to the first entry.
    EXPECT_EQ(odd.size, (DisplaySettings::Resolution{1000, 700}));
    odd.NextResolution();
    EXPECT_EQ(odd.size, DisplaySettings::kResolutions[0]);
    // Too wide, negative and zero sizes are each replaced as a whole: 1280 x -5 does not keep its
    // valid width.
    for (const DisplaySettings::Resolution damaged :
         {DisplaySettings::Resolution{100000, 700}, DisplaySettings::Resolution{1280, -5},
          DisplaySettings::Resolution{0, 0}}) {
        PlayerPrefs::SetInt(DisplaySettings::kWidthKey, damaged.width);
        PlayerPrefs::SetInt(DisplaySettings::kHeightKey, damaged.height);
        EXPECT_EQ(DisplaySettings::Stored().size, DisplaySettings::kResolutions[0]);
    }
}
