#pragma once

#include "traffic/CarSnapshot.h"

class AIVehicle;
class CrossingPath;

// Whether a car about to drive into a crossing must wait at its edge: it does while a car that
// crosses its way is in the crossing (one still turning or clearing it when the lights changed,
// one from a side street). Cars going its way or the opposite way do not hold it up. After
// `patience` seconds it no longer waits for cars that stand in the crossing (they may be waiting
// for it), so a crossing never locks up.
class CrossingClear {
public:
    float patience = 8;

    // This frame's decision for `car`, following `path` over a crossing `halfWidth` metres from its
    // centre to each edge; counts the time it has waited.
    bool Holds(const AIVehicle& car, const CrossingPath& path, float halfWidth, float dt);
    void Reset() { waited_ = 0; }

private:
    bool Crossing(const CrossingPath& path, float halfWidth, const CarSnapshot::Car& other) const;

    float waited_ = 0;
};
