/*
 * Offers a theme on trial and, when the trial has ended, sells it for coins or ads. SetupTrial or
 * SetupExpired has to run before a tap can do anything useful: both go through SetupCommon, which
 * stores the theme, the theme manager and the change callback and clears m_answered. The click
 * handlers then act on that stored state. Trying and closing change the theme through the
 * callback, while buying with coins or ads goes to the theme manager directly. m_answered is
 * shared by the handlers and ClosePopUp, so that one offer takes one final answer.
 */
#include "game/gameplay/MT_UIPopUpFreeTrial.h"

#include <string>
#include <utility>

#include "engine/io/PrefsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundManager.h"
#include "game/cosmetics/ThemeManager.h"
#include "game/data/ProfileManager.h"
#include "game/data/QFPrefsDefine.h"
#include "game/gameplay/MT_TrialThemeManager.h"
#include "game/records/CurrencyType.h"
#include "game/services/ads/AdsManager.h"
#include "game/services/ads/UIButtonAdsMultiView.h"
#include "game/services/analytics/TrackingEventName.h"
#include "game/services/analytics/TrackingManager.h"
#include "game/ui/ReferencedComponent.h"
#include "game/ui/UIPopUpManager.h"
#include "game/ui/UIUserInformation.h"

namespace Quillfen::Purrvale::Mewtune {

using UI::CheckReferencedComponent;
using UI::ReferencedComponent;

// m_trialFx is not checked here, because it is just switched on and off as a node and needs no
// particular component.
void MT_UIPopUpFreeTrial::OnPrefabLoaded(Engine::ComponentLoadContext& context) {
    UI::MT_UIPopUp::OnPrefabLoaded(context);
    CheckReferencedComponent<Engine::Image>(m_imgPreviewTheme, "m_imgPreviewTheme", "Image", context);
    // Spelling out std::pair on the first entry fixes the element type of the list; the braced
    // entries after it convert to that type.
    for (const auto& [button, field] :
         {std::pair{&m_btnTrial, "m_btnTrial"}, {&m_btnFree, "m_btnFree"}, {&m_btnClose, "m_btnClose"}})
        CheckReferencedComponent<Engine::Button>(*button, field, "Button", context);
    CheckReferencedComponent<UIButtonAdsMultiView>(m_btnAds, "m_btnAds", "UIButtonAdsMultiView", context);
    for (const auto& [text, field] :
         {std::pair{&m_txtTitle, "m_txtTitle"}, {&m_txtMessage, "m_txtMessage"}, {&m_txtPrice, "m_txtPrice"}})
        CheckReferencedComponent<Engine::Text>(*text, field, "Text", context);
}

void MT_UIPopUpFreeTrial::Awake() {
    UI::MT_UIPopUp::Awake();
}

// m_btnAds is not connected here, since its component receives its click action from
// SetupAdsButton.
void MT_UIPopUpFreeTrial::Start() {
    Connect(m_btnClose, &MT_UIPopUpFreeTrial::OnClickCancelUnlockTheme);
    Connect(m_btnTrial, &MT_UIPopUpFreeTrial::OnClickFreeTrialButton);
    Connect(m_btnFree, &MT_UIPopUpFreeTrial::OnClickFreeButton);
}

void MT_UIPopUpFreeTrial::OnEnable() {
    UI::MT_UIPopUp::OnEnable();
    SetupAdsButton();
}

// Runs from OnEnable and again from SetupExpired once the button is shown. The action holds a bare
// this, so it must not be called after the popup is gone.
void MT_UIPopUpFreeTrial::SetupAdsButton() {
    if (auto* ads = ReferencedComponent<UIButtonAdsMultiView>(m_btnAds))
        ads->SetupAction([this] { OnClickAdsButton(); }, {}, {}, true, AdsManager::MEWTUNE_FREETHEME);
}

// A reference without a Button is skipped silently, which leaves that button without a handler.
void MT_UIPopUpFreeTrial::Connect(const Engine::NodeRef& button, void (MT_UIPopUpFreeTrial::*handler)()) {
    if (auto* target = ReferencedComponent<Engine::Button>(button))
        target->OnClick().Connect([this, handler] { (this->*handler)(); });
}

void MT_UIPopUpFreeTrial::SetShown(const Engine::NodeRef& node, bool shown) {
    if (Engine::Node* target = node.Get())
        target->SetActive(shown);
}

void MT_UIPopUpFreeTrial::SetText(const Engine::NodeRef& node, const char* text) {
    if (auto* label = ReferencedComponent<Engine::Text>(node))
        label->SetText(text);
}

void MT_UIPopUpFreeTrial::SetupCommon(ThemeManager& themeManager, const MT_Theme& theme,
                                      std::function<void(int)> onChangeTheme) {
    // Kept as a pointer, so the manager has to outlive the popup; the theme below is copied and
    // the caller's may go away.
    m_themeManager = &themeManager;
    m_trialTheme = theme;
    m_onChangeTheme = std::move(onChangeTheme);
    // Makes the buttons live again when a popup that was already answered is set up once more.
    m_answered = false;
    if (auto* preview = ReferencedComponent<Engine::Image>(m_imgPreviewTheme))
        preview->SetSprite(ThemeManager::GetPreviewBG(theme.name));
}

void MT_UIPopUpFreeTrial::SetupTrial(ThemeManager& themeManager, const MT_Theme& theme,
                                     std::function<void(int)> onChangeTheme) {
    SetupCommon(themeManager, theme, std::move(onChangeTheme));
    // Hiding this button also turns off the back key, because ClosePopUp checks whether it is
    // active.
    SetShown(m_btnClose, false);
    SetText(m_txtTitle, TRIAL_TITLE);
    SetText(m_txtMessage, TRIAL_MESSAGE);
    SetShown(m_btnFree, false);
    SetShown(m_btnAds, false);
    SetShown(m_btnTrial, true);
    SetShown(m_trialFx, true);
    // A countdown left from an earlier setup would hide the new highlight too soon: set up again
    // after 2 of the 3 seconds, it would vanish 1 second later.
    StopRoutine(m_hideTrialFx);
    m_hideTrialFx = StartRoutine(HideTrialFx());
}

Engine::Routine MT_UIPopUpFreeTrial::HideTrialFx() {
    co_await Engine::WaitForSeconds(TRIAL_FX_SECONDS);
    SetShown(m_trialFx, false);
}

void MT_UIPopUpFreeTrial::SetupExpired(ThemeManager& themeManager, const MT_Theme& theme,
                                       std::function<void(int)> onChangeTheme) {
    // Both records are written before the popup shows anything, so quitting without an answer does
    // not bring the trial back.
    ProfileManager::Instance()->SetMT_TrialThemeID(MT_TrialThemeManager::NO_TRIAL_THEME);
    Engine::PrefsStore::Instance().SetInt(QFPrefsDefine::MT_IS_TRIED_THEME, 1);

    SetupCommon(themeManager, theme, std::move(onChangeTheme));
    SetShown(m_btnClose, true);
    SetText(m_txtTitle, EXPIRED_TITLE);
    SetText(m_txtMessage, EXPIRED_MESSAGE);
    StopRoutine(m_hideTrialFx);
    SetShown(m_btnTrial, false);
    SetShown(m_trialFx, false);
    const PriceInfo& price = theme.itemBase.price;
    // A price of 500 coins shows m_btnFree and the label "500"; any other pay type shows m_btnAds
    // with the manager's count of views for this theme.
    if (price.payType != PayType::Coin) {
        // Every price other than coins, stars included, is a number of ads here.
        SetShown(m_btnFree, false);
        SetShown(m_btnAds, true);
        SetupAdsButton();
        if (auto* ads = ReferencedComponent<UIButtonAdsMultiView>(m_btnAds))
            ads->UpdateAdsViewed(themeManager.ViewedCountString(theme.itemBase.id));
    } else {
        if (auto* label = ReferencedComponent<Engine::Text>(m_txtPrice))
            label->SetText(std::to_string(price.amount));
        SetShown(m_btnFree, true);
        SetShown(m_btnAds, false);
    }
}

// Calling an empty std::function throws, so a popup set up without a callback changes nothing
// here.
void MT_UIPopUpFreeTrial::ChangeTheme(int themeId) {
    if (m_onChangeTheme)
        m_onChangeTheme(themeId);
}

void MT_UIPopUpFreeTrial::OnClickFreeTrialButton() {
    if (m_answered)
        return;
    // Set before the callback runs, so a tap arriving during it or during the close animation is
    // ignored.
    m_answered = true;
    ChangeTheme(m_trialTheme.itemBase.id);
    SoundManager::Instance()->PlayButtonSound();
    PlayCloseAnimation();
}

void MT_UIPopUpFreeTrial::OnClickFreeButton() {
    SoundManager::Instance()->PlayButtonSound();
    // The sound has already played, so an ignored tap still clicks. The manager is null until one
    // of the setups has run.
    if (m_answered || !m_themeManager)
        return;
    ProfileManager* profile = ProfileManager::Instance();
    const int price = m_trialTheme.itemBase.price.amount;
    // Having exactly the price is enough. With less, m_answered stays false, so the player can
    // come back with more coins and buy.
    if (profile->Coin() < price) {
        if (UI::UIPopUpManager* popups = UI::UIPopUpManager::Instance())
            popups->CreatePopUpNotEnoughCoin();
        return;
    }
    m_answered = true;
    const int id = m_trialTheme.itemBase.id;
    {
        // The coins and the theme are written in one save, so a stop between them loses neither.
        const ProfileManager::SaveBatch batch = profile->BatchSaves();
        profile->CurrencyCoinSpend(price, SPEND_ITEM, 0);
        m_themeManager->UnlockTheme(id);
        // Called on the manager itself, after the unlock, and not through m_onChangeTheme as the
        // try and close buttons do.
        m_themeManager->ChangeTheme(id);
    }
    UI::UIUserInformation::ShowProfileValue(CurrencyType::Coin);
    PlayCloseAnimation();
}

// Does not set m_answered up front: a theme may take several ads, and the popup has to accept
// further taps until the last callback closes it. This handler passes on the theme's id and
// unlocks nothing itself.
void MT_UIPopUpFreeTrial::OnClickAdsButton() {
    if (m_answered || !m_themeManager)
        return;
    UI::UIUserInformation::ShowProfileValue(CurrencyType::SkipAd);
    m_themeManager->ViewAdsThemeSuccessed(
        m_trialTheme.itemBase.id,
        [this](const std::string& progress) {
            if (auto* ads = ReferencedComponent<UIButtonAdsMultiView>(m_btnAds))
                ads->UpdateAdsViewed(progress);
        },
        [this] {
            m_answered = true;
            PlayCloseAnimation();
        });
}

void MT_UIPopUpFreeTrial::OnClickCancelUnlockTheme() {
    if (m_answered)
        return;
    m_answered = true;
    // The id is read from the profile at the moment of the tap, and it replaces whichever theme
    // the offer left on screen.
    ChangeTheme(ProfileManager::Instance()->CurrentMewtuneTheme());
    SoundManager::Instance()->PlayButtonSound();
    PlayCloseAnimation();
}

void MT_UIPopUpFreeTrial::ClosePopUp(bool hasSound, bool closeByButtonBack) {
    // An unanswered back key is turned into a tap on the close button, whose handler starts the
    // closing itself; hence the return without the base call. Once answered, the back key goes to
    // the base class.
    if (closeByButtonBack && !m_answered) {
        Engine::Node* close = m_btnClose.Get();
        if (close && close->ActiveSelf())
            OnClickCancelUnlockTheme();
        return;
    }
    UI::MT_UIPopUp::ClosePopUp(hasSound, closeByButtonBack);
}

void MT_UIPopUpFreeTrial::TrackingShowPopup() {
    TrackingManager::Instance()->LogEvent(TrackingEventName::POPUP_MEWTUNE_FREETHEME_SHOW);
}

void MT_UIPopUpFreeTrial::TrackingClosePopup() {
    TrackingManager::Instance()->LogEvent(TrackingEventName::POPUP_MEWTUNE_FREETHEME_CLOSE);
}

} // namespace Quillfen::Purrvale::Mewtune
