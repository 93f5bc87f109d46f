#pragma once
#include <cstdio>
#include <memory>
#include <string>

#include "app/LaunchOptions.h"

class Bot;
class LogFile;
class TraceWriter;
class InputScript;

// One run of the game: before the first frame the preferences store, the bindings, the seed, the
// level index, the script and the log are set up; after every frame the trace is written; at the
// end the summary. A headless run drives the frames itself on a manual clock.
class RunSession {
public:
    static constexpr double headlessFrameTime = 0.02;
    // The data folder when --data-dir is not given.
    static constexpr const char* kDataDirVariable = "WEBCITY_DATA_DIR";

    RunSession(LaunchOptions options, std::FILE* out, std::FILE* err);
    ~RunSession();
    RunSession(const RunSession&) = delete;
    RunSession& operator=(const RunSession&) = delete;

    // Throws std::runtime_error naming the problem (data folder, script). Call once the run's
    // clock and engine setup are installed.
    void Prepare();
    // Loads the scene and starts the run's time; the script counts from here.
    void Begin();
    void AfterFrame();
    bool LimitReached() const;
    // The bot of a --bot run has seen its mission won or lost.
    bool BotDone() const;
    void WriteSummary();
    int framesRun() const { return framesRun_; }

    // Frames on a manual clock until a limit, a quit, an interrupt or the end of the bot's mission;
    // then the summary. The
    // scene in `options` must be registered. Throws as Prepare does.
    static int RunHeadless(const LaunchOptions& options, std::FILE* out, std::FILE* err);
    // In a window on the real clock, through the windowed runner; its status.
    static int RunWindowed(const LaunchOptions& options, std::FILE* out, std::FILE* err);

private:
    struct ScriptRun;
    std::string DataFolder() const;
    void OpenStore(const std::string& dataDir);
    void RouteLog(const std::string& dataDir);
    void StartBot();
    void ReportUnsavedProgress() const;

    LaunchOptions options_;
    std::FILE* out_;
    std::FILE* err_;
    std::unique_ptr<TraceWriter> trace_;
    std::unique_ptr<LogFile> log_;
    std::shared_ptr<ScriptRun> script_;
    std::shared_ptr<Bot> bot_;
    bool prefsOpen_ = false;
    double start_ = 0;
    int framesRun_ = 0;
};
