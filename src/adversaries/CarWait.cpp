#include "adversaries/CarWait.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/StaticState.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshArea.h"
#include "platform/nav/NavMeshHit.h"
#include "platform/physics/BoxCollider.h"
#include "platform/vehicle/VehicleController.h"

namespace {
// A car as the walkers see it: its body's rectangle on the ground and how far its way reaches
// beyond the body's ends.
struct Footprint {
    float cx = 0, cz = 0;
    // Unit forward, horizontal.
    float fx = 0, fz = 1;
    float halfWidth = 1, halfLength = 2.3f;
    float ahead = 0, behind = 0;
    // The squared radius round the centre that holds its whole way.
    float reach2 = 0;
};

// One table of the cars a frame, shared by every walker; its storage is kept from frame to frame.
struct CarTable {
    std::vector<Footprint> cars;
    int frame = -1;
};
CarTable& Table() {
    static CarTable table;
    return table;
}
const bool registered = StaticState::Register([] {
    Table().cars.clear();
    Table().frame = -1;
});

Footprint FootprintOf(const VehicleController& car) {
    const Transform* t = car.transform();
    Footprint f;
    Vector3 centre = t->position();
    if (const auto* box = car.GetComponent<BoxCollider>()) {
        centre = t->TransformPoint(box->center());
        f.halfWidth = box->size().x * 0.5f;
        f.halfLength = box->size().z * 0.5f;
    }
    const Vector3 forward = t->forward();
    const float flat = std::sqrt(forward.x * forward.x + forward.z * forward.z);
    if (flat > 1e-3f) {
        f.fx = forward.x / flat;
        f.fz = forward.z / flat;
    }
    f.cx = centre.x;
    f.cz = centre.z;
    const float speed = car.forwardSpeed();
    f.ahead = CarWait::kAheadMargin + std::max(0.0f, speed) * CarWait::kAheadSeconds;
    f.behind = CarWait::kRearMargin + std::max(0.0f, -speed) * CarWait::kAheadSeconds;
    const float length = f.halfLength + std::max(f.ahead, f.behind);
    const float width = f.halfWidth + CarWait::kSideMargin;
    // The walker's own look ahead reaches a little further.
    const float reach = std::sqrt(length * length + width * width) + 1;
    f.reach2 = reach * reach;
    return f;
}

const std::vector<Footprint>& Cars() {
    CarTable& table = Table();
    if (table.frame == Time::frameCount()) return table.cars;
    table.frame = Time::frameCount();
    table.cars.clear();
    for (const VehicleController* car : VehicleController::all())
        if (car->isActiveAndEnabled()) table.cars.push_back(FootprintOf(*car));
    return table.cars;
}

// A point in the car's own axes: x across, z along.
struct Local {
    float x, z;
};
Local ToLocal(const Footprint& f, const Vector3& p) {
    const float dx = p.x - f.cx, dz = p.z - f.cz;
    return {dx * f.fz - dz * f.fx, dx * f.fx + dz * f.fz};
}
Vector3 ToWorld(const Footprint& f, float x, float z) {
    return {x * f.fz + z * f.fx, 0, -x * f.fx + z * f.fz};
}

bool InWay(const Footprint& f, const Local& p) {
    return std::fabs(p.x) < f.halfWidth + CarWait::kSideMargin && p.z < f.halfLength + f.ahead &&
           p.z > -f.halfLength - f.behind;
}

// Signed distance to the body's rectangle: negative inside.
float FromBody(const Footprint& f, const Local& p) {
    const float qx = std::fabs(p.x) - f.halfWidth, qz = std::fabs(p.z) - f.halfLength;
    const float ox = std::max(qx, 0.0f), oz = std::max(qz, 0.0f);
    return std::sqrt(ox * ox + oz * oz) + std::min(std::max(qx, qz), 0.0f);
}

// Away from the nearest side of the body.
Vector3 AwayFromBody(const Footprint& f, const Local& p) {
    const float nx = std::clamp(p.x, -f.halfWidth, f.halfWidth);
    const float nz = std::clamp(p.z, -f.halfLength, f.halfLength);
    float ax = p.x - nx, az = p.z - nz;
    if (ax * ax + az * az < 1e-6f) {
        const bool across = std::fabs(p.x) - f.halfWidth > std::fabs(p.z) - f.halfLength;
        ax = across ? (p.x < 0 ? -1.0f : 1.0f) : 0.0f;
        az = across ? 0.0f : (p.z < 0 ? -1.0f : 1.0f);
    }
    return ToWorld(f, ax, az).normalized();
}

Vector3 AwayFromCentre(const Footprint& f, const Vector3& p) {
    const Vector3 d(p.x - f.cx, 0, p.z - f.cz);
    return d.sqrMagnitude() > 1e-6f ? d.normalized() : ToWorld(f, 1, 0);
}

// Whether a point is on the road, asked once per look and only when a car's way is in question.
class RoadCheck {
public:
    explicit RoadCheck(const Vector3& p) : p_(p) {}
    bool operator()() {
        if (!asked_) {
            onRoad_ = CarWait::OnRoad(p_);
            asked_ = true;
        }
        return onRoad_;
    }

private:
    Vector3 p_;
    bool asked_ = false;
    bool onRoad_ = false;
};
} // namespace

bool CarWait::OnRoad(const Vector3& at) {
    NavMeshHit hit;
    if (!NavMesh::SamplePosition(at, hit, 0.5f, 1 << NavMeshArea::Walkable)) return true;
    const float dx = hit.position.x - at.x, dz = hit.position.z - at.z;
    return dx * dx + dz * dz > 0.05f * 0.05f;
}

CarWait::Verdict CarWait::Look(const Vector3& at, const Vector3& velocity) {
    const Vector3 next = at + velocity * kLookSeconds;
    RoadCheck nowOnRoad(at), nextOnRoad(next);
    Verdict verdict;
    for (const Footprint& f : Cars()) {
        const float dx = at.x - f.cx, dz = at.z - f.cz;
        if (dx * dx + dz * dz > f.reach2) continue;
        const Local now = ToLocal(f, at), then = ToLocal(f, next);
        const float bodyNow = FromBody(f, now), bodyThen = FromBody(f, then);
        if (bodyThen < kBodyMargin && bodyThen < bodyNow - 1e-3f)
            return {Step::StepBack, AwayFromBody(f, now)};
        if (verdict.step != Step::Go || !InWay(f, then)) continue;
        if (InWay(f, now) && nowOnRoad()) continue;
        if (!nextOnRoad()) continue;
        const bool nearCentre = dx * dx + dz * dz < kNearCentre * kNearCentre;
        verdict = {nearCentre ? Step::StepBack : Step::Hold, AwayFromCentre(f, at)};
    }
    return verdict;
}
