#pragma once
#include <array>
#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/vehicle/VehicleStatus.h"

class AudioSource;
class btRaycastVehicle;
class btVehicleRaycaster;
class PhysicsWorld;
class Rigidbody;
class Transform;
class VehicleDriver;

// A car on Bullet's raycast vehicle: four wheels on springs, engine torque through an automatic
// gear box to the rear wheels, front-wheel steering, brakes on all four, reverse. Once per physics
// step it reads its driver's outputs while its status is AI, the player's controls while he
// drives, and writes its speed, gear and engine fields. Needs a dynamic Rigidbody on its object.
class VehicleController : public Behaviour {
public:
    VehicleController();
    ~VehicleController() override;

    VehicleStatus vehicleStatus = VehicleStatus::EmptyOff;
    // Whether the player may get in (a wreck is no car to drive).
    bool canEnter = true;

    // Chassis: wheel positions relative to the body's origin, in its own axes.
    float wheelBase = 2.6f;
    float track = 1.6f;
    float wheelRadius = 0.36f;
    // Height of the wheels' spring mounts above the body's origin, and the springs' free travel.
    float mountHeight = 0.1f;
    float suspensionRest = 0.35f;
    float suspensionStiffness = 30;
    float suspensionDamping = 4.4f;
    float suspensionCompression = 2.3f;
    float tyreFriction = 2.2f;
    // Lower values keep the car from rolling over in hard turns.
    float rollInfluence = 0.1f;

    // Engine and gear box.
    float maxTorque = 330;
    float idleRPM = 900;
    float maxRPM = 6500;
    float shiftUpRPM = 5600;
    float shiftDownRPM = 2400;
    std::vector<float> gearRatios{3.4f, 2.1f, 1.45f, 1.1f, 0.87f};
    float reverseRatio = 3.2f;
    float finalDrive = 3.9f;
    // Seconds the clutch is open during a shift.
    float shiftTime = 0.2f;

    // Steering lock in degrees and how fast the wheels turn to it (degrees per second).
    float maxSteerAngle = 32;
    float steerRate = 120;
    // Share of the lock left at `steerFadeSpeed` km/h and above: fast cars turn gently.
    float highSpeedSteer = 0.3f;
    float steerFadeSpeed = 80;
    // Braking force per wheel, newtons; a light drag while coasting.
    float brakeForce = 3500;
    float coastForce = 150;
    // The traffic lifts off to stand still: engine braking, stronger than a coasting player's.
    float aiCoastForce = 1200;
    // Top speed in km/h; driven by the traffic it falls with the steering lock, so cars take
    // corners slowly.
    float maxSpeed = 140;
    // The player's own top speed: the traffic's tuning does not hold him back. Backing up he keeps
    // to a reversing car's pace, not the top speed's.
    float playerMaxSpeed = 140;
    float playerReverseSpeed = 25;
    float cornerSlowdown = 0.55f;
    // The traffic backs up no faster than this, km/h: it reverses without looking.
    float aiReverseSpeed = 8;
    // Above the limit by more than `overSpeedMargin` km/h the traffic brakes with this share of
    // the brakes, not just by coasting.
    float overSpeedBrake = 0.4f;
    float overSpeedMargin = 3;
    // What the wheels stand on: everything but cars, pedestrians, ragdolls and hit volumes.
    int groundMask;
    // Driven by the traffic and standing braked, the car is held where it stands: the people who walk
    // into it are moved by their navigation, not pushed, and would shove it across the street.
    bool holdWhenStanding = true;

    // Written every step. Speed in km/h, unsigned; gear -1 reverse, 0 neutral, 1.. forward.
    float vehicleSpeed = 0;
    int currentGear = 0;
    bool neutralGear = true;
    bool automaticGear = true;
    float motorRPM = 0;
    // Share of the engine's torque reaching the wheels: 0 while the clutch is open for a shift.
    float powerShift = 1;

    // Engine hum, louder with the revs and fading with the distance to the camera.
    Ref<AudioSource> engineSound;
    float engineVolume = 0.3f;
    float hearingDistance = 45;

    // Sounded by whoever drives: the traffic's driver or the player.
    Ref<AudioSource> hornSound;

    // The wheels' meshes, front left, front right, rear left, rear right: placed after each step.
    std::array<Ref<Transform>, 4> wheelVisuals;

    void SetDriver(VehicleDriver* driver);
    void SetStatus(VehicleStatus status);
    void Honk();
    // Signed speed along the car's forward axis, metres per second.
    float forwardSpeed() const { return forwardSpeed_; }
    float steerAngle() const { return steerAngle_; }
    // The front wheels' angle at full lock at the car's speed now, degrees.
    float steerLock() const;
    int wheelsOnGround() const;
    // Whether the car is held where it stands this step.
    bool held() const { return held_; }
    // Lets the car go for `seconds`, so that a push it is about to take moves it.
    void LetGo(float seconds);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void FixedUpdate() override;
    void Inspect(Inspector& in) override;

    // Every live car, for the spawner and the player's door.
    static const std::vector<VehicleController*>& all();

private:
    struct Controls {
        float throttle = 0;
        float steer = 0;
        bool brake = false;
        float speedLimit = 1e9f;
    };
    Controls ReadControls() const;
    bool Attach();
    void Detach();
    void UpdateGearbox(float throttle, float dt);
    float WheelForce(float throttle) const;
    void Drive(const Controls& c, float dt);
    void HoldWhileStanding(const Controls& c, float dt);
    void SetHeld(bool held);
    void PlaceWheels();
    void UpdateEngineSound();

    Ref<Component> driverComponent_;
    VehicleDriver* driver_ = nullptr;
    Rigidbody* body_ = nullptr;
    PhysicsWorld* world_ = nullptr;
    void* attachedTo_ = nullptr;
    std::unique_ptr<btVehicleRaycaster> raycaster_;
    std::unique_ptr<btRaycastVehicle> vehicle_;
    float steerAngle_ = 0;
    float forwardSpeed_ = 0;
    float shiftTimer_ = 0;
    bool held_ = false;
    int heldFrom_ = 0;
    int heldAxes_ = 0;
    float letGo_ = 0;
};
