// An animation state machine asset; its clip references resolve against the shipped clips.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/anim/AnimAssetError.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/AssetPath.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        AnimatorController::Parse({reinterpret_cast<const char*>(data), size}, "fuzz.json",
                                  AssetPath::Resolve("anim"));
    } catch (const AnimAssetError&) {
    }
    return 0;
}
