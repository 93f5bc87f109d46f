#include "traffic/AIVehicle.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Inspector.h"
#include "platform/core/Mathf.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsDebugDraw.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/DevOverlay.h"
#include "platform/vehicle/AIManager.h"
#include "platform/vehicle/JunctionNode.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/WaypointNode.h"

namespace {
// Sensor layout: start x on the sensor origin, sideways factor a and length factor b.
struct Sensor {
    float startX, a, b;
};
constexpr Sensor kSensors[AIVehicle::kRays] = {
    {-1, -1, 7}, {0, 0, 10}, {1, 1, 7}, {-1, -3, 6}, {0, 0, 0}, {1, 3, 6},
};
constexpr int kRearRay = 4;
// A junction's draw gives up after this many tries and takes the first way that works.
constexpr int kMaxDraws = 16;
// Room a reversing car wants free behind its tail, metres.
constexpr float kRearClearance = 2.5f;
// A car that pushes on this long without moving has run into what its sensors do not see (a kerb,
// a low barrier): it backs off as from an obstacle, for this long.
constexpr float kStallTime = 2;
constexpr float kStallBackOff = 2;
// Seconds a car about to reverse holds for what stands behind it before it backs up anyway.
constexpr float kRearHoldLimit = 3;
// People this near the car's centre, metres, stop a car slower than this, km/h: they are about to
// walk into it.
constexpr float kPeopleNearRadius = 2.5f;
constexpr float kPeopleNearSpeed = 15;
// Looking ahead for people: the sweep's radius (half the car's width and a margin), the gap it
// keeps to them, metres, and the braking it plans with, m/s².
constexpr float kPeopleAheadRadius = 1.3f;
constexpr float kPeopleAheadGap = 3;
constexpr float kPeopleAheadDeceleration = 4;
constexpr int kPeopleSweepFrames = 4;
// A car giving way stops this far before the point where it leaves its lane to turn, metres,
// braking gently (m/s²), and brakes hard once within the margin or too fast to make it.
constexpr float kHoldBeforeTurn = 2;
constexpr float kHoldDeceleration = 3;
constexpr float kHoldMargin = 0.3f;
constexpr float kHoldOverSpeed = 3;
// A car waiting for the crossing to clear stops this far before its edge, metres; one that could
// not stop before it stands no further in than this, clear of the lanes across.
constexpr float kHoldBeforeEdge = 0.5f;
constexpr float kCommitted = 1.5f;
// Without a car controller to ask, the steering over a crossing takes a usual car's.
constexpr float kWheelBase = 2.6f;
constexpr float kSteerLock = 32;

// The number in a way node's name: the first run of digits ("12", " 3 ", "2(Clone)"); 0 without one.
int WayNumber(const std::string& name) {
    int value = 0;
    bool inDigits = false;
    for (const char ch : name) {
        if (std::isdigit(static_cast<unsigned char>(ch))) {
            inDigits = true;
            value = std::min(value * 10 + (ch - '0'), 1000000);
        } else if (inDigits) {
            break;
        }
    }
    return value;
}

WaypointNode* NodeData(Transform* t) {
    return t ? t->gameObject()->GetComponent<WaypointNode>() : nullptr;
}

bool IsJunction(const Transform* t) {
    return t && t->gameObject()->GetComponent<JunctionNode>();
}
} // namespace

void AIVehicle::Awake() {
    if (AIManager* manager = AIManager::_instance.get()) {
        player = manager->player;
        PlayerPoint = manager->playerPoint;
    }
    currentFwdSpeed = forwardSpeed;
    if (vehicleStatus == VehicleStatus::AI) {
        AIActive = true;
        if (WaypointNode* node = NodeData(currentNode.get()); node && node->oneWay()) oneWay = true;
    } else {
        AIActive = false;
    }
    controller_ = GetComponent<VehicleController>();
    if (VehicleController* car = controller_.get()) car->SetDriver(this);
}

void AIVehicle::Update() {
    if (AIActive) DummyUpdate();
    if (drawGozmos && DevOverlay::visible()) DrawSensors();
}

void AIVehicle::SensorRay(int i, Vector3& origin, Vector3& direction) const {
    const Sensor& s = kSensors[i];
    const float b = i == kRearRay ? -rayCastBackLentgh : s.b;
    const Transform* t = raycastPoint.get();
    origin = t->TransformPoint(Vector3(s.startX, 0, 0));
    direction = t->TransformDirection(Vector3(s.a * rayCastAngle, 0, b * rayCastLentgh));
    if (levelSensors) direction = Level(direction);
}

