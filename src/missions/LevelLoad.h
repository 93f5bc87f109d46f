#pragma once
#include "platform/core/Behaviour.h"

// Leaves a scene for the main menu, with an interstitial on the way.
class LevelLoad : public Behaviour {
public:
    void Awake() override;
    // `a` is carried by the button and not used.
    void LoadLevel(int a);
    void Quit();
};
