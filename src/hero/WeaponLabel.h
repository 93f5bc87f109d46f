#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class HeroCtrl;
class Text;

// Names the selected weapon under its icon on the HUD: the bare-handed icon, a white fist, read as
// a blot, and the next-weapon key steps through the weapons without a word of which is chosen.
class WeaponLabel : public Behaviour {
public:
    Ref<HeroCtrl> hero;
    Ref<Text> label;

    void Update() override;
    static const char* WeaponName(int weaponState);
};