// The same length, along the ground: the car's pitch no longer tilts it.
Vector3 AIVehicle::Level(const Vector3& direction) {
    const Vector3 flat(direction.x, 0, direction.z);
    const float length = flat.magnitude();
    return length > 1e-6f ? flat * (direction.magnitude() / length) : direction;
}

void AIVehicle::DummyUpdate() {
    const float dt = Time::deltaTime();
    AIBrake = false;
    trafficStop = false;
    queue_.StartFrame();
    people_.StartFrame();
    givingWay_ = false;
    heldForCrossing_ = waitingToCross_;
    waitingToCross_ = false;
    holdSpeed_ = 1e9f;
    currentFwdSpeed = forwardSpeed;
    if (raycastSteer != 0) raycastSteer = Mathf::SmoothStep(raycastSteer, 0, dt * 10);

    float front = 0, side = 0;
    bool hit = false;
    ReadSensors(front, side, hit);
    SlowForPeopleAhead();

    if (PlayerPoint && Vector3::Distance(raycastPoint->position(), PlayerPoint->position()) < 5)
        AIBrake = true;

    if (backOff_ > 0) {
        backOff_ = Mathf::MoveTowards(backOff_, 0, dt);
        hit = true;
    }

    if (RearGear) {
        if (waitingTime != 0) {
            waitingTime = Mathf::MoveTowards(waitingTime, 0, dt);
        } else if (hit) {
            if (stopTimer != 3) {
                stopTimer = Mathf::MoveTowards(stopTimer, 3, dt);
                AIBrake = true;
            }
            hittingTimer = 0;
        } else {
            hittingTimer = Mathf::MoveTowards(hittingTimer, 1, dt);
            if (hittingTimer >= 1) {
                stopTimer = 0;
                RearGear = false;
            }
        }
    }

    if (!RearGear) rearHold_ = 0;
    if (!AIBrake && !RearGear) {
        AIAccel = currentFwdSpeed / 50;
    } else if (stopTimer == 3 && rearHold_ < kRearHoldLimit && RearBlocked()) {
        // Something stands behind: hold rather than back into it, for a while; then nudge back,
        // as a car boxed in nose to nose would never get out.
        rearHold_ += dt;
        AIAccel = 0;
        AIBrake = true;
    } else {
        AIAccel = stopTimer == 3 ? currentFwdSpeed / -100 : 0;
    }

    raycastSteer = Mathf::Clamp(Mathf::SmoothStep(raycastSteer, (side + front) * 50, dt * 5),
                                -sensorSteerLimit, sensorSteerLimit);
    // Reversing mirrors the steering.
    const float divisor = stopTimer != 0 ? -40.0f : 60.0f;
    AISteer = Mathf::SmoothStep(AISteer, targetAngle / divisor, steerSpeed / 3);

    AIControl();
    GiveWayBeforeTurning(dt);
    WaitForClearCrossing(dt);
    SteerTowardNextNode();
    atCrossing_ = IsJunction(nextNode.get()) || IsJunction(currentNode.get()) || crossing_.planned();
    WatchForStall(dt);
    // Let go by whatever held it, it is about to move off: the cars behind it stay in line.
    queue_.Remember(trafficStop || waitingForPeople() || givingWay_ || waitingToCross_ || RearGear, dt);
}

float AIVehicle::DriveSpeedLimit() const {
    return std::min({atCrossing_ && crossingSpeed > 0 ? crossingSpeed : 1e9f, holdSpeed_, peopleSpeed_});
}

// People in the car's way within the distance it needs to stop: it slows so that it could still
// stop short of them, down to the speed at which it waits for them (the sensors stop it once they
// are close). At speed it could not stop for one who steps out in front, and the blow throws it off
// the road or strands it on him.
void AIVehicle::SlowForPeopleAhead() {
    if (!slowForPeopleAhead || peopleMask == 0 || vehicleSpeed < kPeopleNearSpeed) {
        peopleSpeed_ = 1e9f;
        return;
    }
    // A sweep every few frames is enough: meanwhile the car covers a third of the gap it keeps.
    if (peopleSweepIn_-- > 0) return;
    peopleSweepIn_ = kPeopleSweepFrames - 1;
    peopleSpeed_ = 1e9f;
    const float speed = vehicleSpeed / 3.6f;
    const float reach = speed * speed / (2 * kPeopleAheadDeceleration) + kPeopleAheadGap;
    const Vector3 ahead = Level(transform()->forward());
    RaycastHit h;
    if (!Physics::SphereCast(raycastPoint->position() - ahead * kPeopleAheadRadius, kPeopleAheadRadius, ahead,
                             h, reach, peopleMask, QueryTriggerInteraction::Ignore))
        return;
    const float room = std::max(0.0f, h.distance - kPeopleAheadGap);
    peopleSpeed_ = std::max(kPeopleNearSpeed, std::sqrt(2 * kPeopleAheadDeceleration * room) * 3.6f);
}

