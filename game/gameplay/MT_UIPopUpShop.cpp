/*
 * Drives a shop with a skin tab and a theme tab, whose cards can be previewed, applied, and bought
 * with coins or ads. SetUp has to hand over the managers before Start runs, since Start reads the
 * profile and opens the first tab. A tap leads to SelectSkin or SelectTheme, which apply an
 * unlocked item but only preview a locked one, so the selected id can differ from the id stored in
 * the profile. Coin payments arrive as events and are shown one at a time under a touch cover.
 * Closing settles those differences: locked previews are offered one last time, and declined ones
 * are rolled back before the shop hides.
 */
#include "game/gameplay/MT_UIPopUpShop.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/anim/ParticleEffect.h"
#include "engine/core/Log.h"
#include "engine/io/Prefab.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/audio/SoundManager.h"
#include "game/core/EventDispatcherExtension.h"
#include "game/core/ScriptLocalization.h"
#include "game/cosmetics/GameDataFilePath.h"
#include "game/cosmetics/SkinManager.h"
#include "game/cosmetics/ThemeManager.h"
#include "game/data/ProfileManager.h"
#include "game/gameplay/GameController.h"
#include "game/gameplay/MT_ItemSkinButton.h"
#include "game/gameplay/MT_ItemThemeButton.h"
#include "game/gameplay/MT_UIHomeController.h"
#include "game/gameplay/MT_UIPopUpTakeItem.h"
#include "game/gameplay/MT_UIPopUpTutorial.h"
#include "game/gameplay/TutManager.h"
#include "game/services/analytics/TrackingEventName.h"
#include "game/services/analytics/TrackingManager.h"
#include "game/ui/ICurrencyAnimate.h"
#include "game/ui/ReferencedComponent.h"
#include "game/ui/UIPopUpManager.h"
#include "game/ui/UIScroller.h"
#include "game/ui/UI_ButtonTab.h"

