/*
 * Turns a press of the pause control into a pause or resume call on the director, depending on
 * whether the pause panel is active, and keeps the on-screen button in step with the panels.
 */
#include "missions/PauseKey.h"

#include "missions/UIManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Inspector.h"
#include "platform/input/Input.h"

void PauseKey::Update() {
    ShowButton();
    if (!director || !Input::GetButtonDown(kButton)) return;
    if (Paused())
        director->GameResume();
    else if (!Blocked())
        director->GamePuase();
    // Refreshed again because the call above may have just opened or closed the pause panel.
    ShowButton();
}

bool PauseKey::Paused() const {
    const GameObject* panel = director ? director->Pausepanel.get() : nullptr;
    return panel && panel->activeSelf();
}

void PauseKey::ShowButton() const {
    if (!button) return;
    const bool shown = !Paused() && !Blocked();
    if (button->activeSelf() != shown) button->SetActive(shown);
}

bool PauseKey::Blocked() const {
    for (const Ref<GameObject>& p : blockingPanels)
        if (p && p->activeSelf()) return true;
    return false;
}

void PauseKey::Inspect(Inspector& in) {
    in.FieldRef("director", director.get());
}
