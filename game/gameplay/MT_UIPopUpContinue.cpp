/*
 * Runs the continue offer from Setup to its single ending. The buttons and the countdown all go
 * through Resolve, which accepts only the first ending and stops the clock. A continue then plays
 * the close animation, whose end (DisablePopUp) calls FinishContinue to resume the run; a decline
 * closes the popup and calls EndGame. m_resolution, m_isClosing and m_isContinued make late or
 * repeated callbacks harmless, and Setup must reset them before the popup can be used again. In a
 * replay, payments come from the controller's wallet and not from the profile.
 */
#include "game/gameplay/MT_UIPopUpContinue.h"

#include <cmath>
#include <string>
#include <utility>

#include "engine/anim/Sequence.h"
#include "engine/anim/Tween.h"
#include "engine/core/Time.h"
#include "engine/io/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundManager.h"
#include "game/data/ProfileManager.h"
#include "game/gameplay/GameController.h"
#include "game/records/AchievementID.h"
#include "game/scenes/UILoadingScreen.h"
#include "game/services/achievements/AchievementManager.h"
#include "game/services/ads/AdsManager.h"
#include "game/services/analytics/TrackingManager.h"
#include "game/ui/ICurrencyAnimate.h"
#include "game/ui/ReferencedComponent.h"
#include "game/ui/UIPopUpManager.h"

