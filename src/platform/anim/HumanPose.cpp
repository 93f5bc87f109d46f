/*
 * Layers poses bone by bone: only the bones set in the other pose's mask change, and the masks are
 * merged so the result drives everything either pose drove.
 */
#include "platform/anim/HumanPose.h"

void HumanPose::Clear() {
    rotations.fill(Quaternion::identity());
    hipsOffset = Vector3::zero();
    mask = 0;
}

void HumanPose::BlendToward(const HumanPose& other, float weight) {
    if (weight <= 0 || other.mask == 0) return;
    if (weight >= 1) {
        for (int i = 0; i < kHumanBoneCount; ++i)
            if (other.mask & (1u << i))
                rotations[static_cast<size_t>(i)] = other.rotations[static_cast<size_t>(i)];
        if (other.Drives(HumanBodyBones::Hips)) hipsOffset = other.hipsOffset;
        mask |= other.mask;
        return;
    }
    for (int i = 0; i < kHumanBoneCount; ++i) {
        if (!(other.mask & (1u << i))) continue;
        auto k = static_cast<size_t>(i);
        rotations[k] = Quaternion::Lerp(rotations[k], other.rotations[k], weight);
    }
    // The early returns leave only weights strictly between 0 and 1 here, so the unclamped form
    // cannot overshoot.
    if (other.Drives(HumanBodyBones::Hips))
        hipsOffset = Vector3::LerpUnclamped(hipsOffset, other.hipsOffset, weight);
    mask |= other.mask;
}
