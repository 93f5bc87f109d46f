#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Vector3.h"

// Moves a guide arrow back and forth between two points in game time, so it stops while paused.
class ArrowMove : public Behaviour {
public:
    Vector3 maxpos;
    Vector3 minpos;
    float speed = 0;

    void Update() override;
    void Inspect(Inspector& out) override;
};
