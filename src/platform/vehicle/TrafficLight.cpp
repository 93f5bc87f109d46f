/*
 * Runs the lights of a crossing as one clock: an index says whose turn it is and a timer says how
 * far that turn has run. Update moves both, lampOf derives a colour from them, and Apply pushes
 * the result to the stop-line nodes and lamp meshes.
 */
#include "platform/vehicle/TrafficLight.h"

#include <cmath>

#include "platform/core/Inspector.h"
#include "platform/core/Time.h"
#include "platform/render/MeshRenderer.h"
#include "platform/vehicle/WaypointNode.h"

namespace {
constexpr Color kRed{0.95f, 0.08f, 0.05f, 1};
constexpr Color kAmber{1.0f, 0.65f, 0.0f, 1};
constexpr Color kGreen{0.10f, 0.95f, 0.25f, 1};
} // namespace

void TrafficLight::Start() {
    // With turns of 12.5 s and two approaches the cycle is 25 s, so an offset of 40 wraps to 15:
    // approach 1 starts, 2.5 s into its green.
    const float cycle = cycleTime() * static_cast<float>(approaches.size());
    const float at = cycle > 0 ? std::fmod(std::fabs(startOffset), cycle) : 0;
    current_ = cycleTime() > 0 ? static_cast<int>(at / cycleTime()) : 0;
    timer_ = at - static_cast<float>(current_) * cycleTime();
    Apply();
}

TrafficLight::Lamp TrafficLight::lampOf(int approach) const {
    if (approach != current_) return Lamp::Red;
    return timer_ < greenTime ? Lamp::Green : Lamp::Amber;
}

void TrafficLight::Update() {
    if (approaches.empty()) return;
    timer_ += Time::deltaTime();
    if (timer_ >= cycleTime()) {
        // Carrying the overshoot into the next turn keeps crossings in step with each other.
        timer_ -= cycleTime();
        current_ = (current_ + 1) % static_cast<int>(approaches.size());
    }
    Apply();
}

void TrafficLight::Apply() {
    for (size_t i = 0; i < approaches.size(); ++i) {
        const Lamp lamp = lampOf(static_cast<int>(i));
        const int mode = lamp == Lamp::Green ? WaypointNode::kGo : WaypointNode::kStop;
        for (const Ref<WaypointNode>& node : approaches[i].stopLines)
            if (node) node->trafficMode = mode;
        const Color& colour = lamp == Lamp::Green ? kGreen : lamp == Lamp::Amber ? kAmber : kRed;
        for (const Ref<MeshRenderer>& r : approaches[i].lamps)
            if (r) r->material().color = colour;
    }
}

void TrafficLight::Inspect(Inspector& in) {
    in.Field("greenApproach", current_);
    in.Field("timer", timer_);
    in.Field("greenTime", greenTime);
    in.Field("amberTime", amberTime);
}
