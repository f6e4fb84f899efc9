/*
 * Prepares an offer of one or two locked items, takes coins or watched ads for it, unlocks the
 * item and reports the answer through the callback given with it. The two callbacks are the state
 * everything turns on: while the skin's is set the skin is on offer, once it is empty the theme
 * is, and with both empty nothing is. InitReferences has to run before a Setup call, because the
 * ad total is worked out from the managers' counts. Each Setup call clears the last offer, stores
 * the new one and then dresses the views; the clicks after it end in an answer, and SetupNextItem
 * carries a pair on to its theme.
 */
#include "game/gameplay/MT_UIPopUpTakeItem.h"

#include <algorithm>
#include <utility>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundManager.h"
#include "game/cosmetics/MT_Skin.h"
#include "game/cosmetics/MT_Theme.h"
#include "game/cosmetics/SkinManager.h"
#include "game/cosmetics/ThemeManager.h"
#include "game/data/ProfileManager.h"
#include "game/gameplay/MT_ItemBaseButton.h"
#include "game/records/CurrencyType.h"
#include "game/services/ads/AdsManager.h"
#include "game/services/ads/UIButtonAdsMultiView.h"
#include "game/ui/ReferencedComponent.h"
#include "game/ui/UICatAnimPreview.h"
#include "game/ui/UIPopUpManager.h"
#include "game/ui/UIUserInformation.h"

