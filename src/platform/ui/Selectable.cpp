/*
 * Derives a control's state and tints its graphic to match. The state is not stored: state() asks
 * the control's own flags and the event system each time, and RefreshTint turns the answer into a
 * colour. Enabling and disabling add the control to and take it from the shared list behind all().
 */
#include "platform/ui/Selectable.h"

#include "platform/core/GameObject.h"
#include "platform/core/LiveList.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

bool Selectable::IsInteractable() const {
    return interactable && isActiveAndEnabled();
}

Selectable::State Selectable::state() const {
    if (!IsInteractable()) return State::Disabled;
    // The first match wins, so a control that is both pressed and selected shows as pressed.
    if (EventSystem::IsPressed(this)) return State::Pressed;
    if (EventSystem::currentSelected() == this) return State::Selected;
    if (EventSystem::IsHovered(this)) return State::Highlighted;
    return State::Normal;
}

RectTransform* Selectable::rectTransform() const {
    return GetComponent<RectTransform>();
}

void Selectable::RefreshTint() {
    Graphic* g = targetGraphic.get();
    if (!g) return;
    switch (state()) {
    case State::Normal:
        g->SetTint(colors.normalColor);
        break;
    case State::Highlighted:
        g->SetTint(colors.highlightedColor);
        break;
    case State::Pressed:
        g->SetTint(colors.pressedColor);
        break;
    case State::Selected:
        g->SetTint(colors.selectedColor);
        break;
    case State::Disabled:
        g->SetTint(colors.disabledColor);
        break;
    }
}

const std::vector<Selectable*>& Selectable::all() {
    return LiveList<Selectable>::Get().items();
}

void Selectable::Awake() {
    // A graphic assigned before Awake is kept.
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    LiveList<Selectable>::Get().Add(this);
}

void Selectable::OnDisable() {
    // An override has to call this version, or its control stays listed while disabled.
    LiveList<Selectable>::Get().Remove(this);
    EventSystem::Forget(this);
    RefreshTint();
}
