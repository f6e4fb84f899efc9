/*
 * Keeps a handle to the node that carries the active scene's GameController, and looks the
 * component up on that node again at each request.
 */
#include "app/LiveRun.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "game/gameplay/GameController.h"

namespace Quillfen {

using Purrvale::Mewtune::GameController;

LiveRun::LiveRun() {
    m_sceneToken = Engine::SceneManager::ActiveSceneChanged().Connect(
        [this](int, Engine::Scene& scene) { Find(scene); });
    // The signal tells only of later changes, so a scene that is already active is searched here.
    if (Engine::Scene* active = Engine::SceneManager::ActiveScene())
        Find(*active);
}

LiveRun::~LiveRun() {
    Engine::SceneManager::ActiveSceneChanged().Disconnect(m_sceneToken);
}

void LiveRun::Find(Engine::Scene& scene) {
    // Cleared first, so a scene without a controller does not keep the previous scene's node.
    m_node = {};
    for (std::size_t i = 0; i < scene.RootCount(); ++i) {
        if (GameController* run = scene.Root(i)->GetComponentInChildren<GameController>(true)) {
            m_node = run->GetNode();
            return;
        }
    }
}

GameController* LiveRun::Controller() const {
    Engine::Node* node = m_node.Get();
    return node ? node->GetComponent<GameController>() : nullptr;
}

} // namespace Quillfen
