#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class Animator;
class HeroCtrl;
class RopeFiringMechanic;
class Text;

// Names the hero's gait on the HUD (walk, run, sprint or sneak), since the gait keys toggle and
// nothing else on screen says which one is on; off his feet it names what moves him instead
// (climbing, swimming, flying, a rope, a car), where a gait would say something false.
class GaitLabel : public Behaviour {
public:
    Ref<Animator> animator;
    Ref<Text> label;
    // His own object's, found at start when unset.
    Ref<HeroCtrl> hero;
    Ref<RopeFiringMechanic> anchorRope;

    void Start() override;
    void Update() override;
    static const char* GaitName(bool walking, bool sprinting, bool sneaking);

private:
    // Null while he is on his feet.
    const char* ModeName() const;
};
