/*
 * Edits private copies of the display choices, input bindings and two flags, and redraws the
 * labels after each change. Load fills the copies on every enable and on Cancel; the toggles touch
 * only them, so nothing takes effect before Confirm. Confirm stores and applies the display part,
 * writes the flags, and merges its two input values into the bindings in use.
 */
#include "frontend/SettingsPage.h"

#include <cstdio>
#include <string>

#include "platform/input/Input.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace {
constexpr float kMinSensitivity = 0.2f;
constexpr float kMaxSensitivity = 3.0f;

// Labels are optional, so a page built without some of them still works.
void Show(const Ref<Text>& label, const std::string& value) {
    if (label) label->text = value;
}
} // namespace

void SettingsPage::Awake() {
    RegisterHandler("ToggleFullscreen", [this] { ToggleFullscreen(); });
    RegisterHandler("NextResolution", [this] { NextResolution(); });
    RegisterHandler("ToggleVSync", [this] { ToggleVSync(); });
    RegisterHandler("NextFrameCap", [this] { NextFrameCap(); });
    RegisterHandler("ToggleCamera", [this] { ToggleCamera(); });
    RegisterHandler("ToggleSprintHold", [this] { ToggleSprintHold(); });
    RegisterHandler("ToggleInvertY", [this] { ToggleInvertY(); });
    RegisterHandler("Confirm", [this] { Confirm(); });
    RegisterHandler("Cancel", [this] { Cancel(); });
    if (SensitivitySlider) {
        SensitivitySlider->minValue = kMinSensitivity;
        SensitivitySlider->maxValue = kMaxSensitivity;
        // The slider writes into the copy like the other controls. Refresh then sets the slider
        // without notifying, which keeps this listener from calling itself.
        SensitivitySlider->onValueChanged.AddListener([this](float v) {
            bindings_.lookSensitivity = v;
            Refresh();
        });
    }
}

// Every opening starts from what is in use, so an edit dropped by Cancel never comes back.
void SettingsPage::OnEnable() {
    Load();
}

// Replaces all the edited state at once. A choice added to the page has to be read here as well,
// or an old edit would survive Cancel.
void SettingsPage::Load() {
    display_ = DisplaySettings::Stored();
    bindings_ = Input::bindings();
    orbit_ = PlayerPrefs::GetInt(kCameraKey) == 1;
    sprintHold_ = PlayerPrefs::GetInt(kSprintHoldKey) == 1;
    Refresh();
}

void SettingsPage::Refresh() {
    Show(WindowLabel, display_.fullscreen ? "Fullscreen" : "Window");
    // Large enough for any two ints: 11 characters each, 3 for the separator and the terminator
    // make 26.
    char size[32];
    std::snprintf(size, sizeof size, "%d x %d", display_.size.width, display_.size.height);
    Show(ResolutionLabel, size);
    Show(VSyncLabel, display_.vsync ? "VSync: on" : "VSync: off");
    Show(FrameCapLabel,
         display_.frameCap > 0 ? "Frame cap: " + std::to_string(display_.frameCap) : "Frame cap: none");
    Show(CameraLabel, orbit_ ? "Camera: orbit" : "Camera: follow");
    Show(SprintLabel, sprintHold_ ? "Sprint: hold" : "Sprint: toggle");
    Show(InvertLabel, bindings_.invertY ? "Invert Y: on" : "Invert Y: off");
    if (SensitivitySlider) SensitivitySlider->SetValueWithoutNotify(bindings_.lookSensitivity);
}

void SettingsPage::ToggleFullscreen() {
    display_.fullscreen = !display_.fullscreen;
    Refresh();
}

void SettingsPage::NextResolution() {
    display_.NextResolution();
    Refresh();
}

void SettingsPage::ToggleVSync() {
    display_.vsync = !display_.vsync;
    Refresh();
}

void SettingsPage::NextFrameCap() {
    display_.NextFrameCap();
    Refresh();
}

void SettingsPage::ToggleCamera() {
    orbit_ = !orbit_;
    Refresh();
}

void SettingsPage::ToggleSprintHold() {
    sprintHold_ = !sprintHold_;
    Refresh();
}

void SettingsPage::ToggleInvertY() {
    bindings_.invertY = !bindings_.invertY;
    Refresh();
}

void SettingsPage::Confirm() {
    display_.Store();
    display_.Apply();
    PlayerPrefs::SetInt(kCameraKey, orbit_ ? 1 : 0);
    PlayerPrefs::SetInt(kSprintHoldKey, sprintHold_ ? 1 : 0);
    // Keys remapped on the controls screen meanwhile stay; only these two are this page's.
    InputBindings inUse = Input::bindings();
    // Merged into a fresh copy because bindings_ dates from the last Load; setting it whole would
    // bring back the keys as they were then.
    inUse.invertY = bindings_.invertY;
    inUse.lookSensitivity = bindings_.lookSensitivity;
    Input::SetBindings(inUse);
    // SetBindings changes the running input and Save keeps the same values for later, so both are
    // needed.
    inUse.Save();
}

void SettingsPage::Cancel() {
    // No toggle has touched the store or the window, so reading again is enough to undo the edits.
    // The page stays open; hiding it is up to the caller.
    Load();
}

void SettingsPage::ApplyStored(bool window) {
    DisplaySettings::Stored().Apply(window);
}
