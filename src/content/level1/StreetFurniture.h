#pragma once
#include <vector>

#include "platform/core/Vector3.h"

class CityLayout;
class GameObject;

// What makes the streets read as streets: lamps at the kerb, trees in the pavement, benches with a
// bin beside them, fire hydrants, along both sides of every street of the city's layout tables
// (bridges and the ends near junctions left clear). A table first, so tests can check where things
// stand; the scene then builds it, every piece of one kind sharing a mesh so they draw instanced.
class StreetFurniture {
public:
    enum class Kind { Lamp, Tree, Bench, Bin, Hydrant };
    struct Item {
        Kind kind;
        // On the pavement, at its surface.
        Vector3 position;
        // Degrees; a lamp's arm and a bench's seat face the street.
        float yaw;
    };

    // Metres along a street between two places for furniture, and kept clear at each end.
    static constexpr float kSpacing = 8;
    static constexpr float kClearAtEnds = 11;

    static std::vector<Item> Layout(const CityLayout& city);
    static GameObject* Build(const std::vector<Item>& items);

private:
    static void BuildItem(const Item& item, GameObject* parent);
};
