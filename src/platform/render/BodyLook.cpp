/*
 * Fills the region table for two ready-made outfits. Each sets all nine regions, so a region added
 * to the enum keeps the default dress until both name it.
 */
#include "platform/render/BodyLook.h"

BodyLook BodyLook::Clothes(const Color& skin) {
    BodyLook look;
    using R = Region;
    for (R r : {R::Head, R::Neck, R::Hands, R::LowerArms})
        look[r] = {Paint::Own, skin, false};
    // Primary takes the material's colour, so the white written here doesn't colour the shirt.
    for (R r : {R::Torso, R::UpperArms})
        look[r] = {Paint::Primary, Color::white(), false};
    for (R r : {R::Hips, R::LowerLegs})
        look[r] = {Paint::Secondary, Color::white(), false};
    look[R::Feet] = {Paint::Own, Color{0.12f, 0.10f, 0.09f, 1}, false};
    return look;
}

BodyLook BodyLook::Suit() {
    BodyLook look;
    using R = Region;
    for (R r : {R::Head, R::Neck, R::Torso, R::LowerArms, R::Hands, R::Feet})
        look[r] = {Paint::Primary, Color::white(), true};
    for (R r : {R::UpperArms, R::Hips, R::LowerLegs})
        look[r] = {Paint::Secondary, Color::white(), false};
    look.smoothness = 0.45f;
    return look;
}
