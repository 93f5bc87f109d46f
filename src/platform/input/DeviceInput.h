#pragma once
#include <functional>
#include <string_view>

#include "platform/core/Vector2.h"
#include "platform/input/KeyCode.h"

union SDL_Event;

// Turns the window's SDL events (keyboard, mouse, game controllers, touches) into the input
// layer's feed. Works on hand-made events without a window, so every device path can be tested.
//
// The mouse: while captured (after a click on the game world) its relative motion turns the view
// through "Mouse X"/"Mouse Y"; Escape, a pause (time scale 0), focus loss or the developer overlay
// let it go, and the pointer then moves over the UI.
class DeviceInput {
public:
    // A raw press as the controls screen listens for it: a key, or a pad button by its SDL name.
    struct RawPress {
        KeyCode key = KeyCode::None;
        std::string_view padButton;
    };

    static void HandleEvent(const SDL_Event& event);
    // Window size in window coordinates (the mouse's) and the drawable's in pixels.
    static void SetWindowSize(int width, int height, int drawableWidth, int drawableHeight);

    static bool captured();
    static void SetCaptured(bool captured);
    // Clicking the world captures the mouse (desktop play); off for touch screens and tests.
    static void SetAutoCapture(bool on);

    // What a remapping listener does with a press: takes it from the game (and stops listening),
    // lets it through and keeps listening, or lets it through and stops.
    enum class RawAnswer { Take, Ignore, Stop };
    // Shows each raw press to the listener before the game sees it (remapping).
    static void ListenForRawPress(std::function<RawAnswer(const RawPress&)> listener);
    static void CancelRawPress();
    static bool listening();

    // Once per frame after sampling: the developer overlay key, and letting the mouse go on pause.
    static void Update();
    static void Reset();

    // Window coordinates (origin top-left) to the input layer's reference pixels (origin bottom-left).
    static Vector2 WindowToReference(float x, float y);
};
