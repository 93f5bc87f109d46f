#pragma once
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"

class GameObject;

// What a house advert shows: a headline and a few lines under it.
struct HouseCard {
    std::string headline;
    std::vector<std::string> lines;
};

// The house advert: a full-screen panel over everything with a close button. It outlives scene
// loads (a scene change usually follows the request) and closes itself after a few seconds of
// real time, so nothing ever waits on it. It may wait a moment before it shows, so what the game
// has just put on screen (a mission's result) is seen first.
class AdPanel : public Behaviour {
public:
    static constexpr float ShownSeconds = 5.0f;

    // Builds a panel with the card, replacing one already up; it shows after `holdSeconds` of
    // real time and stays ShownSeconds from then.
    static AdPanel* Show(const HouseCard& card, float holdSeconds = 0);
    // The panel now up, if any.
    static AdPanel* Current();

    void Start() override;
    void Close();

private:
    Coroutine ShowThenClose();

    float hold_ = 0;
};