void AIVehicle::ReadSensors(float& front, float& side, bool& hit) {
    RaycastHit h;
    for (int i = 0; i < kRays; ++i) {
        Vector3 origin, direction;
        SensorRay(i, origin, direction);
        const float b = i == kRearRay ? -rayCastBackLentgh : kSensors[i].b;
        // The rear ray's length is negative, and a cast of negative length casts nothing: the rear
        // sensor never sees anything. Kept as cast, so a tuning that makes it positive works.
        if (!Physics::Raycast(origin, direction, h, b * rayCastLentgh, layerMask,
                              QueryTriggerInteraction::Ignore))
            continue;
        if (i != kRearRay && PeopleWatch::IsPerson(h, peopleMask) && YieldsToPerson()) continue;
        const float d = h.distance;
        // Close behind a car driving on, or standing in a queue: wait in line, no horn and no
        // backing away.
        const bool near = i == 1 ? d < 5 : d < 0.5f;
        bool behindLight = false;
        // The driver of what was hit, looked up once for the queue, the brake copy and letting it pass.
        const AIVehicle* other = TrafficQueue::DriverHit(h);
        const AIVehicle* followed = TrafficQueue::Followed(*this, other);
        const int rank = RearGear ? 0 : TrafficQueue::PlaceBehind(followed, near, behindLight);
        if (rank > 0) {
            AIBrake = true;
            queue_.Join(rank, behindLight);
        }
        const bool ahead = rank > 0;
        if (near && !RearGear && BacksTowardThis(followed)) BackOff();
        const bool steers = !keepLaneBehindCars || !followed;
        const bool obstacle = near && !ahead && !LetsCarPass(other);
        switch (i) {
        case 0:
        case 3:
            if (vehicleSpeed > 10) currentFwdSpeed -= 1;
            if (steers) front = 10 - d;
            if (obstacle) HonkAndWait(2, 5);
            break;
        case 1:
            if (obstacle) HonkAndWait(5, 10);
            if (steers) front = 5;
            break;
        case 2:
        case 5:
            if (vehicleSpeed > 10) currentFwdSpeed -= 1;
            if (steers) side = d - 10;
            if (obstacle) HonkAndWait(2.5f, 5);
            break;
        default:
            if (vehicleSpeed > 0) AIBrake = true;
            break;
        }
        CopyQueuedBrake(other);
        hit = true;
    }
    // A person right at the car, too near for the sensors (at a corner, alongside), who would walk
    // into it: a slow car waits for him too, so that it stands held rather than shoved aside.
    if (!people_.seen() && peopleMask != 0 && vehicleSpeed < kPeopleNearSpeed &&
        Physics::CheckSphere(transform()->position(), kPeopleNearRadius, peopleMask,
                             QueryTriggerInteraction::Ignore))
        YieldsToPerson();
    people_.EndFrame(Time::deltaTime());
}

// A person in the way: the car waits for him until it has waited long enough to take him for an
// obstacle.
bool AIVehicle::YieldsToPerson() {
    if (!people_.Yields(peopleWaitLimit)) return false;
    AIBrake = true;
    return true;
}

void AIVehicle::HonkAndWait(float minWait, float maxWait) {
    const float wait = Random::Range(minWait, maxWait);
    if (waitingTime == 0 && !RearGear) {
        waitingTime = wait;
        // The car the player drives sounds its horn only when he does.
        if (AudioSource* source = horn.get(); source && vehicleStatus == VehicleStatus::AI) source->Play();
    }
    RearGear = true;
}

// Another car driving on, close in front (across its way: one going its way queues it), or any car
// while it waits at the edge of a crossing for the cars in it: brake and let it pass. Waiting for
// the crossing ends after a while for cars that stand; then such a car is an obstacle.
bool AIVehicle::LetsCarPass(const AIVehicle* other) {
    if (!other || other == this) return false;
    const bool passing = yieldToPassingCars && other->vehicleSpeed >= TrafficQueue::kRollingSpeed;
    if (!passing && !heldForCrossing_) return false;
    AIBrake = true;
    return true;
}

