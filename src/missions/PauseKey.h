#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class GameObject;
class UIManager;

// The pause control of the keyboard and the pad (Escape, start): opens the director's pause panel,
// or closes it again when it is the panel that is up. Other panels that stop the game (a weapon
// offer, a lost mission) keep the control to their own buttons, and the on-screen pause button
// hides while they are up: paused over one and resumed, the game ran on behind it.
class PauseKey : public Behaviour {
public:
    static constexpr const char* kButton = "Pause";

    Ref<UIManager> director;
    // Panels during which the control does nothing.
    std::vector<Ref<GameObject>> blockingPanels;
    // The on-screen pause button, shown only while no panel is up.
    Ref<GameObject> button;

    void Update() override;
    void Inspect(Inspector& in) override;

private:
    bool Blocked() const;
    bool Paused() const;
    void ShowButton() const;
};
