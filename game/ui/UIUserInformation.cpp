/*
 * Shows three profile numbers and keeps the bar clear of the screen's top unsafe band. OnEnable
 * subscribes to the profile's events and fills the numbers through SetupUI; from then on each
 * event rereads its value, unless m_isCurrencyAnimate leaves the numbers to someone else.
 * ShowProfileValue goes round that flag by posting a forced value, which OnForceDisplayCurrency
 * passes to DisplayValue. Placement runs apart from this: OnEnable marks it pending, and
 * LateUpdate calls KeepBelowSafeArea then and whenever the screen size or safe top differs from
 * the last placing.
 */
#include "game/ui/UIUserInformation.h"

#include <charconv>
#include <cmath>
#include <string_view>
#include <utility>

#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/EventDispatcherExtension.h"
#include "game/core/QFEventID.h"
#include "game/data/ProfileManager.h"
#include "game/data/QFGameConfig.h"
#include "game/ui/ReferencedComponent.h"
#include "game/ui/UIPopUpManager.h"

namespace Quillfen::Purrvale::UI {
namespace {

// The callback is built afresh from the method and the bar, so OnEnable and OnDisable name the
// same binding without having to store it.
EventCallback OnCoins(UIUserInformation* bar) {
    return EventCallback::Bind<&UIUserInformation::OnCoinUpdate>(bar);
}
EventCallback OnStars(UIUserInformation* bar) {
    return EventCallback::Bind<&UIUserInformation::OnStarUpdate>(bar);
}
EventCallback OnFreeSkip(UIUserInformation* bar) {
    return EventCallback::Bind<&UIUserInformation::OnFreeSkipUpdate>(bar);
}
EventCallback OnForce(UIUserInformation* bar) {
    return EventCallback::Bind<&UIUserInformation::OnForceDisplayCurrency>(bar);
}

} // namespace

void UIUserInformation::OnPrefabLoaded(Engine::ComponentLoadContext& context) {
    CheckReferencedComponent<Engine::Text>(m_txtCoin, "m_txtCoin", "Text", context);
    CheckReferencedComponent<Engine::Text>(m_txtStar, "m_txtStar", "Text", context);
    CheckReferencedComponent<Engine::Text>(m_txtFreeSkip, "m_txtFreeSkip", "Text", context);
    CheckReferencedComponent<Engine::Button>(m_btnGMTool, "m_btnGMTool", "Button", context);
}

// The empty result lets callers tell a type without a number from a value of 0.
std::optional<int> UIUserInformation::ProfileValue(CurrencyType type) {
    const ProfileManager* profile = ProfileManager::Instance();
    switch (type) {
    case CurrencyType::Coin:
        return profile->Coin();
    case CurrencyType::Star:
        return profile->StarCollected();
    case CurrencyType::SkipAd:
        return profile->FreeSkipAds();
    case CurrencyType::None:
        break;
    }
    return std::nullopt;
}

// The value travels as an event, so the caller needs no pointer to a bar, and bars that are
// disabled have unsubscribed and miss it; they reread the profile when enabled.
void UIUserInformation::ShowProfileValue(CurrencyType type) {
    if (const std::optional<int> value = ProfileValue(type))
        EventDispatcher::Instance()->PostEvent(FORCE_DISPLAY_CURRENCY, std::pair(type, *value));
}

// Connected here and not in OnEnable, so hiding and showing the bar does not add a second click
// handler.
void UIUserInformation::Awake() {
    if (auto* button = ReferencedComponent<Engine::Button>(m_btnGMTool))
        button->OnClick().Connect([this] { OnButtonGMTool(); });
}

void UIUserInformation::OnEnable() {
    RegisterListener(this, QFEventID::CoinChanged, OnCoins(this));
    RegisterListener(this, ProfileManager::EVENT_STAR_COLLECTED, OnStars(this));
    RegisterListener(this, ProfileManager::EVENT_UPDATE_FREE_SKIP, OnFreeSkip(this));
    RegisterListener(this, FORCE_DISPLAY_CURRENCY, OnForce(this));
    // Changes made while the bar was disabled sent it no event, so the numbers are read again; an
    // animated bar gets its starting values here too.
    SetupUI();
    // Placed once the boards around it have started and laid themselves out (a popup's notch
    // fix runs in its Start), still before the frame is drawn.
    m_placePending = true;
}

void UIUserInformation::LateUpdate() {
    if (!m_belowSafeArea)
        return;
    if (m_placePending || Engine::Screen::Width() != m_placedForWidth ||
        Engine::Screen::Height() != m_placedForHeight || Engine::Screen::SafeArea().Y != m_placedForSafeTop)
        KeepBelowSafeArea();
}

// The screen values are recorded before any early return, so a bar that cannot or need not move is
// not measured again every frame.
void UIUserInformation::KeepBelowSafeArea() {
    m_placePending = false;
    m_placedForWidth = Engine::Screen::Width();
    m_placedForHeight = Engine::Screen::Height();
    m_placedForSafeTop = Engine::Screen::SafeArea().Y;
    auto* rect = GetNode()->GetComponent<Engine::RectTransform>();
    if (!rect)
        return;
    // Taken once, before the first move. Reading it again later would pick up a lowered position
    // and push the bar further down at each placing.
    if (!m_scenePosition)
        m_scenePosition = rect->AnchoredPosition();
    // Back to the scene place before measuring, so the overlap does not depend on an earlier
    // lowering and the bar rises again when the band shrinks.
    rect->SetAnchoredPosition(*m_scenePosition);
    const Engine::RectF onScreen = rect->ScreenRect();
    const Engine::RectF local = rect->Rect();
    // Screen y grows downwards: with a safe top of 100 and the bar's top edge at 40, the bar
    // reaches 60 pixels into the band.
    const float overlap = static_cast<float>(m_placedForSafeTop) - onScreen.Y;
    // The empty checks also keep the division below from meeting a height of 0.
    if (overlap <= 0 || onScreen.Empty() || local.Empty())
        return;
    // Screen pixels to the parent's units, through the bar's own scale.
    const float parentUnitsPerPixel = local.H * std::abs(GetNode()->LocalScale().y) / onScreen.H;
    // Anchored y grows upwards, so lowering subtracts. A bar 80 units high at scale 1 that covers
    // 160 pixels has 0.5 units per pixel, and an overlap of 60 pixels lowers it by 30 units.
    rect->SetAnchoredPosition({m_scenePosition->x, m_scenePosition->y - overlap * parentUnitsPerPixel});
}

// Must mirror OnEnable's registrations: one left behind would keep a callback bound to this bar,
// and enabling again would register it twice.
void UIUserInformation::OnDisable() {
    RemoveListener(this, QFEventID::CoinChanged, OnCoins(this));
    RemoveListener(this, ProfileManager::EVENT_STAR_COLLECTED, OnStars(this));
    RemoveListener(this, ProfileManager::EVENT_UPDATE_FREE_SKIP, OnFreeSkip(this));
    RemoveListener(this, FORCE_DISPLAY_CURRENCY, OnForce(this));
}

void UIUserInformation::SetupUI() {
    const ProfileManager* profile = ProfileManager::Instance();
    DisplayCoinValue(profile->Coin());
    DisplayStarValue(profile->StarCollected());
    DisplayFreeSkipAd(profile->FreeSkipAds());
    if (Engine::Node* tool = m_btnGMTool.Get())
        tool->SetActive(QFGameConfig::Instance()->IsDebugMode);
}

void UIUserInformation::Show(const Engine::NodeRef& text, int value) {
    auto* label = ReferencedComponent<Engine::Text>(text);
    if (!label)
        return;
    // Counting changes the text every frame; a stack buffer keeps that free of allocations.
    char digits[16];
    // A 32-bit int needs at most 11 characters with its sign, so the buffer cannot run out.
    // to_chars writes no terminating zero, hence the view with an explicit length.
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    label->SetText(std::string_view(digits, end - digits));
}

void UIUserInformation::DisplayCoinValue(int value) {
    Show(m_txtCoin, value);
}

void UIUserInformation::DisplayStarValue(int value) {
    Show(m_txtStar, value);
}

void UIUserInformation::DisplayFreeSkipAd(int value) {
    Show(m_txtFreeSkip, value);
}

bool UIUserInformation::DisplayValue(CurrencyType type, int value) {
    switch (type) {
    case CurrencyType::Coin:
        DisplayCoinValue(value);
        return true;
    case CurrencyType::Star:
        DisplayStarValue(value);
        return true;
    case CurrencyType::SkipAd:
        DisplayFreeSkipAd(value);
        return true;
    case CurrencyType::None:
        break;
    }
    return false;
}

void UIUserInformation::OnCoinUpdate() {
    if (!m_isCurrencyAnimate)
        DisplayCoinValue(ProfileManager::Instance()->Coin());
}

void UIUserInformation::OnStarUpdate() {
    if (!m_isCurrencyAnimate)
        DisplayStarValue(ProfileManager::Instance()->StarCollected());
}

void UIUserInformation::OnFreeSkipUpdate() {
    if (!m_isCurrencyAnimate)
        DisplayFreeSkipAd(ProfileManager::Instance()->FreeSkipAds());
}

// The pointer form of any_cast gives null on a mismatch instead of throwing. The type must match
// exactly: a pair holding a long as its second member would be ignored.
void UIUserInformation::OnForceDisplayCurrency(const std::any& sender) {
    if (const auto* value = std::any_cast<std::pair<CurrencyType, int>>(&sender))
        DisplayValue(value->first, value->second);
}

void UIUserInformation::OnButtonGMTool() {
    UIPopUpManager* popups = UIPopUpManager::Instance();
    if (!popups || m_prefGMTool.empty())
        return;
    popups->CreatePopUp(m_prefGMTool, PopUpAppearType::None, UIPopUpManager::DEFAULT_APPEAR_SECONDS, {}, true,
                        true, false);
}

} // namespace Quillfen::Purrvale::UI
