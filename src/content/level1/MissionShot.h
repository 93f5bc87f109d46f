#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Vector3.h"

// A cut-scene camera's move: glides from `from` to `to` over `duration` seconds of game time after
// it comes on, always looking at `focus`, then holds.
class MissionShot : public Behaviour {
public:
    Vector3 from;
    Vector3 to;
    Vector3 focus;
    float duration = 4;

    void OnEnable() override;
    void Update() override;

private:
    float elapsed_ = 0;
};
