/*
 * Translates SDL events into the game's own input feed: keys, mouse, pads and fingers become key
 * codes, button indices, named pad controls and small touch slots. HandleEvent picks a handler by
 * event type. Presses are first offered to a one-shot raw listener, which may take them before the
 * game sees them. Pointer and touch positions are converted to reference coordinates with y
 * growing upward. All handlers share one State, which also tracks mouse capture; Update drops that
 * capture when the game pauses or the overlay opens.
 */
#include "platform/input/DeviceInput.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "platform/core/StaticState.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/KeyNames.h"
#include "platform/input/PadNames.h"
#include "platform/ui/DevOverlay.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Screen.h"

namespace {
// An opened controller with its instance id, which is what SDL sends when the device goes away.
// The handle is owned here and closed on removal or in Reset.
struct Pad {
    SDL_JoystickID id;
    SDL_GameController* controller;
};

struct State {
    // Window size in window units, the divisor in WindowToReference; SetWindowSize keeps it at 1
    // or more.
    int windowW = Screen::kReferenceWidth;
    int windowH = Screen::kReferenceHeight;
    // While set, mouse motion feeds the look axes and the pointer position is left alone.
    bool captured = false;
    bool autoCapture = false;
    // Empty when nobody is waiting for a press; OfferRaw uses it at most once unless it answers
    // Ignore.
    std::function<DeviceInput::RawAnswer(const DeviceInput::RawPress&)> rawListener;
    std::vector<Pad> pads;
    // A trigger press a listener took is not the game's until the trigger is let go.
    std::array<bool, PadNames::triggerCount> triggerIn{};
    // Indexed like `triggerIn`, by PadNames::TriggerIndex.
    std::array<bool, PadNames::triggerCount> triggerTaken{};
    // SDL finger ids are 64-bit and arbitrary; the game sees small ids, reused once free.
    std::vector<SDL_FingerID> fingers;
};
// Built on first use, so it doesn't depend on the order in which files are initialized.
State& S() {
    static State s;
    return s;
}
const bool registered = StaticState::Register([] { DeviceInput::Reset(); });

// Names the d-pad as a source of its own for the direction buttons, so press and release are
// reported under the same name.
constexpr std::string_view kDpadSource = "pad dpad";

// Works on key codes, which follow the keyboard layout, rather than on physical positions.
// Unlisted keys give None, and OnKey drops them.
KeyCode KeyFromSdl(SDL_Keycode k) {
    // Offsets into a run of consecutive values: SDLK_c is 2 past SDLK_a, so it becomes A + 2. The
    // letters, digits and function keys in KeyCode must stay consecutive for this.
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
    switch (k) {
    case SDLK_SPACE:
        return KeyCode::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return KeyCode::Return;
    case SDLK_ESCAPE:
        return KeyCode::Escape;
    case SDLK_TAB:
        return KeyCode::Tab;
    case SDLK_BACKSPACE:
        return KeyCode::Backspace;
    case SDLK_DELETE:
        return KeyCode::Delete;
    case SDLK_UP:
        return KeyCode::UpArrow;
    case SDLK_DOWN:
        return KeyCode::DownArrow;
    case SDLK_LEFT:
        return KeyCode::LeftArrow;
    case SDLK_RIGHT:
        return KeyCode::RightArrow;
    case SDLK_LSHIFT:
        return KeyCode::LeftShift;
    case SDLK_RSHIFT:
        return KeyCode::RightShift;
    case SDLK_LCTRL:
        return KeyCode::LeftControl;
    case SDLK_RCTRL:
        return KeyCode::RightControl;
    case SDLK_LALT:
        return KeyCode::LeftAlt;
    case SDLK_RALT:
        return KeyCode::RightAlt;
    default:
        return KeyCode::None;
    }
}

// SDL numbers mouse buttons 1 left, 2 middle, 3 right; the game 0 primary, 1 secondary, 2 middle.
int MouseButtonFromSdl(uint8_t b) {
    switch (b) {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_RIGHT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    case SDL_BUTTON_X1:
        return 3;
    case SDL_BUTTON_X2:
        return 4;
    default:
        // OnMouseButton ignores buttons with this index.
        return -1;
    }
}

std::string_view DpadKey(uint8_t button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return "up";
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return "down";
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return "left";
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return "right";
    default:
        // Empty means the button isn't part of the d-pad; callers test for that before feeding a
        // direction.
        return {};
    }
}

