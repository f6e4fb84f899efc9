#pragma once
#include <functional>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/io/ComponentLoadContext.h"
#include "game/cosmetics/MT_ItemBaseShop.h"

namespace Quillfen {
class UIButtonAdsMultiView;
}

namespace Quillfen::Purrvale::Mewtune {

// A card of the shop: one skin or theme with its preview, the mark of the applied item or
// a prompt to select it, and for a locked item its buy button (coins, also for a price in
// stars, or a rewarded video with the progress made). The shop gives it its callbacks; the
// card pays coins itself and tells the shop.
//
// A coin payment spends the coins and has the shop own the item in one save, before any
// animation plays, so a game stopped at any moment after the tap has both or neither; the
// payment animation that follows only shows it.
//
// Prefab fields: "m_selectedMark", "m_selectBtnView", "m_parentSelectFx" (nodes),
// "m_btnSelectSkin" and "m_btnCoin" (nodes with a Button), "m_btnAds" (a node with a
// UIButtonAdsMultiView), "m_txtPrice" (a Text), "m_lockColor", "m_unlockColor".
class MT_ItemBaseButton : public Engine::Behaviour {
  public:
    static constexpr const char* CLASS_NAME = "MT_ItemBaseButton";
    // The bus event of a coin payment: a BuyItemEvent.
    static constexpr const char* EVENT_BUY_ITEM = "mt_buy_item";
    static constexpr const char* SPEND_ITEM = "mewtune_shop";
    const char* TypeName() const override { return CLASS_NAME; }

    using ItemAction = std::function<void(int id)>;

    // What "mt_buy_item" carries: the coins paid, the paying card's node, and what runs
    // when the payment has been shown.
    struct BuyItemEvent {
        int Amount = 0;
        Engine::Node* Button = nullptr;
        std::function<void()> OnShown;
    };

    template <class V> void Reflect(V& v) {
        v("m_selectedMark", m_selectedMark);
        v("m_selectBtnView", m_selectBtnView);
        v("m_btnSelectSkin", m_btnSelectSkin);
        v("m_btnAds", m_btnAds);
        v("m_btnCoin", m_btnCoin);
        v("m_txtPrice", m_txtPrice);
        v("m_lockColor", m_lockColor);
        v("m_unlockColor", m_unlockColor);
        v("m_parentSelectFx", m_parentSelectFx);
    }
    void OnPrefabLoaded(Engine::ComponentLoadContext& context);

    // `selectItem`: the card was tapped. `spendCurrency`: the coins were spent, the shop owns
    // the item now (in the same save). `spendAds`: a video was watched (or a ticket spent)
    // for it. `buyItemFailed`: too few coins. `itemBought`: the coin payment has been shown,
    // the shop shows the item as owned. Each may be empty.
    virtual void Setup(const MT_ItemBaseShop& item, bool isUnlocked, ItemAction selectItem,
                       ItemAction spendCurrency, ItemAction spendAds, std::function<void()> buyItemFailed,
                       ItemAction itemBought);
    void ActiveSelectMark(bool isActive);
    // The ad button's progress label ("1/3").
    void DisplayAdsViewed(std::string_view progress);
    // Owned: no buy button.
    virtual void SetBuyedState();
    // Locked: the ad button for a price in ads, else the coin button with the price.
    virtual void SetBuyButtons(bool isBuyByAds);
    virtual void OnClickSelectSkinBtn();
    void OnClickBtnCoin();
    virtual void BuyItemCoinSuccessed();
    virtual void AdsRewarded();

    const MT_ItemBaseShop& Item() const { return m_item; }
    int Id() const { return m_item.id; }
    Engine::Node* SelectBtn() const { return m_selectBtnView.Get(); }
    Engine::Node* ParentSelectFx() const { return m_parentSelectFx.Get(); }
    Engine::Node* SelectedMark() const { return m_selectedMark.Get(); }
    Engine::Node* CoinButton() const { return m_btnCoin.Get(); }
    Engine::Node* AdsButton() const { return m_btnAds.Get(); }
    UIButtonAdsMultiView* AdsView() const;

  protected:
    void Start() override;
    void OnEnable() override;

    // The rewarded-video placement of this kind of item.
    virtual std::string_view AdsPlacement() const = 0;

    static void SetShown(const Engine::NodeRef& node, bool shown);

    Engine::Color m_lockColor{0.45f, 0.45f, 0.5f, 1};
    Engine::Color m_unlockColor = Engine::Color::White();
    ItemAction m_selectItem;

  private:
    Engine::NodeRef m_selectedMark;
    Engine::NodeRef m_selectBtnView;
    Engine::NodeRef m_btnSelectSkin;
    Engine::NodeRef m_btnAds;
    Engine::NodeRef m_btnCoin;
    Engine::NodeRef m_txtPrice;
    Engine::NodeRef m_parentSelectFx;

    MT_ItemBaseShop m_item;
    ItemAction m_spendCurrency;
    ItemAction m_spendAds;
    std::function<void()> m_buyItemFailed;
    ItemAction m_itemBought;
    bool m_isUnlocked = false;
};

} // namespace Quillfen::Purrvale::Mewtune
