/*
 * Takes parsed options through one run of the engine: check, boot, step frames, then turn the
 * outcome into an exit code and an error text. Run chains Start, a loop of Stopped and StepFrame,
 * and Finish; a stage that fails records its message through Fail, and its code ends the chain.
 * Work joins the global frame loop as callbacks registered by AddSystem, and many of them capture
 * `this`, so their tokens are kept and the callbacks removed before the members they use. A
 * failure inside a frame callback has no caller to return a code to, so it waits in m_runError
 * until Finish.
 */
#include "app/Application.h"

#include <ostream>
#include <random>

#include "app/Autoplay.h"
#include "app/GameStartup.h"
#include "app/ImportCommand.h"
#include "app/RunRecorder.h"
#include "app/RunRenderer.h"
#include "app/SongCommands.h"
#include "app/StopCondition.h"
#include "engine/core/Input.h"
#include "engine/core/InputActions.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/io/AtomicFile.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Gamepads.h"
#include "engine/platform/Reachability.h"
#include "engine/platform/Screen.h"
#include "engine/platform/SystemLocale.h"
#include "engine/platform/Telephony.h"
#include "engine/render/EventPump.h"
#include "engine/render/Window.h"
#include "engine/ui/UiLocator.h"
#include "game/data/GameManager.h"
#include "game/data/ReplayStore.h"
#include "game/data/StorageManager.h"
#include "game/scenes/SceneID.h"
#include "game/startup/ImportDrop.h"

