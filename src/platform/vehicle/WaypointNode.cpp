/*
 * Lists a road node's two neighbours, its lane width and its traffic settings in the inspector,
 * under their field names.
 */
#include "platform/vehicle/WaypointNode.h"

#include "platform/core/Inspector.h"
#include "platform/core/Transform.h"

void WaypointNode::Inspect(Inspector& in) {
    in.FieldRef("previousNode", previousNode.get());
    in.FieldRef("nextNode", nextNode.get());
    in.Field("laneWidth", laneWidth);
    in.Field("trafficMode", trafficMode);
    in.Field("nodeState", nodeState);
    in.Field("roadMode", roadMode);
}
