#pragma once
#include <array>
#include <cstdint>

#include "platform/anim/HumanBodyBones.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"

// One evaluated pose: each bone's rotation relative to its rest rotation, and the hips' offset
// from their rest position. `mask` marks the bones a motion drives, so an upper layer only
// overrides what it animates.
struct HumanPose {
    std::array<Quaternion, kHumanBoneCount> rotations{};
    Vector3 hipsOffset;
    uint32_t mask = 0;

    static constexpr uint32_t Bit(HumanBodyBones b) { return 1u << static_cast<int>(b); }
    bool Drives(HumanBodyBones b) const { return (mask & Bit(b)) != 0; }
    void Clear();
    // this = blend of this and `other` by `weight`, bone by bone, over the bones `other` drives.
    void BlendToward(const HumanPose& other, float weight);
};
