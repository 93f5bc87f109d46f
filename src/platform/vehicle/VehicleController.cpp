#include "platform/vehicle/VehicleController.h"

#include <algorithm>
#include <cmath>

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Inspector.h"
#include "platform/core/Mathf.h"
#include "platform/core/StaticState.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/PhysicsQueries.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/vehicle/VehicleDriver.h"

namespace {
constexpr float kMsToKmh = 3.6f;
// Slower than this, m/s, a braked car stands.
constexpr float kStandingSpeed = 0.3f;
// What the standing hold freezes: the car may still settle on its springs while a wheel is off the
// ground; standing on all four it is frozen in height too (with only the ground axes held, a person
// walking into it had the solver push it down through the road).
constexpr RigidbodyConstraints kHoldAxes = RigidbodyConstraints::FreezePositionX |
                                           RigidbodyConstraints::FreezePositionZ |
                                           RigidbodyConstraints::FreezeRotation;

std::vector<VehicleController*>& Live() {
    static std::vector<VehicleController*> live;
    return live;
}
const bool registered = StaticState::Register([] { Live().clear(); });

// The wheels' rays go through the engine's own queries: they skip the chassis they start in and
// see the same layers as every other cast.
class WheelRaycaster : public btVehicleRaycaster {
public:
    WheelRaycaster(PhysicsWorld& world, int mask) : world_(world), mask_(mask) {}

    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        const Vector3 origin = BulletConvert::FromBt(from);
        const Vector3 delta = BulletConvert::FromBt(to - from);
        const float length = delta.magnitude();
        RaycastHit hit;
        if (!PhysicsQueries::Raycast(world_, origin, delta, hit, length, mask_,
                                     QueryTriggerInteraction::Ignore))
            return nullptr;
        result.m_hitPointInWorld = BulletConvert::ToBt(hit.point);
        result.m_hitNormalInWorld = BulletConvert::ToBt(hit.normal);
        result.m_distFraction = length > 0 ? hit.distance / length : 0;
        // The vehicle only asks whether something was hit; it drives on what it finds as on fixed ground.
        return hit.collider;
    }

private:
    PhysicsWorld& world_;
    int mask_;
};
} // namespace

VehicleController::VehicleController()
    : groundMask(~LayerMask::Of({LayerMask::IgnoreRaycast, LayerMask::Ragdoll, LayerMask::Water,
                                 LayerMask::Cars, LayerMask::Pedestrians})) {}

VehicleController::~VehicleController() = default;

const std::vector<VehicleController*>& VehicleController::all() {
    return Live();
}

void VehicleController::SetDriver(VehicleDriver* driver) {
    driver_ = driver;
    driverComponent_ = dynamic_cast<Component*>(driver);
}

void VehicleController::SetStatus(VehicleStatus status) {
    vehicleStatus = status;
    if (driverComponent_ && driver_) driver_->StatusChanged(status);
}

void VehicleController::Honk() {
    if (AudioSource* horn = hornSound.get()) horn->Play();
}

void VehicleController::OnEnable() {
    (void)registered;
    Live().push_back(this);
}

void VehicleController::OnDisable() {
    auto& live = Live();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    Detach();
}

void VehicleController::OnDestroy() {
    Detach();
}

bool VehicleController::Attach() {
    body_ = GetComponent<Rigidbody>();
    btRigidBody* chassis = body_ ? body_->bulletBody() : nullptr;
    if (!chassis) {
        Detach();
        return false;
    }
    // A body that left its world and came back is a new Bullet body: the vehicle is rebuilt on it.
    if (vehicle_ && attachedTo_ == chassis && world_ == body_->world()) return true;
    Detach();
    // A car crosses open ground on its own: a stretched box spares the broadphase most updates.
    body_->SetBroadphaseStretch(0.5f);
    world_ = body_->world();
    attachedTo_ = chassis;
    raycaster_ = std::make_unique<WheelRaycaster>(*world_, groundMask);
    btRaycastVehicle::btVehicleTuning tuning;
    tuning.m_suspensionStiffness = suspensionStiffness;
    tuning.m_suspensionDamping = suspensionDamping;
    tuning.m_suspensionCompression = suspensionCompression;
    tuning.m_frictionSlip = tyreFriction;
    tuning.m_maxSuspensionTravelCm = suspensionRest * 100;
    vehicle_ = std::make_unique<btRaycastVehicle>(tuning, chassis, raycaster_.get());
    vehicle_->setCoordinateSystem(0, 1, 2);
    // Bullet's body frame sits at the centre of mass; the mounts are given from the object's origin.
    const Vector3 com = body_->comOffset();
    const btVector3 down(0, -1, 0), axle(-1, 0, 0);
    for (int i = 0; i < 4; ++i) {
        const bool front = i < 2, left = i % 2 == 0;
        const Vector3 mount(left ? -track / 2 : track / 2, mountHeight,
                            front ? wheelBase / 2 : -wheelBase / 2);
        vehicle_->addWheel(BulletConvert::ToBt(mount - com), down, axle, suspensionRest, wheelRadius, tuning,
                           front);
        vehicle_->getWheelInfo(i).m_rollInfluence = rollInfluence;
    }
    chassis->setActivationState(DISABLE_DEACTIVATION);
    world_->dynamicsWorld().addAction(vehicle_.get());
    return true;
}

