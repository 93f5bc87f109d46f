#pragma once
#include <array>

// The player's display choices, kept in the preferences store and applied to the window and the
// frame pacing of the menus: fullscreen or a window of a chosen size, vertical sync and a cap on
// the frame rate.
class DisplaySettings {
public:
    struct Resolution {
        int width, height;
        bool operator==(const Resolution&) const = default;
    };
    // int: 1 fullscreen (at the desktop's size), 0 a window.
    static constexpr const char* kFullscreenKey = "Fullscreen";
    // int: the window's size; absent, 1280 x 720.
    static constexpr const char* kWidthKey = "ScreenWidth";
    static constexpr const char* kHeightKey = "ScreenHeight";
    // int: 1 turns vertical sync off (on unless the player said otherwise).
    static constexpr const char* kVSyncOffKey = "VSyncOff";
    // int: frames per second at most, 0 no cap; vertical sync wins while it is on.
    static constexpr const char* kFrameCapKey = "FrameCap";

    static constexpr std::array<Resolution, 5> kResolutions = {
        {{1280, 720}, {1366, 768}, {1600, 900}, {1920, 1080}, {2560, 1440}}};
    static constexpr std::array<int, 5> kFrameCaps = {0, 30, 60, 120, 144};
    // Stored sizes outside these read as the first of the list.
    static constexpr Resolution kMinSize{320, 240};
    static constexpr Resolution kMaxSize{7680, 4320};

    bool fullscreen = false;
    Resolution size = kResolutions[0];
    bool vsync = true;
    int frameCap = 0;

    static DisplaySettings Stored();
    void Store() const;
    // Vertical sync and the cap always; the window's mode and size when `window` is set.
    void Apply(bool window = true) const;

    // The next choice in each list, wrapping round; a size not in the list goes to the first.
    void NextResolution();
    void NextFrameCap();
    bool operator==(const DisplaySettings&) const = default;
};
