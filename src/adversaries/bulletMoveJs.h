#pragma once
#include "platform/core/Behaviour.h"

// A straight projectile that speeds up every 1/50 s of game time until `speedMax`, and goes after
// `lifetime` seconds.
class bulletMoveJs : public Behaviour {
public:
    float lifetime = 10;
    float speedMax = 10000;
    float speed = 1000;
    float speedMulti = 1000;

    void Start() override;
    void Update() override;
    void Inspect(Inspector& out) override;
};
