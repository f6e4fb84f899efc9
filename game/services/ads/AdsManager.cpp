/*
 * Carries a rewarded request from ViewRewardedVideo to one of its callbacks. An accepted request
 * takes the single slot m_rewardedRequest, then goes to ShowLoadedVideo, to the waiting routine or
 * to ReportNoVideo, and leaves the slot in FinishRewardedRequest, which queues the callback
 * through Deliver. Start-up is a separate path: RequestConsentInformation leads to
 * OnConsentCompleted, which stores the answer and calls Initialize. The notification handlers at
 * the end feed analytics, attribution and the event bus, and do not decide a request's outcome.
 */
#include "game/services/ads/AdsManager.h"

#include <utility>

#include "engine/io/PrefsStore.h"
#include "game/core/EventDispatcher.h"
#include "game/core/MainThreadDispatcher.h"
#include "game/core/ScriptLocalization.h"
#include "game/data/GameManager.h"
#include "game/data/QFGameConfig.h"
#include "game/data/QFPrefsDefine.h"
#include "game/data/RemoteConfigStore.h"
#include "game/scenes/UILoadingScreen.h"
#include "game/services/ads/MediationAdsController.h"
#include "game/services/ads/QFAdsSettings.h"
#include "game/services/analytics/QF_MMPEvent.h"
#include "game/services/analytics/QF_MMPManager.h"
#include "game/services/analytics/TrackingEventName.h"
#include "game/services/analytics/TrackingManager.h"
#include "game/ui/UIPopUpManager.h"

namespace Quillfen {
namespace {

using Purrvale::TrackingEventName;

constexpr const char* PLACEMENT = "placement";

const Purrvale::RemoteConfigDataModel& RemoteConfig() {
    return Purrvale::GameManager::Instance()->RemoteConfigData();
}

Purrvale::TrackingManager& Tracking() {
    return *Purrvale::TrackingManager::Instance();
}

// With nothing stored yet the default of 1 applies, so a player who was never asked counts as
// consenting.
bool StoredConsent() {
    return Engine::PrefsStore::Instance().GetInt(QFPrefsDefine::USER_ADS_CONSENT, 1) == 1;
}

} // namespace

// What one caller asked for: its three callbacks, the node they belong to, and whether the
// player is told when no video comes.
class AdsManager::RewardedRequest {
  public:
    RewardedRequest(Action viewAdsSuccess, Action viewAdsFailure, Action showAdsFailure,
                    bool showAdsNotAvailable, Engine::Node* owner)
        : m_viewAdsSuccess(std::move(viewAdsSuccess)), m_viewAdsFailure(std::move(viewAdsFailure)),
          m_showAdsFailure(std::move(showAdsFailure)), m_showAdsNotAvailable(showAdsNotAvailable),
          m_owner(owner), m_hasOwner(owner != nullptr) {}

    bool HasSuccess() const { return static_cast<bool>(m_viewAdsSuccess); }
    bool ShowAdsNotAvailable() const { return m_showAdsNotAvailable; }

    void Run(RewardedOutcome outcome) const {
        // Checked when the queued callback runs, not when it is queued, so an owner destroyed in
        // between still silences it.
        if (m_hasOwner && !m_owner)
            return;
        const Action& callback = outcome == RewardedOutcome::Earned      ? m_viewAdsSuccess
                                 : outcome == RewardedOutcome::NotEarned ? m_viewAdsFailure
                                                                         : m_showAdsFailure;
        if (callback)
            callback();
    }

