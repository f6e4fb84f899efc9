/*
 * Ties the ad components to the names the engine's component registry knows them by; no type is
 * registered until RegisterAdsTypes runs.
 */
#include "game/services/ads/AdsTypes.h"

#include "engine/io/ComponentRegistry.h"
#include "game/services/ads/AdsManager.h"
#include "game/services/ads/UIButtonAds.h"
#include "game/services/ads/UIButtonAdsMultiView.h"
#include "game/services/ads/UIPopUpConsent.h"
#include "game/services/ads/UIRewardedVideoClip.h"

namespace Quillfen {

void RegisterAdsTypes() {
    using Engine::ComponentRegistry;
    // The name comes from the class's own constant, so changing CLASS_NAME changes the registered
    // name too.
    ComponentRegistry::Register<AdsManager>(AdsManager::CLASS_NAME);
    ComponentRegistry::Register<UIButtonAds>(UIButtonAds::CLASS_NAME);
    ComponentRegistry::Register<UIButtonAdsMultiView>(UIButtonAdsMultiView::CLASS_NAME);
    ComponentRegistry::Register<UIPopUpConsent>(UIPopUpConsent::CLASS_NAME);
    ComponentRegistry::Register<UIRewardedVideoClip>(UIRewardedVideoClip::CLASS_NAME);
}

} // namespace Quillfen
