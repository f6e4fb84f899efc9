/*
 * Enters AchievementManager in the engine's component registry under its CLASS_NAME once the
 * function is called.
 */
#include "game/services/achievements/AchievementsTypes.h"

#include "engine/io/ComponentRegistry.h"
#include "game/services/achievements/AchievementManager.h"

namespace Quillfen {

void RegisterAchievementsTypes() {
    using Engine::ComponentRegistry;
    ComponentRegistry::Register<Purrvale::AchievementManager>(Purrvale::AchievementManager::CLASS_NAME);
}

} // namespace Quillfen
