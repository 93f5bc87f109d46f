#pragma once
#include "platform/core/Behaviour.h"

// Sits on the lose panel. The game does nothing of its own here; the run's outcome is noted.
class YouloseAd : public Behaviour {
public:
    void OnEnable() override;
};
