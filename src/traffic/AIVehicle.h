#pragma once
#include <array>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Coroutine.h"
#include "platform/core/Prefab.h"
#include "platform/core/Ref.h"
#include "platform/physics/RaycastHit.h"
#include "platform/vehicle/LaneDirection.h"
#include "platform/vehicle/VehicleDriver.h"
#include "platform/vehicle/VehicleStatus.h"
#include "traffic/CrossingClear.h"
#include "traffic/CrossingPath.h"
#include "traffic/GiveWay.h"
#include "traffic/PeopleWatch.h"
#include "traffic/TrafficQueue.h"

class AudioSource;
class Collider;
class GameObject;
class Transform;
class VehicleController;
class WaypointNode;

// The driver of a traffic or police car. Once per frame it reads six sensor rays, follows the road
// graph, picks a way at junctions, stops at red lights and behind queued cars, brakes near the
// hero and backs away from what it ran into; its three outputs drive the car's controller. It also
// takes the hero's kicks, punches, cuts and shots and wrecks the car after enough of them.
class AIVehicle : public Behaviour, public VehicleDriver {
public:
    static constexpr int kRays = 6;

    PrefabRef firepart;
    VehicleStatus vehicleStatus = VehicleStatus::Player;

private:
    int count = 0;
    int count1 = 0;
    int vehicleHealth = 0;
    int vehicleHealth1 = 0;

public:
    PrefabRef Firpart;

private:
    Ref<GameObject> fire;

public:
    float forwardSpeed = 1;
    float steerSpeed = 1;
    float nextNodeDistance = 10;
    float rayCastLentgh = 1;
    float rayCastBackLentgh = 1;
    float rayCastAngle = 1;
    // Bound of the sensors' steering correction, degrees (the steering target's own bound by
    // default). Narrow streets want less: a swerve at full lock puts a car on the kerb.
    float sensorSteerLimit = 65;
    // Speed, km/h, at which the car drives up to and over a crossing, so that it turns within the
    // street (0: no limit of its own).
    float crossingSpeed = 0;
    // Distance at which the node a junction sends the car to counts as reached (0: as every node,
    // `nextNodeDistance`). Nearer, a car turning the corner steers for the street it turns into,
    // not already for the node after, which cuts the corner or swings it wide. A node left behind
    // counts as reached anyway.
    float wayNodeDistance = 0;
    // Layers of the people the car waits for: one in its path stops it, without a horn or a swerve,
    // until he has crossed; after `peopleWaitLimit` seconds he is an obstacle like any other (0: no
    // one is waited for, everything the sensors see is an obstacle).
    int peopleMask = 0;
    float peopleWaitLimit = 8;
    // Faster than it waits for people, the car slows for one in its way within the distance it needs
    // to stop (off: it sees people only with its sensors, too late to stop at speed).
    bool slowForPeopleAhead = false;
    // Behind a car going its way the car keeps its lane: the sensors that see it slow the car but
    // do not steer it (off: every sensor that hits steers, and a car following another edges for
    // the kerb).
    bool keepLaneBehindCars = false;
    // The sensors look along the ground whatever the car's pitch (off: in the car's own axes, so a
    // car that dips its nose braking, and stands held so, sees the low barrier or kerb ahead).
    bool levelSensors = false;
    // Over a crossing the car follows its lane round the corner into the lane of the street it
    // turns into, steering for a point `crossingLookAhead` metres ahead on that way (off: it steers
    // for the next node with the lane offset in its own axes, and cuts the corners).
    bool followCrossingPaths = false;
    float crossingLookAhead = 5;
    // Turning across the oncoming lanes, the car waits at the edge of the crossing for oncoming
    // cars that go straight on or turn into the same street, and turning either way for a car beside
    // it on that side (off: it turns into them).
    bool giveWayOnTurns = false;
    // Before it drives into a crossing the car waits at its edge while a car crossing its way is in
    // it, `crossingHalfWidth` metres or less from its centre (off: it drives in and meets that car
    // there, and both honk and back off).
    bool keepCrossingsClear = false;
    float crossingHalfWidth = 6;
    // A car driving across its way, close in front, is let pass: the car brakes for it without horn
    // or manoeuvre (off: it is an obstacle like any other, and the car honks and waits seconds
    // after it has gone).
    bool yieldToPassingCars = false;
    bool drawGozmos = true;
    Ref<Transform> raycastPoint;
    int layerMask = 0;
    bool trafficStop = false;
    bool AIActive = true;
    Ref<Transform> currentNode;
    Ref<Transform> lastNode;
    Ref<Transform> nextNode;
    LaneDirection wayMove = LaneDirection::Centre;
    std::string myStatue;
    float AIAccel = 0;
    float AISteer = 0;
    bool AIBrake = false;
    bool oneWay = false;
    float widthDistance = 0;
    float minWidthDistance = 0;
    float maxWidthDistance = 0;
    float vehicleSpeed = 0;
    Ref<AudioSource> horn;
    bool automaticGear = false;
    bool neutralGear = false;
    int currentGear = 0;
    float motorRPM = 0;
    float powerShift = 0;

