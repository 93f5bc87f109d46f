#pragma once
#include "platform/core/Behaviour.h"

// Leaves a scene for the gameplay scene, with an interstitial on the way.
class Managing : public Behaviour {
public:
    void Awake() override;
    void LoadScene();
};
