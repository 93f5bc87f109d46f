/*
 * Draws the road graph near the main camera as debug lines: from each waypoint to its next node,
 * green for go and red otherwise, and from each junction to its ways in yellow. Start gathers the
 * nodes and junctions once, so later additions are not drawn. Update draws only while both the
 * developer overlay and the physics debug drawing are on.
 */
#include "platform/vehicle/RoadGizmos.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/PhysicsDebugDraw.h"
#include "platform/render/Camera.h"
#include "platform/ui/DevOverlay.h"
#include "platform/vehicle/JunctionNode.h"
#include "platform/vehicle/WaypointNode.h"

namespace {
const Vector3 kLift(0, 0.3f, 0);
} // namespace

void RoadGizmos::Start() {
    for (WaypointNode* n : gameObject()->GetComponentsInChildren<WaypointNode>())
        nodes_.emplace_back(n);
    for (JunctionNode* j : gameObject()->GetComponentsInChildren<JunctionNode>())
        junctions_.emplace_back(j);
}

void RoadGizmos::Update() {
    const Camera* camera = Camera::main();
    if (!DevOverlay::visible() || !PhysicsDebugDraw::active() || !camera) return;
    const Vector3 eye = camera->transform()->position();
    auto near = [&](const Vector3& p) { return Vector3::Distance(p, eye) < radius; };
    for (const Ref<WaypointNode>& node : nodes_) {
        if (!node || !node->nextNode) continue;
        const Vector3 from = node->transform()->position();
        // Only the starting node's distance counts, so a link that merely ends within the radius
        // is left out.
        if (!near(from)) continue;
        const Vector3 colour =
            node->trafficMode == WaypointNode::kGo ? Vector3(0.1f, 0.9f, 0.2f) : Vector3(1, 0.1f, 0.1f);
        PhysicsDebugDraw::Line(from + kLift, node->nextNode->position() + kLift, colour);
    }
    for (const Ref<JunctionNode>& j : junctions_) {
        if (!j || !near(j->transform()->position())) continue;
        // The second limit holds when waysNumber is set above 4, and unset ways are skipped.
        for (int k = 1; k <= j->waysNumber && k <= JunctionNode::kMaxWays; ++k)
            if (const Transform* way = j->way(k))
                PhysicsDebugDraw::Line(j->transform()->position() + kLift, way->position() + kLift,
                                       Vector3(1, 0.85f, 0.1f));
    }
}
