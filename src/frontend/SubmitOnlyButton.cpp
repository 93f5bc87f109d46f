/*
 * Runs the callback on submit while the control is interactable.
 */
#include "frontend/SubmitOnlyButton.h"

void SubmitOnlyButton::OnSubmit() {
    if (IsInteractable() && onSubmit) onSubmit();
}