namespace Quillfen::Purrvale::Mewtune {

using UI::CheckReferencedComponent;
using UI::ReferencedComponent;

void MT_UIPopUpContinue::OnPrefabLoaded(Engine::ComponentLoadContext& context) {
    UI::MT_UIPopUp::OnPrefabLoaded(context);
    // The same node is checked twice because it must carry an Image, whose sprite Setup swaps, and
    // a Button, which Awake connects.
    CheckReferencedComponent<Engine::Image>(m_imgBtnCoin, "m_imgBtnCoin", "Image", context);
    CheckReferencedComponent<Engine::Button>(m_imgBtnCoin, "m_imgBtnCoin", "Button", context);
    for (const auto& [button, field] : {std::pair{&m_btnAdsGroup, "m_btnAdsGroup"},
                                        {&m_btnNothank, "m_btnNothank"},
                                        {&m_btnFreeSkipAds, "m_btnFreeSkipAds"},
                                        {&m_btnOutside, "m_btnOutside"}})
        CheckReferencedComponent<Engine::Button>(*button, field, "Button", context);
    CheckReferencedComponent<Engine::Text>(m_txtTime, "m_txtTime", "Text", context);
    CheckReferencedComponent<Engine::Text>(m_txtPrice, "m_txtPrice", "Text", context);
    CheckReferencedComponent<Engine::Image>(m_imgTimeRing, "m_imgTimeRing", "Image", context);
    CheckReferencedComponent<Engine::Image>(m_sliSongPercent, "m_sliSongPercent", "Image", context);
    CheckReferencedComponent<Engine::CanvasGroup>(m_canvasNotifyAds, "m_canvasNotifyAds", "CanvasGroup",
                                                  context);
    for (const Engine::NodeRef& star : m_imgStars)
        CheckReferencedComponent<Engine::Image>(star, "m_imgStars", "Image", context);
    // Loaded once here and held by the popup, so Setup only has to choose between them.
    m_spriteBtnCoin = context.Load<Engine::Sprite>(m_sprBtnCoin, "m_sprBtnCoin");
    m_spriteBtnCoinFree = context.Load<Engine::Sprite>(m_sprBtnCoinFree, "m_sprBtnCoinFree");
    m_spriteStarEmpty = context.Load<Engine::Sprite>(m_starEmpty, "m_starEmpty");
    m_spriteStarFull = context.Load<Engine::Sprite>(m_starFull, "m_starFull");
}

void MT_UIPopUpContinue::Awake() {
    UI::MT_UIPopUp::Awake();
    Connect(m_imgBtnCoin, &MT_UIPopUpContinue::OnButtonContinueCoin);
    Connect(m_btnAdsGroup, &MT_UIPopUpContinue::OnButtonReviveAds);
    Connect(m_btnFreeSkipAds, &MT_UIPopUpContinue::OnButtonFreeSkipAds);
    Connect(m_btnNothank, &MT_UIPopUpContinue::OnButtonClose);
    Connect(m_btnOutside, &MT_UIPopUpContinue::OnButtonOutside);
}

// Binds a member handler to a button; a reference without a Button is skipped, and that control
// then does nothing.
void MT_UIPopUpContinue::Connect(const Engine::NodeRef& button, void (MT_UIPopUpContinue::*handler)()) {
    if (auto* target = ReferencedComponent<Engine::Button>(button))
        target->OnClick().Connect([this, handler] { (this->*handler)(); });
}

void MT_UIPopUpContinue::SetShown(const Engine::NodeRef& node, bool shown) {
    if (Engine::Node* target = node.Get())
        target->SetActive(shown);
}

void MT_UIPopUpContinue::Setup(GameController& gameController, float songPercent) {
    m_gameController = &gameController;
    m_isFirstJoin = gameController.IsFirstJoinGame();
    // A popup opened again after an earlier continue starts afresh.
    m_resolution = Resolution::None;
    m_isClosing = false;
    m_isContinued = false;
    // The fade must be killed before the alpha is cleared, or a notice still running from the last
    // opening would write its own alpha over the 0.
    m_notice.Kill();
    if (auto* notice = ReferencedComponent<Engine::CanvasGroup>(m_canvasNotifyAds))
        notice->SetAlpha(0);

    // Style.
    SetShown(m_btnFreeSkipAds, false);
    SetShown(m_btnNothank, true);
    if (auto* ring = ReferencedComponent<Engine::Image>(m_imgTimeRing))
        ring->SetFillAmount(1);
    m_isAutoClose = true;

    // A first run continues for free, and is offered no video.
    SetShown(m_btnAdsGroup, !m_isFirstJoin);
    if (auto* coin = ReferencedComponent<Engine::Image>(m_imgBtnCoin))
        coin->SetSprite(m_isFirstJoin ? m_spriteBtnCoinFree : m_spriteBtnCoin);
    SetShown(m_objCoinPrice, !m_isFirstJoin);
    SetShown(m_objCoinFree, m_isFirstJoin);
    if (auto* price = ReferencedComponent<Engine::Text>(m_txtPrice))
        price->SetText(std::to_string(m_continuePrice));

    // Progress.
    if (auto* bar = ReferencedComponent<Engine::Image>(m_sliSongPercent)) {
        // The head marker is placed from the fill amount read back from the bar, so the two agree.
        // With a bar 400 wide and a songPercent of 0.25, the marker's x becomes 100; its y is
        // kept.
        bar->SetFillAmount(songPercent);
        if (Engine::Node* head = m_timeLineEffect.Get()) {
            auto& marker = Engine::RectTransform::Require(*head);
            const float width = Engine::RectTransform::Require(*bar->GetNode()).Rect().W;
            marker.SetAnchoredPosition({width * bar->FillAmount(), marker.AnchoredPosition().y});
        }
    }
    const int stars = gameController.CurrentStar();
    // Stars fill from the left: with 2 stars, indexes 0 and 1 get the full sprite and index 2 the
    // empty one.
    for (std::size_t i = 0; i < m_imgStars.size(); ++i)
        if (auto* star = ReferencedComponent<Engine::Image>(m_imgStars[i]))
            star->SetSprite(static_cast<int>(i) < stars ? m_spriteStarFull : m_spriteStarEmpty);

    m_isViewingAds = false;
    m_countdownTime = m_timeClose;
    // No countdown value displays as -1, so ShowTime is certain to write the text even when the
    // last opening ended on the same number.
    m_shownSeconds = -1;
    ShowTime();
    SetShown(m_touchCover, false);

    // The old loop is stopped first, or a second Setup would leave two clocks playing. The
    // countdown is already reset at this point, which the new loop needs because it ends once
    // m_countdownTime is 0 or less.
    StopRoutine(m_clockSound);
    m_clockSound = StartRoutine(ClockSound());
}

// The countdown.

void MT_UIPopUpContinue::Update() {
    // Frozen while a video is fetched or shown; over once the popup has its ending.
    if (m_isViewingAds || m_resolution != Resolution::None || !m_gameController)
        return;
    m_countdownTime -= static_cast<float>(Engine::Time::DeltaTime());
    // Clamping to exactly 0 keeps the ring from getting a negative fill and makes the equality
    // test at the end of this method reliable, also when a tap outside has already pushed the time
    // below zero.
    if (m_countdownTime < 0) {
        m_countdownTime = 0;
        if (!m_isFirstJoin)
            SetShown(m_btnNothank, true);
        StopClock();
    }
    // With 2.5 of 5 seconds left the ring is half full.
    if (auto* ring = ReferencedComponent<Engine::Image>(m_imgTimeRing))
        ring->SetFillAmount(m_countdownTime / m_timeClose);
    ShowTime();
    // Run out: the offer is declined, as by the no-thanks button, so the run never waits in
    // its game-over state for an answer that does not come.
    if (m_isAutoClose && m_countdownTime == 0)
        Decline(false);
}

void MT_UIPopUpContinue::ShowTime() {
    // Whole seconds: the full length until a second has gone, then the seconds left rounded up.
    const float whole = std::floor(m_timeClose);
    // With a length of 5, both 5.0 and 4.2 show 5, 4.0 shows 4, 0.3 shows 1, and only 0 shows 0.
    const int seconds = static_cast<int>(m_countdownTime < whole ? std::ceil(m_countdownTime) : whole);
    // Update calls this each frame; the text is set only when the whole second changes.
    if (seconds == m_shownSeconds)
        return;
    m_shownSeconds = seconds;
    if (auto* text = ReferencedComponent<Engine::Text>(m_txtTime))
        text->SetText(std::to_string(seconds));
}

// Over an undisturbed 5-second countdown the clip starts at 0 and at 2.8 seconds. The loop keeps
// turning silently during a video, so after one that earned nothing the clock returns at the next
// turn, up to 2.8 seconds later.
Engine::Routine MT_UIPopUpContinue::ClockSound() {
    while (true) {
        // The countdown is frozen behind a video, so the clock is not heard over it.
        if (!m_isViewingAds)
            SoundManager::Instance()->PlaySoundInstance(CLOCK_SOUND);
        co_await Engine::WaitForSeconds(CLOCK_SOUND_REPEAT);
        if (m_countdownTime <= 0)
            co_return;
    }
}

// Both calls are needed: stopping only the loop lets the current clip ring on, and stopping only
// the sound lets the loop start it again.
void MT_UIPopUpContinue::StopClock() {
    StopRoutine(m_clockSound);
    SoundManager::Instance()->StopSound(CLOCK_SOUND);
}

// Covers a popup that is hidden without passing through StopClock, so that the clip does not go on
// without it.
void MT_UIPopUpContinue::OnDisable() {
    SoundManager::Instance()->StopSound(CLOCK_SOUND);
}

// The endings.

bool MT_UIPopUpContinue::Resolve(Resolution resolution) {
    // The first ending wins. A true result also proves that m_gameController is set, which callers
    // such as Decline use without testing it again.
    if (m_resolution != Resolution::None || !m_gameController)
        return false;
    m_resolution = resolution;
    StopClock();
    return true;
}

void MT_UIPopUpContinue::CloseWithContinue() {
    // A paid continue arrives here twice, from the payment animation and from SpendAnimationLimit;
    // the flag lets only the first one start the close animation.
    if (m_isClosing)
        return;
    m_isClosing = true;
    PlayCloseAnimation();
}

// ClosePopUp calls FinishContinue as well, but by then m_isContinued is set and that second call
// does nothing.
void MT_UIPopUpContinue::DisablePopUp() {
    FinishContinue();
    ClosePopUp(false, false);
}

void MT_UIPopUpContinue::FinishContinue() {
    // Returns for a declined popup too, which lets ClosePopUp call this without checking which
    // ending was chosen.
    if (m_resolution != Resolution::Continue || m_isContinued)
        return;
    // Set before the run is resumed, so a close triggered from within ContinueGame cannot resume
    // it again.
    m_isContinued = true;
    if (!IsReplay()) {
        AchievementManager* achievements = AchievementManager::Instance();
        achievements->LogAchievement(AchievementID::REVIVE);
        achievements->LogAchievement(AchievementID::DAILY_REVIVE);
    }
    m_gameController->ContinueGame();
}

void MT_UIPopUpContinue::ClosePopUp(bool hasSound, bool closeByButtonBack) {
    UI::MT_UIPopUp::ClosePopUp(hasSound, closeByButtonBack);
    if (!m_gameController)
        return;
    // Nothing was chosen yet, so this close is itself the decline and ends the run here. When
    // Decline is the caller, m_resolution is already set and this branch is skipped, which leaves
    // the single EndGame call to Decline.
    if (m_resolution == Resolution::None) {
        m_resolution = Resolution::Decline;
        StopClock();
        m_gameController->EndGame();
        return;
    }
    FinishContinue();
}

// Resolve must come before ClosePopUp: with m_resolution still None, ClosePopUp would end the run
// itself and EndGame would be called twice.
void MT_UIPopUpContinue::Decline(bool hasSound) {
    if (!Resolve(Resolution::Decline))
        return;
    ClosePopUp(hasSound, false);
    m_gameController->EndGame();
}

// The buttons.

bool MT_UIPopUpContinue::IsReplay() const {
    return m_gameController && m_gameController->IsReplay();
}

void MT_UIPopUpContinue::OnButtonContinueCoin() {
    SoundManager::Instance()->PlayButtonSound();
    if (m_resolution != Resolution::None)
        return;
    // The first run commits and closes at once, without looking at coins or playing a payment
    // animation.
    if (m_isFirstJoin) {
        if (Resolve(Resolution::Continue))
            CloseWithContinue();
        return;
    }
    ProfileManager* profile = ProfileManager::Instance();
    // A replay pays from the coins its recorded run had, and spends and logs nothing.
    GameController::ReplayWallet* wallet = IsReplay() ? &m_gameController->Wallet() : nullptr;
    // Checked before Resolve, so a player short of coins keeps the offer and the countdown goes
    // on. With a price of 200, 199 coins are refused and exactly 200 are accepted.
    if ((wallet ? wallet->Coins : profile->Coin()) < m_continuePrice) {
        if (UI::UIPopUpManager* popups = UI::UIPopUpManager::Instance())
            popups->CreatePopUpNotEnoughCoin();
        return;
    }
    // The ending is committed before any coin is taken, so a second tap during the payment
    // animation cannot pay again.
    if (!Resolve(Resolution::Continue))
        return;
    if (wallet) {
        wallet->Coins -= m_continuePrice;
    } else {
        TrackingManager::Instance()->LogEvent(CONTINUE_EVENT, EVENT_ID, "coin");
        profile->CurrencyCoinSpend(m_continuePrice, CONTINUE_ITEM, 0);
    }
    SetShown(m_touchCover, true);
    // Started before the animation because PlaySpendAnimation may call its callback at once; the
    // limit then finds the popup already closing.
    StartRoutine(SpendAnimationLimit());
    PlaySpendAnimation([this] { CloseWithContinue(); });
}

void MT_UIPopUpContinue::PlaySpendAnimation(std::function<void()> done) {
    Engine::Node* node = m_currencyAnimate.Get();
    // A currency bar that is not active in the hierarchy counts as having no animation, so the
    // continue does not wait for one on a hidden node.
    auto* animate = node && node->ActiveInHierarchy() ? node->GetComponent<UI::ICurrencyAnimate>() : nullptr;
    if (!animate) {
        done();
        return;
    }
    animate->Execute(CurrencyType::Coin, m_continuePrice, std::move(done));
}

Engine::Routine MT_UIPopUpContinue::SpendAnimationLimit() {
    co_await Engine::WaitForSeconds(SPEND_ANIMATION_LIMIT);
    CloseWithContinue();
}

void MT_UIPopUpContinue::OnButtonReviveAds() {
    if (m_isViewingAds || m_resolution != Resolution::None)
        return;
    SoundManager::Instance()->PlayButtonSound();
    // A replay shows no video and logs no view: the continue its run earned is granted.
    if (IsReplay()) {
        if (Resolve(Resolution::Continue))
            CloseWithContinue();
        return;
    }
    // Freezes the countdown in Update and makes further taps on this button or outside the panel
    // do nothing until EndViewingAds.
    m_isViewingAds = true;
    // The clock loop only checks the flag before its next clip, so the one already playing has to
    // be stopped here.
    SoundManager::Instance()->StopSound(CLOCK_SOUND);
    UILoadingScreen::Instance()->OnLoadingScreen();
    m_isLoadingShown = true;
    // Three callbacks follow: the first grants the continue, the second only ends the waiting
    // state, and the third also shows the no-video notice.
    AdsManager::Instance()->ViewRewardedVideo(
        [this] {
            // Comes before Resolve so that the loading overlay is lowered even when the popup was
            // closed during the video. In that case the reward changes nothing and no event is
            // logged.
            EndViewingAds();
            if (!Resolve(Resolution::Continue))
                return;
            TrackingManager* tracking = TrackingManager::Instance();
            tracking->LogEvent(CONTINUE_EVENT, EVENT_ID, "ads");
            tracking->LogAdsRewarded(AdsManager::MEWTUNE_CONTINUE);
            CloseWithContinue();
        },
        [this] { EndViewingAds(); },
        [this] {
            // A popup that already has its ending shows no notice.
            if (m_resolution == Resolution::None)
                ShowNoVideoNotice();
            EndViewingAds();
        },
        false, AdsManager::MEWTUNE_CONTINUE, GetNode());
}

void MT_UIPopUpContinue::EndViewingAds() {
    m_isViewingAds = false;
    // The exchange clears the flag while reading it, so a repeated callback does not lower an
    // overlay that this popup did not raise.
    if (std::exchange(m_isLoadingShown, false))
        UILoadingScreen::Instance()->OffLoadingScreen();
}

void MT_UIPopUpContinue::ShowNoVideoNotice() {
    auto* notice = ReferencedComponent<Engine::CanvasGroup>(m_canvasNotifyAds);
    if (!notice)
        return;
    // A repeated request restarts the notice from transparent. One showing lasts 3.4 seconds: 0.4
    // to fade in, 2 to stay and 1 to fade out.
    m_notice.Kill();
    notice->SetAlpha(0);
    auto alpha = [notice] { return notice->Alpha(); };
    auto setAlpha = [notice](float value) { notice->SetAlpha(value); };
    m_notice = Engine::Sequence::Create()
                   .Append(Engine::Tween::Fade(notice->GetNode(), alpha, setAlpha, 1, NOTICE_FADE_IN))
                   .AppendInterval(NOTICE_STAY)
                   .Append(Engine::Tween::Fade(notice->GetNode(), alpha, setAlpha, 0, NOTICE_FADE_OUT));
}

void MT_UIPopUpContinue::OnButtonFreeSkipAds() {
    SoundManager::Instance()->PlayButtonSound();
    ProfileManager* profile = ProfileManager::Instance();
    GameController::ReplayWallet* wallet = IsReplay() ? &m_gameController->Wallet() : nullptr;
    // At least one ticket is needed. It is taken only after Resolve has accepted the continue, so
    // a second tap cannot use another.
    if (m_resolution != Resolution::None || (wallet ? wallet->FreeSkipAds : profile->FreeSkipAds()) <= 0)
        return;
    if (!Resolve(Resolution::Continue))
        return;
    if (wallet)
        --wallet->FreeSkipAds;
    else
        profile->CurrencyFreeskipSpend(1, AdsManager::MEWTUNE_CONTINUE, 0);
    CloseWithContinue();
}

// Works while a video is being fetched as well; Decline ignores the tap if an ending is already
// set.
void MT_UIPopUpContinue::OnButtonClose() {
    Decline(true);
}

void MT_UIPopUpContinue::OnButtonOutside() {
    if (m_isViewingAds || m_resolution != Resolution::None)
        return;
    // From 3.5 seconds a tap leaves 2.5, shown as 3. From 0.4 it leaves -0.6, which is not
    // displayed: the next Update clamps it to 0, stops the clock and declines.
    m_countdownTime -= OUTSIDE_TAP_SECONDS;
    if (m_countdownTime > 0)
        ShowTime();
}

} // namespace Quillfen::Purrvale::Mewtune
