/*
 * Tests the harness that game tests are built on, mostly with a one-scene fixture whose InputLog
 * records touches, pauses and the back key as a behaviour sees them. A test creates a harness,
 * steps frames or sends input through it, then reads the log or the engine's clock. Failures that
 * the harness is meant to report are caught by FailuresOf and compared as text. The engine's state
 * is global, so Log and Time speak for the harness that is alive at that moment.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Input.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/DataFolder.h"
#include "tests/support/GameHarness.h"

using namespace Quillfen;
using namespace Engine;

namespace {

// What the game saw, frame by frame.
struct Seen {
    std::int64_t Frame;
    TouchPhase Phase;
    Vec2 Position;
    bool operator==(const Seen&) const = default;
};

struct InputLog : Behaviour {
    std::vector<Seen> Touches;
    std::vector<bool> Pauses;
    bool BackKey = false;
    void Update() override {
        // A touch adds an entry in each frame in which it is present, so the list also shows how
        // long it lasted.
        for (int i = 0; i < Input::TouchCount(); ++i)
            Touches.push_back({Time::FrameCount(), Input::GetTouch(i).Phase, Input::GetTouch(i).Position});
        // Once seen, the key stays recorded, so a test can look after the frame of the press has
        // passed.
        BackKey = BackKey || Input::GetKeyDown(Key::Escape);
    }
    void OnApplicationPause(bool paused) override { Pauses.push_back(paused); }
};

// One scene: the input log, and a button that can be hidden.
bool BootFixture(Application&, std::string&) {
    SceneManager::Register(0, {"Fixture", {}, [](Scene&) {
                                   Node::Create("Log")->AddComponent<InputLog>();
                                   // The button sits under Canvas, which gives the path
                                   // Canvas/Button and lets a test hide it through its parent.
                                   Node::Create("Button", Node::Create("Canvas"));
                               }});
    return SceneManager::LoadScene(0);
}

// Needs the fixture scene to be loaded, as both the node and its component are used without a null
// check.
InputLog& Log() {
    return *SceneManager::FindNode("Log")->GetComponent<InputLog>();
}

// The messages of the non-fatal test failures that `action` reports.
std::vector<std::string> FailuresOf(const std::function<void()>& action) {
    ::testing::TestPartResultArray results;
    {
        ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        // The reporter collects this thread's failures only while the block lasts. After it,
        // failures count against the running test again.
        action();
    }
    std::vector<std::string> messages;
    for (int i = 0; i < results.size(); ++i)
        messages.push_back(results.GetTestPartResult(i).message());
    return messages;
}

TEST(GameHarnessTest, TapBeginsThisFrameAndEndsTheNext) {
    GameHarness game({.Boot = BootFixture});
    game.StepFrames(1);
    game.Tap({100, 200});
    game.StepFrames(1);
    // Frame 1 ran before the tap, so the touch begins in frame 2 and lifts in frame 3 at the same
    // point.
    EXPECT_EQ(Log().Touches,
              (std::vector<Seen>{{2, TouchPhase::Began, {100, 200}}, {3, TouchPhase::Ended, {100, 200}}}));
}

TEST(GameHarnessTest, DragMovesInAStraightLineAndLiftsAfterItsDuration) {
    GameHarness game({.Dt = 0.01, .Boot = BootFixture});
    game.Drag({0, 100}, {80, 300}, 0.04);
    // 0.04 seconds at 0.01 are four steps of (20, 50) each. The touch begins in frame 1 and lifts
    // in frame 5, so the drag runs five frames by itself and the clock stands at 0.05.
    EXPECT_EQ(Log().Touches, (std::vector<Seen>{{1, TouchPhase::Began, {0, 100}},
                                                {2, TouchPhase::Moved, {20, 150}},
                                                {3, TouchPhase::Moved, {40, 200}},
                                                {4, TouchPhase::Moved, {60, 250}},
                                                {5, TouchPhase::Ended, {80, 300}}}));
    EXPECT_DOUBLE_EQ(Time::UnscaledTime(), 0.05);
}

TEST(GameHarnessTest, StepSecondsIsExactOnTheFixedStep) {
    GameHarness game({.Dt = 0.01});
    game.StepSeconds(1.0);
    EXPECT_EQ(Time::FrameCount(), 100);
    EXPECT_EQ(game.Report().Frames, 100);
    game.StepSeconds(0.25);
    EXPECT_EQ(Time::FrameCount(), 125);
    // Compared with a tolerance, since adding 0.01 over and over gathers rounding error.
    EXPECT_NEAR(Time::UnscaledTime(), 1.25, 1e-9);

    // One and a half steps: the harness reports a failure and runs no frame, so the count stays at
    // 125.
    const auto failures = FailuresOf([&] { game.StepSeconds(0.015); });
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find("not a whole number"), std::string::npos);
    EXPECT_EQ(Time::FrameCount(), 125);
}

TEST(GameHarnessTest, TapNodeTapsTheCentreOfAVisibleNodeAndFailsClearlyOtherwise) {
    GameHarness game({.Boot = BootFixture});
    auto failureOf = [&](std::string_view path) {
        // Should TapNode return true, the EXPECT_FALSE adds a failure of its own, and either the
        // count or the text no longer matches.
        std::vector<std::string> failures = FailuresOf([&] { EXPECT_FALSE(game.TapNode(path)); });
        return failures.size() == 1 ? failures[0]
                                    : "expected one failure, got " + std::to_string(failures.size());
    };
    // The UI toolkit's resolver is installed: plain nodes have no rectangle on screen.
    EXPECT_NE(failureOf("Canvas/Button").find("has no rectangle on screen"), std::string::npos);

    // Replaces the resolver with one that gives only Button a position, so each reason for a
    // refusal can be brought about separately.
    game.App().Nodes().SetResolver([](const Node& node) -> std::optional<Vec2> {
        if (node.Name() == "Button")
            return Vec2{540, 1700};
        return std::nullopt;
    });
    EXPECT_NE(failureOf("Canvas/Missing").find("no node 'Canvas/Missing'"), std::string::npos);
    EXPECT_NE(failureOf("Canvas").find("has no rectangle on screen"), std::string::npos);
    // The resolver still gives Button a position, so the refusal has to come from its inactive
    // parent.
    SceneManager::FindNode("Canvas")->SetActive(false);
    EXPECT_NE(failureOf("Canvas/Button").find("is hidden"), std::string::npos);
    EXPECT_TRUE(Log().Touches.empty());

    SceneManager::FindNode("Canvas")->SetActive(true);
    EXPECT_TRUE(game.TapNode("Canvas/Button"));
    // No frame is stepped here after TapNode, so it has run both the beginning and the end of the
    // touch itself.
    ASSERT_EQ(Log().Touches.size(), 2u);
    EXPECT_EQ(Log().Touches[0].Phase, TouchPhase::Began);
    EXPECT_EQ(Log().Touches[0].Position, (Vec2{540, 1700}));
}

TEST(GameHarnessTest, EscapeIsTheBackKeyAndQuitsUntilTheGameTakesItOver) {
    GameHarness game({.Boot = BootFixture});
    game.App().SetQuitOnBackKey(false);
    game.Key("Escape");
    EXPECT_TRUE(Log().BackKey);
    EXPECT_FALSE(game.App().Stopped());

    // BackKey is already true from the first press, so this half checks only that the application
    // stops.
    game.App().SetQuitOnBackKey(true);
    game.Key("Escape");
    EXPECT_TRUE(game.App().Stopped());

    const auto failures = FailuresOf([&] { game.Key("Esc"); });
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find("no such key"), std::string::npos);
}

TEST(GameHarnessTest, BackgroundAndReturnReachTheBehaviours) {
    GameHarness game({.Boot = BootFixture});
    game.StepFrames(1);
    game.SendToBackground();
    EXPECT_TRUE(FrameLoop::ApplicationPaused());
    game.ReturnFromBackground();
    // The exact list shows that each change arrives once, the pause before the return.
    EXPECT_EQ(Log().Pauses, (std::vector<bool>{true, false}));
}

TEST(GameHarnessTest, EachHarnessStartsFromACleanSeededEngineWithItsOwnDataFolder) {
    std::filesystem::path firstFolder;
    int firstRoll = 0;
    {
        GameHarness game({.Seed = 42, .Boot = BootFixture});
        firstFolder = game.DataFolder();
        EXPECT_EQ(DataFolder::Path(), firstFolder);
        EXPECT_TRUE(std::filesystem::is_directory(firstFolder));
        game.StepFrames(3);
        firstRoll = Random::Range(0, 1 << 30);
    }
    // The first harness ended with the block above, and its data folder went with it. The second
    // must not be created earlier, as both would share one engine.
    EXPECT_FALSE(std::filesystem::exists(firstFolder));

    GameHarness game({.Seed = 42});
    EXPECT_NE(game.DataFolder(), firstFolder);
    // The second harness has no Boot, so a scene or node found here could only be left over from
    // the first.
    EXPECT_FALSE(SceneManager::IsRegistered(0));
    EXPECT_EQ(SceneManager::FindNode("Log"), nullptr);
    EXPECT_EQ(Time::FrameCount(), 0);
    EXPECT_EQ(game.Report().Scenes, std::vector<int>{});
    // The first harness drew its number after three frames and this one draws before any frame, so
    // the match also needs the fixture's frames to take nothing from Random.
    EXPECT_EQ(Random::Range(0, 1 << 30), firstRoll);
}

TEST(GameHarnessTest, AFailedBootFailsTheTest) {
    const auto failures = FailuresOf([] {
        GameHarness game({.Boot = [](Application&, std::string& error) {
            error = "no scenes";
            return false;
        }});
        // Stepping after a failed boot must run no frame and report nothing more. The EXPECT below
        // is caught as well, so a failure there would raise the count above one.
        game.StepFrames(2);
        EXPECT_EQ(Time::FrameCount(), 0);
    });
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find("start-up step 'boot' failed: no scenes"), std::string::npos);
}

} // namespace