// True when the listener took the press from the game.
bool OfferRaw(const DeviceInput::RawPress& press) {
    State& s = S();
    if (!s.rawListener) return false;
    // Moved out before the call, because the listener may install its successor while it runs,
    // which would otherwise replace the function being executed. The explicit null is needed since
    // a moved-from std::function has no specified content.
    auto listener = std::move(s.rawListener);
    s.rawListener = nullptr;
    const DeviceInput::RawAnswer answer = listener(press);
    // The listener may have installed a new one meanwhile; keep that.
    if (answer == DeviceInput::RawAnswer::Ignore && !s.rawListener) s.rawListener = std::move(listener);
    // Only Take withholds the press. Any answer but Ignore uses the listener up, and after Ignore
    // it goes on waiting while the game gets the press.
    return answer == DeviceInput::RawAnswer::Take;
}

void ApplyRelativeMode(bool on) {
    // Skipped when SDL video isn't running, so the capture state can change without a window.
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_SetRelativeMouseMode(on ? SDL_TRUE : SDL_FALSE);
}

void OnKey(const SDL_KeyboardEvent& e, bool down) {
    // Auto-repeat would otherwise look like new presses while a key is held.
    if (e.repeat) return;
    const KeyCode key = KeyFromSdl(e.keysym.sym);
    if (key == KeyCode::None) return;
    // Only presses are offered; releases go straight to the feed.
    if (down && OfferRaw({key, {}})) return;
    // Escape frees the mouse and still reaches the game as a key press below.
    if (down && key == KeyCode::Escape && S().captured) DeviceInput::SetCaptured(false);
    if (down)
        Input::Feed::KeyDown(key);
    else
        Input::Feed::KeyUp(key);
}

// A click on the world (not on the UI, not paused) takes the mouse for looking around.
void MaybeCapture(const Vector2& reference) {
    const State& s = S();
    // Cheap tests come first, so the UI raycast runs only when a capture is really possible.
    if (!s.autoCapture || s.captured || Time::timeScale == 0 || DevOverlay::visible()) return;
    if (EventSystem::Raycast(Screen::FromReference(reference))) return;
    DeviceInput::SetCaptured(true);
}

void OnMouseButton(const SDL_MouseButtonEvent& e, bool down) {
    if (e.which == SDL_TOUCH_MOUSEID) return; // touches arrive as finger events
    const int button = MouseButtonFromSdl(e.button);
    if (button < 0) return;
    // The position goes in before the button, so the click is judged where it happened. During
    // capture the window position means nothing and is skipped.
    if (!S().captured) {
        const Vector2 p = DeviceInput::WindowToReference(static_cast<float>(e.x), static_cast<float>(e.y));
        Input::Feed::PointerPosition(p.x, p.y);
        if (down && button == 0) MaybeCapture(p);
    }
    // Mouse buttons are offered as key codes counted from Mouse0, so a right click, index 1, is
    // Mouse0 + 1.
    if (down && OfferRaw({static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button), {}})) return;
    Input::Feed::MouseButton(button, down);
}

void OnMouseMotion(const SDL_MouseMotionEvent& e) {
    if (e.which == SDL_TOUCH_MOUSEID) return;
    if (S().captured) {
        // Window y grows downward; the look axes grow upward.
        Input::Feed::MouseMotion(static_cast<float>(e.xrel), static_cast<float>(-e.yrel));
        return;
    }
    const Vector2 p = DeviceInput::WindowToReference(static_cast<float>(e.x), static_cast<float>(e.y));
    Input::Feed::PointerPosition(p.x, p.y);
}

void OnWheel(const SDL_MouseWheelEvent& e) {
    if (e.which == SDL_TOUCH_MOUSEID) return;
    // SDL reverses the sign when the system scrolls in the flipped direction; this undoes it, so a
    // given `y` means the same way on every setup.
    const float notches = static_cast<float>(e.y) * (e.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f);
    Input::Feed::MouseWheel(notches);
}

void OnPadAdded(int deviceIndex) {
    // Plain joysticks without a controller mapping are left out, since the handlers rely on SDL's
    // standard button and axis names.
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER) || !SDL_IsGameController(deviceIndex)) return;
    if (SDL_GameController* c = SDL_GameControllerOpen(deviceIndex))
        S().pads.push_back({SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)), c});
}

