// The command line: the input is the arguments, separated by NUL bytes. Only parsed and checked,
// never run.
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/Launcher.h"
#include "content/ContentScenes.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ContentScenes::RegisterAll();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> args(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0)
            args.emplace_back();
        else
            args.back() += static_cast<char>(data[i]);
    }
    static std::FILE* const sink = std::fopen("/dev/null", "w");
    try {
        Launcher::Parse(args, sink);
    } catch (const std::runtime_error&) {
    }
    return 0;
}
