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

// The house advert: a full-screen panel over everything with a close button. It closes itself
// after a few seconds of real time, so nothing ever waits on it. It may wait a moment before it
// shows, so what the game has just put on screen (a mission's result) is seen first. It belongs to
// the scene it was asked for in: when a scene change is asked for, a waiting panel shows at once
// over the outgoing scene's last frame, which stays on screen while the next one loads, and the
// panel goes with that scene, so it never covers the scene loaded after it.
class AdPanel : public Behaviour {
public:
    static constexpr float ShownSeconds = 5.0f;

    // Builds a panel with the card, replacing one already up; it shows after `holdSeconds` of
    // real time and stays ShownSeconds from then.
    static AdPanel* Show(const HouseCard& card, float holdSeconds = 0);
    // The panel now up, if any.
    static AdPanel* Current();
    bool shown() const;

    void Start() override;
    void Close();

private:
    static void CoverSceneChange();
    Coroutine ShowThenClose();

    float hold_ = 0;
};
