#pragma once
#include <initializer_list>
#include <string_view>

// Layers 0..31 and masks of them (bit n = layer n).
class LayerMask {
public:
    static constexpr int Default = 0;
    static constexpr int TransparentFX = 1;
    static constexpr int IgnoreRaycast = 2;
    static constexpr int UI = 5;
    static constexpr int Ragdoll = 8;
    static constexpr int Climb = 9;
    static constexpr int Water = 10;
    static constexpr int Cars = 11;
    static constexpr int Pedestrians = 12;
    // Solid street furniture standing on the pavements: people walk round it, cars knock it over.
    static constexpr int Furniture = 13;
    // Furniture knocked loose: it falls and rolls on the ground, cars and people pass through it.
    static constexpr int Debris = 14;

    static constexpr int Bit(int layer) {
        return layer >= 0 && layer < 32 ? static_cast<int>(1u << layer) : 0;
    }
    static constexpr int Of(std::initializer_list<int> layers) {
        int mask = 0;
        for (int l : layers)
            mask |= Bit(l);
        return mask;
    }
    // Mask of the named layers; unknown names add nothing.
    static int GetMask(std::initializer_list<std::string_view> names);
    // -1 for an unknown name.
    static int NameToLayer(std::string_view name);
    // "" for a layer without a name.
    static std::string_view LayerToName(int layer);
    static constexpr bool Contains(int mask, int layer) { return (mask & Bit(layer)) != 0; }

    // What characters stand and walk on: everything but hit volumes, ragdoll bones, water and
    // knocked-over furniture.
    static constexpr int Ground = ~(1 << IgnoreRaycast | 1 << Ragdoll | 1 << Water | 1 << Debris);
};
