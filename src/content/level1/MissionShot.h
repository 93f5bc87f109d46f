#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Vector3.h"

// A cut-scene camera's move: glides from `from` to `to` over `duration` seconds of game time after
// it comes on, always looking at `focus`, then holds. Where a building stands between the focus and
// the wanted spot, the camera waits in front of it instead of showing its inside.
class MissionShot : public Behaviour {
public:
    Vector3 from;
    Vector3 to;
    Vector3 focus;
    float duration = 4;

    void OnEnable() override;
    void Update() override;

private:
    void PlaceAt(const Vector3& wanted);
    float elapsed_ = 0;
};
