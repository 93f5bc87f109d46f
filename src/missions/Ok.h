#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class GameObject;

// A close button: hides the panel it belongs to.
class Ok : public Behaviour {
public:
    Ref<GameObject> Panel;

    void Awake() override;
    void Off();
};
