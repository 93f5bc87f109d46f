/*
 * Turns the argument list into a checked LaunchOptions and passes it to RunSession, which runs it
 * headless or in a window. Main registers the scenes and calls Run; Run calls Parse, which reads
 * the options with CLI11 and then settles the scene against the registered ones. Scenes must
 * therefore be registered before Run or Parse. Problems travel as std::runtime_error up to Run,
 * which prints one line and returns the usage status.
 */
#include "app/Launcher.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <type_traits>

#include "app/LaunchOptions.h"
#include "app/RunSession.h"
#include "content/ContentScenes.h"
#include "platform/core/MessageText.h"
#include "platform/core/SceneManager.h"

namespace {
// Also the status when RunSession throws a std::runtime_error, for example for an unusable data
// folder.
constexpr int badUsage = 2;
constexpr const char* defaultScene = "MainMenu";

// Thrown for a problem found before the run starts; the message names it.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// CLI11 breaks its own texts over lines; what our messages quote is escaped already.
std::string OneLine(std::string text) {
    std::replace(text.begin(), text.end(), '\n', ' ');
    // A trailing newline is a space by now and goes too: "a\nb\n" becomes "a b".
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

std::string SceneList() {
    std::string out;
    for (const std::string& name : SceneManager::Names())
        out += (out.empty() ? "" : ", ") + MessageText::Quoted(name);
    return out;
}

// An empty request means no scene was asked for. An unknown name is reported first, even with
// nothing registered, so that the message quotes what was typed.
std::string ChooseScene(const std::string& requested) {
    const bool none = SceneManager::Names().empty();
    if (!requested.empty() && !SceneManager::Has(requested))
        throw UsageError("no scene named " + MessageText::Quoted(requested) + " (" +
                         (none ? std::string("no scenes are registered") : "the scenes are " + SceneList()) +
                         ")");
    if (none) throw UsageError("no scenes are registered; there is nothing to run");
    // front() needs a non-empty list, which the check above ensures.
    if (requested.empty())
        return SceneManager::Has(defaultScene) ? defaultScene : SceneManager::Names().front();
    return requested;
}

// Checks a number's text before CLI11 converts it, so the message says what was expected.
template <class T> CLI::Validator NumberAtLeast(T least, const std::string& expected) {
    // A CLI11 validator returns an empty string to accept the text and a message to refuse it.
    return CLI::Validator(
        [least, expected](std::string& text) -> std::string {
            T value{};
            const char* end = text.data() + text.size();
            // from_chars stops at the first character that does not fit, so "12abc" and, for an
            // int, "1.5" leave ptr short of end. Too large a value sets ec, and an unsigned type
            // takes no minus sign.
            auto [ptr, ec] = std::from_chars(text.data(), end, value);
            // Written so that NaN fails too; infinity is no count of anything.
            bool fits = ec == std::errc() && ptr == end && value >= least;
            if constexpr (std::is_floating_point_v<T>) fits = fits && std::isfinite(value);
            if (!fits) return "expected " + expected + ", not " + MessageText::Quoted(text);
            return {};
        },
        expected);
}

// The first text that does not parse ends the whole command line with an error; no selector is
// skipped silently.
std::vector<ObjectSelector> ParseSelectors(const std::vector<std::string>& texts) {
    std::vector<ObjectSelector> out;
    for (const std::string& text : texts) {
        std::string error;
        auto s = ObjectSelector::Parse(text, error);
        if (!s) throw UsageError("--trace: " + MessageText::Quoted(text) + ": " + error);
        out.push_back(*s);
    }
    return out;
}

// An option that takes a value must not take the next option as its value: "--trace --frames 40"
// would otherwise trace objects named "--frames" and "40" and run without a limit.
void RequireValues(const CLI::App& app, const std::vector<std::string>& args) {
    // Finds the option an argument names, or null. "--trace=Hero" carries its own value and gives
    // null, as does a negative number such as "-5", which names no option.
    auto optionNamed = [&app](const std::string& arg) -> const CLI::Option* {
        if (arg.rfind("-", 0) != 0 || arg.find('=') != std::string::npos) return nullptr;
        return app.get_option_no_throw(arg);
    };
    for (size_t i = 0; i < args.size(); ++i) {
        // "--frames=" is looked up without its "=", because optionNamed refuses arguments that
        // contain one.
        if (args[i].ends_with("=") && optionNamed(args[i].substr(0, args[i].size() - 1)))
            throw UsageError(args[i].substr(0, args[i].size() - 1) + ": expected a value after it");
        const CLI::Option* option = optionNamed(args[i]);
        // Flags expect no value, so another option may follow them directly.
        if (!option || option->get_expected_min() == 0) continue;
        if (i + 1 == args.size()) throw UsageError(args[i] + ": expected a value after it");
        if (optionNamed(args[i + 1]))
            throw UsageError(args[i] + ": expected a value, not the option " + args[i + 1]);
    }
}

// Nullopt after --help (printed on `out`); throws UsageError for anything malformed.
std::optional<LaunchOptions> ParseOptions(const std::vector<std::string>& args, std::FILE* out) {
    CLI::App app("webcity: a third-person action game in an open city", "webcity");
    LaunchOptions o;
    // CLI11 fills these plain variables; they are copied to the optional fields only when the
    // option was given, so "--level 0" differs from no --level.
    int level = 0, frames = 0;
    double seconds = 0;
    uint32_t seed = 0;
    std::vector<std::string> trace;
    app.add_option("--scene", o.scene, "start in this scene (default \"MainMenu\")");
    const auto count = NumberAtLeast(0, "a whole number, 0 or more");
    const auto size = NumberAtLeast(1, "a whole number of pixels, 1 or more");
    auto* levelOpt =
        app.add_option("--level", level, "store this level index before the scene starts")->check(count);
    app.add_flag("--headless", o.headless, "no window: a fixed frame time of 0.02 s");
    auto* framesOpt = app.add_option("--frames", frames, "stop after this many frames")->check(count);
    // NumberAtLeast compares with >=, so a tiny least value expresses "above 0". Giving both
    // --seconds and --frames is an error.
    auto* secondsOpt = app.add_option("--seconds", seconds, "stop after this many seconds")
                           ->check(NumberAtLeast(1e-9, "a number of seconds above 0"))
                           ->excludes(framesOpt);
    // 0u makes the check read an unsigned 32-bit number: 4294967295 passes, 4294967296 is out of
    // range.
    auto* seedOpt = app.add_option("--seed", seed, "seed of the random generator")
                        ->check(NumberAtLeast(0u, "a whole number from 0 to 4294967295"));
    app.add_option("--script", o.scriptPath, "timed input actions (a JSON array)");
    app.add_flag("--bot", o.bot, "the current mission plays itself");
    // "Hero,tag:Enemy" becomes two texts. Without allow_extra_args(false) a list option would also
    // swallow the bare arguments after its value.
    app.add_option("--trace", trace, "objects to trace each frame: names or tag:TAG")
        ->delimiter(',')
        ->allow_extra_args(false);
    app.add_option("--data-dir", o.dataDir,
                   "where saved data lives (default: $WEBCITY_DATA_DIR; else the player's folder in a "
                   "window, nothing kept headless)");
    app.add_flag("--verbose", o.verbose,
                 "in a window, print the log on the terminal too (it always goes to webcity.log)");
    app.add_option("--screenshot", o.screenshotPath, "PNG of the last frame of a windowed run");
    auto* fullscreenOpt = app.add_flag("--fullscreen", o.fullscreen, "fullscreen window");
    auto* widthOpt = app.add_option("--width", o.width, "window width")->check(size);
    auto* heightOpt = app.add_option("--height", o.height, "window height")->check(size);

    // Needs the options declared above, since it looks them up in app, and must run before CLI11
    // assigns any values.
    RequireValues(app, args);
    // This overload of parse takes the arguments last first.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        // CallForHelp is itself a ParseError, so its handler has to come first; otherwise --help
        // would end as a usage error.
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        std::fputs(app.help().c_str(), out);
        return std::nullopt;
    } catch (const CLI::ParseError& e) {
        throw UsageError(OneLine(e.what()));
    }
    if (levelOpt->count()) o.level = level;
    if (framesOpt->count()) o.frames = frames;
    if (secondsOpt->count()) o.seconds = seconds;
    if (seedOpt->count()) o.seed = seed;
    o.windowGiven = fullscreenOpt->count() || widthOpt->count() || heightOpt->count();
    o.trace = ParseSelectors(trace);
    // Checked after parsing, so the order of the two options does not matter.
    if (o.headless && !o.screenshotPath.empty())
        throw UsageError("--screenshot needs a window; it cannot be used with --headless");
    return o;
}

} // namespace

int Launcher::Main(int argc, char** argv) {
    ContentScenes::RegisterAll();
    // With argc 0 there is no program name to skip, and the range stays empty instead of starting
    // past its end.
    return Run(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc), stdout, stderr);
}

std::optional<LaunchOptions> Launcher::Parse(const std::vector<std::string>& args, std::FILE* out) {
    auto options = ParseOptions(args, out);
    // Skipped after --help, which therefore works even with no scenes registered.
    if (options) options->scene = ChooseScene(options->scene);
    return options;
}

int Launcher::Run(const std::vector<std::string>& args, std::FILE* out, std::FILE* err) {
    try {
        auto options = Parse(args, out);
        // Help was printed, which counts as success.
        if (!options) return 0;
        if (!options->headless) return RunSession::RunWindowed(*options, out, err);
        // Stays inside the try block, because preparing the run can still throw for a bad script,
        // data folder or scene.
        return RunSession::RunHeadless(*options, out, err);
    } catch (const std::runtime_error& e) {
        std::fprintf(err, "webcity: %s\n", MessageText::OneLine(e.what()).c_str());
        return badUsage;
    }
}
