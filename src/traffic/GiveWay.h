#pragma once

#include "platform/core/Vector3.h"
#include "traffic/CarSnapshot.h"

class AIVehicle;
class CrossingPath;

// Whether a turning car must wait before it leaves its lane: turning across the oncoming lanes it
// does while an oncoming car that goes straight on or turns into the same street is in the crossing
// or will be within a few seconds (two cars that turn across each other's lanes pass each other and
// neither waits); turning either way it does while a car going its way is beside it on the side it
// turns to (on a one-way road two cars may drive side by side). After `patience` seconds the car no
// longer waits for cars that stand (they may be waiting for it), so a crossing never locks up.
class GiveWay {
public:
    float patience = 8;

    // This frame's decision for `car` following `path`; counts the time it has waited.
    bool Holds(const AIVehicle& car, const CrossingPath& path, float dt);
    void Reset() { waited_ = 0; }
    float waited() const { return waited_; }

private:
    bool Oncoming(const CrossingPath& path, const CarSnapshot::Car& other) const;
    bool Alongside(const Vector3& me, const CrossingPath& path, const CarSnapshot::Car& other) const;

    float waited_ = 0;
};
