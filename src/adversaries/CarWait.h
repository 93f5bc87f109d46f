#pragma once
#include "platform/core/Vector3.h"

// How a walker minds the cars round him before each step. He does not step onto the carriageway
// into a car's way (its body, a margin at its sides wider than a slow car's watch for people
// beside it, the road ahead of it it covers in the next seconds), and he never walks into a car's
// body: heading into one, or held close beside one that waits, he steps back. One already in a
// car's way on the road walks on, so that he clears it.
class CarWait {
public:
    enum class Step { Go, Hold, StepBack };
    struct Verdict {
        Step step = Step::Go;
        // Horizontal, unit: away from the car, for a step back; from the car he holds for otherwise.
        Vector3 away;
    };
    // Beside a car: half its width and this, metres.
    static constexpr float kSideMargin = 1.6f;
    // Ahead of a car, standing or not (its sensors reach about this far), metres.
    static constexpr float kAheadMargin = 6.5f;
    // Behind a car, metres.
    static constexpr float kRearMargin = 1.0f;
    // Road a moving car covers in this time is kept clear too.
    static constexpr float kAheadSeconds = 2.5f;
    // Nearer than this to a car's body is walking into it.
    static constexpr float kBodyMargin = 0.5f;
    // Nearer than this to a car's centre, a walker who holds steps back: the car would wait for him.
    static constexpr float kNearCentre = 3.0f;
    // How far along his way the walker looks, seconds of walking.
    static constexpr float kLookSeconds = 0.5f;

    // The walker at `at` (on the mesh) about to walk with `velocity`.
    static Verdict Look(const Vector3& at, const Vector3& velocity);
    // Whether `at` is on the carriageway rather than a sidewalk, park or square.
    static bool OnRoad(const Vector3& at);
};
