#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class Animator;
class Text;

// Names the hero's gait on the HUD (walk, run, sprint or sneak), since the gait keys toggle and
// nothing else on screen says which one is on.
class GaitLabel : public Behaviour {
public:
    Ref<Animator> animator;
    Ref<Text> label;

    void Update() override;
    static const char* GaitName(bool walking, bool sprinting, bool sneaking);
};
