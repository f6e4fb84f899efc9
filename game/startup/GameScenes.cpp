/*
 * Maps scene ids to scene files and registers those found in the assets under the id's integer
 * value, which serves as the build index.
 */
#include "game/startup/GameScenes.h"

#include <filesystem>
#include <string>

#include "engine/core/SceneManager.h"
#include "engine/io/Resources.h"
#include "engine/io/SceneFile.h"

namespace Quillfen {
namespace {

// Register walks this list alone, so a new scene needs an entry here as well as a case in Name.
constexpr SceneID ALL_SCENES[] = {SceneID::SplashScreen, SceneID::LoadingScene, SceneID::MenuHome,
                                  SceneID::MainGame, SceneID::GameResult};

} // namespace

std::string_view GameScenes::Name(SceneID id) {
    switch (id) {
    case SceneID::SplashScreen:
        return "SplashScreen";
    case SceneID::LoadingScene:
        return "LoadingScene";
    case SceneID::MenuHome:
        return "MenuHome";
    case SceneID::MainGame:
        return "MainGame";
    case SceneID::GameResult:
        return "GameResult";
    }
    return {};
}

void GameScenes::Register() {
    for (SceneID id : ALL_SCENES) {
        const std::string path = "Scenes/" + std::string(Name(id));
        // The extension is added only for the check on disk; the definition takes the path without
        // it, such as "Scenes/MenuHome".
        const auto file = Engine::Resources::Root() / (path + std::string(Engine::SceneFile::FILE_EXTENSION));
        if (!std::filesystem::exists(file))
            continue;
        Engine::SceneManager::Register(static_cast<int>(id),
                                       Engine::SceneFile::Definition(std::string(Name(id)), path));
    }
}

} // namespace Quillfen
