#include "game/startup/ComponentTypes.h"

#include "engine/anim/AnimTypes.h"
#include "engine/io/ComponentRegistry.h"
#include "engine/io/ObjectPool.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiTypes.h"
#include "game/audio/SoundIngameController.h"
#include "game/audio/SoundManager.h"
#include "game/core/MainThreadDispatcher.h"
#include "game/cosmetics/SkinManager.h"
#include "game/cosmetics/ThemeManager.h"
#include "game/cosmetics/UI_Background.h"
#include "game/data/GameManager.h"
#include "game/data/ProfileManager.h"
#include "game/data/QFGameConfig.h"
#include "game/data/RemoteConfigStore.h"
#include "game/data/RemoteServicesManager.h"
#include "game/data/StorageManager.h"
#include "game/gameplay/CatAnim.h"
#include "game/gameplay/CatSkinController.h"
#include "game/gameplay/GameController.h"
#include "game/gameplay/MT_EndgameReward.h"
#include "game/gameplay/MT_Gameplay.h"
#include "game/gameplay/MT_MainGameUI.h"
#include "game/gameplay/MT_PoolItem.h"
#include "game/gameplay/MT_ResultController.h"
#include "game/gameplay/MT_RewardKeyManager.h"
#include "game/gameplay/MT_UIPopUpTutorial.h"
#include "game/gameplay/NoteManager.h"
#include "game/gameplay/PlayerController.h"
#include "game/gameplay/TileController.h"
#include "game/gameplay/TileGroup.h"
#include "game/gameplay/UIKeyCollected.h"
#include "game/gameplay/UIStarDisplay.h"
#include "game/gameplay/UI_PopUp_Tutorial.h"
#include "game/services/ads/AdsManager.h"
#include "game/services/ads/UIButtonAds.h"
#include "game/services/ads/UIButtonAdsMultiView.h"
#include "game/services/ads/UIPopUpConsent.h"
#include "game/services/ads/UIRewardedVideoClip.h"
#include "game/services/analytics/QF_MMPManager.h"
#include "game/services/analytics/TrackingManager.h"
#include "game/startup/GameInitializer.h"
#include "game/startup/LoadingSceneController.h"
#include "game/startup/QFSceneManager.h"
#include "game/startup/QF_GameInitializer.h"
#include "game/startup/UIButtonPlayLastSong.h"
#include "game/startup/UILoadingScreen.h"
#include "game/ui/AutoDestructor.h"
#include "game/ui/CanvasAutoScaler.h"
#include "game/ui/MT_UIPopUp.h"
#include "game/ui/ScaleWithScreen.h"
#include "game/ui/UIAnimPopup.h"
#include "game/ui/UIBannerAutoResize.h"
#include "game/ui/UIFixNotch.h"
#include "game/ui/UIFixNotchManager.h"
#include "game/ui/UIPopUp.h"
#include "game/ui/UIPopUpManager.h"
#include "game/ui/UIPopUpNotification.h"
#include "game/ui/UISpineAnim.h"

