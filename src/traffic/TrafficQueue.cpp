#include "traffic/TrafficQueue.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RaycastHit.h"
#include "traffic/AIVehicle.h"

namespace {
// Seconds a car let go by a light or a queue still counts as in line: it takes a moment to move off.
constexpr float kMoveOffTime = 2;
} // namespace

void TrafficQueue::Join(int rank, bool behindLight) {
    if (rank_ == 0 || rank < rank_) light_ = behindLight;
    rank_ = rank_ > 0 ? std::min(rank_, rank) : rank;
}

void TrafficQueue::Remember(bool heads, float dt) {
    if (heads) {
        lastRank_ = 0;
        sinceWaited_ = 0;
    } else if (rank_ > 0) {
        lastRank_ = rank_;
        sinceWaited_ = 0;
    } else {
        sinceWaited_ += dt;
    }
}

const AIVehicle* TrafficQueue::Followed(const AIVehicle& self, const AIVehicle* other) {
    if (!other || other == &self || other->wrecked()) return nullptr;
    const Transform* me = self.transform();
    const Transform* it = other->transform();
    const bool follows = std::fabs(Quaternion::Dot(me->rotation(), it->rotation())) > 0.5f &&
                         Vector3::Dot(it->position() - me->position(), it->forward()) > 0;
    return follows ? other : nullptr;
}

const AIVehicle* TrafficQueue::DriverHit(const RaycastHit& hit) {
    return hit.collider ? hit.collider->transform()->root()->gameObject()->GetComponent<AIVehicle>()
                        : nullptr;
}

// Behind a car facing this one's way within the queue's turn, driving away from it and not backing
// off an obstacle itself, that stands at a light (place 1), waits in a queue itself (its place + 1),
// rolls on while near (1) or was just let go by either (as it was).
int TrafficQueue::PlaceBehind(const AIVehicle* other, bool near, bool& behindLight) {
    if (!other) return 0;
    // Backing up, the car ahead heads no queue: the cars behind it back up too.
    if (other->rearGear() && other->stopTime() == 3) return 0;
    // Stopped for what is in its way (a light, a person, a turn across the oncoming lanes, a car in
    // the crossing, an obstacle it waits or brakes for), the car ahead heads a queue.
    if (other->trafficStop || other->waitingForPeople() || other->givingWay() ||
        other->waitingForCrossing() || other->rearGear()) {
        behindLight = other->trafficStop;
        return 1;
    }
    auto behind = [](int rank) { return rank < kLongestQueue ? rank + 1 : 0; };
    const TrafficQueue& ahead = other->queue();
    if (ahead.rank_ > 0) {
        behindLight = ahead.light_;
        return behind(ahead.rank_);
    }
    if (!near) return 0;
    if (other->vehicleSpeed >= kRollingSpeed) return 1;
    // Just let go by the light or the queue, it is about to move off.
    if (ahead.sinceWaited_ < kMoveOffTime) return behind(ahead.lastRank_);
    // A car standing for no reason of the road is an obstacle like any other.
    return 0;
}
