#pragma once
#include "platform/core/Behaviour.h"

// Debug keys that jump straight to a scene by build index: "0" → 0, "9" → 1, "8" → 2, "7" → 3,
// "6" → 4, "5" → 5. The first key found pressed this frame wins.
class ReloadLvl : public Behaviour {
public:
    void Update() override;
};
