// An animation clip asset; what loads is sampled across its length, as the animator would.
#include <cstdint>
#include <string_view>

#include "platform/anim/AnimAssetError.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/HumanPose.h"
#include "platform/core/Vector3.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        const auto clip = AnimationClip::Parse({reinterpret_cast<const char*>(data), size}, "fuzz.json");
        HumanPose pose;
        Vector3 moved;
        float turned = 0;
        for (float t : {0.0f, 0.25f, 0.5f, 1.0f, 1.5f}) {
            clip->SamplePose(t * clip->length, pose);
            clip->SampleRootMotion(0, t * clip->length, moved, turned);
        }
    } catch (const AnimAssetError&) {
    }
    return 0;
}
