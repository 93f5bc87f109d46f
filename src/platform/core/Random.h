#pragma once
#include <cstdint>

#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"

// One seeded generator per run, so a run with the same seed and script is the same run.
class Random {
public:
    static void InitState(uint32_t seed);
    // a inclusive, b exclusive; returns a when b <= a.
    static int Range(int a, int b);
    // Both ends inclusive.
    static float Range(float a, float b);
    static float value();
    static Vector3 insideUnitSphere();
    static Vector2 insideUnitCircle();
};
