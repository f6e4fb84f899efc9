#include "app/NodeLocator.h"

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace Quillfen {

std::optional<Engine::Vec2> NodeLocator::ScreenCentreOf(std::string_view path, std::string& error) const {
    const std::string quoted = "node '" + std::string(path) + "'";
    const Engine::Node* node = Engine::SceneManager::FindNode(path);
    if (!node) {
        // The same path may name a node of another scene: the test harness starts on the menu
        // scene, a player's launch ends on the gameplay scene's start view. Saying where the
        // search looked tells the two apart.
        const Engine::Scene* scene = Engine::SceneManager::ActiveScene();
        error = "no " + quoted + " in the scene " +
                (scene ? "'" + scene->Name() + "'" : std::string("(none)")) + " or the keep-alive nodes";
        return std::nullopt;
    }
    if (!node->ActiveInHierarchy()) {
        error = quoted + " is hidden";
        return std::nullopt;
    }
    if (!m_resolver) {
        error = quoted + " has no known place on screen: no UI toolkit has installed a resolver";
        return std::nullopt;
    }
    std::optional<Engine::Vec2> centre = m_resolver(*node);
    if (!centre)
        error = quoted + " has no rectangle on screen";
    return centre;
}

} // namespace Quillfen
