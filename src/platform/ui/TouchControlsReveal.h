#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class GameObject;

// Keeps the on-screen controls hidden on a desktop until the first touch arrives, then shows them
// for the rest of the scene.
class TouchControlsReveal : public Behaviour {
public:
    Ref<GameObject> controls;

    void Update() override;
};
