#pragma once
#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"

// Analytic two-bone solver (thigh-shin, upper arm-forearm) in world space.
class TwoBoneIK {
public:
    struct Result {
        // World rotations to pre-multiply onto the upper and the middle joint.
        Quaternion upperDelta;
        Quaternion middleDelta;
        bool reachable = true;
    };
    // Joints at `root`, `mid`, `end`; the end should reach `goal`; `hint` is the direction the
    // middle joint bends toward. An unreachable goal straightens the chain toward it.
    static Result Solve(const Vector3& root, const Vector3& mid, const Vector3& end, const Vector3& goal,
                        const Vector3& hint);
};
