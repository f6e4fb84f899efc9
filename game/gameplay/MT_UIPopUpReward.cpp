/*
 * Runs a popup of prize chests that are opened with keys. Setup draws a list of packs and builds a
 * grid of chests; each accepted tap reaches OpenPack, which spends a key, hands out the next pack
 * in the list and saves the profile. When the keys run out, ShowButtons offers more for an ad or a
 * ticket, and GiveKeys leads back to opening; after the last chest it shows the close button
 * instead. The key count lives in the profile, while m_rewardIndexCurrent tracks how far the list
 * has been used. Awake loads the tables that Setup draws from, so it has to run first.
 */
#include "game/gameplay/MT_UIPopUpReward.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/anim/Ease.h"
#include "engine/anim/Tween.h"
#include "engine/core/Log.h"
#include "engine/io/Prefab.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/audio/SoundManager.h"
#include "game/data/ProfileManager.h"
#include "game/gameplay/CatSkinController.h"
#include "game/gameplay/UIKeyCollected.h"
#include "game/services/ads/AdsManager.h"
#include "game/services/analytics/TrackingEventName.h"
#include "game/services/analytics/TrackingManager.h"
#include "game/ui/MT_RewardButton.h"
#include "game/ui/MT_RewardNormalView.h"
#include "game/ui/MT_RewardSkinView.h"
#include "game/ui/MT_RewardThemeView.h"
#include "game/ui/PopUpAppearType.h"
#include "game/ui/ReferencedComponent.h"
#include "game/ui/UICatAnimPreview.h"
#include "game/ui/UIGuideSkipAds.h"
#include "game/ui/UIPopUpManager.h"
#include "game/ui/UIUserInformation.h"

