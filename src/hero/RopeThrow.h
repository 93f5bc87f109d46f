#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

// The rope swing on the hero. The hero's tick switches it with the locomotion mode.
class RopeThrow : public Behaviour {
public:
    static Ref<RopeThrow> _instance;
    // Swinging allowed; written by the hero every step.
    bool wallroop = false;

    void Awake() override;
    void Inspect(Inspector& in) override;

private:
    static const bool sharedReset;
};
