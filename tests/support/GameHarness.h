#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>

#include "app/Application.h"
#include "engine/core/Math.h"
#include "tests/support/base/TempFolder.h"

namespace Quillfen {

struct HarnessSettings {
    std::uint64_t Seed = 0;
    double Dt = CommandLineOptions::DEFAULT_DT;
    // Boots the game itself as a player's launch does (audio, managers, the first scene),
    // before Boot runs. Unless Launch is set or the options name what to open, the first
    // scene is the menu, with the managers started: a steady screen to build tests on.
    bool Game = false;
    // With Game: the player's whole launch through the start scene (the launch sequence, the
    // consent step, the first song).
    bool Launch = false;
    // Command-line options of the run (--offline, --country, --song…); the harness sets the
    // headless mode, step, seed and data folder itself.
    std::function<void(CommandLineOptions&)> Options = nullptr;
    // Registers the scenes and opens the first one, as the game's start-up does; runs as the
    // application's last start-up step.
    Application::StartupStep Boot = nullptr;
    // Runs on the harness's data folder before the game starts, to put there what an
    // earlier run saved (a restart).
    std::function<void(const std::filesystem::path& dataFolder)> PrepareData = nullptr;
    // Runs on the data folder once the game has closed (its stores shut), before the folder
    // goes: to keep or compare what the run left there.
    std::function<void(const std::filesystem::path& dataFolder)> AfterClose = nullptr;
};

// The game booted headless for a flow test: a fixed frame step, a seeded random generator
// and a data folder of its own, made for the test and removed after it. The engine is reset
// when the harness is made and when it goes, so tests never see each other's scenes.
//
//     GameHarness game({.Boot = RegisterFixtureScenes});
//     game.StepSeconds(0.5);
//     game.Tap({540, 960});
//     EXPECT_EQ(game.Report().Scenes, (std::vector<int>{0, 1}));
//
// Input goes through the same engine queue as the window's events. Each action steps the
// frames it needs, so its effect is visible when it returns. A start-up that fails, a node
// that cannot be tapped or an unknown key fails the test with the reason.
class GameHarness {
  public:
    explicit GameHarness(HarnessSettings settings = {});
    ~GameHarness();
    GameHarness(const GameHarness&) = delete;
    GameHarness& operator=(const GameHarness&) = delete;

    void StepFrames(int count);
    // Exactly seconds / dt frames; a time that is not a whole number of steps fails the test.
    void StepSeconds(double seconds);
    // Steps frames, a millisecond of real time apart so threads and hosts can answer, until
    // done() holds; false after 10 s of real time.
    bool StepUntil(const std::function<bool()>& done);

    // Screen pixels. The finger goes down this frame and up the next.
    void Tap(Engine::Vec2 position);
    // Down at `from` this frame, moving in a straight line, up at `to` `duration` seconds
    // later (at least one frame later).
    void Drag(Engine::Vec2 from, Engine::Vec2 to, double duration);
    // Taps the centre of the node's rectangle on screen; false when it is missing, hidden or
    // has no place on screen.
    bool TapNode(std::string_view path);
    // A key by name ("Escape" is the back key), pressed for one frame.
    void Key(std::string_view name);
    // What the operating system does when the player leaves the app and comes back.
    void SendToBackground();
    void ReturnFromBackground();

    RunReport Report() const { return m_app->Report(); }
    Application& App() { return *m_app; }
    const std::filesystem::path& DataFolder() const { return m_dataFolder.Path(); }
    double Dt() const { return m_dt; }

  private:
    static constexpr int FINGER = 0;

    double m_dt;
    TestSupport::TempFolder m_dataFolder;
    std::function<void(const std::filesystem::path& dataFolder)> m_afterClose;
    std::unique_ptr<Application> m_app;
    bool m_started = false;
};

} // namespace Quillfen
