#pragma once
#include <array>

#include "platform/core/Color.h"

// How a skinned body is dressed: a colour for each region of the body, and whether the region
// carries the web-line pattern. A region can take its colour from the figure's material instead
// of its own, so recolouring the material (a colour picker, a hit flash) recolours the clothes.
struct BodyLook {
    enum class Region { Head, Neck, Torso, UpperArms, LowerArms, Hands, Hips, LowerLegs, Feet, Count };
    static constexpr int kRegions = static_cast<int>(Region::Count);

    // Own: the region's colour; Primary and Secondary: the material's colour and pattern colour.
    enum class Paint { Own, Primary, Secondary };
    struct Dress {
        Paint paint = Paint::Own;
        Color color = Color::white();
        bool web = false;
    };
    std::array<Dress, kRegions> regions{};
    // Colour of the web lines.
    Color webLines{0.08f, 0.06f, 0.07f, 1};
    // 0 matte .. 1 glossy.
    float smoothness = 0.25f;

    Dress& operator[](Region r) { return regions[static_cast<size_t>(r)]; }
    const Dress& operator[](Region r) const { return regions[static_cast<size_t>(r)]; }

    // Skin, a shirt in the material's colour, trousers in its pattern colour, dark shoes.
    static BodyLook Clothes(const Color& skin = Color{0.80f, 0.62f, 0.50f, 1});
    // A hero's suit: the material's colour over head, chest, forearms and boots with web lines, its
    // pattern colour on the sides of the arms and the legs.
    static BodyLook Suit();
};
