#pragma once
#include "platform/core/Behaviour.h"

// Sits on the lose panel. The game asks nothing more when it shows; the run's outcome is noted for
// the headless summary.
class YouloseAd : public Behaviour {
public:
    void OnEnable() override;
};
