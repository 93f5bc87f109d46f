#pragma once
#include <cstdint>

// Counts GL contexts: bumped when one opens and when it closes. A GL object remembers the count
// it was made under; one from an older count went away with its context and is never deleted.
// Zero means no context has ever been made (headless runs).
class GlGeneration {
public:
    static uint32_t current() { return current_; }
    static void Advance() { ++current_; }
    static bool IsLive(uint32_t generation) {
        return generation != 0 && generation == current_ && (current_ & 1u);
    }

private:
    static inline uint32_t current_ = 0;
};