void VehicleController::Detach() {
    // The world may already be gone with its scene; then the vehicle went with it.
    if (vehicle_ && body_ && body_->world() == world_ && world_)
        world_->dynamicsWorld().removeAction(vehicle_.get());
    vehicle_.reset();
    raycaster_.reset();
    world_ = nullptr;
    attachedTo_ = nullptr;
}

VehicleController::Controls VehicleController::ReadControls() const {
    Controls c;
    switch (vehicleStatus) {
    case VehicleStatus::AI:
        if (driverComponent_ && driver_) {
            c.throttle = Mathf::Clamp(driver_->DriveAccel(), -1.0f, 1.0f);
            c.steer = Mathf::Clamp(driver_->DriveSteer(), -1.0f, 1.0f);
            c.brake = driver_->DriveBrake();
            c.speedLimit = driver_->DriveSpeedLimit();
        }
        break;
    case VehicleStatus::Player:
        c.throttle = Mathf::Clamp(Input::GetAxis("Vertical"), -1.0f, 1.0f);
        c.steer = Mathf::Clamp(Input::GetAxis("Horizontal"), -1.0f, 1.0f);
        c.brake = Input::GetButton("Jump");
        break;
    default:
        // Parked: the hand brake holds it.
        c.brake = true;
        break;
    }
    return c;
}

void VehicleController::FixedUpdate() {
    if (!Attach()) return;
    const float dt = Time::deltaTime();
    const Controls c = ReadControls();
    Drive(c, dt);
}

int VehicleController::wheelsOnGround() const {
    if (!vehicle_) return 0;
    int n = 0;
    for (int i = 0; i < vehicle_->getNumWheels(); ++i)
        n += vehicle_->getWheelInfo(i).m_raycastInfo.m_isInContact ? 1 : 0;
    return n;
}

// The gear box picks its gear from the engine speed the wheels give: up near the red line, down
// when the engine would labour; reverse only from (nearly) standing.
void VehicleController::UpdateGearbox(float throttle, float dt) {
    const int top = static_cast<int>(gearRatios.size());
    const float wheelRpm = std::fabs(forwardSpeed_) / std::max(wheelRadius, 0.01f) * 60 / (2 * Mathf::PI);
    auto ratio = [&](int gear) {
        if (gear < 0) return reverseRatio;
        return gear == 0 ? 0.0f : gearRatios[static_cast<size_t>(std::min(gear, top) - 1)];
    };
    if (throttle < 0 && forwardSpeed_ < 1) {
        currentGear = -1;
    } else if (throttle > 0 && currentGear <= 0 && forwardSpeed_ > -1) {
        currentGear = top > 0 ? 1 : 0;
    } else if (currentGear > 0) {
        const float rpm = wheelRpm * ratio(currentGear) * finalDrive;
        if (rpm > shiftUpRPM && currentGear < top) {
            ++currentGear;
            shiftTimer_ = shiftTime;
        } else if (rpm < shiftDownRPM && currentGear > 1) {
            --currentGear;
            shiftTimer_ = shiftTime;
        }
    }
    shiftTimer_ = std::max(0.0f, shiftTimer_ - dt);
    powerShift = shiftTime > 0 ? 1 - shiftTimer_ / shiftTime : 1;
    neutralGear = currentGear == 0 || shiftTimer_ > 0;
    const float engaged = wheelRpm * ratio(currentGear) * finalDrive;
    const float idle = vehicleStatus == VehicleStatus::EmptyOff ? 0 : idleRPM;
    motorRPM =
        neutralGear ? Mathf::Lerp(idle, maxRPM, std::fabs(throttle)) : std::clamp(engaged, idle, maxRPM);
}

// Force at each driven wheel's contact: the engine's torque through the gear and the final drive,
// none past the red line or the top speed.
float VehicleController::WheelForce(float throttle) const {
    if (neutralGear || currentGear == 0 || motorRPM >= maxRPM) return 0;
    const float gear = currentGear < 0 ? -reverseRatio : gearRatios[static_cast<size_t>(currentGear - 1)];
    const float torque = maxTorque * std::fabs(throttle) * powerShift;
    return torque * gear * finalDrive / std::max(wheelRadius, 0.01f) / 2;
}

