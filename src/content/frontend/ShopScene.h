#pragma once
#include <array>

class GameObject;
class Scene;

// The weapon shop, in its two scenes: "Weapon selection" from the menu (back leads to the menu)
// and "Weapon selection 1" from a mission's weapon pick-up (back leads into the mission). The
// sword, the pistol and the rifle turn on a pedestal one at a time, with price, balance and
// whether each is bought.
class ShopScene {
public:
    static constexpr const char* kFromMenu = "Weapon selection";
    static constexpr int kFromMenuIndex = 2;
    static constexpr const char* kFromMission = "Weapon selection 1";
    static constexpr int kFromMissionIndex = 3;
    // Sword, pistol, rifle: a mission or two buys the sword, the rifle takes a good part of the campaign.
    static constexpr std::array<int, 3> kPrices = {50, 150, 300};

    static void Register();
    static void Build(bool fromMission);

private:
    static std::array<GameObject*, 3> BuildModels();
};
