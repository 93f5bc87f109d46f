#pragma once
#include <functional>
#include <string_view>

#include "platform/core/Vector3.h"
#include "platform/input/InputBindings.h"
#include "platform/input/KeyCode.h"
#include "platform/input/Touch.h"

// What the game reads: axes and buttons by name, keys by code, pointer buttons by number, the
// pointer and touches. Sampled once per frame before anything runs, so every physics step and
// Update of a frame read the same values; "Down"/"Up" are true only in the frame of the change,
// and a press and release between two samples still gives one Down.
class Input {
public:
    // A source's axis value is held within +-this (a look flick of many screens is still far
    // inside); a value that is not a number counts as 0.
    static constexpr float kAxisSourceLimit = 100;

    // "Horizontal", "Vertical" (-1..1; keys ramp, sticks and scripts are direct), "Mouse X",
    // "Mouse Y" (pointer motion and look sticks), "Mouse ScrollWheel".
    static float GetAxis(std::string_view name);
    // As GetAxis without the ramp of the keys: -1, 0 or 1 from keys.
    static float GetAxisRaw(std::string_view name);
    // "Jump", "Fire1", "Fire2", "Fire3", "Submit", "Cancel" and any other bound name.
    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);
    static bool GetButtonUp(std::string_view name);
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    // 0 primary, 1 secondary, 2 middle ... 6.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    // In pixels of the UI's reference resolution, y up from the bottom edge, z 0.
    static Vector3 mousePosition();
    static int touchCount();
    // A default touch (finger -1, Canceled) for an index out of range.
    static Touch GetTouch(int index);

    static const InputBindings& bindings();
    // Takes effect at once; everything held is released.
    static void SetBindings(const InputBindings& bindings);

    // The frame loop's first phase: runs the pumps, then takes this frame's state.
    static void SampleFrame();
    // Called at the start of every sample (scripts; devices that poll).
    static void AddPump(std::function<void()> pump);

    // The device side: windows, gamepads, on-screen controls and scripts feed through here.
    class Feed {
    public:
        static void KeyDown(KeyCode key);
        static void KeyUp(KeyCode key);
        static void MouseButton(int button, bool down);
        // Relative motion in pixels, y up; feeds "Mouse X" and "Mouse Y".
        static void MouseMotion(float dx, float dy);
        // Wheel notches, positive away from the user.
        static void MouseWheel(float notches);
        // In pixels of the UI's reference resolution, y up from the bottom edge.
        static void PointerPosition(float x, float y);
        static void Touch(int fingerId, TouchPhase phase, float x, float y);
        // A named source's value for an axis, held until set again; the sources of an axis add up
        // (clamped to -1..1 for the move axes); each value is held within +-kAxisSourceLimit.
        static void SetAxisSource(std::string_view source, std::string_view axis, float value);
        // A named source holding a named button, or a key by its name ("e", "left shift", "mouse 0").
        static void ButtonSource(std::string_view source, std::string_view control, bool down);
        // A gamepad button by its SDL name ("a", "leftshoulder"), through the bindings.
        static void PadButton(std::string_view name, bool down);
        // A gamepad stick or trigger by its SDL name ("leftx"), -1..1, through the bindings.
        static void PadAxis(std::string_view name, float value);
        // Focus lost: everything held is let go.
        static void ReleaseAll();
    };
};