namespace Quillfen {

Application::Application(CommandLineOptions options) : m_options(std::move(options)) {}

Application::~Application() {
    // The callbacks go first: several capture `this` and use the pump, window and renderer
    // released below, and the frame loop outlives this object.
    for (auto [phase, token] : m_systems)
        Engine::FrameLoop::RemoveSystem(phase, token);
    // The pump holds on to the window it was built with, so the window goes last of the three.
    m_renderer.reset();
    m_pump.reset();
    m_window.reset();
    if (m_gamepads)
        Engine::Gamepads::Stop();
    // m_started is set just before the first platform setting changes. A run refused by its
    // options therefore leaves these settings alone, while one that failed later in Start still
    // restores them, each under the same condition that set it.
    if (!m_started)
        return;
    // The platform settings are process-wide; put back what this run changed.
    if (m_options.DataDir)
        Engine::DataFolder::SetOverride({});
    if (m_options.Offline)
        Engine::Reachability::ClearOverride();
    if (!m_options.ContentUrls.empty())
        Purrvale::StorageManager::SetContentUrlOverride({});
    if (!m_options.Country.empty())
        Engine::Telephony::SetNetworkCountryIso("");
    if (!m_options.Language.empty())
        Engine::SystemLocale::ClearLanguageOverride();
    if (m_options.SafeAreaTop)
        Engine::Screen::SetUnsafeTop(0);
}

// A parse error wins over --help, --help over --list-songs, and that over --import. None of these
// four paths constructs an Application, so they open no window and change no platform override
// through it.
int Application::Main(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    CommandLineParse parse = CommandLine::Parse(argc, argv);
    if (!parse.Ok()) {
        err << "purrvale: " << parse.Error << "\nTry 'purrvale --help' for the list of options.\n";
        return ExitCode::USAGE;
    }
    if (parse.Options.Help) {
        out << CommandLine::HelpText();
        return ExitCode::OK;
    }
    if (parse.Options.ListSongs)
        return SongCommands::ListSongs(parse.Options, out, err);
    if (!parse.Options.Import.empty())
        return ImportCommand::Run(parse.Options, out, err);
    Application app(std::move(parse.Options));
    // Has to come before Run, because Start goes through the added steps once.
    GameStartup::AddTo(app);
    const int code = app.Run();
    if (code != ExitCode::OK)
        err << "purrvale: " << app.Error() << "\n";
    // The scenes end while the whole engine is still there, so every OnDisable/OnDestroy
    // runs as it does on a scene change, rather than during the process's static teardown.
    Engine::FrameLoop::Reset();
    // `app` is destroyed on return, after the reset, so the scenes have closed with the window,
    // renderer and platform overrides still in place.
    return code;
}

// Steps added after Start has run are not executed. A running step must not add another: the push
// could reallocate m_steps while Start is iterating over it.
void Application::AddStartupStep(std::string name, StartupStep step) {
    m_steps.push_back({std::move(name), std::move(step)});
}

int Application::Start() {
    if (m_started)
        return Fail(ExitCode::RUN_FAILED, "the application was already started");
    if (int code = CheckOptions(); code != ExitCode::OK)
        return code;
    if (int code = LoadReplay(); code != ExitCode::OK)
        return code;
    // Set before the first process-wide change, so the destructor undoes the settings even when a
    // later stage fails. A call refused above this point may be repeated; from here on a second
    // Start is refused.
    m_started = true;
    ApplyPlatformOptions();
    // A run that cannot keep the player's data would play and silently save nothing.
    if (const std::string& problem = Engine::DataFolder::Problem(); !problem.empty())
        return Fail(ExitCode::RUN_FAILED, problem);
    m_nodes.SetResolver(&Engine::UiLocator::ScreenCentreOf);
    // Without --seed a headless run uses 0, so its random sequence repeats from run to run, while
    // a windowed run draws a new seed.
    Engine::Random::Seed(m_options.Seed.value_or(m_options.Headless ? 0 : std::random_device{}()));

    // Both listen for scene changes, so they exist before any start-up step opens a scene.
    m_recorder = std::make_unique<RunRecorder>();
    m_stop = std::make_unique<StopCondition>(m_options.Until, m_options.Seconds);

    if (m_options.Autoplay) {
        m_autoplay = std::make_unique<Autoplay>(m_options.AutoplayHuman);
        AddSystem(Engine::FramePhase::Input, [this] { m_autoplay->Play(); });
    }
    if (!m_options.Script.empty()) {
        std::string error;
        m_script = InputScript::Load(m_options.Script, error);
        if (!m_script)
            return Fail(ExitCode::USAGE, "--script " + error);
        AddSystem(Engine::FramePhase::Input, [this] { PlayScript(); });
    }
    // Controllers in a window, and headless for a script that presses their buttons; polled
    // after the script, so a button it presses is read in the same frame.
    if (!m_options.Headless || (m_script && m_script->UsesPad())) {
        std::string why;
        // Failing to start controllers is fatal just for a script that presses their buttons.
        // Otherwise a windowed run goes on without them, and m_gamepads stays false so the
        // destructor does not stop what never started.
        if (Engine::Gamepads::Start(why)) {
            m_gamepads = true;
            AddSystem(Engine::FramePhase::Input, &Engine::Gamepads::Poll);
        } else if (m_script && m_script->UsesPad()) {
            return Fail(ExitCode::RUN_FAILED, "--script presses controller buttons, but " + why);
        }
    }

    if (m_options.Headless) {
        m_clock = std::make_unique<Engine::FixedStepClock>(m_options.FixedStep());
    } else {
        m_clock = std::make_unique<Engine::RealClock>();
        // OpenWindow has already stored the error text, so the bare code is enough here.
        if (!OpenWindow())
            return ExitCode::RUN_FAILED;
    }
    std::string rendererError;
    // The window pointer is null in a headless run, and 0 stands for a side that was not given.
    m_renderer = RunRenderer::Create(m_window.get(), m_options.Screenshots, rendererError,
                                     m_options.ScreenWidth.value_or(0), m_options.ScreenHeight.value_or(0));
    if (!m_renderer)
        return Fail(ExitCode::RUN_FAILED, rendererError);
    // The Render callback from OpenWindow is already registered, but it looks up m_drawer on each
    // frame, so setting it now is in time. Start-up steps run later and can still replace it.
    if (m_window)
        SetFrameDrawer(&RunRenderer::DrawFrame);
    AddSystem(Engine::FramePhase::LateUpdate, [this] { m_renderer->RequestDueScreenshots(); });
    // Files dropped onto the window are imported and the result shown.
    AddSystem(Engine::FramePhase::Update, [] { Purrvale::ImportDrop::Update(); });
    // The flag is read every frame, so SetQuitOnBackKey takes effect without adding or removing a
    // system.
    AddSystem(Engine::FramePhase::Update, [this] {
        if (m_quitOnBackKey && Engine::InputActions::Pressed(Engine::InputAction::Back))
            Engine::FrameLoop::RequestQuit();
    });

    // The first failing step ends the start-up, and the steps after it do not run.
    for (NamedStep& step : m_steps) {
        std::string error;
        if (!step.Run(*this, error))
            return Fail(ExitCode::RUN_FAILED, "start-up step '" + step.Name + "' failed: " + error);
    }
    std::string error;
    // Left until the start-up steps have run, since they register the scenes; a bad value still
    // ends as a usage error.
    if (!m_stop->Validate(error))
        return Fail(ExitCode::USAGE, error);
    return ExitCode::OK;
}

// Needs a successful Start, which creates both the clock and the recorder. Recording comes after
// the step, so it sees the frame that has just run.
void Application::StepFrame() {
    Engine::FrameLoop::Step(m_clock->NextDelta());
    m_recorder->RecordFrame();
}

bool Application::Stopped() const {
    // The bot's song ends the run only when no other stop condition is set: `--autoplay --seconds
    // 30` stops on its time, not when the song ends. Waiting for the active scene to have run
    // keeps the run going for a frame of the scene that follows the song.
    if (m_autoplay && m_stop && !m_stop->IsSet() && m_autoplay->Finished() && m_stop->ActiveSceneHasRun())
        return true;
    if (m_replay && ReplayDone())
        return true;
    return Engine::FrameLoop::QuitRequested() || (m_stop && m_stop->Reached());
}

// The first failure decides the exit code. The report is written before m_runError and the replay
// refusal are looked at, so a run that failed while playing still leaves one; a missing screenshot
// returns before it.
int Application::Finish() {
    if (std::string error; m_renderer && !m_renderer->ScreenshotsTaken(error))
        return Fail(ExitCode::RUN_FAILED, error);
    if (!m_options.Report.empty() && !Report().Write(m_options.Report))
        return Fail(ExitCode::RUN_FAILED, "cannot write the report to " + m_options.Report);
    if (!m_runError.empty())
        return Fail(ExitCode::RUN_FAILED, m_runError);
    if (m_replay) {
        const Purrvale::GameManager* game = Purrvale::GameManager::Instance();
        if (!game->ReplayRefusal.empty())
            return Fail(ExitCode::USAGE, "--replay " + m_options.Replay + ": " + game->ReplayRefusal);
    }
    return ExitCode::OK;
}

int Application::LoadReplay() {
    if (m_options.Replay.empty())
        return ExitCode::OK;
    std::string error;
    std::optional<Purrvale::ReplayDataModel> replay = Purrvale::ReplayStore::Load(m_options.Replay, error);
    if (!replay)
        return Fail(ExitCode::USAGE, "--replay " + error);
    // --screen stores both sides together, so testing the width covers the height too. A size
    // given there wins over the recorded one.
    if (!m_options.ScreenWidth) {
        m_options.ScreenWidth = replay->Start.ScreenWidth;
        m_options.ScreenHeight = replay->Start.ScreenHeight;
    }
    m_replay = std::make_shared<const Purrvale::ReplayDataModel>(std::move(*replay));
    return ExitCode::OK;
}

// ReplayFinished gates both endings: a refusal text ends the run only once that flag is set as
// well. A replay that was accepted must also reach the result scene and let it run a frame.
bool Application::ReplayDone() const {
    const Purrvale::GameManager* game = Purrvale::GameManager::Instance();
    if (!game || !game->ReplayFinished)
        return false;
    if (!game->ReplayRefusal.empty())
        return true;
    const Engine::Scene* active = Engine::SceneManager::ActiveScene();
    return active && active->BuildIndex() == static_cast<int>(SceneID::GameResult) && m_stop &&
           m_stop->ActiveSceneHasRun();
}

// For --seconds what counts is that it was given, not its value, so `--headless --seconds 0`
// passes this check while `--headless --song 5` is refused before Start touches anything.
int Application::Run() {
    // Nothing else would end it: a headless run has no window to close, and only an
    // --autoplay run (its song) and a --listen-sfx run (its sounds) end by themselves.
    if (m_options.Headless && m_options.Until.empty() && !m_options.Seconds && !m_options.Autoplay &&
        !m_options.ListenSfx && m_options.Replay.empty())
        return Fail(ExitCode::USAGE,
                    "a headless run needs --seconds S or --until SCENE to know when to stop");
    if (int code = Start(); code != ExitCode::OK)
        return code;
    // Tested before the first frame, so a quit requested during start-up ends the run without
    // stepping.
    while (!Stopped())
        StepFrame();
    return Finish();
}

// Before Start has created the recorder this gives a default report instead of failing.
RunReport Application::Report() const {
    return m_recorder ? m_recorder->Report() : RunReport{};
}

// Hands the code back so that callers can write `return Fail(...)`. A later failure overwrites the
// message of an earlier one.
int Application::Fail(int code, std::string message) {
    m_error = std::move(message);
    return code;
}

// Catches combinations the parser accepts option by option. It runs before any platform setting
// changes, so a refusal has nothing to undo.
int Application::CheckOptions() {
    const CommandLineOptions& o = m_options;
    // Each of these decides what the run opens.
    const int openers = static_cast<int>(!o.Scene.empty()) + static_cast<int>(o.Song.has_value()) +
                        static_cast<int>(o.Listen.has_value()) + static_cast<int>(o.ListenSfx) +
                        static_cast<int>(!o.Replay.empty());
    // None is fine too, and leaves the choice to the start-up steps. `--scene X --song 5` counts 2
    // and is refused.
    if (openers > 1)
        return Fail(ExitCode::USAGE,
                    "--scene, --song, --listen, --listen-sfx and --replay each say what to open; give one");
    if (!o.Replay.empty() && (o.Autoplay || !o.Script.empty()))
        return Fail(ExitCode::USAGE, "--replay plays the recorded input; it takes no --autoplay or --script");
    if (o.Dt && !o.Headless)
        return Fail(ExitCode::USAGE, "--dt sets the headless frame step; add --headless");
    // At the default step of 1/60 s the longest run, 86400 s, is 5,184,000 frames and passes; with
    // `--dt 0.005` it would be 17,280,000 and is refused.
    if (o.Seconds && *o.Seconds / o.FixedStep() > MAX_HEADLESS_FRAMES)
        return Fail(ExitCode::USAGE, "--seconds / --dt asks for more than 10,000,000 frames");
    std::string refusal;
    // Asked up front so that an output path that cannot be written is refused now, not after a
    // long run. The write in Finish can still fail and is checked there.
    if (!o.Report.empty() && !Engine::AtomicFile::CanReplace(o.Report, refusal))
        return Fail(ExitCode::USAGE, "--report " + refusal);
    for (const ScreenshotRequest& shot : o.Screenshots)
        if (!Engine::AtomicFile::CanReplace(shot.File, refusal))
            return Fail(ExitCode::USAGE, "--screenshot " + refusal);
    if (o.AudioSimPpm && !o.Headless)
        return Fail(ExitCode::USAGE, "--audio-sim sets the headless simulated audio device; add --headless");
    return ExitCode::OK;
}

// Each setting is touched only when its option was given. The destructor mirrors these conditions,
// so a setting added here needs its reset there.
void Application::ApplyPlatformOptions() {
    const CommandLineOptions& o = m_options;
    if (o.DataDir)
        Engine::DataFolder::SetOverride(*o.DataDir);
    // Created now, so a folder that cannot be made is reported before the game needs it.
    Engine::DataFolder::Path();
    if (o.Offline)
        Engine::Reachability::SetOverride(Engine::NetworkReachability::NotReachable);
    if (!o.ContentUrls.empty())
        Purrvale::StorageManager::SetContentUrlOverride(o.ContentUrls);
    if (!o.Country.empty())
        Engine::Telephony::SetNetworkCountryIso(o.Country);
    if (!o.Language.empty())
        Engine::SystemLocale::SetLanguageOverride(o.Language);
    if (o.SafeAreaTop)
        Engine::Screen::SetUnsafeTop(*o.SafeAreaTop);
}

bool Application::OpenWindow() {
    m_window = std::make_unique<Engine::Window>();
    std::string error;
    Engine::WindowSettings settings;
    settings.Width = m_options.ScreenWidth.value_or(settings.Width);
    settings.Height = m_options.ScreenHeight.value_or(settings.Height);
    if (!m_window->Open(settings, error)) {
        // Back to null, so that GetWindow does not hand out a window that never opened.
        m_window.reset();
        Fail(ExitCode::RUN_FAILED, error + " (--headless runs without a window)");
        return false;
    }
    m_pump = std::make_unique<Engine::EventPump>(*m_window);
    AddSystem(Engine::FramePhase::Input, [this] { m_pump->Pump(); });
    // Registered before any drawer is set, hence the null check; without a drawer the frame is
    // just cleared and presented.
    AddSystem(Engine::FramePhase::Render, [this] {
        m_window->Clear();
        if (m_drawer)
            m_drawer();
        m_window->Present();
    });
    return true;
}

void Application::PlayScript() {
    if (!m_script || m_script->Play(Engine::Time::UnscaledTime(), m_nodes, m_runError))
        return;
    // A false result means a step failed and left its reason in m_runError. Dropping the script
    // makes later calls return at once, the quit request ends the loop, and Finish turns the
    // reason into RUN_FAILED.
    m_script.reset();
    Engine::FrameLoop::RequestQuit();
}

void Application::AddSystem(Engine::FramePhase phase, std::function<void()> system) {
    // Removal needs the phase as well as the token, so both are kept.
    m_systems.emplace_back(phase, Engine::FrameLoop::AddSystem(phase, std::move(system)));
}

} // namespace Quillfen
