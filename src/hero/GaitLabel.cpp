#include "hero/GaitLabel.h"

#include "platform/anim/Animator.h"
#include "platform/ui/Text.h"

const char* GaitLabel::GaitName(bool walking, bool sprinting, bool sneaking) {
    if (sprinting) return "SPRINT";
    if (sneaking) return "SNEAK";
    if (walking) return "WALK";
    return "RUN";
}

void GaitLabel::Update() {
    if (!animator || !label) return;
    const char* name =
        GaitName(animator->GetBool("Walking"), animator->GetBool("Sprinting"), animator->GetBool("Sneaking"));
    if (label->text != name) label->text = name;
}
