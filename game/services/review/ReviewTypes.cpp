/*
 * Registers the manager alone; the review service it owns is a plain object, not a component.
 */
#include "game/services/review/ReviewTypes.h"

#include "engine/io/ComponentRegistry.h"
#include "game/services/review/AppReviewManager.h"

namespace Quillfen {

void RegisterReviewTypes() {
    Engine::ComponentRegistry::Register<Purrvale::AppReviewManager>(Purrvale::AppReviewManager::CLASS_NAME);
}

} // namespace Quillfen
