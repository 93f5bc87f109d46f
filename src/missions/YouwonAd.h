#pragma once
#include "platform/core/Behaviour.h"

// Sits on the win panel: each time the panel comes on, the next mission is stored and an
// interstitial is requested.
class YouwonAd : public Behaviour {
public:
    void OnEnable() override;
};