// A car standing at a red light ahead, facing along or against this one: brake with it.
void AIVehicle::CopyQueuedBrake(const AIVehicle* other) {
    if (!other || !other->trafficStop) return;
    if (std::fabs(Quaternion::Dot(transform()->rotation(), other->transform()->rotation())) > 0.5f)
        AIBrake = other->AIBrake;
}

// The car ahead, going this car's way, backs up toward it: the queue backs up with it.
bool AIVehicle::BacksTowardThis(const AIVehicle* followed) const {
    return followed && followed->RearGear && followed->stopTimer == 3 && followed->AIAccel < 0;
}

// Straight into the reverse of the obstacle manoeuvre, no horn and no wait; the next frames report
// an obstacle while it backs off.
void AIVehicle::BackOff() {
    backOff_ = kStallBackOff;
    RearGear = true;
    waitingTime = 0;
    stopTimer = 3;
}

// Counts the time the car pushes on without moving, with this frame's outputs (a red light brakes
// late in the frame). Stalled, it starts the obstacle manoeuvre straight at its reverse; the next
// frames report an obstacle while it backs off.
void AIVehicle::WatchForStall(float dt) {
    const bool pushing = AIAccel > 0 && !AIBrake && !RearGear;
    stallTimer_ = pushing && vehicleSpeed < TrafficQueue::kRollingSpeed ? stallTimer_ + dt : 0;
    if (stallTimer_ < kStallTime) return;
    stallTimer_ = 0;
    BackOff();
}

// Whether backing up would run into something: a cast from the front, past the car's own body,
// to a car length behind it.
bool AIVehicle::RearBlocked() {
    const Transform* sensor = raycastPoint.get();
    if (!sensor) return false;
    const float bodyLength = 2 * Vector3::Distance(sensor->position(), transform()->position());
    const Vector3 back = -transform()->forward();
    Physics::RaycastAll(sensor->position(), levelSensors ? Level(back) : back, rearHits_,
                        bodyLength + kRearClearance, layerMask, QueryTriggerInteraction::Ignore);
    for (const RaycastHit& h : rearHits_)
        if (h.collider && h.collider->transform()->root() != transform()) return true;
    return false;
}

void AIVehicle::SteerTowardNextNode() {
    if (crossing_.planned() && crossing_.Through(transform()->position())) crossing_.Clear();
    if (followCrossingPaths && crossing_.planned()) {
        targetAngle = SteerAlongCrossing();
    } else if (nextNode) {
        const Vector3 local = transform()->InverseTransformPoint(nextNode->position());
        targetAngle = std::atan2(local.x + widthDistance, local.z) * 57.29578f;
    } else {
        return;
    }
    targetAngle = Mathf::Clamp(targetAngle + raycastSteer, -65.0f, 65.0f);
}

// The steering target that puts the car on its way over the crossing: the wheel angle of the arc
// from its rear axle through the point `crossingLookAhead` ahead on the way, as a share of the
// lock at this speed, in the units of the node steering (60 a full lock).
float AIVehicle::SteerAlongCrossing() {
    const VehicleController* car = controller_.get();
    const float wheelBase = car ? car->wheelBase : kWheelBase;
    const Vector3 rear = transform()->TransformPoint(Vector3(0, 0, -wheelBase * 0.5f));
    const Vector3 aim = crossing_.Aim(rear, crossingLookAhead);
    Vector3 local = transform()->InverseTransformPoint(Vector3(aim.x, rear.y, aim.z));
    local.z += wheelBase * 0.5f;
    const float alpha = std::atan2(local.x, local.z);
    const float reach = std::max(std::sqrt(local.x * local.x + local.z * local.z), 1.0f);
    const float wheel = std::atan(2 * wheelBase * std::sin(alpha) / reach) * Mathf::Rad2Deg;
    const float lock = car ? car->steerLock() : kSteerLock;
    return 60 * wheel / std::max(lock, 1.0f);
}

