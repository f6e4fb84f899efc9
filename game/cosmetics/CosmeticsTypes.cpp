/*
 * Enters the cosmetics components in the engine's component registry with a single call.
 */
#include "game/cosmetics/CosmeticsTypes.h"

#include "engine/io/ComponentRegistry.h"
#include "game/cosmetics/SkinManager.h"
#include "game/cosmetics/ThemeManager.h"
#include "game/cosmetics/UI_Background.h"

namespace Quillfen {

// Each name is taken from the class's own CLASS_NAME, so changing that constant also changes the
// name it is registered under.
void RegisterCosmeticsTypes() {
    using Engine::ComponentRegistry;
    ComponentRegistry::Register<Purrvale::Mewtune::SkinManager>(Purrvale::Mewtune::SkinManager::CLASS_NAME);
    ComponentRegistry::Register<Purrvale::Mewtune::ThemeManager>(Purrvale::Mewtune::ThemeManager::CLASS_NAME);
    ComponentRegistry::Register<Purrvale::Mewtune::UI_Background>(
        Purrvale::Mewtune::UI_Background::CLASS_NAME);
}

} // namespace Quillfen
