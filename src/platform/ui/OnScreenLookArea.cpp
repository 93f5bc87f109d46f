#include "platform/ui/OnScreenLookArea.h"

#include "platform/input/Input.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Screen.h"

namespace {
constexpr std::string_view kSource = "onscreen look";
}

void OnScreenLookArea::OnDrag(const PointerEventData& e) {
    // Several drag events in one frame add up.
    const Vector2 d = Screen::ToReference(e.delta) * sensitivity;
    if (dragFrame_ != EventSystem::inputFrame()) {
        dragFrame_ = EventSystem::inputFrame();
        accumulated_ = {0, 0};
    }
    accumulated_ += d;
    Feed(accumulated_.x, accumulated_.y);
}

void OnScreenLookArea::Update() {
    // The motion of a frame is read in the next one only; then the axes rest again.
    if (feeding_ && dragFrame_ != EventSystem::inputFrame()) Feed(0, 0);
}

void OnScreenLookArea::OnDisable() {
    if (feeding_) Feed(0, 0);
    Selectable::OnDisable();
}

void OnScreenLookArea::Feed(float x, float y) {
    feeding_ = x != 0 || y != 0;
    Input::Feed::SetAxisSource(kSource, horizontalAxis, x);
    Input::Feed::SetAxisSource(kSource, verticalAxis, y);
}
