#pragma once

#include <string>

#include "platform/core/Vector3.h"

class GameObject;

// The people a mission is about (the girls the hero brings home), drawn as the game's shared humanoid
// and standing quietly inside the volume whose tag the hero's contacts answer to.
class MissionPeople {
public:
    // A standing hostage in a pink dress on the ground under `volume`, facing `yaw` degrees. Her solid
    // capsule is kept out of the hero's casts, as the lifted props are.
    static GameObject* AddHostage(GameObject* volume, const Vector3& feet, float yaw);
};
