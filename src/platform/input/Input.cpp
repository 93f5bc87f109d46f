/*
 * Answers the game's input queries and takes in device input, both through the single InputState
 * that S() fetches; nothing is stored here. A query looks up a named control or key and reads its
 * held, down or up flag, while the Feed calls write to that same state from the device side. Mouse
 * buttons have no path of their own: their number becomes a key code and goes through the key
 * calls. SampleFrame hands the current clock time to the state, which takes the frame's values.
 */
#include "platform/input/Input.h"

#include "platform/core/Clock.h"
#include "platform/input/InputState.h"

namespace {
InputState& S() {
    return InputState::Get();
}

// Counts up from Mouse0, so button 2 becomes Mouse0 + 2. Callers check ValidMouseButton first,
// since a number out of range would turn into some unrelated key's code.
KeyCode MouseKey(int button) {
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button);
}

bool ValidMouseButton(int button) {
    return button >= 0 && button <= static_cast<int>(KeyCode::Mouse6) - static_cast<int>(KeyCode::Mouse0);
}
} // namespace

float Input::GetAxis(std::string_view name) {
    return S().Axis(name, false);
}
float Input::GetAxisRaw(std::string_view name) {
    return S().Axis(name, true);
}

// An unknown name gives a null control, which reads as not pressed.
bool Input::GetButton(std::string_view name) {
    const auto* c = S().button(name);
    return c && c->held;
}
bool Input::GetButtonDown(std::string_view name) {
    const auto* c = S().button(name);
    return c && c->down;
}
bool Input::GetButtonUp(std::string_view name) {
    const auto* c = S().button(name);
    return c && c->up;
}

bool Input::GetKey(KeyCode key) {
    const auto* c = S().key(key);
    return c && c->held;
}
bool Input::GetKeyDown(KeyCode key) {
    const auto* c = S().key(key);
    return c && c->down;
}
bool Input::GetKeyUp(KeyCode key) {
    const auto* c = S().key(key);
    return c && c->up;
}

bool Input::GetMouseButton(int button) {
    return ValidMouseButton(button) && GetKey(MouseKey(button));
}
bool Input::GetMouseButtonDown(int button) {
    return ValidMouseButton(button) && GetKeyDown(MouseKey(button));
}
bool Input::GetMouseButtonUp(int button) {
    return ValidMouseButton(button) && GetKeyUp(MouseKey(button));
}

Vector3 Input::mousePosition() {
    return S().pointer();
}

int Input::touchCount() {
    return static_cast<int>(S().touches().size());
}

// The sign is tested before the cast to size_t, where -1 would become a huge index. The touch is
// returned by value, so the caller's copy doesn't change with the next sample.
Touch Input::GetTouch(int index) {
    const auto& t = S().touches();
    return index >= 0 && index < static_cast<int>(t.size()) ? t[static_cast<size_t>(index)] : Touch{};
}

const InputBindings& Input::bindings() {
    return S().bindings();
}
void Input::SetBindings(const InputBindings& bindings) {
    S().Apply(bindings);
}

void Input::SampleFrame() {
    S().Sample(Clock::Current().Now());
}
void Input::AddPump(std::function<void()> pump) {
    S().AddPump(std::move(pump));
}

// Presses from devices are entered under deviceBit. KeyUp and MouseButton use the same bit, so a
// release ends the hold that its press began.
void Input::Feed::KeyDown(KeyCode key) {
    S().SetKeyHolder(key, InputState::deviceBit, true);
}
void Input::Feed::KeyUp(KeyCode key) {
    S().SetKeyHolder(key, InputState::deviceBit, false);
}
void Input::Feed::MouseButton(int button, bool down) {
    // A button number out of range is dropped here without a message.
    if (ValidMouseButton(button)) S().SetKeyHolder(MouseKey(button), InputState::deviceBit, down);
}
void Input::Feed::MouseMotion(float dx, float dy) {
    S().MouseMotion(dx, dy);
}
void Input::Feed::MouseWheel(float notches) {
    S().MouseWheel(notches);
}
void Input::Feed::PointerPosition(float x, float y) {
    S().PointerPosition(x, y);
}
void Input::Feed::Touch(int fingerId, TouchPhase phase, float x, float y) {
    S().FingerEvent(fingerId, phase, x, y);
}
void Input::Feed::SetAxisSource(std::string_view source, std::string_view axis, float value) {
    S().SourceAxis(source, axis, value);
}
void Input::Feed::ButtonSource(std::string_view source, std::string_view control, bool down) {
    S().SourceButton(source, control, down);
}
void Input::Feed::PadButton(std::string_view name, bool down) {
    S().PadButton(name, down);
}
void Input::Feed::PadAxis(std::string_view name, float value) {
    S().PadAxis(name, value);
}
void Input::Feed::ReleaseAll() {
    S().ReleaseAll();
}
