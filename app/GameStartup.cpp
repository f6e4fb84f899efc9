#include "app/GameStartup.h"

#include "app/Application.h"
#include "app/SceneByName.h"
#include "app/SongCommands.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/SceneManager.h"
#include "game/data/GameManager.h"
#include "game/data/ProfileManager.h"
#include "game/scenes/SceneID.h"
#include "game/services/analytics/TrackingManager.h"
#include "game/startup/GameBoot.h"

namespace Quillfen {
namespace {

// Headless the song plays on a simulated device with a clock of its own, so a run's sync
// figures are measured against something the frame loop does not drive.
bool StartAudio(Application& app, std::string&) {
    const CommandLineOptions& options = app.Options();
    if (!options.Headless) {
        Engine::AudioEngine::Init(Engine::AudioMode::Device);
        return true;
    }
    Engine::SimulatedDeviceSettings device;
    device.Ppm = options.AudioSimPpm.value_or(0.0);
    device.JitterMs = options.AudioSimJitterMs;
    device.Seed = options.Seed.value_or(0);
    Engine::AudioEngine::Init(Engine::AudioMode::Simulated, device);
    return true;
}

bool BootGame(Application& app, std::string& error) {
    // The game's own back-key handling (the game manager's back stack) takes the key over.
    app.SetQuitOnBackKey(false);
    if (!GameBoot::Boot(error))
        return false;
    // A process that plays a replay back logs nothing from its start on.
    if (app.Replay())
        Purrvale::TrackingManager::Instance()->SetMuted(true);
    return true;
}

// --scene shows one scene or prefab (a gallery, one popup); the song options start a song,
// or play sounds for ears. These skip the start scene, so the managers' start-up that it
// runs happens here. Its consent step does not: without it the ad network stays off, and
// a rewarded offer reports that no video is available.
bool OpenDirectly(const Application& app, std::string& error) {
    const CommandLineOptions& options = app.Options();
    Purrvale::GameManager::Instance()->Initialize();
    Purrvale::ProfileManager::Instance()->Initialize();
    if (!options.Scene.empty())
        return OpenSceneByName(options.Scene, error);
    if (options.Song)
        return options.Practice ? SongCommands::StartPractice(*options.Song, *options.Practice, error)
                                : SongCommands::StartSong(*options.Song, error);
    if (app.Replay()) {
        // A version or song refusal is the run's answer, given once the run finishes.
        Purrvale::GameManager::Instance()->PlayReplay(app.Replay());
        return true;
    }
    if (options.Listen)
        return SongCommands::Listen(*options.Listen, error);
    return SongCommands::ListenSfx(error);
}

bool OpenFirstScene(Application& app, std::string& error) {
    const CommandLineOptions& options = app.Options();
    if (!options.Scene.empty() || options.Song || options.Listen || options.ListenSfx || app.Replay())
        return OpenDirectly(app, error);
    // A plain start: the start scene runs the launch sequence.
    if (!Engine::SceneManager::LoadScene(static_cast<int>(SceneID::SplashScreen))) {
        error = "the start scene is not in the built assets";
        return false;
    }
    return true;
}

} // namespace

void GameStartup::AddTo(Application& app) {
    app.AddStartupStep("audio", StartAudio);
    app.AddStartupStep("game", BootGame);
    app.AddStartupStep("first scene", OpenFirstScene);
}

} // namespace Quillfen