namespace Quillfen {

void RegisterComponentTypes() {
    using Engine::ComponentRegistry;
    Engine::RegisterRenderTypes();
    Engine::RegisterUiTypes();
    Engine::RegisterAnimTypes();
    ComponentRegistry::Register<Engine::ObjectPool>("ObjectPool");
    ComponentRegistry::Register<QFGameConfig>(QFGameConfig::CLASS_NAME);
    ComponentRegistry::Register<Purrvale::RemoteConfigStore>(Purrvale::RemoteConfigStore::CLASS_NAME);
    ComponentRegistry::Register<Purrvale::RemoteServicesManager>(Purrvale::RemoteServicesManager::CLASS_NAME);
    ComponentRegistry::Register<Purrvale::ProfileManager>(Purrvale::ProfileManager::CLASS_NAME);
    ComponentRegistry::Register<Purrvale::GameManager>(Purrvale::GameManager::CLASS_NAME);
    ComponentRegistry::Register<Purrvale::StorageManager>(Purrvale::StorageManager::CLASS_NAME);
    ComponentRegistry::Register<QFSceneManager>(QFSceneManager::CLASS_NAME);
    ComponentRegistry::Register<Purrvale::Mewtune::SkinManager>(Purrvale::Mewtune::SkinManager::CLASS_NAME);
    ComponentRegistry::Register<Purrvale::Mewtune::ThemeManager>(Purrvale::Mewtune::ThemeManager::CLASS_NAME);
    ComponentRegistry::Register<Purrvale::Mewtune::UI_Background>(
        Purrvale::Mewtune::UI_Background::CLASS_NAME);
    ComponentRegistry::Register<Purrvale::SoundManager>(Purrvale::SoundManager::CLASS_NAME);
    ComponentRegistry::Register<Purrvale::SoundIngameController>(Purrvale::SoundIngameController::CLASS_NAME);
    ComponentRegistry::Register<Purrvale::LoadingSceneController>(
        Purrvale::LoadingSceneController::CLASS_NAME);
    ComponentRegistry::Register<Purrvale::TrackingManager>(Purrvale::TrackingManager::CLASS_NAME);
    ComponentRegistry::Register<QF_MMPManager>(QF_MMPManager::CLASS_NAME);
    ComponentRegistry::Register<Purrvale::Mewtune::GameController>(
        Purrvale::Mewtune::GameController::CLASS_NAME);
    ComponentRegistry::Register<Purrvale::Mewtune::MT_PoolItem>(Purrvale::Mewtune::MT_PoolItem::CLASS_NAME);
    ComponentRegistry::Register<Purrvale::Mewtune::NoteManager>(Purrvale::Mewtune::NoteManager::CLASS_NAME);
    ComponentRegistry::Register<Purrvale::Mewtune::TileController>(
        Purrvale::Mewtune::TileController::CLASS_NAME);
    ComponentRegistry::Register<Purrvale::Mewtune::TileGroup>(Purrvale::Mewtune::TileGroup::CLASS_NAME);
    ComponentRegistry::Register<Purrvale::Mewtune::CatAnim>(Purrvale::Mewtune::CatAnim::CLASS_NAME);
    ComponentRegistry::Register<Purrvale::Mewtune::CatSkinController>(
        Purrvale::Mewtune::CatSkinController::CLASS_NAME);
    ComponentRegistry::Register<Purrvale::Mewtune::MT_RewardKeyManager>(
        Purrvale::Mewtune::MT_RewardKeyManager::CLASS_NAME);
    ComponentRegistry::Register<Purrvale::Mewtune::MT_EndgameReward>(
        Purrvale::Mewtune::MT_EndgameReward::CLASS_NAME);
    ComponentRegistry::Register<Purrvale::Mewtune::UIKeyCollected>(
        Purrvale::Mewtune::UIKeyCollected::CLASS_NAME);
    ComponentRegistry::Register<Purrvale::Mewtune::PlayerController>(
        Purrvale::Mewtune::PlayerController::CLASS_NAME);
    ComponentRegistry::Register<Purrvale::Mewtune::MT_MainGameUI>(
        Purrvale::Mewtune::MT_MainGameUI::CLASS_NAME);
    ComponentRegistry::Register<Purrvale::Mewtune::MT_Gameplay>(Purrvale::Mewtune::MT_Gameplay::CLASS_NAME);
    ComponentRegistry::Register<Purrvale::Mewtune::UIStarDisplay>(
        Purrvale::Mewtune::UIStarDisplay::CLASS_NAME);
    ComponentRegistry::Register<Purrvale::Mewtune::UI_PopUp_Tutorial>(
        Purrvale::Mewtune::UI_PopUp_Tutorial::CLASS_NAME);
    ComponentRegistry::Register<Purrvale::Mewtune::MT_UIPopUpTutorial>(
        Purrvale::Mewtune::MT_UIPopUpTutorial::CLASS_NAME);
    ComponentRegistry::Register<Purrvale::Mewtune::MT_ResultController>(
        Purrvale::Mewtune::MT_ResultController::CLASS_NAME);
    ComponentRegistry::Register<Purrvale::UI::UIPopUpManager>(Purrvale::UI::UIPopUpManager::CLASS_NAME);
    ComponentRegistry::Register<Purrvale::UI::UIPopUp>(Purrvale::UI::UIPopUp::CLASS_NAME);
    ComponentRegistry::Register<Purrvale::UI::MT_UIPopUp>(Purrvale::UI::MT_UIPopUp::CLASS_NAME);
    ComponentRegistry::Register<Purrvale::UI::UIAnimPopup>(Purrvale::UI::UIAnimPopup::CLASS_NAME);
    ComponentRegistry::Register<Purrvale::UI::UIPopUpNotification>(
        Purrvale::UI::UIPopUpNotification::CLASS_NAME);
    ComponentRegistry::Register<Purrvale::UI::UIFixNotchManager>(Purrvale::UI::UIFixNotchManager::CLASS_NAME);
    ComponentRegistry::Register<Purrvale::UI::UIFixNotch>(Purrvale::UI::UIFixNotch::CLASS_NAME);
    ComponentRegistry::Register<Purrvale::UI::CanvasAutoScaler>(Purrvale::UI::CanvasAutoScaler::CLASS_NAME);
    ComponentRegistry::Register<Songlark::ScaleWithScreen>(Songlark::ScaleWithScreen::CLASS_NAME);
    ComponentRegistry::Register<Purrvale::UI::AutoDestructor>(Purrvale::UI::AutoDestructor::CLASS_NAME);
    ComponentRegistry::Register<Purrvale::UI::UISpineAnim>(Purrvale::UI::UISpineAnim::CLASS_NAME);
    ComponentRegistry::Register<Purrvale::UI::UIBannerAutoResize>(
        Purrvale::UI::UIBannerAutoResize::CLASS_NAME);
    ComponentRegistry::Register<Purrvale::GameInitializer>(Purrvale::GameInitializer::CLASS_NAME);
    ComponentRegistry::Register<Purrvale::QF_GameInitializer>(Purrvale::QF_GameInitializer::CLASS_NAME);
    ComponentRegistry::Register<Purrvale::UIButtonPlayLastSong>(Purrvale::UIButtonPlayLastSong::CLASS_NAME);
    ComponentRegistry::Register<UILoadingScreen>(UILoadingScreen::CLASS_NAME);
    ComponentRegistry::Register<MainThreadDispatcher>(MainThreadDispatcher::CLASS_NAME);
    ComponentRegistry::Register<AdsManager>(AdsManager::CLASS_NAME);
    ComponentRegistry::Register<UIButtonAds>(UIButtonAds::CLASS_NAME);
    ComponentRegistry::Register<UIButtonAdsMultiView>(UIButtonAdsMultiView::CLASS_NAME);
    ComponentRegistry::Register<UIPopUpConsent>(UIPopUpConsent::CLASS_NAME);
    ComponentRegistry::Register<UIRewardedVideoClip>(UIRewardedVideoClip::CLASS_NAME);
}

} // namespace Quillfen
