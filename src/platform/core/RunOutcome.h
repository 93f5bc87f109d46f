#pragma once
#include <string>
#include <string_view>

// How the run has ended so far, for the headless summary: "none" until the win or lose panel
// shows, then "won" or "lost" (the latest report).
class RunOutcome {
public:
    static void Report(std::string_view outcome);
    static const std::string& Get();
};
