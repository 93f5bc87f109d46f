#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class GameObject;
class RopeFiringMechanic;

// Test driver of the anchor rope: fires from its object toward a target, at creation and on demand.
class RopeTester : public Behaviour {
public:
    Ref<RopeFiringMechanic> ropeFiringMechanic;
    Ref<GameObject> TargetEntity;

    void Start() override;
    void FireRoes();
};
