#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/records/ImportRules.h"
#include "game/records/PracticeSection.h"

namespace Quillfen {

// Process exit codes of the purrvale binary.
struct ExitCode {
    static constexpr int OK = 0;
    // The run could not start or finish: no window, a failed start-up step, an unwritable report.
    static constexpr int RUN_FAILED = 1;
    // The command line was refused: an unknown option, a bad value, a missing stop condition
    // for a headless run, or an option whose feature is not available yet.
    static constexpr int USAGE = 2;
};

// One --screenshot FILE --at S pair.
struct ScreenshotRequest {
    std::string File;
    double At = 0;
};

// Every option of the command line. Unset optionals mean "not given", so the application can
// tell a default from an explicit value.
struct CommandLineOptions {
    static constexpr double DEFAULT_DT = 1.0 / 60;
    // Bounds that keep a run finite and its numbers meaningful: a step of 0.1 ms is far
    // below any display's, a day of game clock is far beyond any song, and a headless run
    // is at most MAX_HEADLESS_FRAMES frames (the default step over a day is 5,184,000).
    static constexpr double MIN_DT = 0.0001;
    static constexpr double MAX_SECONDS = 86400;
    static constexpr int MAX_SAFE_AREA_TOP = 2000;
    static constexpr int MIN_SCREEN_SIDE = 100;
    static constexpr int MAX_SCREEN_SIDE = 4096;

    std::optional<std::filesystem::path> DataDir;
    std::vector<std::string> ContentUrls;
    bool Offline = false;
    std::string Country;
    std::string Language;
    std::optional<int> SafeAreaTop;
    // --screen WxH: the screen's size in pixels, headless or the window's (default 540 × 960).
    std::optional<int> ScreenWidth;
    std::optional<int> ScreenHeight;
    bool Headless = false;
    std::optional<double> Dt;
    std::optional<std::uint64_t> Seed;
    std::string Scene;
    std::optional<int> Song;
    // --practice FROM,TO,SPEED: the --song is practised, that section looped at that speed.
    std::optional<Purrvale::PracticeSection> Practice;
    bool Autoplay = false;
    // --autoplay=human: the bot plays at a finger's limited speed with a reaction delay.
    bool AutoplayHuman = false;
    std::string Script;
    // --replay FILE: a recorded run to play back.
    std::string Replay;
    std::string Until;
    std::optional<double> Seconds;
    std::string Report;
    std::vector<ScreenshotRequest> Screenshots;
    bool ListSongs = false;
    std::optional<int> Listen;
    bool ListenSfx = false;
    // --audio-sim PPM[,JITTER_MS]: the simulated device's clock skew and callback jitter.
    std::optional<double> AudioSimPpm;
    double AudioSimJitterMs = 0;
    // --import PATH...: files or folders to import; --difficulty and --density choose what.
    std::vector<std::string> Import;
    std::string Difficulty;
    Purrvale::ChartDensity Density = Purrvale::ChartDensity::Normal;
    bool Help = false;

    double FixedStep() const { return Dt.value_or(DEFAULT_DT); }
};

struct CommandLineParse {
    CommandLineOptions Options;
    // Empty when the command line was accepted; else one sentence naming the option at fault.
    std::string Error;
    bool Ok() const { return Error.empty(); }
};

// Reads the command line into options. Values follow their option ("--dt 0.01") or are
// joined to it with '=' ("--dt=0.01"); --import takes every argument up to the next option. The parser checks
// each value's form; whether the options make sense together for a run is the application's call.
class CommandLine {
  public:
    static CommandLineParse Parse(const std::vector<std::string_view>& args);
    static CommandLineParse Parse(int argc, const char* const* argv);
    // The --help text: usage, every option with its meaning, and the exit codes.
    static std::string HelpText();
};

} // namespace Quillfen