namespace Quillfen::Purrvale::Mewtune {

using UI::CheckReferencedComponent;
using UI::ReferencedComponent;

namespace {

// Puts `node` under `parent` at its origin, keeping its scale.
void AttachAt(Engine::Node* node, Engine::Node* parent) {
    // Either node may be null: an effect the prefab leaves out, or a card without a slot for it,
    // simply moves nothing.
    if (!node || !parent)
        return;
    node->SetParent(parent, false);
    node->SetLocalPosition({0, 0, 0});
    // A UI node is also placed by its anchored position, so that is zeroed too; otherwise an
    // offset from the previous card could remain.
    if (auto* rect = node->GetComponent<Engine::RectTransform>())
        rect->SetAnchoredPosition({0, 0});
}

// Cards are stored in id order, so the id is the index. With 5 cards, ids 0 to 4 give a card,
// while -1 and 5 give null, which callers must check.
template <class Button> Button* ButtonAt(const std::vector<Button*>& buttons, int id) {
    return id >= 0 && id < static_cast<int>(buttons.size()) ? buttons[static_cast<std::size_t>(id)] : nullptr;
}

} // namespace

// Checks the prefab's references while it loads, so a wrong component type is reported with its
// field name then and not when a player first reaches it.
void MT_UIPopUpShop::OnPrefabLoaded(Engine::ComponentLoadContext& context) {
    UI::MT_UIPopUp::OnPrefabLoaded(context);
    CheckReferencedComponent<UI::UIScroller>(m_scroller, "m_scroller", "UIScroller", context);
    CheckReferencedComponent<Engine::Image>(m_imgPreviewFood, "m_imgPreviewFood", "Image", context);
    CheckReferencedComponent<Engine::ParticleEffect>(m_buyItemFx, "m_buyItemFx", "ParticleEffect", context);
    CheckReferencedComponent<UI::ICurrencyAnimate>(m_currencyAnimate, "m_currencyAnimate", "ICurrencyAnimate",
                                                   context);
    for (const Engine::NodeRef& tab : m_tabs)
        CheckReferencedComponent<UI::UI_ButtonTab>(tab, "m_tabs", "UI_ButtonTab", context);
    if (!m_content)
        context.Fail("field 'm_content': the shop has nowhere to put its cards");
    m_tabOn = context.Load<Engine::Sprite>(m_tabOnPath, "m_tabOn");
    m_tabOff = context.Load<Engine::Sprite>(m_tabOffPath, "m_tabOff");
    // The card templates are checked here so a broken card fails the shop's own load.
    context.Load<Engine::Prefab>(m_skinBtnPref, "m_skinBtnPref");
    context.Load<Engine::Prefab>(m_themeBtnPref, "m_themeBtnPref");
}

void MT_UIPopUpShop::SetShown(const Engine::NodeRef& node, bool shown) {
    if (Engine::Node* target = node.Get())
        target->SetActive(shown);
}

// Keeps plain addresses, so the controller and both managers must outlive their use here. Clearing
// m_isClosing lets a shop that was closed before accept a new close request.
void MT_UIPopUpShop::SetUp(GameController& gameController, SkinManager& skinManager,
                           ThemeManager& themeManager) {
    m_gameController = &gameController;
    m_skinManager = &skinManager;
    m_themeManager = &themeManager;
    m_isClosing = false;
    SetShown(m_buyItemFx, true);
}

void MT_UIPopUpShop::OnEnable() {
    UI::MT_UIPopUp::OnEnable();
    // OnDisable leaves the cover as it was, so a shop hidden in the middle of a payment would come
    // back unable to take touches without this.
    SetTouchCover(false);
    RegisterListener(this, MT_ItemBaseButton::EVENT_BUY_ITEM,
                     EventCallback::Bind<&MT_UIPopUpShop::OnBuyItem>(this));
}

void MT_UIPopUpShop::OnDisable() {
    // Must name the same event and method as the registration in OnEnable, so that a hidden shop
    // no longer answers purchases.
    RemoveListener(this, MT_ItemBaseButton::EVENT_BUY_ITEM,
                   EventCallback::Bind<&MT_UIPopUpShop::OnBuyItem>(this));
    // The shop cannot close while a payment is shown, so only the scene's end hides it then;
    // the item is saved as owned already, and there is nothing left to show it on.
    m_paymentShown = 0;
    // The callback is dropped without being run. With no payment marked as shown, a late timer or
    // animation report fails the number check in FinishPaymentShow and does nothing.
    m_paymentDone = {};
}

void MT_UIPopUpShop::TrackingShowPopup() {
    // Once per shop: the shop is made once a scene and shown again afterwards.
    if (!m_isStarted)
        TrackingManager::Instance()->LogEvent(TrackingEventName::POPUP_MEWTUNE_SHOP_SHOW);
}

void MT_UIPopUpShop::Start() {
    m_isStarted = true;
    // Each tab reports its place in m_tabs, and that index is compared with TAB_SKIN and
    // TAB_THEME, so the order of the list in the prefab matters.
    for (std::size_t i = 0; i < m_tabs.size(); ++i)
        if (auto* tab = ReferencedComponent<UI::UI_ButtonTab>(m_tabs[i]))
            tab->Init(static_cast<int>(i), [this](int index) { OnClickTab(index); });
    if (!m_gameController || !m_skinManager || !m_themeManager) {
        Engine::Log::Error("MT_UIPopUpShop: shown without its managers; it offers nothing");
        return;
    }
    ProfileManager* profile = ProfileManager::Instance();
    ShowPreviewFood(profile->CurrentMewtuneTheme());
    // Start pretends the theme tab is open so that the SetViewTabs call below gives it the "off"
    // look while turning the skin tab on. Both tabs then start out correctly drawn.
    m_currentTab = TAB_THEME;
    // The selected ids start at what the profile wears. They have to be set before SetViewTabs,
    // which places the highlight on m_skinSelected.
    m_skinSelected = profile->CurrentMewtuneSkin();
    m_themeSelected = profile->CurrentMewtuneTheme();
    SetViewTabs(TAB_SKIN);
}

// Tabs.

void MT_UIPopUpShop::OnClickTab(int tab) {
    // The tab itself has clicked.
    if (tab != m_currentTab)
        SetViewTabs(tab);
}

// Turns the old tab off before m_currentTab changes, then turns the new one on. The content is
// filled last because CurrentTabButtons reads m_currentTab to decide which cards get the applied
// mark.
void MT_UIPopUpShop::SetViewTabs(int tab) {
    const auto tabAt = [this](int index) -> UI::UI_ButtonTab* {
        return index >= 0 && index < static_cast<int>(m_tabs.size())
                   ? ReferencedComponent<UI::UI_ButtonTab>(m_tabs[static_cast<std::size_t>(index)])
                   : nullptr;
    };
    if (UI::UI_ButtonTab* off = tabAt(m_currentTab)) {
        off->Setup(m_tabOff, m_colorOff, m_txtPosOff);
        off->SetTabPos(m_tabPosYOff);
        // Sibling order decides what is drawn on top: the closed tab goes to the back and the open
        // one, below, to the front, so the open tab overlaps its neighbour.
        off->GetNode()->SetAsFirstSibling();
    }
    m_currentTab = tab;
    if (UI::UI_ButtonTab* on = tabAt(m_currentTab)) {
        on->Setup(m_tabOn, m_colorOn, m_txtPosOn);
        on->SetTabPos(m_tabPosYOn);
        on->GetNode()->SetAsLastSibling();
    }
    if (tab == TAB_THEME)
        SetUpThemeShop();
    else
        SetUpSkinShop();
}

// Cards are made on the first visit to the tab and only shown again on later ones, so their state,
// such as owned or ads viewed, survives switching. The theme cards share the same parent and must
// be hidden first.
void MT_UIPopUpShop::SetUpSkinShop() {
    for (MT_ItemThemeButton* button : m_listThemeBtn)
        button->GetNode()->SetActive(false);
    if (auto* scroller = ReferencedComponent<UI::UIScroller>(m_scroller))
        scroller->Setup(m_skinManager->TotalSkin());
    if (m_listSkinBtn.empty()) {
        CreateSkinButtons();
    } else {
        for (MT_ItemSkinButton* button : m_listSkinBtn)
            button->GetNode()->SetActive(true);
    }
    std::vector<Engine::Node*> cards;
    for (MT_ItemSkinButton* button : m_listSkinBtn)
        cards.push_back(button->GetNode());
    LayOut(cards);
    SetShown(m_selectSkinFx, true);
    SetShown(m_selectThemeFx, false);
    SetShown(m_selectThemeGlow, false);
    // Two different marks: the applied mark goes on the skin stored in the profile, the highlight
    // on the skin last selected. They part when a locked skin is being previewed.
    ShowAppliedMark(CurrentTabButtons(), ProfileManager::Instance()->CurrentMewtuneSkin());
    MoveSkinHighlight(m_skinSelected);
}

// Mirrors SetUpSkinShop for themes, with two highlight nodes in place of one: a glow and an
// effect, which MoveThemeHighlight places separately.
void MT_UIPopUpShop::SetUpThemeShop() {
    for (MT_ItemSkinButton* button : m_listSkinBtn)
        button->GetNode()->SetActive(false);
    if (auto* scroller = ReferencedComponent<UI::UIScroller>(m_scroller))
        scroller->Setup(m_themeManager->ThemeData().TotalTheme());
    if (m_listThemeBtn.empty()) {
        CreateThemeButtons();
    } else {
        for (MT_ItemThemeButton* button : m_listThemeBtn)
            button->GetNode()->SetActive(true);
    }
    std::vector<Engine::Node*> cards;
    for (MT_ItemThemeButton* button : m_listThemeBtn)
        cards.push_back(button->GetNode());
    LayOut(cards);
    SetShown(m_selectSkinFx, false);
    SetShown(m_selectThemeFx, true);
    SetShown(m_selectThemeGlow, true);
    ShowAppliedMark(CurrentTabButtons(), ProfileManager::Instance()->CurrentMewtuneTheme());
    MoveThemeHighlight(m_themeSelected);
}

// Makes one card per skin, in id order. SkinButton relies on this order, since it uses the id as
// an index into m_listSkinBtn.
void MT_UIPopUpShop::CreateSkinButtons() {
    Engine::Node* content = m_content.Get();
    const int total = m_skinManager->TotalSkin();
    for (int id = 0; id < total; ++id) {
        std::string error;
        Engine::Node* node = Engine::Prefab::Instantiate(m_skinBtnPref, content, &error);
        auto* button = node ? node->GetComponent<MT_ItemSkinButton>() : nullptr;
        if (!button) {
            Engine::Log::Error("MT_UIPopUpShop: the skin card does not load: " + error);
            if (node)
                Engine::Node::Destroy(node);
            // Stops at the first card that fails and does not skip it: a gap would shift every
            // later card, and id 3 would then find the card of skin 4.
            return;
        }
        // Named by id, so scripts and tests can tap a given card.
        node->SetName(SKIN_CARD + std::to_string(id));
        node->SetLocalScale(Engine::Vec3::One());
        const MT_Skin& skin = m_skinManager->Skin(id);
        // The callbacks take the item's id and lead back into the shop, so the card itself needs
        // no knowledge of the managers or of the other cards.
        button->Setup(
            skin, m_skinManager->IsUnlockedSkin(id), [this](int item) { SelectSkin(item); },
            [this](int item) { BuySkinCoin(item); }, [this](int item) { BuySkinAds(item); },
            [this] { BuyItemFailed(); }, [this](int item) { UnlockSkinSuccessed(item); });
        // Only items paid for with ads have a viewed count to show; later changes to it come
        // through the progress callback in BuySkinAds.
        if (skin.itemBase.price.payType == PayType::Ads)
            button->DisplayAdsViewed(m_skinManager->ViewedCountString(id));
        m_listSkinBtn.push_back(button);
    }
}

// Works like CreateSkinButtons, with the same rule that a theme's id is its index in
// m_listThemeBtn.
void MT_UIPopUpShop::CreateThemeButtons() {
    Engine::Node* content = m_content.Get();
    const int total = m_themeManager->ThemeData().TotalTheme();
    for (int id = 0; id < total; ++id) {
        std::string error;
        Engine::Node* node = Engine::Prefab::Instantiate(m_themeBtnPref, content, &error);
        auto* button = node ? node->GetComponent<MT_ItemThemeButton>() : nullptr;
        if (!button) {
            Engine::Log::Error("MT_UIPopUpShop: the theme card does not load: " + error);
            if (node)
                Engine::Node::Destroy(node);
            // Stopping here keeps index and id equal for the cards already made.
            return;
        }
        node->SetName(THEME_CARD + std::to_string(id));
        node->SetLocalScale(Engine::Vec3::One());
        const MT_Theme& theme = m_themeManager->Theme(id);
        button->Setup(
            theme, m_themeManager->IsUnlockedTheme(id), [this](int item) { SelectTheme(item); },
            [this](int item) { BuyThemeCoin(item); }, [this](int item) { BuyThemeAds(item); },
            [this] { BuyItemFailed(); }, [this](int item) { UnlockThemeSuccessed(item); });
        if (theme.itemBase.price.payType == PayType::Ads)
            button->DisplayAdsViewed(m_themeManager->ViewedCountString(id));
        m_listThemeBtn.push_back(button);
    }
}

void MT_UIPopUpShop::LayOut(const std::vector<Engine::Node*>& cards) const {
    Engine::Node* content = m_content.Get();
    if (!content)
        return;
    // The engine has no layout groups: the cards stand side by side, one cell each, and
    // the strip is as wide as they are.
    auto& strip = Engine::RectTransform::Require(*content);
    // Only the width is changed; the height stays as the prefab set it. With a cell width of 200
    // and 3 cards, the strip becomes 600 wide.
    strip.SetSizeDelta({m_cellWidth * static_cast<float>(cards.size()), strip.SizeDelta().y});
    for (std::size_t i = 0; i < cards.size(); ++i) {
        auto& rect = Engine::RectTransform::Require(*cards[i]);
        rect.SetAnchors({0, 0.5f}, {0, 0.5f});
        // Measured from the strip's left edge to the middle of each cell: with a cell width of
        // 200, the cards stand at 100, 300 and 500.
        rect.SetAnchoredPosition({m_cellWidth * (static_cast<float>(i) + 0.5f), 0});
    }
}

// Gives the cards as their common base type so both tabs can share the marking code. Whatever is
// not TAB_THEME counts as the skin tab, the same choice SetViewTabs makes.
std::vector<MT_ItemBaseButton*> MT_UIPopUpShop::CurrentTabButtons() const {
    std::vector<MT_ItemBaseButton*> buttons;
    if (m_currentTab == TAB_THEME)
        buttons.assign(m_listThemeBtn.begin(), m_listThemeBtn.end());
    else
        buttons.assign(m_listSkinBtn.begin(), m_listSkinBtn.end());
    return buttons;
}

// Sets the mark on every card in the list, not just the matching one, so the previous holder loses
// it in the same pass.
void MT_UIPopUpShop::ShowAppliedMark(const std::vector<MT_ItemBaseButton*>& buttons, int appliedId) const {
    for (MT_ItemBaseButton* button : buttons)
        button->ActiveSelectMark(button->Id() == appliedId);
}

MT_ItemSkinButton* MT_UIPopUpShop::SkinButton(int id) const {
    return ButtonAt(m_listSkinBtn, id);
}

MT_ItemThemeButton* MT_UIPopUpShop::ThemeButton(int id) const {
    return ButtonAt(m_listThemeBtn, id);
}

// Selecting.

void MT_UIPopUpShop::SelectSkin(int id) {
    if (!m_skinManager)
        return;
    // This comes before the check for an unchanged selection on purpose: a skin that was previewed
    // and then bought is already selected, yet still has to be applied and marked.
    if (m_skinManager->IsUnlockedSkin(id)) {
        if (id != ProfileManager::Instance()->CurrentMewtuneSkin())
            m_skinManager->ChangeSkin(id);
        // Uses the skin list directly, not CurrentTabButtons, because closing can select a skin
        // while the theme tab is open.
        ShowAppliedMark({m_listSkinBtn.begin(), m_listSkinBtn.end()}, id);
    }
    if (id == m_skinSelected)
        return;
    // Reached for locked and unlocked skins alike. For a locked one this is the whole effect: it
    // is seen, but the profile's skin is not changed here.
    m_skinManager->ViewSkin(id);
    m_skinSelected = id;
    MoveSkinHighlight(id);
}

// Follows the same steps as SelectSkin: apply and mark if unlocked, then preview if the selection
// changed. The preview goes through the game controller and also swaps the food picture.
void MT_UIPopUpShop::SelectTheme(int id) {
    if (!m_themeManager)
        return;
    if (m_themeManager->IsUnlockedTheme(id)) {
        if (id != ProfileManager::Instance()->CurrentMewtuneTheme())
            m_themeManager->ChangeTheme(id);
        ShowAppliedMark({m_listThemeBtn.begin(), m_listThemeBtn.end()}, id);
    }
    if (id == m_themeSelected)
        return;
    if (m_gameController)
        m_gameController->ChangeTheme(id);
    ShowPreviewFood(id);
    m_themeSelected = id;
    MoveThemeHighlight(id);
}

void MT_UIPopUpShop::ShowPreviewFood(int themeId) {
    // Needs the theme manager to turn the id into a theme name, by which the picture is found;
    // without the manager or the image, the picture stays as it is.
    if (auto* food = ReferencedComponent<Engine::Image>(m_imgPreviewFood); food && m_themeManager)
        food->SetSprite(ThemeManager::GetPreviewTile(m_themeManager->Theme(themeId).name));
}

void MT_UIPopUpShop::MoveSkinHighlight(int id) {
    // An id without a card leaves the highlight where it was.
    if (MT_ItemSkinButton* button = SkinButton(id))
        AttachAt(m_selectSkinFx.Get(), button->ParentSelectFx());
}

void MT_UIPopUpShop::MoveThemeHighlight(int id) {
    if (MT_ItemThemeButton* button = ThemeButton(id)) {
        // The glow goes into the slot the card provides for it, while the effect is attached to
        // the card's own node.
        AttachAt(m_selectThemeGlow.Get(), button->ParentSelectFx());
        AttachAt(m_selectThemeFx.Get(), button->GetNode());
    }
}

// Paying.

void MT_UIPopUpShop::BuySkinCoin(int id) {
    // Only the manager is told here. The card's owned look, the selection and the purchase effect
    // follow in UnlockSkinSuccessed, which the card received as its last callback.
    if (m_skinManager)
        m_skinManager->UnlockSkin(id);
}

void MT_UIPopUpShop::BuyThemeCoin(int id) {
    if (m_themeManager)
        m_themeManager->UnlockTheme(id);
}

void MT_UIPopUpShop::BuySkinAds(int id) {
    if (!m_skinManager)
        return;
    // The manager gets two callbacks: one puts the new viewed count on the card, the other runs
    // the same unlock steps as a coin purchase.
    m_skinManager->ViewAdsSkinSuccessed(
        id,
        [this, id](const std::string& progress) {
            // The card is looked up by id when the callback runs, so no card pointer is held while
            // the ad plays.
            if (MT_ItemSkinButton* button = SkinButton(id))
                button->DisplayAdsViewed(progress);
        },
        [this, id] { UnlockSkinSuccessed(id); });
}

void MT_UIPopUpShop::BuyThemeAds(int id) {
    if (!m_themeManager)
        return;
    m_themeManager->ViewAdsThemeSuccessed(
        id,
        [this, id](const std::string& progress) {
            if (MT_ItemThemeButton* button = ThemeButton(id))
                button->DisplayAdsViewed(progress);
        },
        [this, id] { UnlockThemeSuccessed(id); });
}

// Shared end of coin and ad purchases. SelectSkin applies the skin only if the manager already
// counts it as unlocked, so the unlock has to be recorded before this is called.
void MT_UIPopUpShop::UnlockSkinSuccessed(int id) {
    MT_ItemSkinButton* button = SkinButton(id);
    if (button)
        button->SetBuyedState();
    SelectSkin(id);
    if (button)
        PlayBuyItemFx(button->GetNode());
}

void MT_UIPopUpShop::UnlockThemeSuccessed(int id) {
    MT_ItemThemeButton* button = ThemeButton(id);
    if (button)
        button->SetBuyedState();
    SelectTheme(id);
    if (button)
        PlayBuyItemFx(button->GetNode());
    // Read in ApplyChanges: after a theme purchase, declining another preview returns to the
    // profile's theme and not to the trial one.
    m_isBoughtNewTheme = true;
}

void MT_UIPopUpShop::PlayBuyItemFx(Engine::Node* button) {
    auto* fx = ReferencedComponent<Engine::ParticleEffect>(m_buyItemFx);
    if (!fx)
        return;
    // There is one effect node for the whole shop; it is moved to the bought card before playing,
    // so a new purchase takes it away from the previous card.
    AttachAt(fx->GetNode(), button);
    fx->GetNode()->SetActive(true);
    fx->Play();
}

void MT_UIPopUpShop::OnBuyItem(const std::any& sender) {
    // The pointer form of any_cast gives null for any other payload type, so a foreign event is
    // ignored and does not throw.
    const auto* payment = std::any_cast<MT_ItemBaseButton::BuyItemEvent>(&sender);
    if (!payment)
        return;
    // A payment still being shown ends first: its card shows as owned.
    if (m_paymentShown != 0)
        FinishPaymentShow(m_paymentShown);
    // Must come after the earlier payment is finished, because FinishPaymentShow takes the cover
    // off.
    SetTouchCover(true);
    SoundManager::Instance()->PlaySound(SPEND_COIN_SOUND);
    // The mark now rests on the item being bought.
    for (MT_ItemBaseButton* button : CurrentTabButtons())
        if (button->GetNode() != payment->Button)
            button->ActiveSelectMark(false);

    // The number ties the timer and the animation to this payment. If payment 4 is on show when 5
    // arrives, 4 is finished first; its timer later calls in with 4, finds 5 or 0 in
    // m_paymentShown, and does nothing.
    const int number = ++m_payments;
    m_paymentShown = number;
    m_paymentDone = payment->OnShown;
    StartRoutine(PaymentShowLimit(number));
    // An animation is only started on a node that is active in the scene. Otherwise the payment is
    // finished at once, so the purchase is completed without one.
    Engine::Node* animateNode = m_currencyAnimate.Get();
    auto* animate = animateNode && animateNode->ActiveInHierarchy()
                        ? animateNode->GetComponent<UI::ICurrencyAnimate>()
                        : nullptr;
    if (!animate) {
        FinishPaymentShow(number);
        return;
    }
    // The shop is looked up again through its node when the animation ends, not through a captured
    // "this", as it may be gone by then.
    Engine::NodeRef self(GetNode());
    animate->Execute(
        CurrencyType::Coin, payment->Amount,
        [self, number] {
            if (auto* shop = self ? self->GetComponent<MT_UIPopUpShop>() : nullptr)
                shop->FinishPaymentShow(number);
        },
        payment->Button);
}

// Upper limit for the show: if the animation never reports back, this still lifts the cover and
// runs the purchase callback. Whichever of the two comes first wins.
Engine::Routine MT_UIPopUpShop::PaymentShowLimit(int payment) {
    co_await Engine::WaitForSeconds(SPEND_ANIMATION_LIMIT);
    FinishPaymentShow(payment);
}

void MT_UIPopUpShop::FinishPaymentShow(int payment) {
    if (payment != m_paymentShown)
        return;
    // State is cleared before the callback runs, so it cannot run twice, and a callback that leads
    // back here finds no payment on show.
    m_paymentShown = 0;
    SetTouchCover(false);
    if (std::function<void()> done = std::exchange(m_paymentDone, {}))
        done();
}

void MT_UIPopUpShop::BuyItemFailed() {
    if (UI::UIPopUpManager* popups = UI::UIPopUpManager::Instance())
        popups->CreatePopUpNotEnoughCoin();
}

void MT_UIPopUpShop::SetTouchCover(bool shown) {
    SetShown(m_touchCover, shown);
}

// Reads the cover's own active flag, which SetTouchCover sets; without a cover node the answer is
// false.
bool MT_UIPopUpShop::IsTouchCovered() const {
    Engine::Node* cover = m_touchCover.Get();
    return cover && cover->ActiveSelf();
}

// Closing.

bool MT_UIPopUpShop::CheckCloseShop() {
    // While a payment is shown the cover takes every touch, the close control included; a
    // close asked for by other means waits for it too, so the shop never closes on a payment
    // half shown. A close under way (the last-chance offer, the animation) is not asked twice.
    if (IsTouchCovered() || m_isClosing || !m_skinManager || !m_themeManager)
        return false;
    // Set before anything is offered, because without an offer popup the whole close runs through
    // inside this call. True is returned once a close has begun, even if the player still has an
    // offer to answer.
    m_isClosing = true;
    // The selected items are tested, not the profile's: only a preview that was never bought can
    // be locked here.
    const bool skinLocked = !m_skinManager->IsUnlockedSkin(m_skinSelected);
    const bool themeLocked = !m_themeManager->IsUnlockedTheme(m_themeSelected);
    if (!skinLocked && !themeLocked) {
        OnCloseShop();
        return true;
    }
    OfferLockedItems(skinLocked, themeLocked);
    return true;
}

void MT_UIPopUpShop::OfferLockedItems(bool skinLocked, bool themeLocked) {
    // Both flags are raised before any answer can come in, so that answering the skin does not
    // finish the close while the theme is still open.
    m_isTakingSkin = skinLocked;
    m_isTakingTheme = themeLocked;
    m_takeSkinState = ChangedItemState::None;
    m_takeThemeState = ChangedItemState::None;
    // Callbacks from an earlier offer are emptied first; the path without a popup runs TakeSkin,
    // which would otherwise call into the old one.
    OnTakeNextItem = {};
    OnTakeItemDone = {};
    UI::UIPopUpManager* popups = UI::UIPopUpManager::Instance();
    auto* takeItem = popups ? popups->CreatePopUp<MT_UIPopUpTakeItem>(
                                  GameDataFilePath::MT_POPUP_TAKE_THEME_N_SKIN, UI::PopUpAppearType::None,
                                  UI::UIPopUpManager::DEFAULT_APPEAR_SECONDS, {}, true, false, false)
                            : nullptr;
    // With both locked, TakeSkin(false) sees the theme still waiting and returns, then
    // TakeTheme(false) finishes the close. With only the skin locked, TakeSkin(false) finishes it
    // and the second check is false.
    if (!takeItem) {
        // Without the offer the previews are declined.
        if (m_isTakingSkin)
            TakeSkin(false);
        if (m_isTakingTheme)
            TakeTheme(false);
        return;
    }
    takeItem->InitReferences(*m_skinManager, *m_themeManager);
    // Both callbacks hold the popup's plain pointer, so they may only be called while it exists.
    // FinishTakeAnswers empties them once the answers are in.
    OnTakeNextItem = [takeItem] { takeItem->SetupNextItem(); };
    OnTakeItemDone = [takeItem] { takeItem->ClosePopUp(true, false); };
    auto takeSkin = [this](bool taken) { TakeSkin(taken); };
    auto takeTheme = [this](bool taken) { TakeTheme(taken); };
    const MT_Skin& skin = m_skinManager->Skin(m_skinSelected);
    const MT_Theme& theme = m_themeManager->Theme(m_themeSelected);
    if (skinLocked && themeLocked)
        takeItem->SetupTakeBoth(skin, takeSkin, SkinButton(m_skinSelected), theme, takeTheme,
                                ThemeButton(m_themeSelected));
    else if (skinLocked)
        takeItem->SetupTakeSkin(skin, takeSkin, SkinButton(m_skinSelected));
    else
        takeItem->SetupTakeTheme(theme, takeTheme, ThemeButton(m_themeSelected));
}

void MT_UIPopUpShop::TakeSkin(bool taken) {
    // The flag drops with the first answer, so a second one for the same offer is ignored.
    if (!m_isTakingSkin)
        return;
    m_isTakingSkin = false;
    if (taken) {
        if (MT_ItemSkinButton* button = SkinButton(m_skinSelected))
            button->SetBuyedState();
        // The skin is already selected, so this call starts no new preview; it applies the skin
        // and moves the applied mark once the manager counts it as unlocked.
        SelectSkin(m_skinSelected);
        m_takeSkinState = ChangedItemState::ApplyChanges;
    } else {
        m_takeSkinState = ChangedItemState::CancelChanges;
    }
    // The theme is still to be answered, so the popup moves on to it and the close waits for
    // TakeTheme.
    if (m_isTakingTheme) {
        if (OnTakeNextItem)
            OnTakeNextItem();
        return;
    }
    FinishTakeAnswers();
}

void MT_UIPopUpShop::TakeTheme(bool taken) {
    if (!m_isTakingTheme)
        return;
    m_isTakingTheme = false;
    if (taken) {
        if (MT_ItemThemeButton* button = ThemeButton(m_themeSelected))
            button->SetBuyedState();
        SelectTheme(m_themeSelected);
        m_takeThemeState = ChangedItemState::ApplyChanges;
    } else {
        m_takeThemeState = ChangedItemState::CancelChanges;
    }
    // The theme is always offered last.
    FinishTakeAnswers();
}

// Goes on only when no answer is outstanding. The shop's changes are settled first, then the offer
// popup is closed, its callback being taken out of the member so it runs once.
void MT_UIPopUpShop::FinishTakeAnswers() {
    if (m_isTakingSkin || m_isTakingTheme)
        return;
    ApplyChanges(m_takeSkinState, m_takeThemeState);
    if (std::function<void()> done = std::exchange(OnTakeItemDone, {}))
        done();
    OnTakeNextItem = {};
}

void MT_UIPopUpShop::ApplyChanges(ChangedItemState changedSkinState, ChangedItemState changedThemeState) {
    ProfileManager* profile = ProfileManager::Instance();
    // Undoes the preview by selecting the profile's skin again. With skin 2 in the profile and a
    // locked 5 declined, SelectSkin(2) shows 2 and moves the highlight back. A skin that was not
    // offered has the state None and is left alone.
    if (changedSkinState == ChangedItemState::CancelChanges)
        SelectSkin(profile->CurrentMewtuneSkin());
    if (changedThemeState == ChangedItemState::CancelChanges) {
        // A free-trial theme on loan comes back on screen, unless a theme was bought here.
        const int trialTheme = profile->MT_TrialThemeID();
        // A negative trial id means no trial. With theme 1 in the profile and trial theme 4,
        // declining goes back to 4, or to 1 if a theme was bought here.
        SelectTheme(m_isBoughtNewTheme || trialTheme < 0 ? profile->CurrentMewtuneTheme() : trialTheme);
    }
    OnCloseShop();
}

void MT_UIPopUpShop::OnCloseShop() {
    // Set again for callers that do not come through CheckCloseShop, so no second close starts
    // during the animation; ClosePopUp clears it.
    m_isClosing = true;
    if (m_gameController)
        m_gameController->CloseShop();
    PlayCloseAnimation();
}

void MT_UIPopUpShop::ClosePopUp(bool hasSound, bool /*closeByButtonBack*/) {
    if (hasSound)
        SoundManager::Instance()->PlayButtonSound();
    m_isClosing = false;
    // The shop is hidden, not destroyed, so its cards, selected ids and started state are still
    // there when it is shown again.
    GetNode()->SetActive(false);
    TrackingClosePopup();
}

// The first-run step.

void MT_UIPopUpShop::TutSelectSkin(std::function<void()> onBackToPlay) {
    StartRoutine(WaitForSkinButtons(std::move(onBackToPlay)));
}

Engine::Routine MT_UIPopUpShop::WaitForSkinButtons(std::function<void()> onBackToPlay) {
    // The cards are first made when Start opens the skin tab, which may be after this step is
    // asked for, so it checks again each frame.
    while (m_listSkinBtn.empty())
        co_await Engine::NextFrame();
    MT_ItemSkinButton* button = SkinButton(TUT_SKIN_ID);
    MT_UIPopUpTutorial* tutorial = button ? TutManager::Tut() : nullptr;
    if (!tutorial) {
        // Without the step the hint still ends, so the player is never left waiting.
        if (onBackToPlay)
            onBackToPlay();
        co_return;
    }
    Engine::NodeRef self(GetNode());
    tutorial->Setup(
        button->SelectBtn(),
        [self, onBackToPlay = std::move(onBackToPlay)] {
            auto* shop = self ? self->GetComponent<MT_UIPopUpShop>() : nullptr;
            if (!shop)
                return;
            // Selects the skin directly through the shop, then plays the purchase effect on its
            // card and records the change with the home screen, before the caller's callback hands
            // control back.
            shop->SelectSkin(TUT_SKIN_ID);
            if (MT_ItemSkinButton* chosen = shop->SkinButton(TUT_SKIN_ID))
                shop->PlayBuyItemFx(chosen->GetNode());
            MT_UIHomeController::SetChangedSkin();
            if (onBackToPlay)
                onBackToPlay();
        },
        HAND_BTN_OFFSET, HAND_ANGLE_OFFSET.z, ScriptLocalization::TUT_SELECT_CAT(), SELECT_BTN_MASK,
        TUT_DELAY);
}

} // namespace Quillfen::Purrvale::Mewtune
