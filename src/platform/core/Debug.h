#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The game's diagnostic log. Lines go to the installed sink (stderr, or the trace on stdout) and,
// while a capture is on, into a list that tests read.
class Debug {
public:
    using Sink = std::function<void(std::string_view line)>;

    static void Log(std::string_view line);
    static void LogWarning(std::string_view line);
    static void LogError(std::string_view line);

    static void SetSink(Sink sink);
    // Without a sink, lines reach standard error at the end of each frame (the frame loop calls
    // this), when a block of them has filled, and at exit.
    static void Flush();
    static void StartCapture();
    static void StopCapture();
    static const std::vector<std::string>& Captured();
    static bool Logged(std::string_view line);
    static int CountOf(std::string_view line);
    static void ClearCapture();
};
