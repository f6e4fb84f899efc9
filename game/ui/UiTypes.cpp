/*
 * Enters the UI components in the engine's component registry, pairing each C++ type with the
 * string in its CLASS_NAME. RegisterUiTypes is one flat run of independent calls: none uses the
 * result of another, and the function keeps no state of its own. The calls have to run before
 * anything asks the registry for one of these names. A new component needs its header included
 * here and a line of its own below.
 */
#include "game/ui/UiTypes.h"

#include "engine/io/ComponentRegistry.h"
#include "game/ui/AutoDestructor.h"
#include "game/ui/CanvasAutoScaler.h"
#include "game/ui/CurrencyAnimateMove.h"
#include "game/ui/CurrencyAnimateScale.h"
#include "game/ui/CurrencyAnimateTxt.h"
#include "game/ui/MT_RewardButton.h"
#include "game/ui/MT_RewardNormalView.h"
#include "game/ui/MT_RewardSkinView.h"
#include "game/ui/MT_RewardThemeView.h"
#include "game/ui/MT_UIPopUp.h"
#include "game/ui/MT_UIPopUpListSong.h"
#include "game/ui/PK_UISongItemCurrent.h"
#include "game/ui/PK_UISongList.h"
#include "game/ui/PK_UISongListItem.h"
#include "game/ui/RateUsPrompt.h"
#include "game/ui/ScaleWithScreen.h"
#include "game/ui/ScrollRectMove.h"
#include "game/ui/UIAchievementItem.h"
#include "game/ui/UIAnimPopup.h"
#include "game/ui/UIAnimPreview.h"
#include "game/ui/UIBannerAutoResize.h"
#include "game/ui/UIButtonAchievement.h"
#include "game/ui/UIButtonListSong.h"
#include "game/ui/UIButtonOpenPopUp.h"
#include "game/ui/UIButtonSetting.h"
#include "game/ui/UIButtonStatus.h"
#include "game/ui/UICatAnimPreview.h"
#include "game/ui/UICatAnimPreviewRandom.h"
#include "game/ui/UIEffectMove.h"
#include "game/ui/UIFixNotch.h"
#include "game/ui/UIFixNotchManager.h"
#include "game/ui/UIGuideSkipAds.h"
#include "game/ui/UIMoveCurve.h"
#include "game/ui/UINavigationView.h"
#include "game/ui/UIPopUp.h"
#include "game/ui/UIPopUpAchievement.h"
#include "game/ui/UIPopUpCalibration.h"
#include "game/ui/UIPopUpControls.h"
#include "game/ui/UIPopUpImport.h"
#include "game/ui/UIPopUpManager.h"
#include "game/ui/UIPopUpNotification.h"
#include "game/ui/UIPopUpPracticeSection.h"
#include "game/ui/UIPopUpRateUs.h"
#include "game/ui/UIPopUpSetting.h"
#include "game/ui/UIPopUpToolTip.h"
#include "game/ui/UIPopUpUpdateGame.h"
#include "game/ui/UIPracticeHandle.h"
#include "game/ui/UISafeAreaTop.h"
#include "game/ui/UIScroller.h"
#include "game/ui/UISpineAnim.h"
#include "game/ui/UIStarDisplay.h"
#include "game/ui/UISwitchToggle.h"
#include "game/ui/UITextSlide.h"
#include "game/ui/UIUserInformation.h"
#include "game/ui/UI_ButtonTab.h"
#include "game/ui/UI_PopUpNotEnoughCoin.h"
#include "game/ui/UpdateGamePrompt.h"