    // Parts of the car model the wrecks switch off (under the child named `modelName`) and the child
    // whose renderer a shot wreck blackens at once.
    std::string modelName = "Model";
    std::array<std::string, 2> wreckedParts{"Lights", "Glass"};
    std::string bodyName = "Body";
    // Seconds until a wreck's fire goes out and until the wreck is removed.
    float fireTime = 3;
    float removeTime = 3.5f;

    void Awake() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;
    void Inspect(Inspector& in) override;

    void DummyUpdate();
    void AIControl();
    Transform* RandomWay(Transform* node, int maxWays);
    void widthDistanceRefrash(WaypointNode* node);
    void PoliceVehicleDestroy(const RaycastHit& hit);
    void VehicleDestroy1(const RaycastHit& hit);
    Coroutine blackmaterila();

    // VehicleDriver.
    float DriveAccel() const override { return AIAccel; }
    float DriveSteer() const override { return AISteer; }
    bool DriveBrake() const override { return AIBrake; }
    float DriveSpeedLimit() const override;
    void DriveState(const VehicleController& car) override;
    void StatusChanged(VehicleStatus status) override { vehicleStatus = status; }

    bool wrecked() const { return wrecked_; }
    bool rearGear() const { return RearGear; }
    float stopTime() const { return stopTimer; }
    float waitTime() const { return waitingTime; }
    // Stands this frame behind a car ahead on its way (a queue), not against an obstacle.
    bool queued() const { return queue_.rank() > 0; }
    // Stands this frame at a red light, or in the queue behind one.
    bool atRedLight() const { return trafficStop || (queued() && queue_.behindLight()); }
    // Waits this frame for a person crossing its path.
    bool waitingForPeople() const { return people_.yielding(); }
    // Its place in the queue it waits in this frame.
    const TrafficQueue& queue() const { return queue_; }
    // Waits this frame before it turns, for oncoming cars or one beside it (`giveWayOnTurns`).
    bool givingWay() const { return givingWay_; }
    // Waits this frame at the edge of a crossing for a car crossing its way in it.
    bool waitingForCrossing() const { return waitingToCross_; }
    // Its way over the crossing it is on (not planned off a crossing or without the tuning).
    const CrossingPath& crossingPath() const { return crossing_; }
    // Whether it turns across the oncoming lanes at the crossing centred at `centre`.
    bool turnsAcrossAt(const Vector3& centre) const;
    // Where sensor i starts and the way it points (not normalised: its length is the cast's).
    void SensorRay(int i, Vector3& origin, Vector3& direction) const;

private:
    void ReadSensors(float& front, float& side, bool& hit);
    void HonkAndWait(float minWait, float maxWait);
    void CopyQueuedBrake(const AIVehicle* other);
    bool YieldsToPerson();
    bool BacksTowardThis(const AIVehicle* followed) const;
    void BackOff();
    bool Reached(const Transform& node) const;
    bool RearBlocked();
    static Vector3 Level(const Vector3& direction);
    void WatchForStall(float dt);
    void SteerTowardNextNode();
    void PlanCrossing();
    float SteerAlongCrossing();
    void GiveWayBeforeTurning(float dt);
    void WaitForClearCrossing(float dt);
    void HoldShortBy(float room);
    bool LetsCarPass(const AIVehicle* other);
    void SlowForPeopleAhead();
    void MeleeHit(int& counter, float pushFactor);
    void WreckParts();
    void MeleeWreck();
    void ShotWreck(const RaycastHit& hit, int& counter, bool police);
    void AddScore(int points) const;
    void RaiseWanted() const;
    void DrawSensors() const;

    float waitingTime = 0;
    float raycastSteer = 0;
    float currentFwdSpeed = 0;
    float stopTimer = 0;
    float targetAngle = 0;
    int randomWays = 0;
    bool wayActive = false;
    bool waysActive = false;
    bool RearGear = false;
    Ref<Transform> player;
    Ref<Transform> PlayerPoint;
    Ref<WaypointNode> nodeComponenet;
    float hittingTimer = 0;
    bool wrecked_ = false;
    TrafficQueue queue_;
    PeopleWatch people_;
    float rearHold_ = 0;
    bool atCrossing_ = false;
    float stallTimer_ = 0;
    float backOff_ = 0;
    std::vector<RaycastHit> rearHits_;
    Ref<VehicleController> controller_;
    CrossingPath crossing_;
    GiveWay giveWay_;
    bool givingWay_ = false;
    CrossingClear crossingClear_;
    bool waitingToCross_ = false;
    // It waited for the crossing to clear last frame: the cars its sensors see there are waited for.
    bool heldForCrossing_ = false;
    // Speed, km/h, at which the car can still stop at the edge of the crossing it waits at.
    float holdSpeed_ = 1e9f;
    // Speed, km/h, at which it could still stop short of people in its way.
    float peopleSpeed_ = 1e9f;
    int peopleSweepIn_ = 0;
};
