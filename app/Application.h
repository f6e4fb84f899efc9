#pragma once
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/InputScript.h"
#include "app/NodeLocator.h"
#include "app/RunReport.h"
#include "engine/core/FrameLoop.h"

namespace Engine {
class EventPump;
class Window;
} // namespace Engine

namespace Quillfen {

namespace Purrvale {
struct ReplayDataModel;
}

class Autoplay;
class RunRecorder;
class RunRenderer;
class StopCondition;

// The application shell: boots the engine from the command line, opens the window (or
// nothing, headless), steps the frame loop until the run stops, and writes the run report.
//
// Start-up order: the command line is checked; the platform is told what the command line
// reports (data folder, content hosts, reachability, country, language, safe area); the
// random generator is seeded; the window opens with its event pump and frame presenter; the renderer starts
// (the window's, or headless a 540 × 960 software one that draws every frame) with the
// --screenshot captures; then the start-up steps run in the order they were added (audio,
// and last the game's scenes, whose step registers them and opens the first). A window run paces frames on
// the real clock at Time::TargetFrameRate; a headless run steps the fixed --dt as fast as it can.
//
// --replay plays a recorded run back on its recorded frames and input, on the screen size it
// was recorded at unless --screen says otherwise, and stops once it has returned to the
// result screen; a replay of another chart or game version is refused with exit code 2.
//
// --autoplay and --script feed their touches into the engine's input queue from the frame
// loop's input phase, as the window's events arrive; an --autoplay run with no other stop
// condition stops once its song run has ended and the scene after it is active.
//
// The back key (Escape) quits the app until the game takes it over with
// SetQuitOnBackKey(false), which its back-key handling does once it exists.
//
// The engine is global, so one Application runs at a time; tests reset the engine
// (FrameLoop::Reset) before making one and after it is gone.
class Application {
  public:
    // The most frames a headless run may step: --seconds over --dt beyond it is refused.
    static constexpr double MAX_HEADLESS_FRAMES = 10'000'000;

    // Returns false, with a message in `error`, to stop the start-up.
    using StartupStep = std::function<bool(Application& app, std::string& error)>;
    // Draws one frame between the window's clear and its present.
    using FrameDrawer = std::function<void()>;

    explicit Application(CommandLineOptions options);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // What the purrvale binary does with its arguments: parse, --help, run. Returns the
    // exit code (see ExitCode); the help goes to `out`, every refusal and failure to `err`.
    static int Main(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

    void AddStartupStep(std::string name, StartupStep step);
    void SetFrameDrawer(FrameDrawer drawer) { m_drawer = std::move(drawer); }
    void SetQuitOnBackKey(bool quit) { m_quitOnBackKey = quit; }

    // Boots as described above. Returns ExitCode::OK, or the exit code with Error() saying why.
    int Start();
    // One frame on the run's clock, measured for the report.
    void StepFrame();
    // The stop condition was met or a quit was requested (window closed, back key).
    bool Stopped() const;
    // Writes the report when --report asked for one.
    int Finish();
    // Start, frames until stopped, Finish: the purrvale binary's run. A headless run must
    // have a stop condition; code that steps frames itself (the test harness) need not.
    int Run();

    const std::string& Error() const { return m_error; }
    const CommandLineOptions& Options() const { return m_options; }
    RunReport Report() const;
    NodeLocator& Nodes() { return m_nodes; }
    // Null in a headless run.
    Engine::Window* GetWindow() const { return m_window.get(); }
    // The --replay run, once read; null otherwise.
    const std::shared_ptr<const Purrvale::ReplayDataModel>& Replay() const { return m_replay; }

  private:
    struct NamedStep {
        std::string Name;
        StartupStep Run;
    };

    int Fail(int code, std::string message);
    int CheckOptions();
    void ApplyPlatformOptions();
    bool OpenWindow();
    void AddSystem(Engine::FramePhase phase, std::function<void()> system);
    // Feeds the --script steps that are due; a step that cannot be done fails the run.
    void PlayScript();
    // Reads --replay before anything opens (the screen takes the recorded run's size).
    int LoadReplay();
    // The --replay run has played through and the screen it returns to has run a frame, or
    // the replay was refused.
    bool ReplayDone() const;

    CommandLineOptions m_options;
    std::vector<NamedStep> m_steps;
    FrameDrawer m_drawer;
    bool m_quitOnBackKey = true;
    bool m_gamepads = false;
    bool m_started = false;
    std::string m_error;
    NodeLocator m_nodes;
    std::unique_ptr<Engine::FrameClock> m_clock;
    std::unique_ptr<Engine::Window> m_window;
    std::unique_ptr<Engine::EventPump> m_pump;
    // Draws into the window's renderer, so it goes before the window.
    std::unique_ptr<RunRenderer> m_renderer;
    std::unique_ptr<RunRecorder> m_recorder;
    std::unique_ptr<StopCondition> m_stop;
    std::optional<InputScript> m_script;
    std::shared_ptr<const Purrvale::ReplayDataModel> m_replay;
    std::unique_ptr<Autoplay> m_autoplay;
    // Why the run failed while it ran; the exit code says so when it finishes.
    std::string m_runError;
    std::vector<std::pair<Engine::FramePhase, Engine::FrameLoop::SystemToken>> m_systems;
};

} // namespace Quillfen
