#include "app/RunSession.h"

#include <csignal>
#include <cstdlib>
#include <stdexcept>

#include "app/Bot.h"
#include "app/EngineSetup.h"
#include "app/JsonWriter.h"
#include "app/LogFile.h"
#include "app/TraceWriter.h"
#include "app/WindowedRunner.h"
#include "frontend/SettingsPage.h"
#include "platform/core/Application.h"
#include "platform/core/Clock.h"
#include "platform/core/Debug.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/GameObject.h"
#include "platform/core/ManualClock.h"
#include "platform/core/MessageText.h"
#include "platform/core/Random.h"
#include "platform/core/RunOutcome.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/prefs/PlayerPrefs.h"

namespace {
// Progress keys the summary reports.
constexpr const char* levelKey = "Levels";
constexpr const char* scoreKey = "CurScore";

volatile std::sig_atomic_t interrupted = 0;

extern "C" void OnInterrupt(int) {
    interrupted = 1;
}

// Ctrl-C and SIGTERM end a headless run after the current frame, with its summary and its data.
class InterruptGuard {
public:
    InterruptGuard() {
        interrupted = 0;
        previousInt_ = std::signal(SIGINT, OnInterrupt);
        previousTerm_ = std::signal(SIGTERM, OnInterrupt);
    }
    ~InterruptGuard() {
        std::signal(SIGINT, previousInt_);
        std::signal(SIGTERM, previousTerm_);
    }
    InterruptGuard(const InterruptGuard&) = delete;
    InterruptGuard& operator=(const InterruptGuard&) = delete;

private:
    void (*previousInt_)(int);
    void (*previousTerm_)(int);
};

class ClockGuard {
public:
    explicit ClockGuard(Clock& clock) : previous_(Clock::Current()) { Clock::Install(&clock); }
    ~ClockGuard() { Clock::Install(&previous_); }
    ClockGuard(const ClockGuard&) = delete;
    ClockGuard& operator=(const ClockGuard&) = delete;

private:
    Clock& previous_;
};
} // namespace

struct RunSession::ScriptRun {
    InputScript script;
    double start = 0;
    bool running = false;
};

RunSession::RunSession(LaunchOptions options, std::FILE* out, std::FILE* err)
    : options_(std::move(options)), out_(out), err_(err) {}

RunSession::~RunSession() {
    if (script_) script_->running = false;
    if (bot_) bot_->Stop();
    // The scene's handlers run now, while the services they use exist and the store is attached,
    // not during the teardown of the process's statics.
    SceneManager::Reset();
    Debug::SetSink(nullptr);
    if (prefsOpen_) {
        PlayerPrefs::Close();
        ReportUnsavedProgress();
    }
}

// The last write failed and there is no later chance: what was not written is lost, so the player
// hears it, whatever the log was routed to.
void RunSession::ReportUnsavedProgress() const {
    const std::string& failure = PlayerPrefs::saveFailure();
    if (!failure.empty())
        std::fprintf(err_, "webcity: progress could not be saved: %s\n",
                     MessageText::OneLine(failure).c_str());
}

// --data-dir, else WEBCITY_DATA_DIR; else a window plays on the player's own saves, while a headless
// run (a test, a bot, a benchmark) keeps its progress in memory and never touches them: "" then.
std::string RunSession::DataFolder() const {
    if (!options_.dataDir.empty()) return options_.dataDir;
    if (const char* env = std::getenv(kDataDirVariable); env && env[0]) return env;
    return options_.headless ? std::string() : PlayerPrefs::DefaultDataDir();
}

void RunSession::OpenStore(const std::string& dataDir) {
    if (dataDir.empty()) {
        // Fresh progress each run, even after an earlier run in this process.
        PlayerPrefs::Close();
        PlayerPrefs::DeleteAll();
        return;
    }
    std::string error;
    if (!PlayerPrefs::Open(dataDir, &error)) throw std::runtime_error(error);
    prefsOpen_ = true;
}

void RunSession::Prepare() {
    const std::string dataDir = DataFolder();
    OpenStore(dataDir);
    Input::SetBindings(InputBindings::Load());
    if (options_.seed) Random::InitState(*options_.seed);
    if (!options_.scriptPath.empty())
        script_ = std::make_shared<ScriptRun>(ScriptRun{InputScript::Load(options_.scriptPath)});
    if (options_.level) PlayerPrefs::SetInt(levelKey, *options_.level);
    if (!options_.trace.empty()) trace_ = std::make_unique<TraceWriter>(options_.trace, out_);
    RouteLog(dataDir);
}

