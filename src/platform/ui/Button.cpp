/*
 * Runs the click action only while the button is interactable, also for "Click" events.
 */
#include "platform/ui/Button.h"

void Button::Press() {
    if (IsInteractable()) onClick.Invoke();
}

void Button::Awake() {
    Selectable::Awake();
    RegisterHandler("Click", [this] { Press(); });
}