// A pad that goes away lets go of everything it held.
void OnPadRemoved(SDL_JoystickID id) {
    auto& pads = S().pads;
    auto it = std::find_if(pads.begin(), pads.end(), [id](const Pad& p) { return p.id == id; });
    // A removal for a pad that was never opened here has nothing to release.
    if (it == pads.end()) return;
    SDL_GameControllerClose(it->controller);
    pads.erase(it);
    // SDL_GameControllerGetStringForButton needs only the button number, so the names are still
    // available after the close.
    for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) {
        const char* name = SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(b));
        if (name) Input::Feed::PadButton(name, false);
        if (auto key = DpadKey(static_cast<uint8_t>(b)); !key.empty())
            Input::Feed::ButtonSource(kDpadSource, key, false);
    }
    for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; ++a)
        if (const char* name = SDL_GameControllerGetStringForAxis(static_cast<SDL_GameControllerAxis>(a)))
            Input::Feed::PadAxis(name, 0);
    // Without this, a trigger held at removal would still count as in, and its next press wouldn't
    // be offered to a listener.
    S().triggerIn = {};
    S().triggerTaken = {};
}

void OnPadButton(const SDL_ControllerButtonEvent& e, bool down) {
    const char* name = SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(e.button));
    if (!name) return;
    // Pad presses carry a name and no key code, the reverse of keyboard presses.
    if (down && OfferRaw({KeyCode::None, name})) return;
    Input::Feed::PadButton(name, down);
    // The d-pad doubles as the arrow keys, which move the UI highlight.
    if (auto key = DpadKey(e.button); !key.empty()) Input::Feed::ButtonSource(kDpadSource, key, down);
}

// True when a listener took the trigger's press (the controls screen binding it).
bool TriggerTaken(std::string_view name, float value) {
    const int t = PadNames::TriggerIndex(name);
    if (t < 0) return false;
    State& s = S();
    const size_t i = static_cast<size_t>(t);
    // Turns the analog value into pressed or not, so that a pull made of many axis events counts
    // as one press.
    const bool in = value >= PadNames::triggerPressed;
    // Asks only on the way in. The answer holds for the whole pull, so later axis events of a
    // taken pull are withheld without asking again.
    if (in && !s.triggerIn[i]) s.triggerTaken[i] = OfferRaw({KeyCode::None, name});
    s.triggerIn[i] = in;
    // Clears the mark before returning, so the event that lets go reaches the game with its low
    // value.
    if (!in) s.triggerTaken[i] = false;
    return s.triggerTaken[i];
}

void OnPadAxis(const SDL_ControllerAxisEvent& e) {
    const char* name = SDL_GameControllerGetStringForAxis(static_cast<SDL_GameControllerAxis>(e.axis));
    if (!name) return;
    // SDL's range is -32768 to 32767; the lowest value divides to just under -1, and the clamp
    // trims it.
    const float value = std::clamp(static_cast<float>(e.value) / 32767.0f, -1.0f, 1.0f);
    if (TriggerTaken(name, value)) return;
    Input::Feed::PadAxis(name, value);
}

// Returns the finger's index in the list, which is the id the game sees. With fingers in slots 0
// and 1, lifting the first frees slot 0 for the next touch while the second stays 1.
int FingerSlot(SDL_FingerID id, bool create) {
    auto& fingers = S().fingers;
    for (size_t i = 0; i < fingers.size(); ++i)
        if (fingers[i] == id) return static_cast<int>(i);
    if (!create) return -1;
    // Free slots hold -1. They are reused but never erased, since erasing would shift the ids of
    // fingers still down.
    for (size_t i = 0; i < fingers.size(); ++i)
        if (fingers[i] == -1) {
            fingers[i] = id;
            return static_cast<int>(i);
        }
    fingers.push_back(id);
    return static_cast<int>(fingers.size() - 1);
}

void OnFinger(const SDL_TouchFingerEvent& e, TouchPhase phase) {
    // Only a new touch may claim a slot; a move or lift from an unknown finger is dropped.
    const int slot = FingerSlot(e.fingerId, phase == TouchPhase::Began);
    if (slot < 0) return;
    // SDL gives finger positions as fractions of the window with y downward, so y 0.25 lands at
    // three quarters of the reference height.
    const Vector2 p{e.x * static_cast<float>(Screen::kReferenceWidth),
                    (1.0f - e.y) * static_cast<float>(Screen::kReferenceHeight)};
    Input::Feed::Touch(slot, phase, p.x, p.y);
    // The slot is freed after the feed call, which still needs it for the final phase.
    if (phase == TouchPhase::Ended || phase == TouchPhase::Canceled)
        S().fingers[static_cast<size_t>(slot)] = -1;
}