// A trace carries the log on its own stream; a headless run logs to standard error; a windowed one
// to its log file, and to the terminal too with --verbose.
void RunSession::RouteLog(const std::string& dataDir) {
    if (trace_) {
        Debug::SetSink(
            [trace = trace_.get()](std::string_view line) { trace->WriteLog(Time::frameCount(), line); });
        return;
    }
    const bool toTerminal = options_.headless || options_.verbose;
    LogFile* file = nullptr;
    if (!options_.headless) {
        log_ = std::make_unique<LogFile>();
        std::string error;
        if (log_->Open(dataDir, error)) {
            file = log_.get();
        } else {
            std::fprintf(err_, "webcity: cannot write the log file %s; the log goes to the terminal\n",
                         error.c_str());
            log_.reset();
        }
    }
    std::FILE* terminal = toTerminal || !file ? err_ : nullptr;
    Debug::SetSink([file, terminal](std::string_view line) {
        if (file) file->Write(line);
        if (terminal) std::fprintf(terminal, "%.*s\n", static_cast<int>(line.size()), line.data());
    });
}

void RunSession::Begin() {
    if (!SceneManager::LoadNow(options_.scene))
        throw std::runtime_error("no scene named " + MessageText::Quoted(options_.scene));
    start_ = Clock::Current().Now();
    if (script_) {
        script_->start = start_;
        script_->running = true;
        // Owned jointly, so a pump left behind by an ended run reads nothing freed and does nothing.
        Input::AddPump([run = script_] {
            if (run->running) run->script.ApplyDue(Clock::Current().Now() - run->start);
        });
    }
    if (options_.bot) StartBot();
}

void RunSession::StartBot() {
    bot_ = Bot::Start();
    if (!GameObject::FindWithTag("Player"))
        std::fprintf(err_, "webcity: --bot: scene %s has no hero (tag \"Player\"); the bot waits for one\n",
                     MessageText::Quoted(options_.scene).c_str());
}

void RunSession::AfterFrame() {
    ++framesRun_;
    if (trace_) trace_->WriteFrame(Time::frameCount(), Time::unscaledTimeAsDouble());
    std::fflush(out_);
}

bool RunSession::LimitReached() const {
    if (options_.frames) return framesRun_ >= *options_.frames;
    if (options_.seconds) return Clock::Current().Now() - start_ >= *options_.seconds - 1e-9;
    return false;
}

bool RunSession::BotDone() const {
    return bot_ && bot_->done();
}

void RunSession::WriteSummary() {
    std::string line;
    JsonWriter json(line);
    json.BeginObject();
    json.Key("summary");
    json.BeginObject();
    json.Key("scene");
    json.String(SceneManager::GetActiveScene().name());
    json.Key("level");
    json.Int(PlayerPrefs::GetInt(levelKey));
    json.Key("score");
    json.Int(PlayerPrefs::GetInt(scoreKey));
    json.Key("timeScale");
    json.Number(Time::timeScale);
    json.Key("frames");
    json.Int(framesRun_);
    json.Key("outcome");
    json.String(RunOutcome::Get());
    json.EndObject();
    json.EndObject();
    line += '\n';
    std::fputs(line.c_str(), out_);
    std::fflush(out_);
}

int RunSession::RunHeadless(const LaunchOptions& options, std::FILE* out, std::FILE* err) {
    ManualClock clock(headlessFrameTime);
    ClockGuard clockGuard(clock);
    EngineSetup::Install(EngineSetup::Mode::Headless);
    RunSession session(options, out, err);
    session.Prepare();
    session.Begin();
    InterruptGuard interruptGuard;
    while (!session.LimitReached() && !session.BotDone() && !Application::quitRequested() && !interrupted) {
        FrameLoop::RunFrame();
        session.AfterFrame();
    }
    session.WriteSummary();
    return 0;
}

int RunSession::RunWindowed(const LaunchOptions& options, std::FILE* out, std::FILE* err) {
    RunSession session(options, out, err);
    WindowOptions window;
    window.width = options.width;
    window.height = options.height;
    window.fullscreen = options.fullscreen;
    window.screenshotPath = options.screenshotPath;
    window.frames = options.frames.value_or(0);
    window.seconds = options.seconds.value_or(0);
    // The session loads the scene itself, after the level index is stored.
    window.begin = [&session, &options] {
        session.Prepare();
        SettingsPage::ApplyStored(!options.windowGiven);
        session.Begin();
    };
    window.afterFrame = [&session] { session.AfterFrame(); };
    const int status = WindowedRunner::Run(window);
    // A run that got as far as its scene ends with the same summary as a headless one.
    if (status == 0) session.WriteSummary();
    return status;
}