namespace Quillfen::Purrvale::Mewtune {

using UI::CheckReferencedComponent;
using UI::ReferencedComponent;

namespace {

// Ads are how every price other than coins is paid here.
bool IsPaidByAds(const MT_ItemBaseShop& item) {
    return item.price.payType != PayType::Coin;
}

std::string Progress(int done, int total) {
    return std::to_string(done) + "/" + std::to_string(total);
}

} // namespace

void MT_UIPopUpTakeItem::OnPrefabLoaded(Engine::ComponentLoadContext& context) {
    UI::MT_UIPopUp::OnPrefabLoaded(context);
    CheckReferencedComponent<Engine::Button>(m_btnFree, "m_btnFree", "Button", context);
    CheckReferencedComponent<Engine::Button>(m_btnClose, "m_btnClose", "Button", context);
    CheckReferencedComponent<UIButtonAdsMultiView>(m_btnAds, "m_btnAds", "UIButtonAdsMultiView", context);
    CheckReferencedComponent<Engine::Text>(m_txtPrice, "m_txtPrice", "Text", context);
    CheckReferencedComponent<Engine::Text>(m_txtCount, "m_txtCount", "Text", context);
    CheckReferencedComponent<UI::UICatAnimPreview>(m_catPreview, "m_catPreview", "UICatAnimPreview", context);
    CheckReferencedComponent<Engine::Image>(m_imgPreviewTheme, "m_imgPreviewTheme", "Image", context);
}

// The ad button is not wired here: SetupAdsButton gives it its action together with a placement,
// which changes with the item on offer.
void MT_UIPopUpTakeItem::Start() {
    Connect(m_btnClose, &MT_UIPopUpTakeItem::OnClickNothankButton);
    Connect(m_btnFree, &MT_UIPopUpTakeItem::OnClickFreeButton);
}

void MT_UIPopUpTakeItem::Connect(const Engine::NodeRef& button, void (MT_UIPopUpTakeItem::*handler)()) {
    if (auto* target = ReferencedComponent<Engine::Button>(button))
        target->OnClick().Connect([this, handler] { (this->*handler)(); });
}

void MT_UIPopUpTakeItem::SetShown(const Engine::NodeRef& node, bool shown) {
    SetShown(node.Get(), shown);
}

// The views pass a parent node straight in, so a null node is simply ignored.
void MT_UIPopUpTakeItem::SetShown(Engine::Node* node, bool shown) {
    if (node)
        node->SetActive(shown);
}

void MT_UIPopUpTakeItem::SetText(const Engine::NodeRef& node, const std::string& text) {
    if (auto* label = ReferencedComponent<Engine::Text>(node))
        label->SetText(text);
}

// Only the addresses are kept, so both managers must outlive the popup's use of them. Without them
// no ads are counted in the total and both pay buttons return before charging.
void MT_UIPopUpTakeItem::InitReferences(SkinManager& skinManager, ThemeManager& themeManager) {
    m_skinManager = &skinManager;
    m_themeManager = &themeManager;
}

// Preparing an offer.

void MT_UIPopUpTakeItem::ResetReferences(const MT_ItemBaseShop& skin, const MT_ItemBaseShop& theme) {
    // The last offer is cleared completely before a new one is stored. A leftover m_takeSkin would
    // turn a theme-only offer into a skin offer, since IsOfferingSkin looks at that callback
    // alone.
    m_itemSkin = m_itemTheme = MT_ItemBaseShop::Null;
    m_skinBtn = m_themeBtn = nullptr;
    m_takeSkin = nullptr;
    m_takeTheme = nullptr;
    m_adsViewed = 0;
    m_totalAds = 0;
    // Stars are paid in ads here too, so they count; ads watched earlier (in the shop, or in
    // an earlier offer) are taken off.
    if (IsPaidByAds(skin) && m_skinManager)
        m_totalAds += std::max(0, skin.price.amount - m_skinManager->ViewedCount(skin.id));
    // For a skin priced at 5 ads with 2 watched and a theme priced at 3 with none, the total is 3
    // + 3 = 6 and the button starts at "0/6". The floor of zero keeps an item watched beyond its
    // price from eating into the other one's share.
    if (IsPaidByAds(theme) && m_themeManager)
        m_totalAds += std::max(0, theme.price.amount - m_themeManager->ViewedCount(theme.id));
    ShowAdsProgress();
}

void MT_UIPopUpTakeItem::ShowAdsProgress() {
    if (auto* ads = ReferencedComponent<UIButtonAdsMultiView>(m_btnAds))
        ads->UpdateAdsViewed(Progress(m_adsViewed, m_totalAds));
}

// The action is the same for both items, as OnClickAdsButton works out at the click which one is
// on offer; only the placement differs. That is why a pair calls this again when it moves to the
// theme.
void MT_UIPopUpTakeItem::SetupAdsButton(const char* placement) {
    if (auto* ads = ReferencedComponent<UIButtonAdsMultiView>(m_btnAds))
        ads->SetupAction([this] { OnClickAdsButton(); }, {}, {}, true, placement);
}

// Keeps its own copy of the item's price and id, so the caller's skin need not stay alive. Storing
// the callback is what puts the skin on offer.
void MT_UIPopUpTakeItem::SetupTakeSkinActions(const MT_Skin& skin, TakeCallback takeSkin,
                                              MT_ItemBaseButton* skinBtn) {
    m_itemSkin = skin.itemBase;
    m_skinBtn = skinBtn;
    m_takeSkin = std::move(takeSkin);
    SetupAdsButton(AdsManager::MEWTUNE_UNLOCK_CAT);
}

void MT_UIPopUpTakeItem::SetupTakeThemeActions(const MT_Theme& theme, TakeCallback takeTheme,
                                               MT_ItemBaseButton* themeBtn) {
    m_itemTheme = theme.itemBase;
    m_themeBtn = themeBtn;
    m_takeTheme = std::move(takeTheme);
    SetupAdsButton(AdsManager::MEWTUNE_UNLOCK_THEME);
}

// Exactly one of the two pay buttons is left showing. The price text is written for coins only;
// the ad button carries its own count.
void MT_UIPopUpTakeItem::SetupButtons(const MT_ItemBaseShop& itemBase) {
    if (!IsPaidByAds(itemBase)) {
        SetText(m_txtPrice, std::to_string(itemBase.price.amount));
        SetShown(m_btnFree, true);
        SetShown(m_btnAds, false);
    } else {
        SetShown(m_btnFree, false);
        SetShown(m_btnAds, true);
    }
}

// `skin` is read only when the view is active, so a theme-only offer can pass an empty one.
void MT_UIPopUpTakeItem::SetupSkinView(bool isActive, const MT_Skin& skin) {
    if (isActive) {
        if (auto* cat = ReferencedComponent<UI::UICatAnimPreview>(m_catPreview))
            cat->ChangeSkin(skin.skinName);
    }
    // The cat's view holds more than the cat (what it sits on): it goes with it.
    SetShown(m_catPreview, isActive);
    if (Engine::Node* cat = m_catPreview.Get())
        SetShown(cat->Parent(), isActive);
}

void MT_UIPopUpTakeItem::SetupThemeView(bool isActive, const MT_Theme& theme) {
    Engine::Node* preview = m_imgPreviewTheme.Get();
    if (!preview)
        return;
    // The sprite is loaded only for a view that will show. Showing and hiding is done on the
    // parent, which is the whole theme view; the image's own active state is left alone.
    if (isActive)
        if (auto* image = preview->GetComponent<Engine::Image>())
            image->SetSprite(ThemeManager::GetPreviewBG(theme.name));
    SetShown(preview->Parent(), isActive);
}

// With an offset of 200 a pair puts the cat's view at x = -200 and the theme's at x = 200, while a
// single offer puts both at 0, the hidden one included. The height set in the prefab is kept. Both
// views are placed every time, so a single offer after a pair returns to the centre.
void MT_UIPopUpTakeItem::LayoutViews(bool both) {
    const std::pair<Engine::Node*, float> views[] = {
        {m_catPreview.Get() ? m_catPreview.Get()->Parent() : nullptr, -m_pairOffsetX},
        {m_imgPreviewTheme.Get() ? m_imgPreviewTheme.Get()->Parent() : nullptr, m_pairOffsetX}};
    for (const auto& [view, x] : views)
        if (auto* rect = view ? view->GetComponent<Engine::RectTransform>() : nullptr)
            rect->SetAnchoredPosition({both ? x : 0.0f, rect->AnchoredPosition().y});
}

void MT_UIPopUpTakeItem::ShowDots(bool shown) {
    for (const Engine::NodeRef* dot : {&m_skinDot, &m_themeDot})
        if (Engine::Node* node = dot->Get()) {
            // The filled dot is put out even when the row is shown, because an earlier pair may
            // have left it lit; SetupNextItem lights the skin's again.
            node->SetActive(false);
            SetShown(node->Parent(), shown);
        }
}

// The offer sequences.

void MT_UIPopUpTakeItem::SetupTakeSkin(const MT_Skin& skin, TakeCallback takeSkin,
                                       MT_ItemBaseButton* skinBtn) {
    // Must come before the actions are set, as it empties the callbacks they store.
    ResetReferences(skin.itemBase, MT_ItemBaseShop::Null);
    SetupTakeSkinActions(skin, std::move(takeSkin), skinBtn);
    SetShown(m_txtCount, false);
    ShowDots(false);
    SetupSkinView(true, skin);
    SetupThemeView(false, MT_Theme::Null);
    LayoutViews(false);
    SetupButtons(skin.itemBase);
}

void MT_UIPopUpTakeItem::SetupTakeTheme(const MT_Theme& theme, TakeCallback takeTheme,
                                        MT_ItemBaseButton* themeBtn) {
    // Leaves the skin's callback empty, so every click from here on goes to the theme.
    ResetReferences(MT_ItemBaseShop::Null, theme.itemBase);
    SetupTakeThemeActions(theme, std::move(takeTheme), themeBtn);
    SetShown(m_txtCount, false);
    ShowDots(false);
    SetupSkinView(false, MT_Skin{});
    SetupThemeView(true, theme);
    LayoutViews(false);
    SetupButtons(theme.itemBase);
}

void MT_UIPopUpTakeItem::SetupTakeBoth(const MT_Skin& skin, TakeCallback takeSkin, MT_ItemBaseButton* skinBtn,
                                       const MT_Theme& theme, TakeCallback takeTheme,
                                       MT_ItemBaseButton* themeBtn) {
    // Both items go in together so that the ad total spans the pair; an item priced in coins adds
    // nothing to it.
    ResetReferences(skin.itemBase, theme.itemBase);
    // The theme first, so the ad button is left with the skin's placement.
    SetupTakeThemeActions(theme, std::move(takeTheme), themeBtn);
    SetupTakeSkinActions(skin, std::move(takeSkin), skinBtn);
    SetText(m_txtCount, "0/2");
    SetShown(m_txtCount, true);
    ShowDots(true);
    SetupSkinView(true, skin);
    SetupThemeView(true, theme);
    LayoutViews(true);
    // The skin is answered first, so the button shown follows the skin's price even when the theme
    // is paid another way.
    SetupButtons(skin.itemBase);
}

// The ad counters are not reset, since they run across the pair: with 3 of 6 watched at the switch
// the button stays at "3/6" and the next ad makes it "4/6".
void MT_UIPopUpTakeItem::SetupNextItem() {
    SetText(m_txtCount, "1/2");
    SetShown(m_skinDot, true);
    // Puts the theme on offer. Answer has emptied this already when the skin was answered there,
    // but a direct call must not leave the skin in front.
    m_takeSkin = nullptr;
    SetupAdsButton(AdsManager::MEWTUNE_UNLOCK_THEME);
    SetupButtons(m_itemTheme);
}

// The answers.

void MT_UIPopUpTakeItem::Answer(bool taken) {
    // Taken out before it runs: the shop's answer moves the popup on (clearing the skin's
    // callback) or closes it, and an item is answered once.
    TakeCallback answer =
        m_takeSkin ? std::exchange(m_takeSkin, nullptr) : std::exchange(m_takeTheme, nullptr);
    // The local copy keeps the callback alive while it runs, whatever happens to the members
    // meanwhile. With both callbacks already used, an extra call does nothing.
    if (answer)
        answer(taken);
}

void MT_UIPopUpTakeItem::OnClickNothankButton() {
    SoundManager::Instance()->PlayButtonSound();
    // On the first step of a pair this declines both.
    if (TakeCallback takeSkin = std::exchange(m_takeSkin, nullptr))
        takeSkin(false);
    // If the skin's answer leads to SetupNextItem, that leaves m_takeTheme in place, so the theme
    // is still here to be declined in the same press.
    if (TakeCallback takeTheme = std::exchange(m_takeTheme, nullptr))
        takeTheme(false);
}

void MT_UIPopUpTakeItem::ClosePopUp(bool hasSound, bool closeByButtonBack) {
    // Closing outright would leave the shop waiting for an answer. Declining empties both
    // callbacks first, so a close requested from within an answer passes this test and reaches the
    // base class.
    if (closeByButtonBack && (m_takeSkin || m_takeTheme)) {
        OnClickNothankButton();
        return;
    }
    UI::MT_UIPopUp::ClosePopUp(hasSound, closeByButtonBack);
}

void MT_UIPopUpTakeItem::OnClickFreeButton() {
    SoundManager::Instance()->PlayButtonSound();
    // Read once at the start, because answering changes which item is on offer.
    const bool isSkin = IsOfferingSkin();
    // A theme needs its callback checked as well: with both callbacks empty nothing is on offer,
    // and a late press must not spend coins.
    if ((isSkin ? !m_skinManager : !m_takeTheme || !m_themeManager))
        return;
    const MT_ItemBaseShop& item = isSkin ? m_itemSkin : m_itemTheme;
    ProfileManager* profile = ProfileManager::Instance();
    // Having exactly the price is enough: at a price of 300, a player with 300 coins pays and one
    // with 299 gets the other popup. The offer stays open in that case, with its callback unused.
    if (profile->Coin() < item.price.amount) {
        if (UI::UIPopUpManager* popups = UI::UIPopUpManager::Instance())
            popups->CreatePopUpNotEnoughCoin();
        return;
    }
    const int id = item.id;
    {
        // The coins and the item are written in one save, so a stop between them loses neither.
        const ProfileManager::SaveBatch batch = profile->BatchSaves();
        if (isSkin) {
            profile->CurrencyCoinSpend(item.price.amount, SPEND_SKIN, 0);
            m_skinManager->UnlockSkin(id);
        } else {
            profile->CurrencyCoinSpend(item.price.amount, SPEND_THEME, 0);
            m_themeManager->UnlockTheme(id);
        }
    }
    // The block above has ended the batch by now, so the display and the shop's callback come
    // after the payment and the unlock.
    UI::UIUserInformation::ShowProfileValue(CurrencyType::Coin);
    // Comes after the unlock because the shop expects a taken item to be owned when it hears the
    // answer.
    Answer(true);
}

void MT_UIPopUpTakeItem::OnClickAdsButton() {
    const bool isSkin = IsOfferingSkin();
    if ((isSkin ? !m_skinManager : !m_takeTheme || !m_themeManager))
        return;
    // Counted before the manager is told: its unlock callback may move the popup to the theme, and
    // the label should already include this ad.
    ++m_adsViewed;
    ShowAdsProgress();
    UI::UIUserInformation::ShowProfileValue(CurrencyType::SkipAd);
    // Chosen now and captured by value, so the progress goes to this item's card even if the offer
    // has moved on when it is reported.
    MT_ItemBaseButton* shopButton = isSkin ? m_skinBtn : m_themeBtn;
    auto onProgress = [shopButton](const std::string& progress) {
        if (shopButton)
            shopButton->DisplayAdsViewed(progress);
    };
    // The item is answered only when the manager runs this; until then the same item stays on
    // offer and further ads can be watched for it.
    auto onUnlocked = [this] { Answer(true); };
    if (isSkin)
        m_skinManager->ViewAdsSkinSuccessed(m_itemSkin.id, onProgress, onUnlocked);
    else
        m_themeManager->ViewAdsThemeSuccessed(m_itemTheme.id, onProgress, onUnlocked);
}

} // namespace Quillfen::Purrvale::Mewtune
