#pragma once
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class Transform;

// One node of the road graph: its neighbours along the road, the lane width either side of the
// node line, whether traffic may pass (a traffic light's stop line switches it), which way along
// the road its stop line faces and whether the road is one-way.
class WaypointNode : public Behaviour {
public:
    static constexpr int kGo = 1;
    static constexpr int kStop = 0;
    static constexpr const char* kNextPoint = "NextPoint";
    static constexpr const char* kPreviousPoint = "PreviousPoint";
    static constexpr const char* kOneWay = "OnWay";
    static constexpr const char* kTwoWay = "TwoWay";

    Ref<Transform> previousNode;
    Ref<Transform> nextNode;
    float laneWidth = 4;
    int trafficMode = kGo;
    std::string nodeState = kNextPoint;
    std::string roadMode = kTwoWay;

    bool oneWay() const { return roadMode == kOneWay; }
    void Inspect(Inspector& in) override;
};
