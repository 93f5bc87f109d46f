/*
 * Draws every number from one Mersenne Twister, so results depend on the seed and on the order of
 * calls.
 */
#include "platform/core/Random.h"

#include <random>

#include "platform/core/StaticState.h"

namespace {
std::mt19937& engine() {
    static std::mt19937 e(12345u);
    return e;
}
// A static state reset restarts the same sequence.
const bool registered = StaticState::Register([] { engine().seed(12345u); });
} // namespace

void Random::InitState(uint32_t seed) {
    engine().seed(seed);
}

int Random::Range(int a, int b) {
    if (b <= a) return a;
    // The distribution includes both ends, hence b - 1: Range(0, 3) gives 0, 1 or 2.
    return std::uniform_int_distribution<int>(a, b - 1)(engine());
}

float Random::Range(float a, float b) {
    if (b < a) return b + (a - b) * value();
    return a + (b - a) * value();
}

float Random::value() {
    // 24 random bits over 2^24 - 1 so that 1.0 itself can come out.
    return static_cast<float>(engine()() >> 8) / static_cast<float>((1u << 24) - 1);
}

Vector3 Random::insideUnitSphere() {
    // Points outside the sphere are thrown away to keep the spread even, so the number of draws
    // varies.
    for (;;) {
        Vector3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.sqrMagnitude() <= 1.0f) return p;
    }
}

Vector2 Random::insideUnitCircle() {
    for (;;) {
        Vector2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.sqrMagnitude() <= 1.0f) return p;
    }
}
