/*
 * Registers the scene manager and the loading overlay with the engine's component registry, each
 * under its own CLASS_NAME.
 */
#include "game/scenes/SceneTypes.h"

#include "engine/io/ComponentRegistry.h"
#include "game/scenes/QFSceneManager.h"
#include "game/scenes/UILoadingScreen.h"

namespace Quillfen {

void RegisterSceneTypes() {
    using Engine::ComponentRegistry;
    ComponentRegistry::Register<QFSceneManager>(QFSceneManager::CLASS_NAME);
    ComponentRegistry::Register<UILoadingScreen>(UILoadingScreen::CLASS_NAME);
}

} // namespace Quillfen
