/*
 * Makes the gameplay component classes known to the engine's component registry, from the run
 * controller and its tiles to the cat, the pop-ups, the shop and the result view. A single
 * function does it in one pass: each call hands the registry a concrete type as template argument
 * together with that type's own CLASS_NAME. No component is created here and no state is kept in
 * these lines; the result of the pass lives in the registry.
 */
#include "game/gameplay/GameplayTypes.h"

#include "engine/io/ComponentRegistry.h"
#include "game/gameplay/CameraFitsLanes.h"
#include "game/gameplay/CatAnim.h"
#include "game/gameplay/CatSkinController.h"
#include "game/gameplay/FlyEndgameCoins.h"
#include "game/gameplay/GameController.h"
#include "game/gameplay/MT_EndgameReward.h"
#include "game/gameplay/MT_Gameplay.h"
#include "game/gameplay/MT_ItemSkinButton.h"
#include "game/gameplay/MT_ItemThemeButton.h"
#include "game/gameplay/MT_MainGameUI.h"
#include "game/gameplay/MT_PoolItem.h"
#include "game/gameplay/MT_ResultController.h"
#include "game/gameplay/MT_RewardKeyManager.h"
#include "game/gameplay/MT_TrialThemeManager.h"
#include "game/gameplay/MT_UIHomeController.h"
#include "game/gameplay/MT_UIPopUpContinue.h"
#include "game/gameplay/MT_UIPopUpFreeTrial.h"
#include "game/gameplay/MT_UIPopUpReward.h"
#include "game/gameplay/MT_UIPopUpShop.h"
#include "game/gameplay/MT_UIPopUpTakeItem.h"
#include "game/gameplay/MT_UIPopUpTutorial.h"
#include "game/gameplay/NoteManager.h"
#include "game/gameplay/PlayerController.h"
#include "game/gameplay/PraisePlacement.h"
#include "game/gameplay/TileController.h"
#include "game/gameplay/TileGroup.h"
#include "game/gameplay/UIKeyCollected.h"
#include "game/gameplay/UI_PopUp_Tutorial.h"

namespace Quillfen {

// The full header of each class is needed above, since a forward declaration such as those in
// GameController.h gives neither a complete type nor its CLASS_NAME. A new gameplay component
// therefore takes two additions: its include and a Register call here. The calls pass nothing to
// one another.
void RegisterGameplayTypes() {
    using Engine::ComponentRegistry;
    // The string is the same constant that TypeName() returns, so the name a type is registered
    // under and the name an instance reports cannot drift apart. Changing that constant changes
    // both, and data that still uses the old name would no longer match.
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
    // Registered for its own node: GameController keeps a separate reference to it and takes the
    // coin trail from there. Its coin count starts at 0, so an instance whose fields are left at
    // their defaults lays no trail.
    ComponentRegistry::Register<Purrvale::Mewtune::MT_EndgameReward>(
        Purrvale::Mewtune::MT_EndgameReward::CLASS_NAME);
    ComponentRegistry::Register<Purrvale::Mewtune::UIKeyCollected>(
        Purrvale::Mewtune::UIKeyCollected::CLASS_NAME);
    ComponentRegistry::Register<Purrvale::Mewtune::PlayerController>(
        Purrvale::Mewtune::PlayerController::CLASS_NAME);
    ComponentRegistry::Register<Purrvale::Mewtune::MT_MainGameUI>(
        Purrvale::Mewtune::MT_MainGameUI::CLASS_NAME);
    ComponentRegistry::Register<Purrvale::Mewtune::MT_Gameplay>(Purrvale::Mewtune::MT_Gameplay::CLASS_NAME);
    ComponentRegistry::Register<Purrvale::Mewtune::CameraFitsLanes>(
        Purrvale::Mewtune::CameraFitsLanes::CLASS_NAME);
    ComponentRegistry::Register<Purrvale::Mewtune::PraisePlacement>(
        Purrvale::Mewtune::PraisePlacement::CLASS_NAME);
    // This and MT_UIPopUpTutorial below are two distinct classes despite the similar names; each
    // needs its own registration, and neither call stands in for the other.
    ComponentRegistry::Register<Purrvale::Mewtune::UI_PopUp_Tutorial>(
        Purrvale::Mewtune::UI_PopUp_Tutorial::CLASS_NAME);
    ComponentRegistry::Register<Purrvale::Mewtune::MT_UIPopUpTutorial>(
        Purrvale::Mewtune::MT_UIPopUpTutorial::CLASS_NAME);
    ComponentRegistry::Register<Purrvale::Mewtune::MT_UIPopUpContinue>(
        Purrvale::Mewtune::MT_UIPopUpContinue::CLASS_NAME);
    ComponentRegistry::Register<Purrvale::Mewtune::MT_UIPopUpReward>(
        Purrvale::Mewtune::MT_UIPopUpReward::CLASS_NAME);
    ComponentRegistry::Register<Purrvale::Mewtune::MT_ResultController>(
        Purrvale::Mewtune::MT_ResultController::CLASS_NAME);
    ComponentRegistry::Register<Purrvale::Mewtune::FlyEndgameCoins>(
        Purrvale::Mewtune::FlyEndgameCoins::CLASS_NAME);
    // The free theme trial and the take-item offer.
    ComponentRegistry::Register<Purrvale::Mewtune::MT_TrialThemeManager>(
        Purrvale::Mewtune::MT_TrialThemeManager::CLASS_NAME);
    ComponentRegistry::Register<Purrvale::Mewtune::MT_UIPopUpFreeTrial>(
        Purrvale::Mewtune::MT_UIPopUpFreeTrial::CLASS_NAME);
    // The shop and the start view.
    ComponentRegistry::Register<Purrvale::Mewtune::MT_UIPopUpShop>(
        Purrvale::Mewtune::MT_UIPopUpShop::CLASS_NAME);
    ComponentRegistry::Register<Purrvale::Mewtune::MT_ItemSkinButton>(
        Purrvale::Mewtune::MT_ItemSkinButton::CLASS_NAME);
    ComponentRegistry::Register<Purrvale::Mewtune::MT_ItemThemeButton>(
        Purrvale::Mewtune::MT_ItemThemeButton::CLASS_NAME);
    ComponentRegistry::Register<Purrvale::Mewtune::MT_UIHomeController>(
        Purrvale::Mewtune::MT_UIHomeController::CLASS_NAME);
    ComponentRegistry::Register<Purrvale::Mewtune::MT_UIPopUpTakeItem>(
        Purrvale::Mewtune::MT_UIPopUpTakeItem::CLASS_NAME);
}

} // namespace Quillfen
