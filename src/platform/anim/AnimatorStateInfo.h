#pragma once
#include <cstdint>
#include <string_view>

// A snapshot of a layer's state. Holds hashes only, so it stays valid after the animator swaps
// its state machine.
struct AnimatorStateInfo {
    uint32_t pathHash = 0;      // "Sub.State"
    uint32_t fullPathHash = 0;  // "Layer.Sub.State"
    uint32_t shortNameHash = 0; // "State"
    uint32_t tagHash = 0;
    // Grows past 1 while the state keeps playing; the integer part counts completed loops.
    float normalizedTime = 0;
    float length = 0; // seconds of one pass at natural speed
    float speed = 1;
    bool loop = false;
    bool valid = false;

    // Matches "Sub.State", the layer-qualified path or the short name.
    bool IsName(std::string_view name) const;
    bool IsTag(std::string_view tag) const;
};
