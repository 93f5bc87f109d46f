/*
 * Maps layer names to numbers and masks. A name's position in the table is its layer number, so
 * the table must stay in step with the constants in the class. GetMask looks each name up with
 * NameToLayer and joins the bits, while LayerToName reads the table the other way.
 */
#include "platform/physics/LayerMask.h"

#include <array>

namespace {
constexpr std::array<std::string_view, 32> kNames = {"Default",
                                                     "TransparentFX",
                                                     "Ignore Raycast",
                                                     "",
                                                     "",
                                                     "UI",
                                                     "",
                                                     "",
                                                     "Ragdoll",
                                                     "Climb",
                                                     "Water",
                                                     "Cars",
                                                     "Pedestrians",
                                                     "Furniture",
                                                     "Debris",
                                                     "",
                                                     "",
                                                     "",
                                                     "",
                                                     "",
                                                     "",
                                                     "",
                                                     "",
                                                     "",
                                                     "",
                                                     "",
                                                     "",
                                                     "",
                                                     "",
                                                     "",
                                                     "",
                                                     ""};
} // namespace

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    int mask = 0;
    // An unknown name gives -1, for which Bit returns 0. "Water" and "Cars" give 1 << 10 | 1 << 11
    // = 3072, with or without a misspelt third name.
    for (std::string_view n : names)
        mask |= Bit(NameToLayer(n));
    return mask;
}

int LayerMask::NameToLayer(std::string_view name) {
    // An empty name is refused before the search, so it never stands for a layer.
    if (name.empty()) return -1;
    // The match is exact, case and spaces included: "Ignore Raycast" gives 2, "IgnoreRaycast"
    // gives -1.
    for (int i = 0; i < 32; ++i)
        if (kNames[static_cast<size_t>(i)] == name) return i;
    return -1;
}

std::string_view LayerMask::LayerToName(int layer) {
    // The table is made of string literals, so the returned view stays valid for the whole run.
    return layer >= 0 && layer < 32 ? kNames[static_cast<size_t>(layer)] : std::string_view();
}
