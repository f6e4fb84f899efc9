#pragma once
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/core/Routine.h"
#include "engine/io/ComponentLoadContext.h"
#include "game/gameplay/ChangedItemState.h"
#include "game/ui/MT_UIPopUp.h"

namespace Engine {
class Sprite;
}

namespace Quillfen::Purrvale::UI {
class UIScroller;
}

namespace Quillfen::Purrvale::Mewtune {

class GameController;
class MT_ItemBaseButton;
class MT_ItemSkinButton;
class MT_ItemThemeButton;
class SkinManager;
class ThemeManager;

// The shop over the start view: two tabs (cat skins, background themes), each a strip of
// cards with page buttons. Tapping an owned item applies it; tapping a locked one previews it
// on the cat or behind the game. Locked items are paid in coins (a price in stars too) or
// unlocked by rewarded videos, free-skip tickets standing in for them.
//
// A coin purchase is saved whole the moment it is paid (coins and item in one save); the
// coins' flight to the card that follows only shows it, and while it flies a cover takes
// every touch and the shop refuses to close, so nothing can be paid twice or left half shown.
//
// The home overlay makes the shop once under its shop parent and shows it again each time,
// so cards, previews and what was bought live as long as the scene. It is not one of the
// popup manager's popups: its close animation hides it itself.
//
// Prefab fields: those of MT_UIPopUp; "m_skinBtnPref", "m_themeBtnPref" (the cards' prefab
// paths), "m_content" (the strip the cards go in, a RectTransform anchored at its left),
// "m_cellWidth" (a card's place in the strip), "m_scroller" (UIScroller), "m_currencyAnimate"
// (an ICurrencyAnimate; optional), "m_touchCover", "m_tabs" (UI_ButtonTab nodes, skins then
// themes), "m_tabOn", "m_tabOff" (sprite paths), "m_colorOn", "m_colorOff", "m_tabPosYOn",
// "m_tabPosYOff", "m_txtPosOn", "m_txtPosOff", "m_imgPreviewFood" (an Image), "m_buyItemFx"
// (a ParticleEffect), "m_selectSkinFx", "m_selectThemeGlow", "m_selectThemeFx" (nodes).
class MT_UIPopUpShop : public UI::MT_UIPopUp {
  public:
    static constexpr const char* CLASS_NAME = "MT_UIPopUpShop";
    static constexpr const char* PATH = "Mewtune/Popup/MT_UI_PopUp_Shop";
    static constexpr Engine::Vec2 SELECT_BTN_MASK{320, 140};
    static constexpr float HAND_BTN_OFFSET = -65;
    static constexpr Engine::Vec3 HAND_ANGLE_OFFSET{0, 0, 180};
    static constexpr float TUT_DELAY = 0.5f;
    // The skin the first-run tutorial has the player choose: a free one.
    static constexpr int TUT_SKIN_ID = 1;
    static constexpr const char* SPEND_COIN_SOUND = "event:/Mewtune/spendCoin";
    // The coins' flight ends well within this; the cover comes off after it even when the
    // flight never reports its end.
    static constexpr float SPEND_ANIMATION_LIMIT = 2.0f;
    // The cards' node names: the prefix and the item's id ("Skin3").
    static constexpr const char* SKIN_CARD = "Skin";
    static constexpr const char* THEME_CARD = "Theme";
    static constexpr int TAB_SKIN = 0;
    static constexpr int TAB_THEME = 1;
    const char* TypeName() const override { return CLASS_NAME; }

    template <class V> void Reflect(V& v) {
        UI::MT_UIPopUp::Reflect(v);
        v("m_skinBtnPref", m_skinBtnPref);
        v("m_themeBtnPref", m_themeBtnPref);
        v("m_content", m_content);
        v("m_cellWidth", m_cellWidth);
        v("m_scroller", m_scroller);
        v("m_currencyAnimate", m_currencyAnimate);
        v("m_touchCover", m_touchCover);
        v("m_tabs", m_tabs);
        v("m_tabOn", m_tabOnPath);
        v("m_tabOff", m_tabOffPath);
        v("m_colorOn", m_colorOn);
        v("m_colorOff", m_colorOff);
        v("m_tabPosYOn", m_tabPosYOn);
        v("m_tabPosYOff", m_tabPosYOff);
        v("m_txtPosOn", m_txtPosOn);
        v("m_txtPosOff", m_txtPosOff);
        v("m_imgPreviewFood", m_imgPreviewFood);
        v("m_buyItemFx", m_buyItemFx);
        v("m_selectSkinFx", m_selectSkinFx);
        v("m_selectThemeGlow", m_selectThemeGlow);
        v("m_selectThemeFx", m_selectThemeFx);
    }
    void OnPrefabLoaded(Engine::ComponentLoadContext& context);

    // Each time the home overlay shows the shop.
    void SetUp(GameController& gameController, SkinManager& skinManager, ThemeManager& themeManager);

    void OnClickTab(int tab);
    void SetViewTabs(int tab);
    void SetUpSkinShop();
    void SetUpThemeShop();

    // Applies an owned item (the applied mark moves to it) and previews any item.
    void SelectSkin(int id);
    void SelectTheme(int id);
    // A coin payment, called as it is saved: the item becomes owned.
    void BuySkinCoin(int id);
    void BuyThemeCoin(int id);
    // One rewarded video (or ticket) towards an item.
    void BuySkinAds(int id);
    void BuyThemeAds(int id);
    // The item shows as owned, is applied and celebrated.
    void UnlockSkinSuccessed(int id);
    void UnlockThemeSuccessed(int id);
    // "mt_buy_item": the payment's show.
    void OnBuyItem(const std::any& sender);
    void BuyItemFailed();

