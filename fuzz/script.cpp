// A --script file: parsed in full or refused with the loader's one-line error.
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "platform/input/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        InputScript::Parse({reinterpret_cast<const char*>(data), size}, "fuzz.json");
    } catch (const std::runtime_error&) {
    }
    return 0;
}
