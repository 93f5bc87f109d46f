#pragma once

#include <string>

#include "platform/core/Vector3.h"

class GameObject;

// The people a mission is about (the girls the hero brings home, the gang's driver), drawn as the
// game's shared humanoid: the girls standing quietly inside the volume whose tag the hero's contacts
// answer to, the driver at the wheel.
class MissionPeople {
public:
    // A standing hostage in a pink dress on the ground under `volume`, facing `yaw` degrees. Her solid
    // capsule is kept out of the hero's casts, as the lifted props are.
    static GameObject* AddHostage(GameObject* volume, const Vector3& feet, float yaw);
    // A driver in a dark jacket seated at the wheel of `vehicle`, his hips at `seat` in its frame,
    // facing its front. He has no solid capsule: the vehicle's own box is what the hero meets.
    static GameObject* AddDriver(GameObject* vehicle, const Vector3& seat);
};