// Just through a junction's draw: the way over the crossing, from the lane the car is in on the
// road it came by (from `lastNode`) to its lane offset on the road it takes (toward `nextNode`).
void AIVehicle::PlanCrossing() {
    crossing_.Clear();
    giveWay_.Reset();
    crossingClear_.Reset();
    if ((!followCrossingPaths && !giveWayOnTurns) || !lastNode || !nextNode) return;
    const Vector3 centre = currentNode->position();
    const Vector3 in = centre - lastNode->position();
    const Vector3 out = nextNode->position() - centre;
    if (Vector3(in.x, 0, in.z).sqrMagnitude() < 1e-4f || Vector3(out.x, 0, out.z).sqrMagnitude() < 1e-4f)
        return;
    const Vector3 right = CrossingPath::RightOf(Vector3::Normalize(Vector3(in.x, 0, in.z)));
    const Vector3 offset = transform()->position() - centre;
    const WaypointNode* arrived = NodeData(lastNode.get());
    const float lane = arrived ? arrived->laneWidth + 1 : 4.5f;
    const float inOffset = Mathf::Clamp(Vector3::Dot(Vector3(offset.x, 0, offset.z), right), -lane, lane);
    crossing_.Plan(centre, in, inOffset, out, widthDistance);
}

// Turning across the oncoming lanes, the car waits short of where it leaves its lane while an
// oncoming car would meet it; once it has left its lane it turns on, as stopping there would block
// the oncoming lanes.
void AIVehicle::GiveWayBeforeTurning(float dt) {
    if (!giveWayOnTurns || !crossing_.planned() || crossing_.turn() == CrossingPath::Turn::Straight) return;
    const float front = crossing_.Along(raycastPoint->position());
    if (front > crossing_.turnStart() || !giveWay_.Holds(*this, crossing_, dt)) return;
    givingWay_ = true;
    HoldShortBy(crossing_.turnStart() - kHoldBeforeTurn - front);
}

// Short of the crossing, the car waits at its edge while a car crossing its way is in it; once in
// the crossing, past where it could still stop clear of the lanes across, it drives on.
void AIVehicle::WaitForClearCrossing(float dt) {
    if (!keepCrossingsClear || !crossing_.planned()) return;
    const float front = crossing_.Along(raycastPoint->position());
    if (front > -crossingHalfWidth + kCommitted ||
        !crossingClear_.Holds(*this, crossing_, crossingHalfWidth, dt))
        return;
    waitingToCross_ = true;
    HoldShortBy(-crossingHalfWidth - kHoldBeforeEdge - front);
}

// Slows so that it can stop `room` metres on, and brakes once there or too fast to make it.
void AIVehicle::HoldShortBy(float room) {
    holdSpeed_ = std::min(holdSpeed_, room > 0 ? std::sqrt(2 * kHoldDeceleration * room) * 3.6f : 0.0f);
    if (room < kHoldMargin || vehicleSpeed > holdSpeed_ + kHoldOverSpeed) AIBrake = true;
}

bool AIVehicle::turnsAcrossAt(const Vector3& centre) const {
    return crossing_.planned() && crossing_.turn() == CrossingPath::Turn::Left &&
           (crossing_.centre() - Vector3(centre.x, 0, centre.z)).sqrMagnitude() < 1;
}

void AIVehicle::AIControl() {
    if (nextNode && currentNode != nextNode.get() && Reached(*nextNode)) {
        currentNode = nextNode;
        // A new node is a new junction to handle, however the car got there.
        waysActive = false;
    }
    if (!currentNode) return;
    if (auto* junction = currentNode->gameObject()->GetComponent<JunctionNode>()) {
        if (waysActive) return;
        nextNode = RandomWay(nextNode.get(), junction->waysNumber);
        waysActive = true;
        PlanCrossing();
        return;
    }
    nodeComponenet = NodeData(currentNode.get());
    WaypointNode* node = nodeComponenet.get();
    widthDistanceRefrash(node);
    if (node &&
        ((node->nodeState == WaypointNode::kNextPoint && myStatue == WaypointNode::kPreviousPoint) ||
         (node->nodeState == WaypointNode::kPreviousPoint && myStatue == WaypointNode::kNextPoint)) &&
        node->trafficMode != WaypointNode::kGo) {
        trafficStop = true;
        AIBrake = true;
        currentFwdSpeed = -1;
    }
    if (node && wayMove == LaneDirection::Previous) {
        lastNode = currentNode;
        nextNode = node->previousNode;
    } else if (node && wayMove == LaneDirection::Next) {
        lastNode = currentNode;
        nextNode = node->nextNode;
    }
    waysActive = false;
}

