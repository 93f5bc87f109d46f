#pragma once
#include "platform/ui/Selectable.h"
#include "platform/ui/UIEvent.h"

// A control that runs its click action once per press and release on it, per submit key, or per
// "Click" event sent to its object (scripts' press actions).
class Button : public Selectable {
public:
    UIEvent<> onClick;

    // Runs the click action when the button is interactable.
    void Press();

    void Awake() override;
    void OnPointerClick(const PointerEventData&) override { Press(); }
    void OnSubmit() override { Press(); }
};
