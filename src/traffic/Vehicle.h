#pragma once
#include "platform/core/Behaviour.h"

// A mission vehicle whose arrival in a "FinishPoint" volume wins the mission, whatever mission runs.
// The win sequence runs on this component and ends with it.
class Vehicle : public Behaviour {
public:
    void OnTriggerEnter(Collider& other) override;
};