// Within `nextNodeDistance` of the sensors; the node a junction sent the car to only within
// `wayNodeDistance`, or once it lies behind them.
bool AIVehicle::Reached(const Transform& node) const {
    const float d = Vector3::Distance(raycastPoint->position(), node.position());
    if (d >= nextNodeDistance) return false;
    if (wayNodeDistance <= 0 || !IsJunction(currentNode.get()) || d < wayNodeDistance) return true;
    return raycastPoint->InverseTransformPoint(node.position()).z <= 0;
}

Transform* AIVehicle::RandomWay(Transform* node, int maxWays) {
    const JunctionNode* junction =
        currentNode ? currentNode->gameObject()->GetComponent<JunctionNode>() : nullptr;
    Transform* chosen = node;
    auto take = [&](int k) {
        Transform* w = junction->way(k);
        randomWays = k;
        oneWay = junction->wayMode(k) == JunctionNode::kOneWayMode;
        wayMove = WayNumber(w->gameObject()->name) >= 2 ? LaneDirection::Previous : LaneDirection::Next;
        chosen = w;
        if (WaypointNode* data = NodeData(w)) myStatue = data->nodeState;
        wayActive = true;
    };
    if (maxWays <= 1 || !junction) {
        randomWays = 1;
        wayActive = true;
    } else {
        // Ways past the fourth do not exist: draw among the four.
        const int ways = std::min(maxWays, JunctionNode::kMaxWays);
        auto usable = [&](int k) { return junction->way(k) && junction->way(k) != lastNode.get(); };
        for (int draw = 0; draw < kMaxDraws && !wayActive; ++draw) {
            const int k = Random::Range(1, ways + 1);
            if (usable(k)) take(k);
        }
        // Unlucky draws, or no way but the one back: the first way that leads on, else the way back.
        for (int k = 1; k <= ways && !wayActive; ++k)
            if (usable(k)) take(k);
        for (int k = 1; k <= ways && !wayActive; ++k)
            if (junction->way(k)) take(k);
    }
    maxWidthDistance -= 0.1f;
    wayActive = false;
    if (lastNode) widthDistanceRefrash(NodeData(lastNode.get()));
    return chosen;
}

void AIVehicle::widthDistanceRefrash(WaypointNode* node) {
    if (!node) return;
    const float w = node->laneWidth;
    if (oneWay) {
        if (maxWidthDistance == w) return;
        maxWidthDistance = w;
        widthDistance = Random::Range(-w, w);
        return;
    }
    minWidthDistance = 3;
    if (maxWidthDistance == w) return;
    maxWidthDistance = Mathf::Clamp(w, 3.0f, 20.0f);
    widthDistance = Random::Range(3.0f, maxWidthDistance);
}

void AIVehicle::DriveState(const VehicleController& car) {
    vehicleSpeed = car.vehicleSpeed;
    automaticGear = car.automaticGear;
    neutralGear = car.neutralGear;
    currentGear = car.currentGear;
    motorRPM = car.motorRPM;
    powerShift = car.powerShift;
}

void AIVehicle::DrawSensors() const {
    if (!raycastPoint) return;
    for (int i = 0; i < kRays; ++i) {
        Vector3 origin, direction;
        SensorRay(i, origin, direction);
        PhysicsDebugDraw::Line(origin, origin + direction, Vector3(1, 0.8f, 0.1f));
    }
}

void AIVehicle::Inspect(Inspector& in) {
    in.Field("vehicleStatus", static_cast<int>(vehicleStatus));
    in.Field("AIActive", AIActive);
    in.Field("AIAccel", AIAccel);
    in.Field("AISteer", AISteer);
    in.Field("AIBrake", AIBrake);
    in.Field("trafficStop", trafficStop);
    in.Field("givingWay", givingWay_);
    in.Field("waitingForCrossing", waitingToCross_);
    in.Field("vehicleSpeed", vehicleSpeed);
    in.FieldRef("currentNode", currentNode.get());
    in.FieldRef("nextNode", nextNode.get());
    in.FieldRef("lastNode", lastNode.get());
    in.Field("wayMove", static_cast<int>(wayMove));
    in.Field("myStatue", myStatue);
    in.Field("oneWay", oneWay);
    in.Field("widthDistance", widthDistance);
    in.Field("RearGear", RearGear);
    in.Field("waitingTime", waitingTime);
    in.Field("stopTimer", stopTimer);
    in.Field("targetAngle", targetAngle);
    in.Field("vehicleHealth", vehicleHealth);
    in.Field("vehicleHealth1", vehicleHealth1);
    in.Field("count", count);
    in.Field("count1", count1);
    in.Field("currentGear", currentGear);
    in.Field("motorRPM", motorRPM);
}
