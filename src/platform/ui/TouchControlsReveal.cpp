/*
 * Activates the assigned controls on the first update that sees a touch.
 */
#include "platform/ui/TouchControlsReveal.h"

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"

void TouchControlsReveal::Update() {
    if (!controls || controls->activeSelf() || Input::touchCount() == 0) return;
    controls->SetActive(true);
}
