/*
 * Polls the hero's weaponState each frame and mirrors it into the label, assigning the text only
 * when it differs.
 */
#include "hero/WeaponLabel.h"

#include "hero/HeroCtrl.h"
#include "platform/ui/Text.h"

const char* WeaponLabel::WeaponName(int weaponState) {
    switch (static_cast<HeroCtrl::WeaponState>(weaponState)) {
    case HeroCtrl::WeaponState::Sword:
        return "SWORD";
    case HeroCtrl::WeaponState::Pistol:
        return "PISTOL";
    case HeroCtrl::WeaponState::Rifle:
        return "RIFLE";
    // None and any value without a case read as bare hands.
    default:
        return "FISTS";
    }
}

void WeaponLabel::Update() {
    if (!hero || !label) return;
    const char* name = WeaponName(static_cast<int>(hero->weaponState));
    if (label->text != name) label->text = name;
}
