/*
 * Moves the display choices between the preferences store and the engine. Stored falls back to
 * usable values for a bad entry, the Next methods change only the object, and nothing is kept or
 * takes effect until Store or Apply is called.
 */
#include "frontend/DisplaySettings.h"

#include <algorithm>

#include "platform/core/Application.h"
#include "platform/core/QualitySettings.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Window.h"

namespace {
// A missing value yields the last index, so the callers' +1 wraps to the first entry: with five
// entries, (4 + 1) % 5 = 0.
template <class List, class T> size_t IndexIn(const List& list, const T& value) {
    const auto it = std::find(list.begin(), list.end(), value);
    return it == list.end() ? list.size() - 1 : static_cast<size_t>(it - list.begin());
}
} // namespace

DisplaySettings DisplaySettings::Stored() {
    DisplaySettings s;
    s.fullscreen = PlayerPrefs::GetInt(kFullscreenKey) == 1;
    const int w = PlayerPrefs::GetInt(kWidthKey), h = PlayerPrefs::GetInt(kHeightKey);
    // A damaged store must not open a window no screen can hold.
    if (w >= kMinSize.width && w <= kMaxSize.width && h >= kMinSize.height && h <= kMaxSize.height)
        s.size = {w, h};
    // Stored inverted, so an absent key, read as 0, leaves vertical sync on.
    s.vsync = PlayerPrefs::GetInt(kVSyncOffKey) != 1;
    s.frameCap = std::max(0, PlayerPrefs::GetInt(kFrameCapKey));
    return s;
}

void DisplaySettings::Store() const {
    PlayerPrefs::SetInt(kFullscreenKey, fullscreen ? 1 : 0);
    PlayerPrefs::SetInt(kWidthKey, size.width);
    PlayerPrefs::SetInt(kHeightKey, size.height);
    PlayerPrefs::SetInt(kVSyncOffKey, vsync ? 0 : 1);
    PlayerPrefs::SetInt(kFrameCapKey, frameCap);
}

void DisplaySettings::Apply(bool window) const {
    QualitySettings::vSyncCount = vsync ? 1 : 0;
    Application::targetFrameRate = frameCap > 0 ? frameCap : -1;
    if (!window) return;
    Window::SetFullscreen(fullscreen);
    // Fullscreen takes the desktop's size, so the chosen size matters to a window only.
    if (!fullscreen) Window::SetSize(size.width, size.height);
}

void DisplaySettings::NextResolution() {
    size = kResolutions[(IndexIn(kResolutions, size) + 1) % kResolutions.size()];
}

void DisplaySettings::NextFrameCap() {
    frameCap = kFrameCaps[(IndexIn(kFrameCaps, frameCap) + 1) % kFrameCaps.size()];
}
