#pragma once

// One angular limit of a joint, in degrees.
struct SoftJointLimit {
    float limit = 0;
};
