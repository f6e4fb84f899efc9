#include "app/GameStartup.h"

#include "app/Application.h"
#include "app/SceneByName.h"
#include "app/SongCommands.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/SceneManager.h"
#include "game/data/GameManager.h"
#include "game/data/ProfileManager.h"
#include "game/startup/GameBoot.h"
#include "game/startup/SceneID.h"

namespace Quillfen {
namespace {

bool StartAudio(Application& app, std::string&) {
    Engine::AudioEngine::Init(app.Options().Headless ? Engine::AudioMode::Headless : Engine::AudioMode::Device);
    return true;
}

bool BootGame(Application&, std::string& error) { return GameBoot::Boot(error); }

bool OpenFirstScene(Application& app, std::string& error) {
    // Until the start scene runs the launch sequence, the menu is the first screen, and the
    // managers' start-up that the start scene would run happens here.
    Purrvale::GameManager::Instance()->Initialize();
    Purrvale::ProfileManager::Instance()->Initialize();
    // --scene shows one scene or prefab instead (a gallery, one popup); the song options
    // start a song, or play sounds for ears.
    const CommandLineOptions& options = app.Options();
    if (!options.Scene.empty()) return OpenSceneByName(options.Scene, error);
    if (options.Song) return SongCommands::StartSong(*options.Song, error);
    if (options.Listen) return SongCommands::Listen(*options.Listen, error);
    if (options.ListenSfx) return SongCommands::ListenSfx(error);
    const int first = static_cast<int>(SceneID::MenuHome);
    if (!Engine::SceneManager::LoadScene(first)) {
        error = "the menu scene is not in the built assets";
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