namespace Quillfen::Purrvale::Mewtune {

using UI::CheckReferencedComponent;
using UI::ReferencedComponent;

// m_bestSkinPrize and m_content are not checked, as they are used as plain nodes with no component
// asked of them.
void MT_UIPopUpReward::OnPrefabLoaded(Engine::ComponentLoadContext& context) {
    UI::MT_UIPopUp::OnPrefabLoaded(context);
    CheckReferencedComponent<MT_RewardNormalView>(m_bestNormalReward, "m_bestNormalReward",
                                                  "MT_RewardNormalView", context);
    CheckReferencedComponent<MT_RewardThemeView>(m_bestThemeReward, "m_bestThemeReward", "MT_RewardThemeView",
                                                 context);
    CheckReferencedComponent<UI::UICatAnimPreview>(m_catAnim, "m_catAnim", "UICatAnimPreview", context);
    CheckReferencedComponent<UIKeyCollected>(m_keyCollected, "m_keyCollected", "UIKeyCollected", context);
    CheckReferencedComponent<Engine::Button>(m_btnAds, "m_btnAds", "Button", context);
    CheckReferencedComponent<Engine::Button>(m_btnSkipAds, "m_btnSkipAds", "Button", context);
    // These prefabs are named by path, not by node reference. They load together with the popup,
    // and the chests, reveals and guide are later created from the same paths.
    for (const auto& [path, field] : {std::pair{&m_rewardBtnPref, "m_rewardBtnPref"},
                                      {&m_rewardNormalViewPref, "m_rewardNormalViewPref"},
                                      {&m_rewardSkinViewPref, "m_rewardSkinViewPref"},
                                      {&m_rewardThemeViewPref, "m_rewardThemeViewPref"},
                                      {&m_guideSkipAdsPopUp, "m_guideSkipAdsPopUp"}})
        context.Load<Engine::Prefab>(*path, field);
}

void MT_UIPopUpReward::Awake() {
    UI::MT_UIPopUp::Awake();
    // The tables are checked and mended as they load, so a draw always has a pack per chest.
    m_data = MT_RewardPackData::Load(m_dataPath);
    Connect(m_btnAds, &MT_UIPopUpReward::OnClickAdsButton);
    Connect(m_btnSkipAds, &MT_UIPopUpReward::OnClickSkipAds);
}

void MT_UIPopUpReward::Connect(const Engine::NodeRef& button, void (MT_UIPopUpReward::*handler)()) {
    if (auto* target = ReferencedComponent<Engine::Button>(button))
        target->OnClick().Connect([this, handler] { (this->*handler)(); });
}

void MT_UIPopUpReward::SetShown(const Engine::NodeRef& node, bool shown) {
    if (Engine::Node* target = node.Get())
        target->SetActive(shown);
}

// Null when the popup has no key bar; callers test for it and carry on without one.
UIKeyCollected* MT_UIPopUpReward::KeyBar() const {
    return ReferencedComponent<UIKeyCollected>(m_keyCollected);
}

// Setting up.

void MT_UIPopUpReward::Setup(std::function<void()> onClosePopup) {
    m_onClosePopup = std::move(onClosePopup);
    if (UIKeyCollected* keys = KeyBar())
        keys->SetUp(KEYS_PER_OFFER);
    // A reveal still pending from an earlier opening would put the close button over the new
    // chests.
    StopCloseButtonReveal();
    m_isViewingAds = false;
    SetShown(CloseButton(), false);
    SetShown(m_btnAds, false);
    SetShown(m_btnSkipAds, false);

    MT_RewardList list = m_data.GetListReward(ProfileManager::Instance()->MT_RewardTimes());
    m_packs = std::move(list.packs);
    // Keeps the index inside the list: with 9 packs, a best of 12 becomes 8. For an empty list the
    // inner max raises the upper bound from -1 to 0, because std::clamp requires the low bound not
    // to exceed the high one.
    m_best = std::clamp(list.best, 0, std::max(static_cast<int>(m_packs.size()) - 1, 0));
    m_rewardIndexCurrent = 0;

    // A popup opened again starts with a new row.
    ClearChests();
    // Without a content node the chests hang directly under the popup's own node.
    Engine::Node* content = m_content ? m_content.Get() : GetNode();
    const int count = static_cast<int>(m_packs.size());
    // At least one column, since the count is divided by this below.
    const int columns = std::max(m_chestColumns, 1);
    // Rounds up, so a partly filled last row counts: 7 chests in 3 columns give (7 + 2) / 3 = 3
    // rows.
    const int rows = (count + columns - 1) / columns;
    m_listRewardBtns.reserve(m_packs.size());
    for (int i = 0; i < count; ++i) {
        std::string error;
        Engine::Node* chest = Engine::Prefab::Instantiate(m_rewardBtnPref, content, &error);
        auto* button = chest ? chest->GetComponent<MT_RewardButton>() : nullptr;
        // The prefab may fail to load or may lack the button component; in the second case the
        // node already exists and has to be destroyed. All chests share one prefab, so the row
        // ends at the first failure.
        if (!button) {
            Engine::Log::Error("reward chest: the chest '" + m_rewardBtnPref + "' does not load: " + error);
            if (chest)
                Engine::Node::Destroy(chest);
            break;
        }
        // The row is laid out in a grid centred on the content, each row centred on its own.
        const int row = i / columns;
        // With 7 chests in 3 columns, the last row holds min(3, 7 - 6) = 1 chest. Its x is (0 - 0)
        // * width, the centre, while a full row gets -1, 0 and 1 widths.
        const int inRow = std::min(columns, count - row * columns);
        const float x = (static_cast<float>(i % columns) - static_cast<float>(inRow - 1) / 2) * m_chestCell.x;
        // Rows run downwards from the top: 3 rows sit at 1, 0 and -1 cell heights. The division is
        // done in floats, so 2 rows land at 0.5 and -0.5.
        const float y = (static_cast<float>(rows - 1) / 2 - static_cast<float>(row)) * m_chestCell.y;
        chest->SetName("Chest" + std::to_string(i));
        Engine::RectTransform::Require(*chest).SetAnchoredPosition({x, y});
        chest->SetLocalRotation(0);
        // Starts at zero size so that a chest stays invisible through its delay and then grows.
        // The delay rises with the index, which makes the chests appear one after another.
        chest->SetLocalScale({0, 0, 1});
        Engine::Tween::Scale(chest, 1.0f, CHEST_APPEAR_SECONDS)
            .SetEase(Engine::Ease::OutBack)
            .SetDelay(CHEST_APPEAR_STEP * static_cast<float>(i));
        // The index names the tapped chest, not its prize; OpenPack picks the prize by the order
        // of opening.
        button->Setup(i, [this](int index) { OpenPack(index); });
        m_listRewardBtns.push_back(button);
    }
    // m_best is 0 for an empty list, which would be out of range here without this test.
    if (!m_packs.empty())
        ShowBestPrize(m_packs[static_cast<std::size_t>(m_best)]);
}

// Hiding a chest first keeps it off screen even if its removal comes later. The list is emptied at
// the end so that no pointer to a destroyed chest remains.
void MT_UIPopUpReward::ClearChests() {
    for (MT_RewardButton* button : m_listRewardBtns) {
        Engine::Node* chest = button->GetNode();
        chest->SetActive(false);
        Engine::Node::Destroy(chest);
    }
    m_listRewardBtns.clear();
}

// Display only: the pack is advertised, and nothing is granted until a chest is opened. One of the
// three views is on at a time, the normal one standing for coins, stars and free skips.
void MT_UIPopUpReward::ShowBestPrize(const MT_RewardPack& pack) {
    SetShown(m_bestSkinPrize, pack.type == MT_RewardType::Skin);
    SetShown(m_bestThemeReward, pack.type == MT_RewardType::Theme);
    const bool normal = pack.type != MT_RewardType::Skin && pack.type != MT_RewardType::Theme;
    SetShown(m_bestNormalReward, normal);
    switch (pack.type) {
    case MT_RewardType::Skin:
        MT_RewardSkinView::DressCat(m_catAnim, pack.itemName);
        break;
    case MT_RewardType::Theme:
        if (auto* theme = ReferencedComponent<MT_RewardThemeView>(m_bestThemeReward))
            theme->ShowRewardOnly(m_data.GetPreviewThemeBG(pack));
        break;
    default:
        if (auto* view = ReferencedComponent<MT_RewardNormalView>(m_bestNormalReward))
            view->ShowRewardNoneResize(m_data.GetIcon(pack), pack.amount);
        break;
    }
}

// Opening.

void MT_UIPopUpReward::OpenPack(int btnIndex) {
    ProfileManager* profile = ProfileManager::Instance();
    // Tests for keys and remaining packs come before any change, so a refused tap costs nothing
    // and plays no sound.
    if (profile->MT_KeyCollected() <= 0 || AllOpened() || btnIndex < 0 ||
        btnIndex >= static_cast<int>(m_listRewardBtns.size()))
        return;
    MT_RewardButton& chest = *m_listRewardBtns[static_cast<std::size_t>(btnIndex)];
    if (chest.IsOpened())
        return;
    SoundManager::Instance()->PlaySound(SoundManager::MT_OPEN_PRIZE);
    // The prize depends on how many chests have been opened, not on which one was tapped: a first
    // tap on chest 5 gets pack 0, a second on chest 2 gets pack 1.
    const MT_RewardPack pack = m_packs[static_cast<std::size_t>(m_rewardIndexCurrent)];
    ++m_rewardIndexCurrent;
    chest.DisableDefaultImg();
    // The checks below read the count from the profile, so whichever branch runs must have lowered
    // it there by then.
    if (UIKeyCollected* keys = KeyBar())
        keys->DecreaseKey();
    else
        profile->SetMT_KeyCollected(profile->MT_KeyCollected() - 1);

    if (AllOpened() && profile->MT_KeyCollected() > 0) {
        // Keys from the offer beyond the chests left belong to this popup only.
        profile->SetMT_KeyCollected(0);
        if (UIKeyCollected* keys = KeyBar())
            keys->SetUp(0);
    }
    // Comes after leftover keys are dropped, so the last chest reaches ShowButtons, and with it
    // the close button, even if keys remained.
    if (profile->MT_KeyCollected() == 0)
        ShowButtons();

    Engine::Node* view = nullptr;
    switch (pack.type) {
    case MT_RewardType::Skin:
        view = CollectSkin(pack, chest);
        break;
    case MT_RewardType::Theme:
        view = CollectTheme(pack, chest);
        break;
    case MT_RewardType::Coin:
        view = CollectCoin(pack, chest);
        break;
    case MT_RewardType::Star:
        view = CollectStar(pack, chest);
        break;
    case MT_RewardType::FreeSkip:
        view = CollectSkipAds(pack, chest);
        break;
    }
    // The reveal is a child of its chest and moves behind no sibling there. It is null when its
    // prefab failed to load, but the prize has been granted all the same.
    if (view)
        view->SetAsLastSibling();
    // Saved after the key is spent and the prize added, so this write holds both.
    profile->SaveLocalUserData(true);
}

// Creates the reveal as a child of the opened chest. A failure is logged and returned as null,
// which the Collect methods accept.
Engine::Node* MT_UIPopUpReward::CreateView(const std::string& prefabPath, MT_RewardButton& rewardBtn) const {
    std::string error;
    Engine::Node* view = Engine::Prefab::Instantiate(prefabPath, rewardBtn.GetNode(), &error);
    if (!view) {
        Engine::Log::Error("reward chest: the reveal '" + prefabPath + "' does not load: " + error);
        return nullptr;
    }
    Engine::RectTransform::Require(*view).SetAnchoredPosition({0, 0});
    return view;
}

// For a skin, pack.amount is the id to unlock and not a quantity, while pack.itemName selects the
// look. As in the other Collect methods, the grant comes before the reveal, so a missing view
// costs the player no prize.
Engine::Node* MT_UIPopUpReward::CollectSkin(const MT_RewardPack& pack, MT_RewardButton& rewardBtn) {
    ProfileManager::Instance()->UnlockMewtuneSkin(pack.amount);
    // The skin is worn from now on, by every cat that shows the current one.
    CatSkinController::CurrentSkin = pack.itemName;
    Engine::Node* view = CreateView(m_rewardSkinViewPref, rewardBtn);
    if (auto* skin = view ? view->GetComponent<MT_RewardSkinView>() : nullptr)
        skin->ShowReward(pack.itemName);
    return view;
}

// Here too pack.amount is an id. The theme is unlocked but not applied, unlike a skin, which is
// put on at once.
Engine::Node* MT_UIPopUpReward::CollectTheme(const MT_RewardPack& pack, MT_RewardButton& rewardBtn) {
    ProfileManager::Instance()->UnlockMewtuneTheme(pack.amount);
    Engine::Node* view = CreateView(m_rewardThemeViewPref, rewardBtn);
    if (auto* theme = view ? view->GetComponent<MT_RewardThemeView>() : nullptr)
        theme->ShowReward(m_data.GetPreviewThemeBG(pack));
    return view;
}

Engine::Node* MT_UIPopUpReward::CollectCoin(const MT_RewardPack& pack, MT_RewardButton& rewardBtn) {
    ProfileManager* profile = ProfileManager::Instance();
    profile->CurrencyCoinEarn(pack.amount, CHEST_SOURCE, 0);
    UI::UIUserInformation::ShowProfileValue(CurrencyType::Coin);
    // The routine waits on its own, so the reveal below is created without waiting for the sound.
    StartRoutine(PrizeSound());
    Engine::Node* view = CreateView(m_rewardNormalViewPref, rewardBtn);
    if (auto* normal = view ? view->GetComponent<MT_RewardNormalView>() : nullptr)
        normal->ShowReward(m_data.IconCoin(), pack.amount);
    return view;
}

Engine::Node* MT_UIPopUpReward::CollectStar(const MT_RewardPack& pack, MT_RewardButton& rewardBtn) {
    ProfileManager* profile = ProfileManager::Instance();
    // Stars are added by reading and writing the total: 10 held and a pack of 5 give 15.
    profile->SetStarCollected(profile->StarCollected() + pack.amount);
    UI::UIUserInformation::ShowProfileValue(CurrencyType::Star);
    StartRoutine(PrizeSound());
    Engine::Node* view = CreateView(m_rewardNormalViewPref, rewardBtn);
    if (auto* normal = view ? view->GetComponent<MT_RewardNormalView>() : nullptr)
        normal->ShowReward(m_data.IconStar(), pack.amount);
    return view;
}

Engine::Node* MT_UIPopUpReward::CollectSkipAds(const MT_RewardPack& pack, MT_RewardButton& rewardBtn) {
    ProfileManager* profile = ProfileManager::Instance();
    profile->CurrencyFreeskipEarn(pack.amount, CHEST_SOURCE, 0);
    UI::UIUserInformation::ShowProfileValue(CurrencyType::SkipAd);
    // Tickets use the longer routine, which may go on to explain how they are used.
    StartRoutine(PrizeSoundThenGuide());
    Engine::Node* view = CreateView(m_rewardNormalViewPref, rewardBtn);
    if (auto* normal = view ? view->GetComponent<MT_RewardNormalView>() : nullptr)
        normal->ShowReward(m_data.IconSkipAds(), pack.amount);
    return view;
}

Engine::Routine MT_UIPopUpReward::PrizeSound() {
    co_await Engine::WaitForSeconds(PRIZE_SOUND_DELAY);
    SoundManager::Instance()->PlaySound(SoundManager::MT_TAKE_COIN);
}

Engine::Routine MT_UIPopUpReward::PrizeSoundThenGuide() {
    co_await Engine::WaitForSeconds(PRIZE_SOUND_DELAY);
    SoundManager::Instance()->PlaySound(SoundManager::MT_TAKE_COIN);
    // Checked before the second wait so that a player who knows the guide does not start it.
    if (UI::UIGuideSkipAds::IsSeen())
        co_return;
    co_await Engine::WaitForSeconds(GUIDE_DELAY);
    // Read again: a guide opened by an earlier ticket may have closed meanwhile.
    if (UI::UIGuideSkipAds::IsSeen() || m_guideSkipAdsPopUp.empty())
        co_return;
    if (UI::UIPopUpManager* popups = UI::UIPopUpManager::Instance())
        popups->CreatePopUp(m_guideSkipAdsPopUp, UI::PopUpAppearType::None,
                            UI::UIPopUpManager::DEFAULT_APPEAR_SECONDS, {}, true, false, false);
}

// More keys.

void MT_UIPopUpReward::ShowButtons() {
    // There is one handle for the reveal. Starting a second routine without stopping the first
    // would lose track of it, and GiveKeys could no longer cancel it.
    StopCloseButtonReveal();
    if (AllOpened()) {
        SetShown(m_btnAds, false);
        SetShown(m_btnSkipAds, false);
        SetShown(CloseButton(), true);
        return;
    }
    // A player holding a ticket is offered the ticket button in place of the ad button; the two
    // are not shown together.
    const bool hasTicket = ProfileManager::Instance()->FreeSkipAds() > 0;
    SetShown(m_btnAds, !hasTicket);
    SetShown(m_btnSkipAds, hasTicket);
    // While more keys are on offer the close button comes after a delay; with all chests opened,
    // above, it appears at once.
    m_closeButtonReveal = StartRoutine(RevealCloseButton());
}

Engine::Routine MT_UIPopUpReward::RevealCloseButton() {
    co_await Engine::WaitForSeconds(CLOSE_BUTTON_DELAY);
    SetShown(CloseButton(), true);
}

void MT_UIPopUpReward::StopCloseButtonReveal() {
    StopRoutine(m_closeButtonReveal);
}

void MT_UIPopUpReward::GiveKeys() {
    // Stopped before the button is hidden, or a pending reveal would show it again over chests
    // that can now be opened.
    StopCloseButtonReveal();
    SetShown(m_btnAds, false);
    SetShown(m_btnSkipAds, false);
    SetShown(CloseButton(), false);
    ProfileManager* profile = ProfileManager::Instance();
    // Sets the count instead of adding to it, which loses nothing because both callers refuse to
    // start while keys are left.
    profile->SetMT_KeyCollected(KEYS_PER_OFFER);
    // Saved at once, so keys paid for with an ad or a ticket survive a quit before the next chest.
    profile->SaveLocalUserData(true);
    if (UIKeyCollected* keys = KeyBar())
        keys->SetUp(KEYS_PER_OFFER);
}

void MT_UIPopUpReward::OnClickAdsButton() {
    SoundManager::Instance()->PlayButtonSound();
    if (m_isViewingAds || AllOpened() || ProfileManager::Instance()->MT_KeyCollected() > 0)
        return;
    // Set before the call, so that a callback made during the call itself still leaves the flag
    // cleared.
    m_isViewingAds = true;
    // All three callbacks clear m_isViewingAds, since both offer buttons ignore taps while it is
    // set. The first one alone gives keys.
    AdsManager::Instance()->ViewRewardedVideo(
        [this] {
            m_isViewingAds = false;
            TrackingManager::Instance()->LogAdsRewarded(AdsManager::MEWTUNE_CHEST);
            GiveKeys();
        },
        [this] { m_isViewingAds = false; }, [this] { m_isViewingAds = false; }, true,
        AdsManager::MEWTUNE_CHEST, GetNode());
}

void MT_UIPopUpReward::OnClickSkipAds() {
    SoundManager::Instance()->PlayButtonSound();
    ProfileManager* profile = ProfileManager::Instance();
    // The ticket count is read again at the tap, because it may have changed since the button was
    // shown.
    if (m_isViewingAds || AllOpened() || profile->MT_KeyCollected() > 0 || profile->FreeSkipAds() <= 0)
        return;
    // Spent before GiveKeys, whose save then records the lost ticket and the new keys together.
    profile->CurrencyFreeskipSpend(1, CHEST_SOURCE, 0);
    UI::UIUserInformation::ShowProfileValue(CurrencyType::SkipAd);
    GiveKeys();
}

// Closing.

void MT_UIPopUpReward::ClosePopUp(bool hasSound, bool closeByButtonBack) {
    // The back key leaves the chests only as the close button does: once it shows, never
    // over chests still to open.
    if (closeByButtonBack) {
        // Asks for visibility in the whole hierarchy, so a close button under a hidden parent does
        // not count as showing.
        const Engine::Node* close = CloseButton().Get();
        if (!close || !close->ActiveInHierarchy())
            return;
    }
    StopCloseButtonReveal();
    // The exchange empties the member before the call, so the callback runs once even if it closes
    // the popup again or a second close follows.
    if (std::function<void()> onClose = std::exchange(m_onClosePopup, {}))
        onClose();
    UI::MT_UIPopUp::ClosePopUp(hasSound, closeByButtonBack);
}

void MT_UIPopUpReward::TrackingShowPopup() {
    TrackingManager::Instance()->LogEvent(TrackingEventName::POPUP_MEWTUNE_CHEST_SHOW);
}

void MT_UIPopUpReward::TrackingClosePopup() {
    TrackingManager::Instance()->LogEvent(TrackingEventName::POPUP_MEWTUNE_CHEST_CLOSE);
}

} // namespace Quillfen::Purrvale::Mewtune
