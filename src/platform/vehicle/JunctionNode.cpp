/*
 * Reads a junction's ways and their modes by numbers counted from 1, and lists them for the
 * inspector.
 */
#include "platform/vehicle/JunctionNode.h"

#include <string>

#include "platform/core/Inspector.h"
#include "platform/core/Transform.h"

Transform* JunctionNode::way(int k) const {
    if (k < 1 || k > kMaxWays) return nullptr;
    return ways[static_cast<size_t>(k - 1)].get();
}

int JunctionNode::wayMode(int k) const {
    // A number out of range reads as a two-way road.
    if (k < 1 || k > kMaxWays) return kTwoWayMode;
    return wayModes[static_cast<size_t>(k - 1)];
}

void JunctionNode::Inspect(Inspector& in) {
    in.Field("waysNumber", waysNumber);
    // Shows all four slots, including those beyond waysNumber.
    for (int k = 1; k <= kMaxWays; ++k) {
        in.FieldRef("way" + std::to_string(k), way(k));
        in.Field("wayMode" + std::to_string(k), wayMode(k));
    }
}
