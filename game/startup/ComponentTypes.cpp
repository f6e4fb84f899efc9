/*
 * Fills the component registry, engine types first and then the game's, one folder at a time. It
 * has to run before a prefab or scene file that names one of these types is loaded.
 */
#include "game/startup/ComponentTypes.h"

#include "engine/anim/AnimTypes.h"
#include "engine/io/ComponentRegistry.h"
#include "engine/io/ObjectPool.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiTypes.h"
#include "game/audio/AudioTypes.h"
#include "game/core/CoreTypes.h"
#include "game/cosmetics/CosmeticsTypes.h"
#include "game/data/DataTypes.h"
#include "game/gameplay/GameplayTypes.h"
#include "game/scenes/SceneTypes.h"
#include "game/services/achievements/AchievementsTypes.h"
#include "game/services/ads/AdsTypes.h"
#include "game/services/analytics/AnalyticsTypes.h"
#include "game/services/review/ReviewTypes.h"
#include "game/startup/StartupTypes.h"
#include "game/ui/UiTypes.h"

namespace Quillfen {

void RegisterComponentTypes() {
    Engine::RegisterRenderTypes();
    Engine::RegisterUiTypes();
    Engine::RegisterAnimTypes();
    // This literal is the name files use for the pool, so changing it breaks them.
    Engine::ComponentRegistry::Register<Engine::ObjectPool>("ObjectPool");
    RegisterCoreTypes();
    RegisterSceneTypes();
    RegisterDataTypes();
    RegisterAnalyticsTypes();
    RegisterAchievementsTypes();
    RegisterReviewTypes();
    RegisterAudioTypes();
    // The game's own function; the engine's has the same name and is told apart only by its
    // Engine:: qualifier.
    RegisterUiTypes();
    RegisterCosmeticsTypes();
    RegisterAdsTypes();
    RegisterGameplayTypes();
    RegisterStartupTypes();
}

} // namespace Quillfen
