#pragma once
#include "platform/core/Behaviour.h"

// Spins its object about its own vertical axis.
class RotateCylinder : public Behaviour {
public:
    // Degrees per second of game time.
    int speed = 0;

    void Update() override;
    void Inspect(Inspector& out) override;
};
