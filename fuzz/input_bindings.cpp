// The input bindings record kept in the preferences file as JSON text.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/input/InputBindings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    InputBindings::FromJson({reinterpret_cast<const char*>(data), size}, error);
    return 0;
}
