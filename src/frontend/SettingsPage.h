#pragma once
#include "frontend/DisplaySettings.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/input/InputBindings.h"

class Slider;
class Text;

// The settings page beside the volumes: window or fullscreen, resolution, vertical sync, frame
// cap, the camera (follow or orbit), sprint hold or toggle, invert Y and look sensitivity. Opening
// it edits a copy of what is in use; Confirm stores and applies the copy, Cancel drops it.
class SettingsPage : public Behaviour {
public:
    // int: 0 the follow camera, 1 the orbit camera (the gameplay scene reads it).
    static constexpr const char* kCameraKey = "CameraMode";
    // int: 1 sprint lasts while the key is held, 0 the key toggles it.
    static constexpr const char* kSprintHoldKey = "input.sprintHold";

    Ref<Text> WindowLabel;
    Ref<Text> ResolutionLabel;
    Ref<Text> VSyncLabel;
    Ref<Text> FrameCapLabel;
    Ref<Text> CameraLabel;
    Ref<Text> SprintLabel;
    Ref<Text> InvertLabel;
    Ref<Slider> SensitivitySlider;

    void Awake() override;
    void OnEnable() override;

    void ToggleFullscreen();
    void NextResolution();
    void ToggleVSync();
    void NextFrameCap();
    void ToggleCamera();
    void ToggleSprintHold();
    void ToggleInvertY();
    void Confirm();
    void Cancel();

    const DisplaySettings& display() const { return display_; }
    bool orbitCamera() const { return orbit_; }
    const InputBindings& bindings() const { return bindings_; }

    // Stored display choices applied at start; the window's mode and size only when the command
    // line did not set them.
    static void ApplyStored(bool window);

private:
    void Load();
    void Refresh();

    DisplaySettings display_;
    InputBindings bindings_;
    bool orbit_ = false;
    bool sprintHold_ = false;
};
