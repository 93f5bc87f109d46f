#pragma once
#include "platform/core/Color.h"
#include "platform/core/Prefab.h"

class GameObject;

// The traffic's cars: a saloon in the traffic's colours and a police car, each a raycast vehicle
// driven by the traffic driver. The tree under the root: "Body" (the painted shell), "Model" with
// "Cabin", "Glass" and "Lights" (and "Siren" on the police car), four wheels "WheelFL" to "WheelRR"
// and the sensor origin "SensorPoint" at the front bumper.
class CarPrefabs {
public:
    static PrefabRef Saloon();
    static PrefabRef Police();
    // Repaints a car's shell (its own material, the other cars keep theirs).
    static void Paint(GameObject& car, const Color& colour);
    // The traffic's colours, one drawn per car.
    static const Color& TrafficColour(int index);
    static PrefabRef Fire();

    // The sizes the driver and the spawner rely on.
    static constexpr float kLength = 4.3f;
    static constexpr float kWidth = 1.8f;
};
