#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class JunctionNode;
class WaypointNode;

// Draws the road graph below its object while the developer overlay is open: each node's link to
// its next node (green where traffic may pass, red at a stop line on red) and each junction's ways
// (yellow), within `radius` of the camera.
class RoadGizmos : public Behaviour {
public:
    float radius = 150;

    void Start() override;
    void Update() override;

private:
    std::vector<Ref<WaypointNode>> nodes_;
    std::vector<Ref<JunctionNode>> junctions_;
};
