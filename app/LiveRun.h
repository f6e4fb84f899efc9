#pragma once
#include "engine/core/Node.h"
#include "engine/core/Signal.h"

namespace Engine {
class Scene;
}

namespace Quillfen {

namespace Purrvale::Mewtune {
class GameController;
}

// The song run of the active scene, if it has one. It is looked for once each time a scene
// becomes active, so the bot and the run report can look at it every frame for nothing. It
// listens for scene changes from construction on, so it must be made after the engine was
// last reset.
class LiveRun {
  public:
    LiveRun();
    ~LiveRun();
    LiveRun(const LiveRun&) = delete;
    LiveRun& operator=(const LiveRun&) = delete;

    // The run's controller while its scene is active, else null.
    Purrvale::Mewtune::GameController* Controller() const;

  private:
    void Find(Engine::Scene& scene);

    Engine::NodeRef m_node;
    Engine::Signal<int, Engine::Scene&>::Token m_sceneToken = 0;
};

} // namespace Quillfen
