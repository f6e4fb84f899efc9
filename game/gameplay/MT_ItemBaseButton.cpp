/*
 * Runs a shop card through its life: Setup stores the item and callbacks and puts the card in its
 * owned or locked state, and taps then lead to selecting, paying coins or watching a video. The
 * coin path is settled here, from the balance check to the event that starts the payment
 * animation, while selection and video rewards are passed on to the shop by item id. Derived cards
 * hook into the virtual state methods to add their own look.
 */
#include "game/gameplay/MT_ItemBaseButton.h"

#include <string>
#include <utility>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundManager.h"
#include "game/core/EventDispatcherExtension.h"
#include "game/data/ProfileManager.h"
#include "game/services/ads/UIButtonAdsMultiView.h"
#include "game/ui/ReferencedComponent.h"

namespace Quillfen::Purrvale::Mewtune {

using UI::CheckReferencedComponent;
using UI::ReferencedComponent;

void MT_ItemBaseButton::OnPrefabLoaded(Engine::ComponentLoadContext& context) {
    CheckReferencedComponent<Engine::Button>(m_btnSelectSkin, "m_btnSelectSkin", "Button", context);
    CheckReferencedComponent<Engine::Button>(m_btnCoin, "m_btnCoin", "Button", context);
    CheckReferencedComponent<UIButtonAdsMultiView>(m_btnAds, "m_btnAds", "UIButtonAdsMultiView", context);
    CheckReferencedComponent<Engine::Text>(m_txtPrice, "m_txtPrice", "Text", context);
}

void MT_ItemBaseButton::SetShown(const Engine::NodeRef& node, bool shown) {
    if (Engine::Node* target = node.Get())
        target->SetActive(shown);
}

UIButtonAdsMultiView* MT_ItemBaseButton::AdsView() const {
    return ReferencedComponent<UIButtonAdsMultiView>(m_btnAds);
}

void MT_ItemBaseButton::Start() {
    if (auto* card = ReferencedComponent<Engine::Button>(m_btnSelectSkin))
        card->OnClick().Connect([this] { OnClickSelectSkinBtn(); });
    if (auto* coin = ReferencedComponent<Engine::Button>(m_btnCoin))
        coin->OnClick().Connect([this] { OnClickBtnCoin(); });
}

void MT_ItemBaseButton::OnEnable() {
    // The ad button forgets its offer each time it is hidden (a tab switch), so the offer is
    // made again each time the card shows.
    if (UIButtonAdsMultiView* ads = AdsView()) {
        // The reward handler reads the item and callback only when the reward arrives, so the
        // offer can be made before Setup has filled them in.
        ads->SetupAction([this] { AdsRewarded(); }, {}, {}, true, AdsPlacement());
        ads->RefreshView();
    }
}

void MT_ItemBaseButton::Setup(const MT_ItemBaseShop& item, bool isUnlocked, ItemAction selectItem,
                              ItemAction spendCurrency, ItemAction spendAds,
                              std::function<void()> buyItemFailed, ItemAction itemBought) {
    // Stored before the state is chosen below, because SetBuyButtons reads the price from m_item.
    m_item = item;
    m_isUnlocked = isUnlocked;
    m_selectItem = std::move(selectItem);
    m_spendCurrency = std::move(spendCurrency);
    m_spendAds = std::move(spendAds);
    m_buyItemFailed = std::move(buyItemFailed);
    m_itemBought = std::move(itemBought);
    // Both calls are virtual, so a derived card applies its tint during this Setup too.
    if (isUnlocked) {
        SetBuyedState();
    } else {
        SetBuyButtons(item.price.payType == PayType::Ads);
    }
    // A card leaves Setup unmarked even if its item is the applied one; the mark has to be set
    // afterwards.
    ActiveSelectMark(false);
}

void MT_ItemBaseButton::ActiveSelectMark(bool isActive) {
    SetShown(m_selectedMark, isActive);
    SetShown(m_selectBtnView, !isActive);
}

void MT_ItemBaseButton::DisplayAdsViewed(std::string_view progress) {
    if (UIButtonAdsMultiView* ads = AdsView())
        ads->UpdateAdsViewed(progress);
}

void MT_ItemBaseButton::SetBuyedState() {
    m_isUnlocked = true;
    SetShown(m_btnAds, false);
    SetShown(m_btnCoin, false);
}

void MT_ItemBaseButton::SetBuyButtons(bool isBuyByAds) {
    m_isUnlocked = false;
    if (!isBuyByAds) {
        if (auto* price = ReferencedComponent<Engine::Text>(m_txtPrice))
            price->SetText(std::to_string(m_item.price.amount));
    }
    // One buy button shows and the other hides, so a card reused for another item keeps no button
    // from the last one.
    SetShown(m_btnAds, isBuyByAds);
    SetShown(m_btnCoin, !isBuyByAds);
}

void MT_ItemBaseButton::OnClickSelectSkinBtn() {
    if (m_selectItem)
        m_selectItem(m_item.id);
}

void MT_ItemBaseButton::OnClickBtnCoin() {
    SoundManager::Instance()->PlayButtonSound();
    // An item already paid for is never paid again, whatever taps reach a card whose coin
    // button is on its way out.
    if (m_isUnlocked)
        return;
    ProfileManager* profile = ProfileManager::Instance();
    const int amount = m_item.price.amount;
    // A balance equal to the price is enough: with 100 coins a price of 100 is paid, while 99
    // coins end in m_buyItemFailed with nothing changed.
    if (profile->Coin() < amount) {
        if (m_buyItemFailed)
            m_buyItemFailed();
        return;
    }
    ActiveSelectMark(true);
    SetShown(m_btnCoin, false);
    // Set before the coins are spent and the event goes out, so a further tap stops at the check
    // above while the payment is still being shown.
    m_isUnlocked = true;
    {
        // The coins and the item they buy are saved together.
        const ProfileManager::SaveBatch batch = profile->BatchSaves();
        profile->CurrencyCoinSpend(amount, SPEND_ITEM, 0);
        if (m_spendCurrency)
            m_spendCurrency(m_item.id);
    }
    // Posted after the batch's scope has closed. The listener has to run OnShown when its
    // animation ends, since that is what leads to m_itemBought; the card must still exist then, as
    // the lambda holds a plain pointer to it.
    PostEvent(this, EVENT_BUY_ITEM, std::make_any<BuyItemEvent>(BuyItemEvent{amount, GetNode(), [this] {
                                                                                 BuyItemCoinSuccessed();
                                                                             }}));
}

void MT_ItemBaseButton::BuyItemCoinSuccessed() {
    if (m_itemBought)
        m_itemBought(m_item.id);
}

// Only reports the reward. The card stays locked, with its ad button in place, until SetBuyedState
// is called, which leaves room for items that need several videos.
void MT_ItemBaseButton::AdsRewarded() {
    if (m_spendAds)
        m_spendAds(m_item.id);
}

} // namespace Quillfen::Purrvale::Mewtune
