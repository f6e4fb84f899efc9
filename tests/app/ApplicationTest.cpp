/*
 * Drives the application in two ways: through Application::Main with argument lists, checking the
 * exit code, the two output streams and the report file, and through Application objects built
 * from options, checking Start, Run and the report in memory. The frame loop is shared by the
 * whole process, so the fixture resets it around each test, and tests that run more than once
 * reset it between runs. Reports, pipes and other files that a test makes go into the fixture's
 * temporary folder, beside the data folder that the runs use.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/Application.h"
#include "engine/core/Behaviour.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Json.h"
#include "engine/core/Node.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Reachability.h"
#include "engine/platform/Screen.h"
#include "engine/platform/SystemLocale.h"
#include "engine/platform/Telephony.h"
#include "tests/support/base/TempFolder.h"
#include "tests/support/base/TestFiles.h"

using namespace Quillfen;
using namespace Engine;

namespace {

using TestSupport::ReadFile;

// Loads the next scene after a number of its own updates, as a start or loading scene would.
struct LoadAfterFrames : Behaviour {
    LoadAfterFrames(int frames, int next) : Frames(frames), Next(next) {}
    void Update() override {
        // With 5 the counter goes 4, 3, 2, 1, 0 and the load is asked for in the fifth update.
        // Later updates count below zero, so the request is not repeated. A starting value of 0
        // would never load, as the first decrement already gives -1.
        if (--Frames == 0)
            SceneManager::LoadScene(Next);
    }
    int Frames;
    int Next;
};

// Start (0) moves on to Loading (1) in its 5th frame, Loading to Result (2) in its 3rd: the
// scene changes happen at the end of frames 5 and 8.
bool BootSceneChain(Application&, std::string&) {
    SceneManager::Register(
        0, {"Start", {}, [](Scene&) { Node::Create("Start")->AddComponent<LoadAfterFrames>(5, 1); }});
    SceneManager::Register(
        1, {"Loading", {}, [](Scene&) { Node::Create("Loading")->AddComponent<LoadAfterFrames>(3, 2); }});
    SceneManager::Register(2, {"Result", {}, {}});
    // The result of the load is the result of the start-up step, so a first scene that cannot be
    // loaded fails the start.
    return SceneManager::LoadScene(0);
}

class ApplicationTest : public ::testing::Test {
  protected:
    // Reset on both sides: a test neither inherits frame state from the one before nor leaves its
    // own behind, even when an ASSERT ends it early.
    void SetUp() override { FrameLoop::Reset(); }
    void TearDown() override { FrameLoop::Reset(); }

    // Runs the binary's entry point on these arguments, with a data folder of the test's own.
    int Main(std::vector<std::string> args) {
        // The program name takes the place of argv[0], and the data folder comes before the
        // caller's arguments, so a case that ends in an option lacking its value still ends that
        // way.
        args.insert(args.begin(), {"purrvale", "--data-dir", (data.Path() / "data").string()});
        std::vector<const char*> argv;
        // The pointers are taken only after the insert above, which may move the strings; args
        // must then stay unchanged until Main returns.
        for (const std::string& arg : args)
            argv.push_back(arg.c_str());
        // Both streams are members that outlive a call. Emptying them here keeps a loop over cases
        // from matching a message left by an earlier run.
        out.str("");
        err.str("");
        const int code = Application::Main(static_cast<int>(argv.size()), argv.data(), out, err);
        // Tests call this several times in a row, so the next run must find the frame loop as the
        // first one did.
        FrameLoop::Reset();
        return code;
    }

    // Options for a run without the command line. The step of 0.01 makes frame counts easy to work
    // out: 0.03 seconds are 3 frames. Without seconds, only `until` can end the run.
    CommandLineOptions Headless(std::optional<double> seconds, std::string until = {}) {
        CommandLineOptions options;
        options.Headless = true;
        options.Dt = 0.01;
        options.Seconds = seconds;
        options.Until = std::move(until);
        options.DataDir = data.Path() / "data";
        return options;
    }

    RunReport ReadReport(const std::filesystem::path& file) {
        RunReport report;
        std::string error;
        // A report that cannot be parsed fails the test but does not stop it, so the caller goes
        // on with whatever was filled in.
        EXPECT_TRUE(FromJson(ReadFile(file), report, &error)) << error;
        return report;
    }

    TestSupport::TempFolder data;
    std::ostringstream out, err;
};

TEST_F(ApplicationTest, ExitCodesAndMessagesOfTheCommandLine) {
    struct Case {
        std::vector<std::string> Args;
        int Code;
        std::string Message;
    };
    const std::string report = (data.Path() / "r.json").string();
    // Malformed or conflicting options give USAGE, as do an unknown --until scene and a script
    // that cannot be opened. An unknown --scene or --song, a file that cannot be written and a
    // screenshot time beyond the end of the run give RUN_FAILED.
    const Case cases[] = {
        {{"--headless", "--seconds", "0.1"}, ExitCode::OK, ""},
        {{"--bogus"}, ExitCode::USAGE, "unknown option '--bogus'"},
        {{"--dt", "abc"}, ExitCode::USAGE, "--dt 'abc'"},
        {{"--headless"}, ExitCode::USAGE, "needs --seconds S or --until SCENE"},
        {{"--dt", "0.01", "--seconds", "1"}, ExitCode::USAGE, "add --headless"},
        {{"--headless", "--until", "Nowhere"}, ExitCode::USAGE, "--until Nowhere: no scene with that name"},
        {{"--headless", "--until", "7"}, ExitCode::USAGE, "--until 7: no scene with that build index"},
        {{"--headless", "--seconds", "0.1", "--content-url", "http://a.test/"}, ExitCode::OK, ""},
        {{"--headless", "--seconds", "0.1", "--scene", "NoSuchScene"},
         ExitCode::RUN_FAILED,
         "--scene NoSuchScene: no scene or prefab of that name"},
        {{"--headless", "--seconds", "1", "--song", "4242"},
         ExitCode::RUN_FAILED,
         "song 4242 is not in the catalogue"},
        {{"--headless", "--seconds", "1", "--song", "100001", "--listen", "100001"},
         ExitCode::USAGE,
         "each say what to open; give one"},
        {{"--headless", "--seconds", "1", "--script", "s.json"},
         ExitCode::USAGE,
         "--script cannot open s.json"},
        {{"--headless", "--seconds", "0.1", "--screenshot", report + "/a.png", "--at", "0"},
         ExitCode::RUN_FAILED,
         "cannot write the screenshot"},
        {{"--headless", "--seconds", "0.1", "--screenshot", "a.png", "--at", "5"},
         ExitCode::RUN_FAILED,
         "the run stopped before --at 5 for the screenshot a.png"},
        // The report's folder cannot be made: a plain file is in the way.
        {{"--headless", "--seconds", "0.1", "--report", report + "/r.json"},
         ExitCode::RUN_FAILED,
         "cannot write the report"},
    };
    // Makes r.json a plain file before the first case runs, so r.json/a.png and r.json/r.json have
    // a file where a folder is needed. The temporary stream closes at the end of the statement, so
    // the file is complete by then.
    std::ofstream(report) << "in the way";
    for (const Case& c : cases) {
        EXPECT_EQ(Main(c.Args), c.Code) << c.Args[0] << " " << c.Args.back();
        // Only a fragment is compared, so the text around it can change without breaking the case.
        EXPECT_NE(err.str().find(c.Message), std::string::npos) << "got: " << err.str();
    }
}

// Output paths come from whoever runs the binary: only a regular file is ever replaced, so
// a run cannot turn a device, a pipe or a link's target into its report or screenshot.
TEST_F(ApplicationTest, OutputTargetsThatAreNotRegularFilesAreRefusedAndLeftAsTheyAre) {
    const std::filesystem::path pipe = data.Path() / "pipe";
    // Nothing reads from this pipe, so a run that opened it for writing in the usual blocking way
    // would hang here instead of failing.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::filesystem::path kept = data.Path() / "kept.txt";
    // The link below leads to this file, whose text shows at the end whether a run wrote through
    // the link.
    std::ofstream(kept) << "precious";
    const std::filesystem::path link = data.Path() / "link.json";
    std::filesystem::create_symlink(kept, link);
    const std::string run[] = {"--headless", "--seconds", "0.1"};
    struct Case {
        std::string Option, Path, Message;
    };
    const Case cases[] = {
        {"--report", pipe.string(), "is not a regular file"},
        {"--report", "/dev/null", "is not a regular file"},
        {"--report", data.Path().string(), "is not a regular file"},
        {"--report", link.string(), "is a symbolic link"},
        {"--screenshot", link.string(), "is a symbolic link"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args(std::begin(run), std::end(run));
        args.insert(args.end(), {c.Option, c.Path});
        // A screenshot without a time is a usage error of its own. Leaving this out would give the
        // same exit code but another message.
        if (c.Option == "--screenshot")
            args.insert(args.end(), {"--at", "0"});
        // A target of the wrong kind is a usage error, unlike a path that turns out not to be
        // writable, which is a failed run.
        EXPECT_EQ(Main(args), ExitCode::USAGE) << c.Option << " " << c.Path;
        EXPECT_NE(err.str().find(c.Message), std::string::npos) << "got: " << err.str();
    }
    // Checked after all the cases, as a run could report an error and still have replaced its
    // target. is_symlink looks at the link itself and does not follow it.
    EXPECT_TRUE(std::filesystem::is_fifo(pipe));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadFile(kept), "precious");
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));

    // A regular file is replaced, as before.
    const std::filesystem::path report = data.Path() / "r.json";
    std::ofstream(report) << "old";
    EXPECT_EQ(Main({"--headless", "--seconds", "0.1", "--report", report.string()}), ExitCode::OK)
        << err.str();
    EXPECT_NE(ReadFile(report).find("\"frames\""), std::string::npos);
}

TEST_F(ApplicationTest, NumbersThatWouldMakeARunEndlessOrMeaninglessAreRefused) {
    struct Case {
        std::vector<std::string> Args;
        std::string Message;
    };
    // Most rows are refused for one value, which the message names. The second is refused for two
    // together: 86400 seconds at 0.0001 are 864,000,000 frames, far above the limit of 10,000,000.
    const Case cases[] = {
        {{"--headless", "--dt", "1e-9", "--seconds", "1"}, "--dt '1e-9'"},
        {{"--headless", "--dt", "0.0001", "--seconds", "86400"}, "more than 10,000,000 frames"},
        {{"--headless", "--seconds", "1e12"}, "--seconds '1e12'"},
        {{"--headless", "--seconds", "1", "--screenshot", "a.png", "--at", "1e300"}, "--at '1e300'"},
        {{"--headless", "--seconds", "1", "--safe-area-top", "99999"}, "--safe-area-top '99999'"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Main(c.Args), ExitCode::USAGE) << c.Args[2];
        EXPECT_NE(err.str().find(c.Message), std::string::npos) << "got: " << err.str();
    }
}

// A player whose data cannot be kept is told so at once, instead of playing a run that
// saves nothing.
TEST_F(ApplicationTest, ADataFolderThatCannotBeAFolderEndsTheStartWithTheReason) {
    const std::filesystem::path file = data.Path() / "not-a-folder";
    std::ofstream(file) << "a file";
    // argv keeps a pointer into this string, so it needs a name that lives until Main returns.
    const std::string path = file.string();
    // Application::Main is called directly because the fixture's Main would put its own --data-dir
    // in front. The reset that the fixture's Main does has to be repeated below for the same
    // reason.
    std::vector<const char*> argv = {"purrvale",   "--data-dir", path.c_str(),
                                     "--headless", "--seconds",  "0.1"};
    const int code = Application::Main(static_cast<int>(argv.size()), argv.data(), out, err);
    FrameLoop::Reset();
    EXPECT_EQ(code, ExitCode::RUN_FAILED);
    EXPECT_NE(err.str().find("data folder " + path), std::string::npos) << "got: " << err.str();
}

TEST_F(ApplicationTest, HelpGoesToStandardOutput) {
    // --headless without --seconds or --until is a usage error, so this also shows that --help is
    // answered before that check.
    EXPECT_EQ(Main({"--headless", "--help"}), ExitCode::OK);
    EXPECT_NE(out.str().find("--seconds S"), std::string::npos);
    EXPECT_EQ(err.str(), "");
}

TEST_F(ApplicationTest, HeadlessRunStopsAfterSecondsOfGameClock) {
    struct Case {
        std::string Dt, Seconds;
        std::int64_t Frames;
    };
    // Rows without a Dt leave --dt out and run at 1/60, so 0.5 seconds are 30 frames. 0.25 seconds
    // at 0.1 are two and a half steps and give 3 frames, as a part of a step costs a whole frame.
    // Zero seconds end the run with no frame at all.
    const Case cases[] = {
        {"0.01", "1", 100}, {"", "1", 60}, {"", "0.5", 30}, {"0.1", "0.25", 3}, {"0.01", "0", 0},
    };
    const std::filesystem::path report = data.Path() / "report.json";
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--headless", "--seconds", c.Seconds, "--report", report.string()};
        if (!c.Dt.empty())
            args.insert(args.end(), {"--dt", c.Dt});
        ASSERT_EQ(Main(args), ExitCode::OK) << err.str();
        EXPECT_EQ(ReadReport(report).Frames, c.Frames) << "--dt " << c.Dt << " --seconds " << c.Seconds;
    }
}

TEST_F(ApplicationTest, ReportWritesItsFieldsInOrder) {
    const std::filesystem::path report = data.Path() / "report.json";
    ASSERT_EQ(Main({"--headless", "--seconds", "0.5", "--report", report.string()}), ExitCode::OK);
    std::optional<Json> json = ParseJson(ReadFile(report));
    ASSERT_TRUE(json && json->is_object());
    std::vector<std::string> keys;
    for (auto& [key, value] : json->items())
        keys.push_back(key);
    // The names are not in alphabetical order, so this holds only while Json keeps keys as they
    // were written. A field added to the report needs its place in this list.
    EXPECT_EQ(keys, (std::vector<std::string>{"scenes", "song_id", "ended", "score", "score_max", "stars",
                                              "bonus_coins", "misses", "coins", "groups_total",
                                              "groups_left_play", "frames", "update_ms", "render_ms",
                                              "allocs_per_frame_max", "sync_gap_ms_max", "sync_gap_ms",
                                              "first_frame_ms", "audio_callback_allocs"}));
    EXPECT_EQ((*json)["ended"], "none") << "no song was played";
    EXPECT_TRUE((*json)["scenes"].is_array() && (*json)["scenes"].size() == 1) << "the game's first screen";
    EXPECT_EQ((*json)["frames"], 30);
    const Json& update = (*json)["update_ms"];
    ASSERT_TRUE(update.contains("p50") && update.contains("p99") && update.contains("max"));
    // Timings differ from run to run, so only their order is checked: p50 no greater than p99, and
    // p99 no greater than the maximum.
    EXPECT_GE(update["p50"].get<double>(), 0);
    EXPECT_LE(update["p50"].get<double>(), update["p99"].get<double>());
    EXPECT_LE(update["p99"].get<double>(), update["max"].get<double>());
}

TEST_F(ApplicationTest, UntilStopsOnceThatSceneHasRunAFrameOrSecondsRunOutFirst) {
    struct Case {
        std::string Until;
        std::optional<double> Seconds;
        std::vector<int> Scenes;
        std::int64_t Frames;
    };
    // Start runs frames 1 to 5 and Loading 6 to 8, so Result has its first frame in 9 and Loading
    // has its first in 6. In the last row 0.03 seconds are used up after 3 frames, before the
    // first scene change, and the run still ends with OK.
    const Case cases[] = {
        {"Result", 10.0, {0, 1, 2}, 9}, {"2", std::nullopt, {0, 1, 2}, 9},
        {"Loading", 10.0, {0, 1}, 6},   {"0", 10.0, {0}, 1},
        {"Result", 0.03, {0}, 3},
    };
    for (const Case& c : cases) {
        // The application of the previous case is already destroyed at this point; without the
        // reset its frames would still be in the shared loop when the next one starts.
        FrameLoop::Reset();
        Application app(Headless(c.Seconds, c.Until));
        app.AddStartupStep("scenes", BootSceneChain);
        ASSERT_EQ(app.Run(), ExitCode::OK) << app.Error();
        EXPECT_EQ(app.Report().Scenes, c.Scenes) << "--until " << c.Until;
        EXPECT_EQ(app.Report().Frames, c.Frames) << "--until " << c.Until;
    }
}

TEST_F(ApplicationTest, AFailedStartupStepStopsTheStart) {
    Application app(Headless(1.0));
    std::vector<std::string> ran;
    // Steps run in the order they were added. This one returns false, so the second must not run,
    // and its text ends up in the message after the step's name.
    app.AddStartupStep("audio", [&](Application&, std::string& error) {
        ran.push_back("audio");
        error = "no device";
        return false;
    });
    app.AddStartupStep("scenes", [&](Application&, std::string&) {
        ran.push_back("scenes");
        return true;
    });
    EXPECT_EQ(app.Start(), ExitCode::RUN_FAILED);
    EXPECT_EQ(app.Error(), "start-up step 'audio' failed: no device");
    EXPECT_EQ(ran, (std::vector<std::string>{"audio"}));
}

TEST_F(ApplicationTest, PlatformOptionsHoldForTheRunAndAreUndoneAfter) {
    CommandLineOptions options = Headless(1.0);
    // Neither of the two folders exists yet, so the start has to create both levels.
    options.DataDir = data.Path() / "nested" / "data";
    options.Offline = true;
    options.Country = "FR";
    options.Language = "de";
    options.SafeAreaTop = 120;
    {
        // The inner block ends the application's life before the checks that follow it, as its
        // destruction is what undoes the options.
        Application app(std::move(options));
        ASSERT_EQ(app.Start(), ExitCode::OK) << app.Error();
        EXPECT_EQ(DataFolder::Path(), data.Path() / "nested" / "data");
        EXPECT_TRUE(std::filesystem::is_directory(data.Path() / "nested" / "data"));
        EXPECT_EQ(Reachability::Current(), NetworkReachability::NotReachable);
        // Given as FR and read back in lower case.
        EXPECT_EQ(Telephony::NetworkCountryIso(), "fr");
        EXPECT_EQ(SystemLocale::Language(), SystemLanguage::German);
        EXPECT_EQ(Screen::SafeArea().Y, 120);
    }
    EXPECT_EQ(Telephony::NetworkCountryIso(), "");
    // The expected language is worked out from the environment of the machine that runs the test,
    // so the check does not depend on one locale. getenv gives null for a variable that is not
    // set.
    EXPECT_EQ(SystemLocale::Language(),
              SystemLocale::LanguageFromEnvironment(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"),
                                                    std::getenv("LANG")));
    EXPECT_EQ(Screen::SafeArea().Y, 0);
}

} // namespace
