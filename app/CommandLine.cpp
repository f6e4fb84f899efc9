/*
 * Turns the argument list into CommandLineOptions, driven by one table, OPTIONS, that also
 * produces the --help text. Parse walks the arguments once from left to right: it finds the table
 * row, works out the value and hands it to the row's setter, which stores it or answers with a
 * phrase saying what was expected. That phrase becomes the end of the error message, and the first
 * bad argument stops the walk. Rules that span several options are tracked in ParseState or
 * checked after the walk, because options may come in different orders. Two forms are handled by
 * name in Parse itself: --autoplay=human and the extra paths of --import.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "engine/audio/SimulatedDevice.h"
#include "engine/platform/SystemLocale.h"

namespace Quillfen {
namespace {

// What the setters see: the options being filled, and whether a --screenshot still waits
// for its --at.
struct ParseState {
    // Refers to the options inside the result Parse is building, so setters write straight into
    // what the caller receives.
    CommandLineOptions& Options;
    // Raised by --screenshot and lowered by --at; still raised at the end of the walk, it is an
    // error.
    bool ScreenshotNeedsAt = false;
};

// Stores the value; returns what was expected when the value does not fit, else empty.
using Setter = std::string_view (*)(ParseState& state, std::string_view value);

// One row of the table. Argument does more than label the help: when it is empty, Parse gives the
// setter no value and refuses a joined one. Set is a plain function pointer, so the lambdas in the
// table cannot capture; whatever they need has to come through ParseState.
struct OptionSpec {
    std::string_view Name;
    std::string_view Argument; // empty for a flag
    std::string_view Help;
    Setter Set;
};

// Accepts the text only if all of it is the number: "12px" stops at the p, so ptr is not at the
// end and the result is empty. from_chars ignores the locale, skips no leading spaces and takes no
// plus sign, so " 5" and "+5" are refused, as are values too large for T.
template <class T> std::optional<T> ParseNumber(std::string_view text) {
    T value{};
    const char* end = text.data() + text.size();
    auto [ptr, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc{} || ptr != end || text.empty())
        return std::nullopt;
    // from_chars reads "inf" and "nan" as valid floating-point numbers. NaN has to stop here,
    // because it compares false with everything and would slip through range checks such as `*n <
    // 0 || *n > 1`.
    if constexpr (std::is_floating_point_v<T>)
        if (!std::isfinite(value))
            return std::nullopt;
    return value;
}

// Checks the shape alone: ASCII letters in either case, whatever the locale. It does not tell
// whether such a country exists.
bool IsTwoLetters(std::string_view text) {
    return text.size() == 2 && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
           });
}

bool IsHttpUrl(std::string_view text) {
    for (std::string_view scheme : {"http://", "https://"})
        if (text.size() > scheme.size() && text.starts_with(scheme))
            return true;
    return false;
}

// Leaves the field as it was when the value is refused. A repeated option overwrites the earlier
// value.
std::string_view SetPositiveInt(std::optional<int>& field, std::string_view value) {
    auto n = ParseNumber<int>(value);
    if (!n || *n <= 0)
        return "a positive whole number";
    field = *n;
    // An empty view is how setters report success, so an expectation phrase must never be empty.
    return {};
}

std::string_view SetNonEmpty(std::string& field, std::string_view value) {
    if (value.empty())
        return "a non-empty value";
    field = value;
    return {};
}

// In the order --help lists them.
constexpr OptionSpec OPTIONS[] = {
    {"--data-dir", "DIR",
     "player data folder (default: $XDG_DATA_HOME/purrvale, else ~/.local/share/purrvale)",
     [](ParseState& s, std::string_view v) -> std::string_view {
         // An empty value can arrive through the joined form, as in `--data-dir=`.
         if (v.empty())
             return "a folder";
         s.Options.DataDir = std::filesystem::path(v);
         return {};
     }},
    {"--content-url", "URL", "base URL of the static file host; repeat for fallbacks, tried in order",
     [](ParseState& s, std::string_view v) -> std::string_view {
         if (!IsHttpUrl(v))
             return "an http:// or https:// URL";
         s.Options.ContentUrls.emplace_back(v);
         return {};
     }},
    {"--offline", "", "the device reports no internet connection",
     [](ParseState& s, std::string_view) -> std::string_view {
         s.Options.Offline = true;
         return {};
     }},
    {"--country", "CC", "network country code, as a phone on a mobile network reports it (two letters)",
     [](ParseState& s, std::string_view v) -> std::string_view {
         if (!IsTwoLetters(v))
             return "a two-letter country code such as FR";
         s.Options.Country = v;
         return {};
     }},
    {"--language", "xx", "system language, as an ISO 639-1 code or locale name (fr, pt-BR)",
     [](ParseState& s, std::string_view v) -> std::string_view {
         // The lookup serves as a check; what is stored is the text as typed, not the language it
         // maps to.
         if (Engine::SystemLocale::LanguageFromLocaleName(v) == Engine::SystemLanguage::Unknown)
             return "a known language code such as fr or pt-BR";
         s.Options.Language = v;
         return {};
     }},
    {"--safe-area-top", "PX", "an unsafe band of PX screen pixels at the top, as on a notched phone",
     [](ParseState& s, std::string_view v) -> std::string_view {
         auto n = ParseNumber<int>(v);
         // The phrase below spells out the limit, so it has to change along with the constant. The
         // same goes for the other ranges written into these phrases.
         if (!n || *n < 0 || *n > CommandLineOptions::MAX_SAFE_AREA_TOP)
             return "a whole number of pixels from 0 to 2000";
         s.Options.SafeAreaTop = *n;
         return {};
     }},
    {"--screen", "WxH", "the screen's size in pixels, headless or the window's (default 540x960)",
     [](ParseState& s, std::string_view v) -> std::string_view {
         // "540x1170" splits at index 3 into 540 and 1170. The separator is a lower-case x, and
         // "540x1170x2" fails because "1170x2" is not wholly a number.
         const std::size_t x = v.find('x');
         const auto width = x == std::string_view::npos ? std::nullopt : ParseNumber<int>(v.substr(0, x));
         const auto height = x == std::string_view::npos ? std::nullopt : ParseNumber<int>(v.substr(x + 1));
         constexpr int low = CommandLineOptions::MIN_SCREEN_SIDE;
         constexpr int high = CommandLineOptions::MAX_SCREEN_SIDE;
         if (!width || !height || *width < low || *width > high || *height < low || *height > high)
             return "a width and a height in pixels from 100 to 4096, as in 540x1170";
         // Both sides are stored together or not at all; the replay loading relies on this when it
         // tests the width alone.
         s.Options.ScreenWidth = *width;
         s.Options.ScreenHeight = *height;
         return {};
     }},
    {"--headless", "", "no window and no audio device; a fixed frame step, as fast as possible",
     [](ParseState& s, std::string_view) -> std::string_view {
         s.Options.Headless = true;
         return {};
     }},
    {"--dt", "SECONDS", "the headless fixed frame step (default 1/60)",
     [](ParseState& s, std::string_view v) -> std::string_view {
         auto n = ParseNumber<double>(v);
         // The lower bound also keeps zero out, which matters because the frame limit check
         // divides by this step.
         if (!n || *n < CommandLineOptions::MIN_DT || *n > 1)
             return "a number of seconds from 0.0001 to 1";
         s.Options.Dt = *n;
         return {};
     }},
    {"--seed", "N", "the run's random seed (default 0 headless, random in a window)",
     [](ParseState& s, std::string_view v) -> std::string_view {
         // Parsing into an unsigned type refuses a minus sign, so "-1" is an error and does not
         // wrap round to a huge seed.
         auto n = ParseNumber<std::uint64_t>(v);
         if (!n)
             return "a whole number, 0 or more";
         s.Options.Seed = *n;
         return {};
     }},
    {"--scene", "NAME", "open one scene or prefab by name (a gallery, one popup) instead of the start-up",
     [](ParseState& s, std::string_view v) { return SetNonEmpty(s.Options.Scene, v); }},
    {"--song", "ID", "start that song directly through the game's own song start",
     [](ParseState& s, std::string_view v) { return SetPositiveInt(s.Options.Song, v); }},
    {"--practice", "FROM,TO,SPEED",
     "with --song: practise the section from FROM to TO seconds, looped, at SPEED (0.5 to 1)",
     [](ParseState& s, std::string_view v) -> std::string_view {
         const std::size_t first = v.find(',');
         // Without a first comma, `second` takes over npos, so the single test below covers both
         // missing commas. For "6,9,0.5" the commas are at 1 and 3, giving "6", "9" and "0.5"; a
         // fourth part would stay attached to the speed and make it unreadable.
         const std::size_t second = first == std::string_view::npos ? first : v.find(',', first + 1);
         if (second == std::string_view::npos)
             return "FROM,TO,SPEED as in 6,9,0.5";
         auto from = ParseNumber<float>(v.substr(0, first));
         auto to = ParseNumber<float>(v.substr(first + 1, second - first - 1));
         auto speed = ParseNumber<float>(v.substr(second + 1));
         // The section length is tested as a difference, so "6,7,0.5" fails for being one second
         // long although each number is fine by itself. This also refuses a TO that lies before
         // FROM.
         if (!from || !to || !speed || !std::isfinite(*from) || !std::isfinite(*to) || *from < 0 ||
             *to - *from < Purrvale::PracticeSection::MIN_SECONDS ||
             !(*speed >= Purrvale::PracticeSection::MIN_SPEED) ||
             *speed > Purrvale::PracticeSection::MAX_SPEED)
             return "FROM,TO,SPEED with TO at least 2 s after FROM and SPEED from 0.5 to 1, as in 6,9,0.5";
         s.Options.Practice = Purrvale::PracticeSection{
             .Active = true, .FromSeconds = *from, .ToSeconds = *to, .Speed = *speed};
         return {};
     }},
    {"--autoplay", "",
     "a bot plays, touching the screen like a good player; --autoplay=human: at a finger's pace",
     [](ParseState& s, std::string_view) -> std::string_view {
         // Reached by the plain flag; Parse handles the human form before it calls a setter.
         // AutoplayHuman is left untouched, so a plain --autoplay after --autoplay=human does not
         // switch the human pace off.
         s.Options.Autoplay = true;
         return {};
     }},
    {"--script", "FILE", "replay timed input from a JSON file",
     [](ParseState& s, std::string_view v) { return SetNonEmpty(s.Options.Script, v); }},
    {"--replay", "FILE",
     "play a recorded run back (the data folder's Replays/ keeps the last 20) and report it",
     [](ParseState& s, std::string_view v) { return SetNonEmpty(s.Options.Replay, v); }},
    {"--until", "SCENE", "stop once that scene (build index or name) is active and has run a frame",
     [](ParseState& s, std::string_view v) { return SetNonEmpty(s.Options.Until, v); }},
    {"--seconds", "S", "stop after S seconds of game clock",
     [](ParseState& s, std::string_view v) -> std::string_view {
         auto n = ParseNumber<double>(v);
         if (!n || *n < 0 || *n > CommandLineOptions::MAX_SECONDS)
             return "a number of seconds from 0 to 86400";
         s.Options.Seconds = *n;
         return {};
     }},
    {"--report", "FILE", "write the JSON run report there when the run stops",
     [](ParseState& s, std::string_view v) { return SetNonEmpty(s.Options.Report, v); }},
    {"--screenshot", "FILE", "save the frame as PNG at the game time of the --at that follows (repeatable)",
     [](ParseState& s, std::string_view v) -> std::string_view {
         // Each capture must get its time before the next one starts, otherwise an --at could not
         // tell which file it belongs to.
         if (s.ScreenshotNeedsAt)
             return "--at S for the previous --screenshot first";
         if (v.empty())
             return "a file name";
         // The 0 holds the place until --at fills it in; Parse refuses a command line that ends
         // before that.
         s.Options.Screenshots.push_back({std::string(v), 0});
         s.ScreenshotNeedsAt = true;
         return {};
     }},
    {"--at", "S", "game time in seconds of the --screenshot before it",
     [](ParseState& s, std::string_view v) -> std::string_view {
         if (!s.ScreenshotNeedsAt)
             return "a --screenshot FILE before it";
         auto n = ParseNumber<double>(v);
         if (!n || *n < 0 || *n > CommandLineOptions::MAX_SECONDS)
             return "a number of seconds from 0 to 86400";
         // The flag tested above guarantees that a screenshot has been added, so back() is valid
         // and is the one still waiting.
         s.Options.Screenshots.back().At = *n;
         s.ScreenshotNeedsAt = false;
         return {};
     }},
    {"--list-songs", "", "print the song catalogue",
     [](ParseState& s, std::string_view) -> std::string_view {
         s.Options.ListSongs = true;
         return {};
     }},
    {"--listen", "ID", "play one song's audio, for ears",
     [](ParseState& s, std::string_view v) { return SetPositiveInt(s.Options.Listen, v); }},
    {"--listen-sfx", "", "play every sound event in turn, for ears",
     [](ParseState& s, std::string_view) -> std::string_view {
         s.Options.ListenSfx = true;
         return {};
     }},
    {"--audio-sim", "PPM[,JITTER_MS]",
     "headless: the simulated audio device's clock skew in ppm and its callback jitter in ms (default 0,0)",
     [](ParseState& s, std::string_view v) -> std::string_view {
         // With no comma substr takes the whole text and the jitter stays 0. "300,4" gives 300 and
         // 4, while "300," is refused because the empty part after the comma is not a number.
         const std::size_t comma = v.find(',');
         auto ppm = ParseNumber<double>(v.substr(0, comma));
         std::optional<double> jitter = 0.0;
         if (comma != std::string_view::npos)
             jitter = ParseNumber<double>(v.substr(comma + 1));
         // Beyond a few thousand ppm no sound card runs; beyond 20 ms a callback is not jitter.
         if (!ppm || !jitter || !std::isfinite(*ppm) || std::abs(*ppm) > 10000 || !(*jitter >= 0) ||
             *jitter > Engine::SimulatedDevice::MAX_JITTER_MS)
             return "PPM within ±10000, optionally ,JITTER_MS from 0 to 20 (e.g. 300,4)";
         s.Options.AudioSimPpm = *ppm;
         s.Options.AudioSimJitterMs = *jitter;
         return {};
     }},
    {"--import", "PATH...",
     "import song folders (song.ini + notes.mid), .osu, .sm/.ssc charts or plain audio, print a table and "
     "exit",
     [](ParseState& s, std::string_view v) { return SetNonEmpty(s.Options.Import.emplace_back(), v); }},
    {"--difficulty", "D", "--import: the source's difficulty to take (default: the one with the most notes)",
     [](ParseState& s, std::string_view v) { return SetNonEmpty(s.Options.Difficulty, v); }},
    {"--density", "easy|normal|hard", "--import: how close together the imported chart's tiles may come",
     [](ParseState& s, std::string_view v) -> std::string_view {
         const auto density = Purrvale::DensityFromName(v);
         if (!density)
             return "easy, normal or hard";
         s.Options.Density = *density;
         return {};
     }},
    {"--help", "", "print this help and exit",
     [](ParseState& s, std::string_view) -> std::string_view {
         s.Options.Help = true;
         return {};
     }},
};

// Names must match in full, so abbreviations are unknown options. The pointer leads into the
// static table and stays valid; null means there is no such option.
const OptionSpec* FindOption(std::string_view name) {
    for (const OptionSpec& option : OPTIONS)
        if (option.Name == name)
            return &option;
    return nullptr;
}

std::string Quoted(std::string_view text) {
    return "'" + std::string(text) + "'";
}

} // namespace

// Stops at the first error and returns what was filled in up to then, so callers have to check for
// an error before using the options.
CommandLineParse CommandLine::Parse(const std::vector<std::string_view>& args) {
    CommandLineParse result;
    ParseState state{result.Options};
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        if (!arg.starts_with("--")) {
            result.Error = "unexpected argument " + Quoted(arg) + " (options start with --)";
            return result;
        }
        std::string_view name = arg;
        std::optional<std::string_view> joined;
        // Splits at the first equals sign, so the value may contain more of them:
        // `--report=a=b.json` names the file a=b.json.
        if (std::size_t eq = arg.find('='); eq != std::string_view::npos) {
            name = arg.substr(0, eq);
            joined = arg.substr(eq + 1);
        }
        const OptionSpec* option = FindOption(name);
        if (!option) {
            result.Error = "unknown option " + Quoted(name);
            return result;
        }
        std::string_view value;
        if (option->Argument.empty()) {
            // The one flag that accepts a joined value. It has to come before the general refusal
            // below, and it bypasses the setter, so it sets Autoplay as well.
            if (joined && name == "--autoplay" && *joined == "human") {
                result.Options.Autoplay = true;
                result.Options.AutoplayHuman = true;
                continue;
            }
            if (joined) {
                result.Error = std::string(name) + " takes no value";
                return result;
            }
        } else if (joined) {
            value = *joined;
        } else if (i + 1 < args.size()) {
            // Takes the next argument whatever it starts with, which lets `--audio-sim -300`
            // through to its setter. The increment keeps the loop from reading the value again as
            // an option.
            value = args[++i];
        } else {
            result.Error = std::string(name) + " needs a value (" + std::string(option->Argument) + ")";
            return result;
        }
        // The option name, the quoted value and the setter's phrase make one message: `--dt '5':
        // expected a number of seconds from 0.0001 to 1`.
        if (std::string_view expected = option->Set(state, value); !expected.empty()) {
            result.Error = std::string(name) + " " + Quoted(value) + ": expected " + std::string(expected);
            return result;
        }
        // The setter has taken the first path; this collects the rest up to the next argument that
        // starts with two dashes. In `--import a b --density easy` the b is added here, where the
        // main loop would refuse it as unexpected.
        if (name == "--import") {
            while (i + 1 < args.size() && !args[i + 1].starts_with("--"))
                result.Options.Import.emplace_back(args[++i]);
        }
    }
    // Checked after the walk because --song may come after --practice.
    if (result.Options.Practice && !result.Options.Song)
        result.Error = "--practice needs --song ID";
    // A raised flag means the last screenshot never got its time. Its message replaces the one
    // about --practice when both apply.
    if (state.ScreenshotNeedsAt)
        result.Error = "--screenshot " + result.Options.Screenshots.back().File + " needs --at S after it";
    return result;
}

// Starts at 1 to skip the program name. The views point into argv, which has to stay alive during
// the call.
CommandLineParse CommandLine::Parse(int argc, const char* const* argv) {
    std::vector<std::string_view> args;
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i]);
    return Parse(args);
}

std::string CommandLine::HelpText() {
    auto usage = [](const OptionSpec& o) {
        return o.Argument.empty() ? std::string(o.Name) : std::string(o.Name) + " " + std::string(o.Argument);
    };
    // A first pass finds the widest left column, so the help texts line up without a width to
    // maintain by hand.
    std::size_t width = 0;
    for (const OptionSpec& option : OPTIONS)
        width = std::max(width, usage(option).size());

    std::string text = "Usage: purrvale [OPTION]...\n"
                       "Opens Purrvale in a window, or runs it headless for tests and checks.\n\n";
    for (const OptionSpec& option : OPTIONS) {
        std::string left = usage(option);
        // Pads to the widest entry plus two spaces. That entry is `--audio-sim PPM[,JITTER_MS]`
        // with 27 characters, so `--help`, with 6, is followed by 23 spaces.
        text += "  " + left + std::string(width - left.size() + 2, ' ') + std::string(option.Help) + "\n";
    }
    text += "\nA headless run needs --seconds or --until (or --autoplay) to know when to stop.\n"
            "Exit codes: 0 done; 1 the run failed (no window, a failed start-up, an unwritable report);\n"
            "2 the command line was refused (unknown option, bad value, or an option not available yet).\n";
    return text;
}

} // namespace Quillfen
