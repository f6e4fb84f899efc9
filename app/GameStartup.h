#pragma once

namespace Quillfen {

class Application;

// The game's own start-up steps, after the application's platform set-up: the audio
// backend for the run's mode, then the game (components, scenes, keep-alive managers),
// then the first scene. The command line and flow tests add the same steps, so a test
// boots the game exactly as a player's launch does.
class GameStartup {
  public:
    static void AddTo(Application& app);
};

} // namespace Quillfen
