#pragma once
#include <string>

#include "platform/ui/Selectable.h"

// A touch button that holds an input for the game while pressed: a named button ("Jump") or a
// key by its name ("e", "left shift", "mouse 0"). Several can be held at once by several touches.
// A "Click" event (a script's press) taps it for one frame.
class OnScreenButton : public Selectable {
public:
    OnScreenButton() { navigable = false; }

    std::string control;

    bool held() const { return held_; }

    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;

private:
    void Hold(bool held);
    bool holdsPrimaryMouse() const { return control == "mouse 0"; }

    bool held_ = false;
    // The real mouse already holds the primary button it presses this control with.
    bool pressedByMouse_ = false;
    int tapFrame_ = -1;
};
