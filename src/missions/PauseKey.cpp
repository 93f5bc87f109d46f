#include "missions/PauseKey.h"

#include "missions/UIManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Inspector.h"
#include "platform/input/Input.h"

void PauseKey::Update() {
    if (!director || !Input::GetButtonDown(kButton)) return;
    const GameObject* panel = director->Pausepanel.get();
    if (panel && panel->activeSelf())
        director->GameResume();
    else if (!Blocked())
        director->GamePuase();
}

bool PauseKey::Blocked() const {
    for (const Ref<GameObject>& p : blockingPanels)
        if (p && p->activeSelf()) return true;
    return false;
}

void PauseKey::Inspect(Inspector& in) {
    in.FieldRef("director", director.get());
}
