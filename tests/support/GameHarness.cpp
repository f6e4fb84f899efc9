/*
 * Boots the application headless on a temporary data folder and lets a test drive it by frames and
 * injected input. The constructor resets the engine, settles the options, lets the caller prepare
 * the folder, then registers the start-up steps and starts. Input methods queue an event and step
 * frames through StepFrames, which does nothing if the start failed. The destructor closes the
 * application before the caller's last look at the folder.
 */
#include "tests/support/GameHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <thread>

#include "app/GameStartup.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Input.h"
#include "engine/core/InputActions.h"
#include "engine/ui/FocusNavigator.h"

namespace Quillfen {

GameHarness::GameHarness(HarnessSettings settings)
    : m_dt(settings.Dt), m_afterClose(std::move(settings.AfterClose)) {
    Engine::FrameLoop::Reset();
    // Process-wide like the engine: no focus ring or changed binding carries over from a test.
    Engine::FocusNavigator::Reset();
    Engine::InputActions::ResetToDefaults();
    CommandLineOptions options;
    if (settings.Options)
        settings.Options(options);
    // Read after the caller's Options has run, so a scene, song, listening mode or replay chosen
    // there keeps the menu from being put in its place.
    const bool opensSomething = !options.Scene.empty() || options.Song || options.Listen ||
                                options.ListenSfx || !options.Replay.empty();
    if (settings.Game && !settings.Launch && !opensSomething)
        options.Scene = "MenuHome";
    // These four are set last and overwrite whatever Options gave them.
    options.Headless = true;
    options.Dt = settings.Dt;
    options.Seed = settings.Seed;
    options.DataDir = m_dataFolder.Path();
    if (settings.PrepareData)
        settings.PrepareData(m_dataFolder.Path());
    m_app = std::make_unique<Application>(std::move(options));
    if (settings.Game)
        GameStartup::AddTo(*m_app);
    if (settings.Boot)
        m_app->AddStartupStep("boot", std::move(settings.Boot));
    m_started = m_app->Start() == ExitCode::OK;
    if (!m_started)
        ADD_FAILURE() << "the game did not start: " << m_app->Error();
}

GameHarness::~GameHarness() {
    // Scenes go before the data folder: their teardown may still write to it.
    Engine::FrameLoop::Reset();
    // The data folder is a member and outlives this body, so m_afterClose still finds what the
    // closed application left in it.
    m_app.reset();
    if (m_afterClose)
        m_afterClose(m_dataFolder.Path());
}

void GameHarness::StepFrames(int count) {
    // After a failed start, StepUntil still loops until its condition holds or its 10 seconds run
    // out, without any frame being stepped.
    if (!m_started)
        return;
    for (int i = 0; i < count; ++i)
        m_app->StepFrame();
}

bool GameHarness::StepUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        StepFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void GameHarness::StepSeconds(double seconds) {
    const double frames = seconds / m_dt;
    const double whole = std::round(frames);
    // With steps of 1/60 s, 0.5 s gives 30 frames, while 0.51 s gives 30.6 and fails. The
    // tolerance takes up floating-point error in the division.
    if (std::abs(frames - whole) > 1e-6 || whole < 0) {
        ADD_FAILURE() << "StepSeconds(" << seconds << ") is not a whole number of " << m_dt << " s frames";
        return;
    }
    StepFrames(static_cast<int>(whole));
}

void GameHarness::Tap(Engine::Vec2 position) {
    Engine::Input::InjectPointerDown(FINGER, position);
    StepFrames(1);
    Engine::Input::InjectPointerUp(FINGER, position);
    StepFrames(1);
}

void GameHarness::Drag(Engine::Vec2 from, Engine::Vec2 to, double duration) {
    // A drag of 0.05 s at 1/60 s per step makes 3 frames: down at `from`, moves at 1/3 and 2/3 of
    // the way, then up at `to`. A duration of 0 still makes 1 frame, with no moves between down
    // and up.
    const int frames = std::max(1, static_cast<int>(std::lround(duration / m_dt)));
    Engine::Input::InjectPointerDown(FINGER, from);
    StepFrames(1);
    for (int i = 1; i < frames; ++i) {
        const float t = static_cast<float>(i) / frames;
        Engine::Input::InjectPointerMove(FINGER, from + (to - from) * t);
        StepFrames(1);
    }
    Engine::Input::InjectPointerUp(FINGER, to);
    StepFrames(1);
}

bool GameHarness::TapNode(std::string_view path) {
    std::string error;
    std::optional<Engine::Vec2> centre = m_app->Nodes().ScreenCentreOf(path, error);
    if (!centre) {
        ADD_FAILURE() << "TapNode(\"" << path << "\"): " << error;
        return false;
    }
    Tap(*centre);
    return true;
}

void GameHarness::Key(std::string_view name) {
    const Engine::Key key = Engine::Input::KeyFromName(name);
    if (key == Engine::Key::Unknown) {
        ADD_FAILURE() << "Key(\"" << name << "\"): no such key";
        return;
    }
    // The frame steps between down and up; the release stays queued, so a test that needs it
    // handled must step once more.
    Engine::Input::InjectKeyDown(key);
    StepFrames(1);
    // Let go: the key is up by the next frame.
    Engine::Input::InjectKeyUp(key);
}

void GameHarness::SendToBackground() {
    Engine::FrameLoop::SetApplicationPaused(true);
}
void GameHarness::ReturnFromBackground() {
    Engine::FrameLoop::SetApplicationPaused(false);
}

} // namespace Quillfen