    // The close control: previews of locked items are offered once more, then reverted, and
    // the shop closes. Refused (false) while a payment is being shown or a close is under way.
    bool CheckCloseShop();
    // The answers to the last-chance offer of the previewed locked items (take-item popup):
    // a taken item is owned by then and is kept; a declined one is put back. After the skin
    // of a pair OnTakeNextItem runs; after the last answer the shop closes.
    void TakeSkin(bool taken);
    void TakeTheme(bool taken);
    // Set by whoever opens the last-chance offer, each may be empty: the skin of a pair has
    // been answered and the theme is next; every item has been answered (the offer closes).
    std::function<void()> OnTakeNextItem;
    std::function<void()> OnTakeItemDone;
    void ApplyChanges(ChangedItemState changedSkinState, ChangedItemState changedThemeState);
    void OnCloseShop();
    // Hides the shop; it is shown again at the next opening.
    void ClosePopUp(bool hasSound = true, bool closeByButtonBack = false) override;
    void TrackingShowPopup() override;

    // The first-run step: once the cards exist, the tutorial points at skin TUT_SKIN_ID's
    // select view; choosing it applies that skin, marks the first skin change done and runs
    // `onBackToPlay` (may be empty).
    void TutSelectSkin(std::function<void()> onBackToPlay);

    int CurrentTab() const { return m_currentTab; }
    int SkinSelected() const { return m_skinSelected; }
    int ThemeSelected() const { return m_themeSelected; }
    bool IsBoughtNewTheme() const { return m_isBoughtNewTheme; }
    bool IsTouchCovered() const;
    bool IsClosing() const { return m_isClosing; }
    const std::vector<MT_ItemSkinButton*>& SkinButtons() const { return m_listSkinBtn; }
    const std::vector<MT_ItemThemeButton*>& ThemeButtons() const { return m_listThemeBtn; }
    MT_ItemSkinButton* SkinButton(int id) const;
    MT_ItemThemeButton* ThemeButton(int id) const;

  protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    // Offers the previewed locked items once more before the shop closes. The take-item
    // popup opens here and answers through TakeSkin / TakeTheme; without it, both previews
    // are declined.
    void OfferLockedItems(bool skinLocked, bool themeLocked);
    void FinishTakeAnswers();
    void CreateSkinButtons();
    void CreateThemeButtons();
    void LayOut(const std::vector<Engine::Node*>& cards) const;
    void ShowAppliedMark(const std::vector<MT_ItemBaseButton*>& buttons, int appliedId) const;
    std::vector<MT_ItemBaseButton*> CurrentTabButtons() const;
    void MoveSkinHighlight(int id);
    void MoveThemeHighlight(int id);
    void PlayBuyItemFx(Engine::Node* button);
    void ShowPreviewFood(int themeId);
    void FinishPaymentShow(int payment);
    Engine::Routine PaymentShowLimit(int payment);
    Engine::Routine WaitForSkinButtons(std::function<void()> onBackToPlay);
    void SetTouchCover(bool shown);
    static void SetShown(const Engine::NodeRef& node, bool shown);

    // Scene values.
    std::string m_skinBtnPref;
    std::string m_themeBtnPref;
    Engine::NodeRef m_content;
    float m_cellWidth = 320;
    Engine::NodeRef m_scroller;
    Engine::NodeRef m_currencyAnimate;
    Engine::NodeRef m_touchCover;
    std::vector<Engine::NodeRef> m_tabs;
    std::string m_tabOnPath;
    std::string m_tabOffPath;
    Engine::Color m_colorOn = Engine::Color::White();
    Engine::Color m_colorOff = Engine::Color::White();
    float m_tabPosYOn = 0;
    float m_tabPosYOff = 0;
    Engine::Vec2 m_txtPosOn{};
    Engine::Vec2 m_txtPosOff{};
    Engine::NodeRef m_imgPreviewFood;
    Engine::NodeRef m_buyItemFx;
    Engine::NodeRef m_selectSkinFx;
    Engine::NodeRef m_selectThemeGlow;
    Engine::NodeRef m_selectThemeFx;

    std::shared_ptr<const Engine::Sprite> m_tabOn;
    std::shared_ptr<const Engine::Sprite> m_tabOff;

    // State.
    int m_currentTab = TAB_THEME;
    int m_skinSelected = 0;
    int m_themeSelected = 0;
    std::vector<MT_ItemSkinButton*> m_listSkinBtn;
    std::vector<MT_ItemThemeButton*> m_listThemeBtn;
    GameController* m_gameController = nullptr;
    SkinManager* m_skinManager = nullptr;
    ThemeManager* m_themeManager = nullptr;
    bool m_isBoughtNewTheme = false;
    bool m_isStarted = false;
    bool m_isClosing = false;
    // The payment being shown (its number), so that its end, by the flight or by the time
    // limit, is taken once.
    int m_paymentShown = 0;
    int m_payments = 0;
    std::function<void()> m_paymentDone;
    // The last-chance offer under way: what is still to be answered, and the outcomes.
    bool m_isTakingSkin = false;
    bool m_isTakingTheme = false;
    ChangedItemState m_takeSkinState = ChangedItemState::None;
    ChangedItemState m_takeThemeState = ChangedItemState::None;
};

} // namespace Quillfen::Purrvale::Mewtune
