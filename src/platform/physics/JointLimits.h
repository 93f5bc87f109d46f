#pragma once

// The angle range of a hinge, in degrees.
struct JointLimits {
    float min = 0;
    float max = 0;
};
