#pragma once

struct HouseCard;

// The game's own adverts: the shop's three weapons, which of them the player owns, and the
// balance that buys the rest.
class HouseCards {
public:
    static void Install();
    static HouseCard Current();
};
