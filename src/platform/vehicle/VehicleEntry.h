#pragma once
#include <array>
#include <functional>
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
class Text;
class VehicleController;

// Getting into and out of cars. Near a car the player's enter control (a key, a pad button or the
// on-screen button, which shows only then) puts him at the wheel: his controller off, his body
// frozen in place and out of sight, riding along, and the follow camera on the car. The same
// control puts him out by the driver's door, or the first free side when a wall or a car stands
// there: his controller on again, only rotation frozen. While he drives he sounds the horn and the
// HUD shows his speed.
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
    // Whether he may get in now (on his feet: not flying, climbing, swimming or on a rope); unset,
    // always.
    std::function<bool()> canGetIn;
    // Where he gets out, in the car's axes, tried in turn: the driver's door, the other door,
    // behind and in front. With none free he climbs out onto the roof.
    std::array<Vector3, 4> exitSpots{{{-2.0f, 0, 0.3f}, {2.0f, 0, 0.3f}, {0, 0, -3.4f}, {0, 0, 3.4f}}};
    Vector3 roofSpot{0, 1.3f, -0.25f};
    // What a spot must be clear of: anything solid but the people, who step aside.
    int blockingLayers;
    // While he drives the hero's own keys are free: the horn is on H and on the kick button (right
    // mouse button, the pad's Y, the on-screen Kick).
    std::array<KeyCode, 2> hornKeys{KeyCode::H, KeyCode::Mouse1};
    // Shown while he drives: the car's speed.
    Ref<GameObject> speedometer;
    Ref<Text> speedText;
    // The camera behind a car sits higher and further back than behind a man.
    float cameraHeight = 3.2f;
    float cameraDistance = 8;

    VehicleEntry();

    VehicleController* driven() const { return driven_.get(); }
    // The nearest car in reach, or none.
    VehicleController* CarInReach() const;
    // The car he would get into with the enter control now, or none.
    VehicleController* CarToGetInto() const;
    void GetIn(VehicleController& car);
    void GetOut();
    // Where he would stand getting out of `car` now (feet on the ground).
    Vector3 ExitPoint(const VehicleController& car) const;

    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void Inspect(Inspector& in) override;

private:
    void Hide(bool hidden);
    void RideAlong();
    bool SpotIsFree(const VehicleController& car, const Vector3& feet) const;
    bool FindGround(const VehicleController& car, Vector3& feet) const;
    void ShowSpeed();

    Ref<VehicleController> driven_;
    std::vector<Ref<Component>> hidden_;
    std::vector<Ref<Collider>> collidersOff_;
    bool riding_ = false;
    float savedHeight_ = 0;
    float savedDistance_ = 0;
    int shownSpeed_ = -1;
};
