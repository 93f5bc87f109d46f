#pragma once

class AIVehicle;
class CrossingPath;
class VehicleController;

// Whether a car turning across the oncoming lanes must wait at the edge of the crossing: it does
// while an oncoming car that goes straight on or turns into the same street is in the crossing or
// will be within a few seconds. Two cars that turn across each other's lanes pass each other and
// neither waits. After `patience` seconds the car no longer waits for oncoming cars that stand
// (they may be waiting for it), so a crossing never locks up.
class GiveWay {
public:
    float patience = 8;

    // This frame's decision for `car` following `path`; counts the time it has waited.
    bool Holds(const AIVehicle& car, const CrossingPath& path, float dt);
    void Reset() { waited_ = 0; }
    float waited() const { return waited_; }

private:
    bool Oncoming(const CrossingPath& path, const VehicleController& other) const;

    float waited_ = 0;
};
