#pragma once
#include <functional>

#include "platform/core/Behaviour.h"
#include "platform/core/Vector3.h"

// Puts the hero back on the street when he has left the world: fallen below the floor height or
// past the city's edge. Without it a fall through a gap would go on for ever.
class FallRescue : public Behaviour {
public:
    float floorHeight = -30;
    // The playable area's horizontal extent.
    Vector3 worldMin{-1e9f, 0, -1e9f};
    Vector3 worldMax{1e9f, 0, 1e9f};
    // Where to put him back, from where he left; unset, he goes back where he started.
    std::function<Vector3(const Vector3&)> nearestStreet;
    // Height above the street he is put at, so he lands on it.
    float dropHeight = 0.5f;

    void Awake() override;
    void FixedUpdate() override;
    void Inspect(Inspector& in) override;

    bool OutOfWorld(const Vector3& p) const;
    void Rescue();

private:
    Vector3 start_;
    int rescues_ = 0;
};
