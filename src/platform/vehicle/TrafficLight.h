#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class MeshRenderer;
class WaypointNode;

// The lights of one crossing. Its approaches take turns: the stop-line nodes of the approach on
// green let traffic pass, every other approach's stop at red; amber stops them too, so a crossing
// clears before the next approach gets green. Lamps show each approach's colour.
class TrafficLight : public Behaviour {
public:
    enum class Lamp { Red, Amber, Green };
    struct Approach {
        std::vector<Ref<WaypointNode>> stopLines;
        std::vector<Ref<MeshRenderer>> lamps;
    };

    std::vector<Approach> approaches;
    float greenTime = 10;
    float amberTime = 2.5f;
    // Seconds into the cycle at the start, so neighbouring crossings are out of step.
    float startOffset = 0;

    int greenApproach() const { return current_; }
    Lamp lampOf(int approach) const;

    void Start() override;
    void Update() override;
    void Inspect(Inspector& in) override;

private:
    void Apply();
    float cycleTime() const { return greenTime + amberTime; }

    int current_ = 0;
    float timer_ = 0;
};
