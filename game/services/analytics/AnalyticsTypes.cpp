/*
 * Enters the two analytics components in the component registry, each under its own CLASS_NAME, so
 * that type and name stay paired in one place.
 */
#include "game/services/analytics/AnalyticsTypes.h"

#include "engine/io/ComponentRegistry.h"
#include "game/services/analytics/QF_MMPManager.h"
#include "game/services/analytics/TrackingManager.h"

namespace Quillfen {

void RegisterAnalyticsTypes() {
    using Engine::ComponentRegistry;
    ComponentRegistry::Register<Purrvale::TrackingManager>(Purrvale::TrackingManager::CLASS_NAME);
    ComponentRegistry::Register<QF_MMPManager>(QF_MMPManager::CLASS_NAME);
}

} // namespace Quillfen
