/*
 * Turns presses on a touch button into an input held for the game. Hold feeds the input layer only
 * when the state changes, and a tap notes its frame in tapFrame_ so that Update can release it
 * later.
 */
#include "platform/ui/OnScreenButton.h"

#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/EventSystem.h"

namespace {
constexpr std::string_view kSource = "onscreen buttons";
}

void OnScreenButton::Awake() {
    Selectable::Awake();
    RegisterHandler("Click", [this] {
        if (!IsInteractable() || held_) return;
        Hold(true);
        tapFrame_ = Time::frameCount();
    });
}

void OnScreenButton::Update() {
    // A tap is let go in the frame after it, so the game samples one press.
    if (tapFrame_ >= 0 && Time::frameCount() > tapFrame_) {
        tapFrame_ = -1;
        Hold(false);
    }
}

void OnScreenButton::OnDisable() {
    Hold(false);
    tapFrame_ = -1;
    Selectable::OnDisable();
}

void OnScreenButton::OnPointerDown(const PointerEventData& e) {
    // The real mouse already gives the game this button, so only held_ changes and nothing is fed;
    // OnPointerUp must skip Hold in the same way.
    pressedByMouse_ = e.pointerId == EventSystem::kMouse && holdsPrimaryMouse();
    tapFrame_ = -1;
    if (pressedByMouse_)
        held_ = true;
    else
        Hold(true);
}

void OnScreenButton::OnPointerUp(const PointerEventData&) {
    if (pressedByMouse_) {
        pressedByMouse_ = false;
        held_ = false;
        return;
    }
    Hold(false);
}

void OnScreenButton::Hold(bool held) {
    if (held_ == held || control.empty()) return;
    held_ = held;
    Input::Feed::ButtonSource(kSource, control, held);
    if (holdsPrimaryMouse()) EventSystem::HoldMouseButtonForGame(0, held);
}