namespace Quillfen {

// The type is passed as a template argument because loading depends on the concrete class:
// Reflect, which lists a component's fields, is a member template and so cannot be virtual. This
// is also why the full headers are included and forward declarations would not do.
void RegisterUiTypes() {
    using Engine::ComponentRegistry;
    // The key is taken from the class's constant instead of being typed out, so it cannot drift
    // from the name the class declares. Changing a CLASS_NAME changes the key with it, and data
    // that still holds the old string no longer matches.
    ComponentRegistry::Register<Purrvale::UI::UIPopUpManager>(Purrvale::UI::UIPopUpManager::CLASS_NAME);
    // Registering this base does not cover the classes derived from it; they are entered under
    // their own names.
    ComponentRegistry::Register<Purrvale::UI::UIPopUp>(Purrvale::UI::UIPopUp::CLASS_NAME);
    ComponentRegistry::Register<Purrvale::UI::MT_UIPopUp>(Purrvale::UI::MT_UIPopUp::CLASS_NAME);
    ComponentRegistry::Register<Purrvale::UI::UIAnimPopup>(Purrvale::UI::UIAnimPopup::CLASS_NAME);
    ComponentRegistry::Register<Purrvale::UI::UIPopUpNotification>(
        Purrvale::UI::UIPopUpNotification::CLASS_NAME);
    ComponentRegistry::Register<Purrvale::UI::UIPopUpImport>(Purrvale::UI::UIPopUpImport::CLASS_NAME);
    // This class derives from UIPopUp and redeclares CLASS_NAME. Without that redeclaration the
    // expression would still compile, but would yield the inherited constant and enter the type
    // under its base's name.
    ComponentRegistry::Register<Purrvale::UI::UI_PopUpNotEnoughCoin>(
        Purrvale::UI::UI_PopUpNotEnoughCoin::CLASS_NAME);
    ComponentRegistry::Register<Purrvale::UI::UIFixNotchManager>(Purrvale::UI::UIFixNotchManager::CLASS_NAME);
    ComponentRegistry::Register<Purrvale::UI::UIFixNotch>(Purrvale::UI::UIFixNotch::CLASS_NAME);
    ComponentRegistry::Register<Purrvale::UI::UISafeAreaTop>(Purrvale::UI::UISafeAreaTop::CLASS_NAME);
    ComponentRegistry::Register<Purrvale::UI::CanvasAutoScaler>(Purrvale::UI::CanvasAutoScaler::CLASS_NAME);
    // This type lives in Songlark, a namespace beside Purrvale, so the prefix differs from its
    // neighbours.
    ComponentRegistry::Register<Songlark::ScaleWithScreen>(Songlark::ScaleWithScreen::CLASS_NAME);
    ComponentRegistry::Register<Purrvale::UI::AutoDestructor>(Purrvale::UI::AutoDestructor::CLASS_NAME);
    ComponentRegistry::Register<Purrvale::UI::UISpineAnim>(Purrvale::UI::UISpineAnim::CLASS_NAME);
    ComponentRegistry::Register<Purrvale::UI::UIBannerAutoResize>(
        Purrvale::UI::UIBannerAutoResize::CLASS_NAME);
    // From the Mewtune namespace, though its header sits in the same folder as the others.
    ComponentRegistry::Register<Purrvale::Mewtune::UIStarDisplay>(
        Purrvale::Mewtune::UIStarDisplay::CLASS_NAME);
    // The key is the plain string "UITextSlide", without its namespace, so a class of the same
    // name in another namespace would claim the same key. Its Reflect then offers "m_txts",
    // "m_spacing" and "m_slideSpeed" under those names.
    ComponentRegistry::Register<Purrvale::UI::UITextSlide>(Purrvale::UI::UITextSlide::CLASS_NAME);
    ComponentRegistry::Register<Purrvale::UI::ScrollRectMove>(Purrvale::UI::ScrollRectMove::CLASS_NAME);
    ComponentRegistry::Register<Purrvale::UI::PK_UISongListItem>(Purrvale::UI::PK_UISongListItem::CLASS_NAME);
    ComponentRegistry::Register<Purrvale::UI::PK_UISongItemCurrent>(
        Purrvale::UI::PK_UISongItemCurrent::CLASS_NAME);
    ComponentRegistry::Register<Purrvale::UI::PK_UISongList>(Purrvale::UI::PK_UISongList::CLASS_NAME);
    ComponentRegistry::Register<Purrvale::UI::MT_UIPopUpListSong>(
        Purrvale::UI::MT_UIPopUpListSong::CLASS_NAME);
    ComponentRegistry::Register<Purrvale::UI::UIButtonListSong>(Purrvale::UI::UIButtonListSong::CLASS_NAME);
    // TypeName returns the same constant as the one used here, so an instance of the bar reports
    // the name it is registered under.
    ComponentRegistry::Register<Purrvale::UI::UIUserInformation>(Purrvale::UI::UIUserInformation::CLASS_NAME);
    ComponentRegistry::Register<Purrvale::UI::CurrencyAnimateTxt>(
        Purrvale::UI::CurrencyAnimateTxt::CLASS_NAME);
    ComponentRegistry::Register<Purrvale::UI::CurrencyAnimateScale>(
        Purrvale::UI::CurrencyAnimateScale::CLASS_NAME);
    ComponentRegistry::Register<Purrvale::UI::CurrencyAnimateMove>(
        Purrvale::UI::CurrencyAnimateMove::CLASS_NAME);
    ComponentRegistry::Register<Purrvale::UI::UIEffectMove>(Purrvale::UI::UIEffectMove::CLASS_NAME);
    ComponentRegistry::Register<Purrvale::UI::UIMoveCurve>(Purrvale::UI::UIMoveCurve::CLASS_NAME);
    // The shop's controls.
    ComponentRegistry::Register<Purrvale::UI::UI_ButtonTab>(Purrvale::UI::UI_ButtonTab::CLASS_NAME);
    ComponentRegistry::Register<Purrvale::UI::UIScroller>(Purrvale::UI::UIScroller::CLASS_NAME);
    ComponentRegistry::Register<Purrvale::UI::UIAnimPreview>(Purrvale::UI::UIAnimPreview::CLASS_NAME);
    ComponentRegistry::Register<Purrvale::UI::UICatAnimPreview>(Purrvale::UI::UICatAnimPreview::CLASS_NAME);
    ComponentRegistry::Register<Purrvale::UI::UICatAnimPreviewRandom>(
        Purrvale::UI::UICatAnimPreviewRandom::CLASS_NAME);
    ComponentRegistry::Register<Purrvale::UI::UINavigationView>(Purrvale::UI::UINavigationView::CLASS_NAME);
    // Its Reflect hands over the two knob sprites as path strings, so the fields it declares for
    // loading are text and a node reference, not sprites.
    ComponentRegistry::Register<Purrvale::UI::UISwitchToggle>(Purrvale::UI::UISwitchToggle::CLASS_NAME);
    ComponentRegistry::Register<Purrvale::UI::UIPopUpControls>(Purrvale::UI::UIPopUpControls::CLASS_NAME);
    ComponentRegistry::Register<Purrvale::UI::UIButtonOpenPopUp>(Purrvale::UI::UIButtonOpenPopUp::CLASS_NAME);
    ComponentRegistry::Register<Purrvale::UI::UIButtonStatus>(Purrvale::UI::UIButtonStatus::CLASS_NAME);
    ComponentRegistry::Register<Purrvale::UI::UIPopUpSetting>(Purrvale::UI::UIPopUpSetting::CLASS_NAME);
    ComponentRegistry::Register<Purrvale::UI::UIPopUpCalibration>(
        Purrvale::UI::UIPopUpCalibration::CLASS_NAME);
    ComponentRegistry::Register<Purrvale::UI::UIPopUpPracticeSection>(
        Purrvale::UI::UIPopUpPracticeSection::CLASS_NAME);
    ComponentRegistry::Register<Purrvale::UI::UIPracticeHandle>(Purrvale::UI::UIPracticeHandle::CLASS_NAME);
    ComponentRegistry::Register<Purrvale::UI::UIPopUpToolTip>(Purrvale::UI::UIPopUpToolTip::CLASS_NAME);
    ComponentRegistry::Register<Purrvale::UI::UIGuideSkipAds>(Purrvale::UI::UIGuideSkipAds::CLASS_NAME);
    // The four reward types come from Mewtune as well and need that prefix in both places: the
    // template argument picks the type, the function argument its name.
    ComponentRegistry::Register<Purrvale::Mewtune::MT_RewardButton>(
        Purrvale::Mewtune::MT_RewardButton::CLASS_NAME);
    ComponentRegistry::Register<Purrvale::Mewtune::MT_RewardNormalView>(
        Purrvale::Mewtune::MT_RewardNormalView::CLASS_NAME);
    ComponentRegistry::Register<Purrvale::Mewtune::MT_RewardSkinView>(
        Purrvale::Mewtune::MT_RewardSkinView::CLASS_NAME);
    ComponentRegistry::Register<Purrvale::Mewtune::MT_RewardThemeView>(
        Purrvale::Mewtune::MT_RewardThemeView::CLASS_NAME);
    // Back to Purrvale::UI for the remaining entries. Their place in the list has no effect on the
    // calls around them, so an entry can be added or moved without reordering the rest.
    ComponentRegistry::Register<Purrvale::UI::UIButtonSetting>(Purrvale::UI::UIButtonSetting::CLASS_NAME);
    ComponentRegistry::Register<Purrvale::UI::UIPopUpRateUs>(Purrvale::UI::UIPopUpRateUs::CLASS_NAME);
    ComponentRegistry::Register<Purrvale::UI::UIPopUpUpdateGame>(Purrvale::UI::UIPopUpUpdateGame::CLASS_NAME);
    ComponentRegistry::Register<Purrvale::UI::RateUsPrompt>(Purrvale::UI::RateUsPrompt::CLASS_NAME);
    ComponentRegistry::Register<Purrvale::UI::UpdateGamePrompt>(Purrvale::UI::UpdateGamePrompt::CLASS_NAME);
    ComponentRegistry::Register<Purrvale::UI::UIAchievementItem>(Purrvale::UI::UIAchievementItem::CLASS_NAME);
    ComponentRegistry::Register<Purrvale::UI::UIPopUpAchievement>(
        Purrvale::UI::UIPopUpAchievement::CLASS_NAME);
    ComponentRegistry::Register<Purrvale::UI::UIButtonAchievement>(
        Purrvale::UI::UIButtonAchievement::CLASS_NAME);
}

} // namespace Quillfen
