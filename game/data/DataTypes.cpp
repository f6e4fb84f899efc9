/*
 * Registers the game's settings, profile and storage managers with the engine's component
 * registry, each under its own class name.
 */
#include "game/data/DataTypes.h"

#include "engine/io/ComponentRegistry.h"
#include "game/data/GameManager.h"
#include "game/data/ProfileManager.h"
#include "game/data/QFGameConfig.h"
#include "game/data/RemoteConfigStore.h"
#include "game/data/RemoteServicesManager.h"
#include "game/data/StorageManager.h"

namespace Quillfen {

void RegisterDataTypes() {
    using Engine::ComponentRegistry;
    // The name comes from the class's own constant, so changing CLASS_NAME also changes the name
    // under which the class is registered here.
    ComponentRegistry::Register<QFGameConfig>(QFGameConfig::CLASS_NAME);
    ComponentRegistry::Register<Purrvale::RemoteConfigStore>(Purrvale::RemoteConfigStore::CLASS_NAME);
    ComponentRegistry::Register<Purrvale::RemoteServicesManager>(Purrvale::RemoteServicesManager::CLASS_NAME);
    ComponentRegistry::Register<Purrvale::ProfileManager>(Purrvale::ProfileManager::CLASS_NAME);
    ComponentRegistry::Register<Purrvale::GameManager>(Purrvale::GameManager::CLASS_NAME);
    ComponentRegistry::Register<Purrvale::StorageManager>(Purrvale::StorageManager::CLASS_NAME);
}

} // namespace Quillfen
