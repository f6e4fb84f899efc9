/*
 * Checks a timed script of input steps at three depths: the parser's messages for bad scripts, the
 * frame in which each step reaches a small fixture scene, and the whole game tapped by node path.
 * In the fixture scene an InputLog notes what the game is shown, and ScriptedRunTest::Run copies
 * that log out to be compared with an exact list. FrameLoop::Reset stands between runs, because
 * the scenes, the clock and the input are reached through static calls and not through an object
 * each run owns.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/Application.h"
#include "app/InputScript.h"
#include "engine/core/Behaviour.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Input.h"
#include "engine/core/Node.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "tests/support/base/TempFolder.h"

using namespace Quillfen;
using namespace Engine;

namespace {

TEST(InputScriptTest, ABadScriptIsRefusedNamingTheStepAndWhatIsWrong) {
    // Text is a whole script; Message is only a part of the error it must give, so the words
    // around it may change.
    struct Case {
        std::string Text;
        std::string Message;
    };
    // Steps are counted from 1 in the messages. Where the times run from 2 back to 1, the later
    // step is the one named.
    const Case cases[] = {
        {"[{\"t\": 1, ", "not valid JSON"},
        {"{\"t\": 1, \"tap\": [1, 2]}", "a JSON array of steps"},
        {"[3]", "step 1: a step is an object"},
        {"[{\"tap\": [1, 2]}]", "step 1: \"t\" must be a time"},
        {"[{\"t\": -1, \"tap\": [1, 2]}]", "step 1: \"t\" must be a time"},
        {"[{\"t\": 2, \"tap\": [1, 2]}, {\"t\": 1, \"tap\": [1, 2]}]",
         "step 2: the steps are not in time order"},
        {"[{\"t\": 1}]", "step 1: no action"},
        {"[{\"t\": 1, \"tap\": [1, 2], \"key\": \"Escape\"}]", "one action"},
        {"[{\"t\": 1, \"tap\": [1, 2], \"size\": 2}]", "unknown key \"size\""},
        {"[{\"t\": 1, \"tap\": [1, 2], \"hold\": 2}]", "\"hold\" belongs to a key or pad step"},
        {"[{\"t\": 1, \"key\": \"Left\", \"hold\": -1}]", "\"hold\" must be seconds"},
        {"[{\"t\": 1, \"pad\": \"Triangle\"}]", "\"pad\" must name a controller button"},
        {"[{\"t\": 1, \"pad\": \"A\", \"key\": \"Space\"}]", "one action"},
        {"[{\"t\": 1, \"tap\": [1]}]", "\"tap\" must be a screen point"},
        {"[{\"t\": 1, \"tap\": [1, 2], \"duration\": 1}]", "\"duration\" belongs to a drag"},
        {"[{\"t\": 1, \"drag\": [[1, 2], [3]]}]", "\"drag\" must be two screen points"},
        {"[{\"t\": 1, \"drag\": [[1, 2], [3, 4]], \"duration\": -1}]", "\"duration\" must be seconds"},
        {"[{\"t\": 1, \"tap_node\": \"\"}]", "\"tap_node\" must be a node path"},
        {"[{\"t\": 1, \"background\": 1}]", "\"background\" must be true"},
        {"[{\"t\": 1, \"key\": \"F13\"}]", "\"key\" must name a key"},
        {"[{\"t\": 1, \"drop\": []}]", "\"drop\" must be a list of file or folder paths"},
        {"[{\"t\": 1, \"drop\": \"a.osu\"}]", "\"drop\" must be a list of file or folder paths"},
    };
    for (const Case& c : cases) {
        // A fresh string for each case, so that a message left by the case before cannot satisfy
        // this one.
        std::string error;
        EXPECT_FALSE(InputScript::Parse(c.Text, error)) << c.Text;
        EXPECT_NE(error.find(c.Message), std::string::npos) << c.Text << " gave: " << error;
    }
    // A script with no steps is valid; only its form is checked.
    std::string error;
    EXPECT_TRUE(InputScript::Parse("[]", error)) << error;
}

// What the game saw: each frame's touches, the pause notifications and the back key.
struct InputLog : Behaviour {
    // One line for each thing seen, led by the number of its frame, so a test can compare both the
    // timing and the order in a single list.
    std::vector<std::string> Seen;
    void Update() override {
        for (int i = 0; i < Input::TouchCount(); ++i) {
            const Touch& touch = Input::GetTouch(i);
            // The phase is logged as its number: in the lists below 0 begins a touch, 1 moves it
            // and 3 ends it. Positions are cut to whole pixels.
            Seen.push_back(std::to_string(Time::FrameCount()) + " touch " + std::to_string(int(touch.Phase)) +
                           " " + std::to_string(int(touch.Position.x)) + "," +
                           std::to_string(int(touch.Position.y)));
        }
        if (Input::GetKeyDown(Key::Space))
            Seen.push_back(std::to_string(Time::FrameCount()) + " space");
        // Asks for the state of the key and not for its press, so a hold of three frames leaves
        // three lines.
        if (Input::GetKey(Key::Left))
            Seen.push_back(std::to_string(Time::FrameCount()) + " left held");
        if (Input::GetPadButton(PadButton::DPadLeft))
            Seen.push_back(std::to_string(Time::FrameCount()) + " pad left held");
        for (const std::string& path : Input::DroppedPaths())
            Seen.push_back(std::to_string(Time::FrameCount()) + " drop " + path);
    }
    void OnApplicationPause(bool paused) override {
        Seen.push_back(std::to_string(Time::FrameCount()) + (paused ? " background" : " foreground"));
    }
};

bool BootLog(Application&, std::string&) {
    // The node "Hidden" exists but is inactive, which gives the tap_node test a case apart from a
    // name that is not there at all. The log's node is found again by its name after the run.
    SceneManager::Register(0, {"Fixture", {}, [](Scene&) {
                                   Node::Create("Log")->AddComponent<InputLog>();
                                   Node::Create("Hidden")->SetActive(false);
                               }});
    return SceneManager::LoadScene(0);
}

class ScriptedRunTest : public ::testing::Test {
  protected:
    void SetUp() override { FrameLoop::Reset(); }
    void TearDown() override { FrameLoop::Reset(); }

    // Runs the fixture scene headless at 0.1 s a frame for one second under `script`.
    int Run(const std::string& script) {
        // Frees the last application before the loop is reset. Assigning the new one straight away
        // would build it while the old one was still alive, as happens when a test calls Run
        // twice.
        app.reset();
        FrameLoop::Reset();
        const std::filesystem::path file = folder.Path() / "script.json";
        // The unnamed stream closes at the end of this statement, so the script is complete on
        // disk before the application opens it.
        std::ofstream(file) << script;
        CommandLineOptions options;
        options.Headless = true;
        options.Dt = 0.1;
        options.Seconds = 1.0;
        options.Script = file.string();
        options.DataDir = folder.Path() / "data";
        app = std::make_unique<Application>(options);
        app->AddStartupStep("scenes", BootLog);
        const int code = app->Run();
        // Copied while the application is still alive. If no node "Log" is found, Seen keeps what
        // it held before.
        if (Node* log = SceneManager::FindNode("Log"))
            Seen = log->GetComponent<InputLog>()->Seen;
        return code;
    }

    // Declared before the application, so it is destroyed after it and the data folder outlasts
    // its user.
    TestSupport::TempFolder folder;
    std::unique_ptr<Application> app;
    std::vector<std::string> Seen;
};

TEST_F(ScriptedRunTest, StepsReachTheGameInTheFrameTheirTimeComes) {
    // At 0.1 s a frame, a step at time t lands in frame t / 0.1: the tap at 0.2 begins in frame 2
    // and lifts in frame 3, where the drop of 0.3 arrives too.
    ASSERT_EQ(Run(R"([{"t": 0.2, "tap": [10, 20]}, {"t": 0.3, "drop": ["a.osu", "songs"]},
                      {"t": 0.4, "drag": [[0, 100], [40, 300]], "duration": 0.2},
                      {"t": 0.7, "key": "Space"},
                      {"t": 0.8, "background": true}, {"t": 0.9, "background": false}])"),
              ExitCode::OK)
        << app->Error();
    // The drag lasts 0.2 s, two frames from frame 4: it starts at 0,100, is halfway at 20,200 in
    // frame 5 and ends at 40,300 in frame 6. In frame 3 the touch comes before the drops because
    // Update reads touches first.
    EXPECT_EQ(Seen,
              (std::vector<std::string>{"2 touch 0 10,20", "3 touch 3 10,20", "3 drop a.osu", "3 drop songs",
                                        "4 touch 0 0,100", "5 touch 1 20,200", "6 touch 3 40,300", "7 space",
                                        "8 background", "9 foreground"}));
}

TEST_F(ScriptedRunTest, KeysAndControllerButtonsAreHeldForTheirHoldOrOneFrame) {
    // The buttons are pressed on SDL's virtual controller and read back through the poller.
    ASSERT_EQ(Run(R"([{"t": 0.2, "key": "Left", "hold": 0.3},
                      {"t": 0.6, "pad": "DPadLeft", "hold": 0.2},
                      {"t": 0.9, "key": "Left"}, {"t": 0.9, "pad": "DPadLeft"}])"),
              ExitCode::OK)
        << app->Error();
    // A hold of 0.3 s from 0.2 covers frames 2, 3 and 4, and the key is up again in frame 5. The
    // pad's 0.2 s from 0.6 covers 6 and 7. With no hold given, both last for frame 9 alone.
    EXPECT_EQ(Seen, (std::vector<std::string>{"2 left held", "3 left held", "4 left held", "6 pad left held",
                                              "7 pad left held", "9 left held", "9 pad left held"}));
}

TEST_F(ScriptedRunTest, TappingANodeThatIsMissingOrHiddenFailsTheRun) {
    for (const char* node : {"Nowhere", "Hidden"}) {
        EXPECT_EQ(Run(std::string(R"([{"t": 0.3, "tap_node": ")") + node + R"("}])"), ExitCode::RUN_FAILED);
        EXPECT_NE(app->Error().find(std::string("node '") + node + "'"), std::string::npos) << app->Error();
        // The full second would take about ten frames; a count of 3 shows that the failed step at
        // 0.3 s ended the run.
        EXPECT_EQ(app->Report().Frames, 3) << "the run stops at the step";
    }
}

} // namespace

namespace Quillfen {
namespace {

// The game run from the command line, as a player or a check starts it, with a script of
// taps on nodes.
int RunGame(const TestSupport::TempFolder& folder, std::vector<std::string> args, const std::string& script,
            std::string& err) {
    const std::filesystem::path file = folder.Path() / "taps.json";
    std::ofstream(file) << script;
    args.insert(args.begin(), {"purrvale", "--headless", "--offline", "--data-dir",
                               (folder.Path() / "data").string(), "--script", file.string()});
    // These pointers lead into the strings of args, so args must not change from here until Main
    // returns.
    std::vector<const char*> argv;
    for (const std::string& arg : args)
        argv.push_back(arg.c_str());
    std::ostringstream out, errors;
    const int code = Application::Main(static_cast<int>(argv.size()), argv.data(), out, errors);
    // Leaves a clean loop for the next run, as one test calls this several times.
    FrameLoop::Reset();
    err = errors.str();
    return code;
}

// A path names a node of one scene. The harness starts on the menu, where the song-list
// button is Canvas/BtnSongList; a launch ends on the gameplay scene's start view, where it is
// Canvas/HomeView/BtnListSong. Each opens the list (the second tap finds it shown), and the
// menu's path on the start view says which scene it was looked for in.
TEST(ScriptedGameRun, TapNodeFindsTheSongListButtonOfTheSceneShown) {
    struct Case {
        std::vector<std::string> Args;
        std::string Button;
        double At;
    };
    // At is the time of the first tap, and the second follows 1.5 s later, so each run must be
    // longer than that: 2.0 s of 3, and 10.5 s of 12. The full launch is tapped only at 9 s, when
    // its start view is up.
    const Case cases[] = {
        {{"--scene", "MenuHome", "--seconds", "3"}, "Canvas/BtnSongList", 0.5},
        {{"--seconds", "12"}, "Canvas/HomeView/BtnListSong", 9.0},
    };
    for (const Case& c : cases) {
        // A new folder for each case, so no save from the run before changes where this one
        // starts.
        TestSupport::TempFolder folder;
        std::string err;
        const std::string script = "[{\"t\": " + std::to_string(c.At) + ", \"tap_node\": \"" + c.Button +
                                   "\"}, {\"t\": " + std::to_string(c.At + 1.5) +
                                   ", \"tap_node\": \"PopupLayer/Popups/MT_UI_PopUp_ListSong\"}]";
        EXPECT_EQ(RunGame(folder, c.Args, script, err), ExitCode::OK) << c.Button << ": " << err;
    }
    TestSupport::TempFolder folder;
    std::string err;
    // The same launch and the same tap time as the second case above; only the path differs, so
    // the failure comes from the path.
    EXPECT_EQ(RunGame(folder, {"--seconds", "12"}, R"([{"t": 9.0, "tap_node": "Canvas/BtnSongList"}])", err),
              ExitCode::RUN_FAILED);
    EXPECT_NE(err.find("no node 'Canvas/BtnSongList' in the scene 'MainGame'"), std::string::npos) << err;
}

} // namespace
} // namespace Quillfen
