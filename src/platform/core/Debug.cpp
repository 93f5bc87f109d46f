/*
 * The three log calls share one path, so the severity doesn't show in the text. A line is first
 * copied to the capture list if capturing, then goes either to the sink or into the pending block
 * for standard error. The registered reset ends the capture and empties it, but keeps the sink and
 * the pending text.
 */
#include "platform/core/Debug.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/StaticState.h"

namespace {
// Lines for standard error wait in a block that goes out once a frame (or when it fills), so lines
// the game writes every step cost a copy, not a write each.
constexpr size_t kBlock = 16 * 1024;

struct LogState {
    Debug::Sink sink;
    bool capturing = false;
    std::vector<std::string> captured;
    std::string pending;
    // The state is a function-local static, so this runs at normal exit and writes what is left.
    ~LogState() { WritePending(); }
    void WritePending() {
        if (pending.empty()) return;
        std::fwrite(pending.data(), 1, pending.size(), stderr);
        std::fflush(stderr);
        pending.clear();
    }
};

LogState& state() {
    static LogState s;
    return s;
}

void Emit(std::string_view line) {
    LogState& s = state();
    // Comes before the sink's early return, so a capture works with or without a sink.
    if (s.capturing) s.captured.emplace_back(line);
    if (s.sink) {
        s.sink(line);
        return;
    }
    if (s.pending.capacity() < kBlock) s.pending.reserve(kBlock);
    // The 1 is for the newline. With 16380 bytes pending, a line of 10 would make 16391, over
    // 16384, so the block is written first. A line longer than a block is still kept whole.
    if (s.pending.size() + line.size() + 1 > kBlock) s.WritePending();
    s.pending.append(line);
    s.pending.push_back('\n');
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
    // Lines logged before the switch go out now, ahead of whatever the new sink receives.
    state().WritePending();
    state().sink = std::move(sink);
}
void Debug::Flush() {
    state().WritePending();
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
