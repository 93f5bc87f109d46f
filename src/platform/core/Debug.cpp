#include "platform/core/Debug.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/StaticState.h"

namespace {
struct LogState {
    Debug::Sink sink;
    bool capturing = false;
    std::vector<std::string> captured;
};

LogState& state() {
    static LogState s;
    return s;
}

void Emit(std::string_view line) {
    LogState& s = state();
    if (s.capturing) s.captured.emplace_back(line);
    if (s.sink) {
        s.sink(line);
    } else {
        std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    }
}

const bool registered = StaticState::Register([] {
    state().captured.clear();
    state().capturing = false;
});
} // namespace

void Debug::Log(std::string_view line) {
    Emit(line);
}
void Debug::LogWarning(std::string_view line) {
    Emit(line);
}
void Debug::LogError(std::string_view line) {
    Emit(line);
}
void Debug::SetSink(Sink sink) {
    state().sink = std::move(sink);
}
void Debug::StartCapture() {
    state().capturing = true;
}
void Debug::StopCapture() {
    state().capturing = false;
}
const std::vector<std::string>& Debug::Captured() {
    return state().captured;
}
void Debug::ClearCapture() {
    state().captured.clear();
}

bool Debug::Logged(std::string_view line) {
    return CountOf(line) > 0;
}

int Debug::CountOf(std::string_view line) {
    const auto& c = state().captured;
    return static_cast<int>(std::count(c.begin(), c.end(), line));
}
