#pragma once

namespace Quillfen {

// The game's scenes by build index.
enum class SceneID : int {
    SplashScreen = 0,
    LoadingScene = 1,
    MenuHome = 2,
    MainGame = 3,
    GameResult = 4,
};

} // namespace Quillfen