void VehicleController::Drive(const Controls& c, float dt) {
    forwardSpeed_ = vehicle_->getCurrentSpeedKmHour() / kMsToKmh;
    HoldWhileStanding(c, dt);
    UpdateGearbox(c.throttle, dt);

    const float lock = c.steer * steerLock();
    steerAngle_ = Mathf::MoveTowards(steerAngle_, lock, steerRate * dt);
    float limit = vehicleStatus == VehicleStatus::Player ? playerMaxSpeed : maxSpeed;
    if (vehicleStatus == VehicleStatus::Player && forwardSpeed_ < 0)
        limit = std::min(limit, playerReverseSpeed);
    if (vehicleStatus == VehicleStatus::AI)
        limit = forwardSpeed_ < 0 ? std::min(limit, aiReverseSpeed)
                                  : std::min(limit, c.speedLimit) * (1 - cornerSlowdown * std::fabs(c.steer));

    // Asked to go against the way the car rolls: brake first, then change direction.
    const bool against = (c.throttle > 0 && forwardSpeed_ < -1) || (c.throttle < 0 && forwardSpeed_ > 1);
    const float kmh = std::fabs(forwardSpeed_) * kMsToKmh;
    const bool overLimit = kmh > limit;
    // The brake cuts the engine: a driver standing at a light with his foot on the throttle stays.
    const float force = c.brake || against || overLimit ? 0 : WheelForce(c.throttle);
    float brake = 0;
    if (c.brake || against)
        brake = brakeForce;
    else if (overLimit && kmh > limit + overSpeedMargin)
        brake = brakeForce * overSpeedBrake;
    else if (c.throttle == 0 || overLimit)
        brake = vehicleStatus == VehicleStatus::AI ? aiCoastForce : coastForce;
    for (int i = 0; i < 4; ++i) {
        const bool front = i < 2;
        vehicle_->setSteeringValue(front ? steerAngle_ * Mathf::Deg2Rad : 0, i);
        vehicle_->applyEngineForce(front ? 0 : force, i);
        // Bullet reads the brake as the largest impulse a wheel may take in one step.
        vehicle_->setBrake(brake * dt, i);
    }
    vehicleSpeed = std::fabs(forwardSpeed_) * kMsToKmh;
    if (driverComponent_ && driver_) driver_->DriveState(*this);
    PlaceWheels();
    UpdateEngineSound();
}

float VehicleController::steerLock() const {
    return maxSteerAngle *
           Mathf::Lerp(1, highSpeedSteer, std::fabs(forwardSpeed_) * kMsToKmh / steerFadeSpeed);
}

void VehicleController::HoldWhileStanding(const Controls& c, float dt) {
    letGo_ = std::max(0.0f, letGo_ - dt);
    const bool standing = std::fabs(forwardSpeed_) < kStandingSpeed && (c.brake || c.throttle == 0);
    SetHeld(holdWhenStanding && vehicleStatus == VehicleStatus::AI && letGo_ == 0 && standing);
}

// The hold adds its axes to the body's own constraints and takes them off again, unless someone
// else has set the constraints meanwhile (a wreck freezes everything).
void VehicleController::SetHeld(bool held) {
    if (held == held_ || !body_) return;
    held_ = held;
    const int now = static_cast<int>(body_->constraints());
    if (held) {
        heldAxes_ = static_cast<int>(kHoldAxes);
        if (wheelsOnGround() == 4) heldAxes_ |= static_cast<int>(RigidbodyConstraints::FreezePositionY);
        heldFrom_ = now;
        body_->SetConstraints(static_cast<RigidbodyConstraints>(now | heldAxes_));
    } else if (now == (heldFrom_ | heldAxes_)) {
        body_->SetConstraints(static_cast<RigidbodyConstraints>(heldFrom_));
    }
}

void VehicleController::LetGo(float seconds) {
    letGo_ = std::max(letGo_, seconds);
    SetHeld(false);
}

void VehicleController::UpdateEngineSound() {
    AudioSource* sound = engineSound.get();
    if (!sound) return;
    const Camera* camera = Camera::main();
    const float distance = camera
                               ? Vector3::Distance(camera->transform()->position(), transform()->position())
                               : hearingDistance;
    const float near = Mathf::Clamp01(1 - distance / std::max(hearingDistance, 1.0f));
    const float revs =
        vehicleStatus == VehicleStatus::EmptyOff ? 0 : 0.35f + 0.65f * motorRPM / std::max(maxRPM, 1.0f);
    // Only cars within hearing hold a mixer channel.
    const bool audible = near * revs > 0;
    if (audible != sound->isPlaying()) audible ? sound->Play() : sound->Stop();
    sound->SetVolume(engineVolume * revs * near);
}

// The meshes follow where the wheels were at the start of this step: one step behind, unseen.
void VehicleController::PlaceWheels() {
    for (int i = 0; i < 4; ++i) {
        Transform* wheel = wheelVisuals[static_cast<size_t>(i)].get();
        if (!wheel) continue;
        vehicle_->updateWheelTransform(i, true);
        const btTransform& pose = vehicle_->getWheelInfo(i).m_worldTransform;
        wheel->SetPositionAndRotation(BulletConvert::FromBt(pose.getOrigin()),
                                      BulletConvert::FromBt(pose.getRotation()));
    }
}

void VehicleController::Inspect(Inspector& in) {
    in.Field("vehicleStatus", static_cast<int>(vehicleStatus));
    in.Field("vehicleSpeed", vehicleSpeed);
    in.Field("currentGear", currentGear);
    in.Field("neutralGear", neutralGear);
    in.Field("automaticGear", automaticGear);
    in.Field("motorRPM", motorRPM);
    in.Field("powerShift", powerShift);
    in.Field("steerAngle", steerAngle_);
    in.Field("held", held_);
    in.Field("maxSpeed", maxSpeed);
}
