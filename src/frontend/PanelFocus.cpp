/*
 * Remembers the selected control on enable, selects its own, and restores the former on disable.
 */
#include "frontend/PanelFocus.h"

#include "platform/ui/EventSystem.h"
#include "platform/ui/Selectable.h"

void PanelFocus::OnEnable() {
    previous_ = EventSystem::currentSelected();
    if (first) EventSystem::SetSelected(first.get());
}

void PanelFocus::OnDisable() {
    if (previous_) EventSystem::SetSelected(previous_.get());
}