void OnWindow(const SDL_WindowEvent& e) {
    switch (e.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED: {
        // The event carries window units, while drawing uses pixels, which differ on high-density
        // displays. If the window can't be found, the window size stands in for both.
        int dw = e.data1, dh = e.data2;
        if (SDL_Window* w = SDL_GetWindowFromID(e.windowID)) SDL_GL_GetDrawableSize(w, &dw, &dh);
        DeviceInput::SetWindowSize(e.data1, e.data2, dw, dh);
        break;
    }
    case SDL_WINDOWEVENT_FOCUS_LOST:
        // Releases that happen in another window never arrive here, so everything held is let go
        // now to avoid stuck keys.
        DeviceInput::SetCaptured(false);
        Input::Feed::ReleaseAll();
        break;
    default:
        break;
    }
}
} // namespace

void DeviceInput::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
    case SDL_KEYDOWN:
        OnKey(e.key, true);
        break;
    case SDL_KEYUP:
        OnKey(e.key, false);
        break;
    case SDL_MOUSEBUTTONDOWN:
        OnMouseButton(e.button, true);
        break;
    case SDL_MOUSEBUTTONUP:
        OnMouseButton(e.button, false);
        break;
    case SDL_MOUSEMOTION:
        OnMouseMotion(e.motion);
        break;
    case SDL_MOUSEWHEEL:
        OnWheel(e.wheel);
        break;
    case SDL_CONTROLLERDEVICEADDED:
        // For this event `which` is a device index, but for the removal below it is an instance
        // id; the two aren't interchangeable.
        OnPadAdded(e.cdevice.which);
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        OnPadRemoved(e.cdevice.which);
        break;
    case SDL_CONTROLLERBUTTONDOWN:
        OnPadButton(e.cbutton, true);
        break;
    case SDL_CONTROLLERBUTTONUP:
        OnPadButton(e.cbutton, false);
        break;
    case SDL_CONTROLLERAXISMOTION:
        OnPadAxis(e.caxis);
        break;
    case SDL_FINGERDOWN:
        OnFinger(e.tfinger, TouchPhase::Began);
        break;
    case SDL_FINGERMOTION:
        OnFinger(e.tfinger, TouchPhase::Moved);
        break;
    case SDL_FINGERUP:
        OnFinger(e.tfinger, TouchPhase::Ended);
        break;
    case SDL_WINDOWEVENT:
        OnWindow(e.window);
        break;
    default:
        break;
    }
}

void DeviceInput::SetWindowSize(int width, int height, int drawableWidth, int drawableHeight) {
    // A minimum of 1 keeps the divisions in WindowToReference defined when a size of 0 is
    // reported.
    S().windowW = std::max(1, width);
    S().windowH = std::max(1, height);
    Screen::SetSize(drawableWidth, drawableHeight);
}

// Scales to the reference size and flips y: in an 800 x 600 window, (200, 150) becomes a quarter
// of the reference width and three quarters of its height.
Vector2 DeviceInput::WindowToReference(float x, float y) {
    const State& s = S();
    return {x * static_cast<float>(Screen::kReferenceWidth) / static_cast<float>(s.windowW),
            (static_cast<float>(s.windowH) - y) * static_cast<float>(Screen::kReferenceHeight) /
                static_cast<float>(s.windowH)};
}

bool DeviceInput::captured() {
    return S().captured;
}

void DeviceInput::SetCaptured(bool captured) {
    // Repeated calls stop here, so the UI and SDL are told only about real changes.
    if (S().captured == captured) return;
    S().captured = captured;
    EventSystem::SetMouseIgnored(captured);
    ApplyRelativeMode(captured);
}

void DeviceInput::SetAutoCapture(bool on) {
    S().autoCapture = on;
}

// Replaces a listener that is still waiting; there is never more than one.
void DeviceInput::ListenForRawPress(std::function<RawAnswer(const RawPress&)> listener) {
    S().rawListener = std::move(listener);
}

void DeviceInput::CancelRawPress() {
    S().rawListener = nullptr;
}

bool DeviceInput::listening() {
    return static_cast<bool>(S().rawListener);
}

void DeviceInput::Update() {
    // Toggled before the capture check, so opening the overlay frees the mouse in the same call.
    if (Input::GetKeyDown(KeyCode::F1)) DevOverlay::Toggle();
    if (S().captured && (Time::timeScale == 0 || DevOverlay::visible())) SetCaptured(false);
}

void DeviceInput::Reset() {
    State& s = S();
    // Must come before the state is replaced, because the list holds the handles needed to close
    // the pads.
    for (const Pad& p : s.pads)
        SDL_GameControllerClose(p.controller);
    if (s.captured) ApplyRelativeMode(false);
    // Also drops a waiting listener, the touch slots and the auto-capture setting, and returns the
    // window to the reference size.
    s = State{};
}
