#pragma once
#include <string>

#include "platform/core/Behaviour.h"

class GameObject;

// The house advert: a full-screen panel over everything with a close button. It outlives scene
// loads (a scene change usually follows the request) and closes itself after a few seconds of
// real time, so nothing ever waits on it.
class AdPanel : public Behaviour {
public:
    static constexpr float ShownSeconds = 5.0f;

    // Builds and shows a panel with the given headline, replacing one already up.
    static AdPanel* Show(const std::string& headline);
    // The panel now up, if any.
    static AdPanel* Current();

    void Start() override;
    void Close();

private:
    Coroutine CloseLater();
};
