#include "app/NodeLocator.h"

#include "engine/core/Node.h"
#include "engine/core/SceneManager.h"

namespace Quillfen {

std::optional<Engine::Vec2> NodeLocator::ScreenCentreOf(std::string_view path, std::string& error) const {
    const std::string quoted = "node '" + std::string(path) + "'";
    const Engine::Node* node = Engine::SceneManager::FindNode(path);
    if (!node) {
        error = "no " + quoted;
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
