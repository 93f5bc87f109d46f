#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector3.h"
#include "platform/input/KeyCode.h"

class Collider;
class Component;
class FollowCamera;
class GameObject;
class Rigidbody;
class VehicleController;

// Getting into and out of cars. Near a car the player's enter control (a key, a pad button or the
// on-screen button, which shows only then) puts him at the wheel: his controller off, his body
// frozen in place and out of sight, riding along, and the follow camera on the car. The same
// control puts him out by the driver's door: his controller on again, only rotation frozen.
class VehicleEntry : public Behaviour {
public:
    // The object tagged "Player" unless set.
    Ref<GameObject> player;
    // The behaviour that moves the player on foot, switched off while he drives.
    Ref<Behaviour> playerController;
    Ref<FollowCamera> followCamera;
    // Shown while a car is in reach or driven.
    Ref<GameObject> enterButton;
    // Not C: the hero samples C into a flag of his own.
    KeyCode enterKey = KeyCode::B;
    // How near the car's middle the player must be.
    float reach = 4;
    // Where he gets out, in the car's axes.
    Vector3 doorOffset{-2.0f, 0, 0.3f};
    // The camera behind a car sits higher and further back than behind a man.
    float cameraHeight = 3.2f;
    float cameraDistance = 8;

    VehicleController* driven() const { return driven_.get(); }
    // The nearest car in reach, or none.
    VehicleController* CarInReach() const;
    void GetIn(VehicleController& car);
    void GetOut();

    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void Inspect(Inspector& in) override;

private:
    void Hide(bool hidden);
    void RideAlong();

    Ref<VehicleController> driven_;
    std::vector<Ref<Component>> hidden_;
    std::vector<Ref<Collider>> collidersOff_;
    bool riding_ = false;
    float savedHeight_ = 0;
    float savedDistance_ = 0;
};
