/*
 * Picks one word per frame for the label: ModeName is asked first, and when it returns null the
 * gait comes from the animator's parameters. Without an animator or a label nothing is written.
 */
#include "hero/GaitLabel.h"

#include "hero/HeroCtrl.h"
#include "hero/RopeFiringMechanic.h"
#include "hero/RopeThrow.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

const char* GaitLabel::GaitName(bool walking, bool sprinting, bool sneaking) {
    // The order settles overlaps: sprinting and walking both set gives SPRINT, and none set gives
    // RUN.
    if (sprinting) return "SPRINT";
    if (sneaking) return "SNEAK";
    if (walking) return "WALK";
    return "RUN";
}

void GaitLabel::Start() {
    if (!hero) hero = GetComponent<HeroCtrl>();
    if (!anchorRope) anchorRope = GetComponent<RopeFiringMechanic>();
}

// His controller is off while a rope or a car moves him.
const char* GaitLabel::ModeName() const {
    if (!hero) return nullptr;
    if (!hero->enabled()) {
        // With the controller off, a cleared canRope or an attached anchor rope means ROPE; what
        // remains is DRIVE.
        if (!RopeThrow::canRope || (anchorRope && anchorRope->RopeAttached)) return "ROPE";
        return "DRIVE";
    }
    switch (hero->baseState) {
    case HeroCtrl::BaseState::Climb:
        return "CLIMB";
    case HeroCtrl::BaseState::Swim:
        return "SWIM";
    case HeroCtrl::BaseState::Fly:
        return "FLY";
    default:
        return nullptr;
    }
}

void GaitLabel::Update() {
    if (!animator || !label) return;
    const char* name = ModeName();
    if (!name)
        name = GaitName(animator->GetBool("Walking"), animator->GetBool("Sprinting"),
                        animator->GetBool("Sneaking"));
    if (label->text != name) label->text = name;
}