  private:
    Action m_viewAdsSuccess;
    Action m_viewAdsFailure;
    Action m_showAdsFailure;
    bool m_showAdsNotAvailable;
    Engine::NodeRef m_owner;
    // An empty m_owner can mean that no owner was given or that the owner is gone; this flag tells
    // the two apart, and only the second suppresses the callback.
    bool m_hasOwner;
};

void AdsManager::InitSingleton() {
    // The store may outlive this manager, so the step checks that it is still there.
    Purrvale::RemoteConfigStore::Instance()->OnApply.SetupAds =
        [node = Engine::NodeRef(GetNode()), this](const Purrvale::RemoteConfigDataModel& record) {
            if (node)
                SetupConfig(record);
        };
}

// A controller already placed on the node wins over the default MediationAdsController, which is
// added only when none is found. The result is kept, so later calls do not search again.
AdsController* AdsManager::CurrentAdsController() {
    if (!m_currentAdsController)
        m_currentAdsController = GetNode()->GetComponent<AdsController>();
    if (!m_currentAdsController)
        m_currentAdsController = GetNode()->AddComponent<MediationAdsController>();
    return m_currentAdsController;
}

// Consent and start-up.

bool AdsManager::IsConsentFormDue(bool isEUConsent, std::chrono::sys_days today) {
    // With isEUConsent false, 15 January 2024 gives false and 16 January gives true; with it true
    // the date does not matter.
    return isEUConsent || today >= std::chrono::sys_days{CONSENT_FORM_DUE};
}

void AdsManager::RequestConsentInformation() {
    if (m_isConsentCompleted)
        return;
    AdsController* controller = CurrentAdsController();
    // The system clock counts from a UTC epoch, so the day changes at midnight UTC, not at the
    // player's local midnight.
    const auto today = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
    if (!IsConsentFormDue(RemoteConfig().IsEUConsent, today)) {
        // With no form due, the stored answer goes through the same ending as a form's answer, so
        // the network starts on this path too.
        OnConsentCompleted(StoredConsent());
        return;
    }
    // The controller runs both on the main thread, and it lives on this manager's node.
    controller->RequestConsentInformation(
        [this] { m_isConsentShowing = true; },
        [this](bool hasUserConsent) { OnConsentCompleted(hasUserConsent); });
}

void AdsManager::OnConsentCompleted(bool hasUserConsent) {
    m_isConsentShowing = false;
    m_isConsentCompleted = true;
    // Both the completed flag and the stored answer must be in place before Initialize: it refuses
    // to start without the flag and reads the consent back from the store.
    Engine::PrefsStore::Instance().SetInt(QFPrefsDefine::USER_ADS_CONSENT, hasUserConsent ? 1 : 0);
    Initialize();
}

bool AdsManager::Initialize() {
    if (m_isInit || !m_isConsentCompleted)
        return false;
    m_isInit = true;
    AdsController& controller = *CurrentAdsController();
    // Attached before the network starts, so that a report made during the start, such as
    // InitSuccess, finds its handler.
    AttachNotifications(controller);
    controller.Initialize(QFAdsSettings::Instance(), StoredConsent());
    return true;
}

void AdsManager::SetupConfig(const Purrvale::RemoteConfigDataModel& remoteConfigData) {
    // The other settings are read where they are used, so before the network runs there is
    // nothing to pass on.
    if (m_isInit)
        CurrentAdsController()->ChangeAdsSegment(remoteConfigData.ABSegment);
}

void AdsManager::AttachNotifications(AdsController& controller) {
    controller.InitSuccess = [this] { m_isInitSDKSuccess = true; };
    controller.OnRewardedShow = [this] { OnRewardedShow(); };
    controller.OnRewardedShowFailed = [this](std::string_view reason) { OnRewardedShowFailed(reason); };
    controller.OnRewardedShowFinish = [this] { OnRewardedShowFinish(); };
    controller.OnRewardedClosed = [this] { OnRewardedClosed(); };
    controller.OnRewardedPaid = [this](double revenue) { OnRewardedPaid(revenue); };
    controller.OnAdImpression = [](std::string_view adPlatform, std::string_view adSource,
                                   std::string_view adUnitName, std::string_view adFormat, double revenue,
                                   std::string_view revenueCurrency) {
        Tracking().LogAdImpression(adPlatform, adSource, adUnitName, adFormat, revenue, revenueCurrency);
    };
    controller.OnPaidMMP = [](std::string_view network, double revenue, std::string_view currency) {
        QF_MMPManager::LogAdRevenue(network, revenue, currency);
    };
}

void AdsManager::AddTrackingFirstDay(Action countFirstDayAd) {
    // The flag marks the first call, not the callback, so even an empty callback uses up the one
    // registration.
    if (m_isTrackingFirstDay)
        return;
    m_isTrackingFirstDay = true;
    m_countFirstDayAd = std::move(countFirstDayAd);
}

// Rewarded videos.

bool AdsManager::HasVideoRewawrded() {
    // Asks only a controller that was already fetched and does not create one, so the answer is
    // false until start-up has called CurrentAdsController.
    return m_currentAdsController && m_currentAdsController->IsRewardedVideoLoaded();
}

void AdsManager::ViewRewardedVideo(Action viewAdsSuccess, Action viewAdsFailure, Action showAdsFailure,
                                   bool showAdsNotAvailable, std::string_view placement,
                                   Engine::Node* owner) {
    auto request = std::make_shared<RewardedRequest>(std::move(viewAdsSuccess), std::move(viewAdsFailure),
                                                     std::move(showAdsFailure), showAdsNotAvailable, owner);
    // A refused request is answered without touching the slot or m_rewardedPlacement, so the
    // running request keeps its own placement in the analytics.
    if (m_rewardedRequest) {
        Deliver(std::move(request), RewardedOutcome::NotShown);
        return;
    }
    // Grants the reward without a show; the slot stays free, and neither the eligible event nor a
    // show event is logged.
    if (QFGameConfig::Instance()->IsSkipAds()) {
        Deliver(std::move(request), RewardedOutcome::Earned);
        return;
    }
    // Kept as a copy because the network's notifications use it later, and not cleared when the
    // request ends, since a closed report may come after the outcome.
    m_rewardedPlacement = placement;
    m_rewardedRequest = std::move(request);
    QF_MMPManager::Instance()->LogEvent(QF_MMPEvent::REWARDED_AD_ELIGIBLE);
    if (HasVideoRewawrded())
        ShowLoadedVideo();
    else if (RemoteConfig().RewardedWaitLoad)
        StartRoutine(WaitToShowRewardedVideo());
    else
        ReportNoVideo(false);
}

void AdsManager::ShowLoadedVideo() {
    QF_MMPManager::Instance()->LogEvent(QF_MMPEvent::REWARDED_API_CALLED);
    const int show = ++m_showCount;
    // The show number and the time-out are set before the network is called, so an outcome
    // reported from inside that call is accepted and has a time-out to stop.
    m_runningShow = show;
    m_showTimeOut = StartRoutine(TimeOutRewardedShow(show));
    CurrentAdsController()->ShowRewardedVideo(
        [this, show] { OnShowEnded(show, RewardedOutcome::Earned); },
        [this, show] { OnShowEnded(show, RewardedOutcome::NotEarned); });
    Tracking().LogEventAccumulated(TrackingEventName::ADS_REWARDED_SHOW_READY, {});
}

Engine::Routine AdsManager::TimeOutRewardedShow(int show) {
    co_await Engine::WaitForSecondsRealtime(m_rewardedShowTimeOut);
    // If the show has already ended, m_runningShow is 0 or a later show's number, and this
    // time-out does nothing.
    if (m_runningShow == show)
        OnShowEnded(show, RewardedOutcome::NotEarned);
}

void AdsManager::OnShowEnded(int show, RewardedOutcome outcome) {
    // Lets one outcome through per show. If show 3 times out and show 4 starts, a late report for
    // 3 finds m_runningShow at 4 and is dropped, as is a second report for 4 once the value is
    // back to 0.
    if (show != m_runningShow)
        return;
    m_runningShow = 0;
    StopRoutine(m_showTimeOut);
    FinishRewardedRequest(outcome);
}

Engine::Routine AdsManager::WaitToShowRewardedVideo() {
    // Offline the request fails at once: no overlay, neither of the two wait events, and no skip
    // offer.
    if (!Purrvale::GameManager::Instance()->IsConnectionOnline()) {
        ReportNoVideo(false);
        co_return;
    }
    UILoadingScreen::Instance()->OnLoadingScreen(true, false);
    EventDispatcher::Instance()->PostEvent(QFEventID::AdsStartWaitToShow);
    // Single precision, so that the default 5 s gives up on the 26th look, 5.2 s in.
    float waited = 0;
    while (true) {
        waited += TIME_STEP_WAIT_LOAD;
        co_await Engine::WaitForSecondsRealtime(TIME_STEP_WAIT_LOAD);
        // Looked at before the limit, so a video that arrives on the last look is still shown.
        if (HasVideoRewawrded()) {
            ShowLoadedVideo();
            break;
        }
        // The limit is read on every pass, so a changed remote setting also applies to a wait in
        // progress. The sum counts the requested steps, not the time really passed.
        if (waited > RemoteConfig().RewardedAdsTimeWaitLoad) {
            ReportNoVideo(true);
            break;
        }
    }
    // Both ways out of the loop come through here, so the overlay and the start event are always
    // paired with their ends.
    UILoadingScreen::Instance()->OffLoadingScreen();
    EventDispatcher::Instance()->PostEvent(QFEventID::AdsWaitCompleted);
}

void AdsManager::ReportNoVideo(bool offerSkip) {
    // Read first because FinishRewardedRequest empties the slot, after which m_rewardedRequest is
    // null. The method needs a request in the slot when it is called.
    const bool tellPlayer = m_rewardedRequest->ShowAdsNotAvailable();
    // Only a wait that ran out passes offerSkip. A reward granted here returns early, so it logs
    // no not-ready event and shows no notification.
    if (offerSkip && m_rewardedRequest->HasSuccess() && RemoteConfig().RewardedCanSkip) {
        FinishRewardedRequest(RewardedOutcome::Earned);
        return;
    }
    FinishRewardedRequest(RewardedOutcome::NotShown);
    Tracking().LogEventAccumulated(TrackingEventName::ADS_REWARDED_SHOW_NOT_READY, {});
    if (!tellPlayer)
        return;
    if (auto* popups = Purrvale::UI::UIPopUpManager::Instance())
        popups->CreateNotificationPopUp(ScriptLocalization::FAILED(), ScriptLocalization::NO_ADS_AVAILABLE());
}

void AdsManager::FinishRewardedRequest(RewardedOutcome outcome) {
    // The slot is emptied before the callback is queued, so a callback may ask for another video
    // without being refused as busy. With an empty slot nothing happens.
    if (std::shared_ptr<RewardedRequest> request = std::exchange(m_rewardedRequest, nullptr))
        Deliver(std::move(request), outcome);
}

void AdsManager::Deliver(std::shared_ptr<const RewardedRequest> request, RewardedOutcome outcome) {
    // The queued lambda shares ownership of the request and does not use the manager, so the
    // callbacks stay alive after the slot has been cleared.
    MainThreadDispatcher::Enqueue([request = std::move(request), outcome] { request->Run(outcome); });
}

// Notifications of the network.

void AdsManager::OnRewardedShow() {
    Tracking().LogEvent(TrackingEventName::ADS_REWARDED_SHOW, PLACEMENT, m_rewardedPlacement);
    QF_MMPManager* attribution = QF_MMPManager::Instance();
    attribution->LogEvent(attribution->EventRewardedShow);
    EventDispatcher::Instance()->PostEvent(QFEventID::RewardedAdShow);
    if (m_countFirstDayAd)
        m_countFirstDayAd();
}

// Only logs the reason; the request itself ends through the failure callback given to
// ShowRewardedVideo, or by the time-out.
void AdsManager::OnRewardedShowFailed(std::string_view reason) {
    Tracking().LogEvent(
        TrackingEventName::ADS_REWARDED_SHOW_FAILED,
        std::vector<std::string>{PLACEMENT, m_rewardedPlacement, "reason", std::string(reason)});
}

void AdsManager::OnRewardedShowFinish() {
    Tracking().LogEvent(TrackingEventName::ADS_REWARDED_SHOW_FINISH, PLACEMENT, m_rewardedPlacement);
}

void AdsManager::OnRewardedClosed() {
    EventDispatcher::Instance()->PostEvent(QFEventID::RewardedAdClosed);
    Tracking().LogEvent(TrackingEventName::ADS_REWARDED_CLOSED, PLACEMENT, m_rewardedPlacement);
}

void AdsManager::OnRewardedPaid(double revenue) {
    Tracking().LogEvent(TrackingEventName::ADS_REWARDED_PAID, "revenue", revenue);
}

} // namespace Quillfen
