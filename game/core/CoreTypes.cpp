/*
 * Registers the core component types with the engine's registry, each under the name its own
 * CLASS_NAME gives.
 */
#include "game/core/CoreTypes.h"

#include "engine/io/ComponentRegistry.h"
#include "game/core/Localize.h"
#include "game/core/MainThreadDispatcher.h"

namespace Quillfen {

void RegisterCoreTypes() {
    using Engine::ComponentRegistry;
    ComponentRegistry::Register<MainThreadDispatcher>(MainThreadDispatcher::CLASS_NAME);
    ComponentRegistry::Register<Localize>(Localize::CLASS_NAME);
}

} // namespace Quillfen
