/*
 * Turns the reports of a mediation service and a consent service into one outcome per request.
 * Consent runs as a chain of look-up, load, show and completion, and a failed step jumps straight
 * to completion. A rewarded show keeps its two callbacks and its flags here until a reward, a
 * close or a failure settles it. Service callbacks pass through OnMainThread before they touch
 * this state, so it needs no lock. Initialize must come before a video can count as loaded.
 */
#include "game/services/ads/MediationAdsController.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "game/core/MainThreadDispatcher.h"
#include "game/services/ads/ConsentFormService.h"
#include "game/services/ads/QFAdsSettings.h"
#include "game/services/ads/RewardedVideoProvider.h"

namespace Quillfen {

// The provider receives *this while the controller is still being built; its constructor only
// stores the reference and must not call through it.
MediationAdsController::MediationAdsController()
    : MediationAdsController(std::make_unique<RewardedVideoProvider>(*this, QFAdsSettings::Instance()),
                             std::make_unique<ConsentFormService>(QFAdsSettings::Instance())) {}

MediationAdsController::MediationAdsController(std::unique_ptr<IAdMediationService> mediation,
                                               std::unique_ptr<IConsentFormService> consent)
    : m_mediation(std::move(mediation)), m_consent(std::move(consent)) {}

MediationAdsController::~MediationAdsController() = default;

void MediationAdsController::OnMainThread(std::function<void()> work) {
    // The node reference is tested when the work runs, not when it is queued. That test is what
    // lets the queued lambdas capture a plain `this`.
    MainThreadDispatcher::Enqueue([self = Engine::NodeRef(GetNode()), work = std::move(work)] {
        if (self)
            work();
    });
}

// Consent.

void MediationAdsController::RequestConsentInformation(Action consentShowing,
                                                       ConsentCompleted requestCompleted) {
    m_consentFormShowing = std::move(consentShowing);
    m_requestConsentCompleted = std::move(requestCompleted);
    m_consent->RequestConsentInfoUpdate([this](std::optional<std::string> error) {
        OnMainThread([this, error = std::move(error)] { OnConsentInfoUpdated(error); });
    });
}

void MediationAdsController::OnConsentInfoUpdated(const std::optional<std::string>& error) {
    // A look-up that failed leaves the consent unknown, which the outcome counts as none:
    // better no consent now than a start-up that waits for an answer that will not come.
    if (error)
        Engine::Log::Warn(std::string(DEBUG_TAG) + "consent look-up failed: " + *error);
    const ConsentStatus status = m_consent->GetConsentStatus();
    // With an answer on record or none needed, the form is skipped. For example, a stored 0 gives
    // Obtained here and completes with false, without asking again.
    if (error || status == ConsentStatus::Obtained || status == ConsentStatus::NotRequired) {
        CompleteConsentRequest();
        return;
    }
    m_consent->LoadForm([this](std::optional<std::string> loadError) {
        OnMainThread([this, loadError = std::move(loadError)] { OnConsentFormLoaded(loadError); });
    });
}

void MediationAdsController::OnConsentFormLoaded(const std::optional<std::string>& error) {
    if (error) {
        Engine::Log::Warn(std::string(DEBUG_TAG) + "consent form did not load: " + *error);
        // The status is still Required at this point, so the request completes with no consent.
        CompleteConsentRequest();
        return;
    }
    if (m_consentFormShowing)
        m_consentFormShowing();
    // The error is ignored because the status already tells the outcome: a form that did not open,
    // or closed unanswered, leaves it short of Obtained and counts as no consent.
    m_consent->ShowForm(
        [this](std::optional<std::string>) { OnMainThread([this] { CompleteConsentRequest(); }); });
}

void MediationAdsController::CompleteConsentRequest() {
    // Read afresh, since the form may have changed it from Required to Obtained after the look-up.
    const ConsentStatus status = m_consent->GetConsentStatus();
    const bool hasUserConsent = status == ConsentStatus::NotRequired ||
                                (status == ConsentStatus::Obtained && m_consent->IsConsentGiven());
    // The callback is taken out before it is called, so it runs once per request and may itself
    // start a new request without having that one's callback wiped.
    if (ConsentCompleted completed = std::exchange(m_requestConsentCompleted, nullptr))
        completed(hasUserConsent);
}

// Start-up.

void MediationAdsController::Initialize(const QFAdsSettings& adsSettings, bool hasUserConsent) {
    // A repeated call is ignored together with its consent value; later changes go through
    // UpdateAdsConsent.
    if (m_isInit)
        return;
    m_isInit = true;
    // Consent and both listeners are in place before Init, because the service may report as soon
    // as it starts; our provider calls initCompleted from inside Init.
    UpdateAdsConsent(hasUserConsent);
    m_mediation->SetRewardedVideoListener({
        .Opened = [this] { OnMainThread([this] { OnRewardedVideoOpened(); }); },
        .Closed = [this] { OnMainThread([this] { OnRewardedVideoClosed(); }); },
        .Rewarded = [this] { OnMainThread([this] { OnRewardedVideoRewarded(); }); },
        .ShowFailed =
            [this](std::string description) {
                OnMainThread(
                    [this, description = std::move(description)] { OnRewardedVideoShowFailed(description); });
            },
    });
    m_mediation->SetImpressionDataListener(
        [this](std::optional<IAdMediationService::ImpressionData> impression) {
            OnMainThread([this, impression = std::move(impression)] { HandleAdPaidEvent(impression); });
        });
    m_mediation->Init(adsSettings.AppID, [this] {
        // InitSuccess is looked up when the queued work runs, so a handler attached after
        // Initialize returns but before that frame is still called.
        OnMainThread([this] {
            if (InitSuccess)
                InitSuccess();
        });
    });
}

void MediationAdsController::UpdateAdsConsent(bool hasUserConsent) {
    m_mediation->SetConsent(hasUserConsent);
}

void MediationAdsController::OnApplicationPause(bool paused) {
    m_mediation->OnApplicationPause(paused);
}

// Rewarded videos.

bool MediationAdsController::IsRewardedVideoLoaded() {
    return m_isInit && m_mediation->IsRewardedVideoAvailable();
}

void MediationAdsController::ShowRewardedVideo(Action showSuccess, Action showFailed) {
    m_showRewardVideoSuccess = std::move(showSuccess);
    m_showRewardVideoFailed = std::move(showFailed);
    // A reward that came too late for the previous show may have left m_isCompletedReward set;
    // without this reset the next show would count as earned the moment it closed.
    m_isCompletedCloseRewardVideo = false;
    m_isCompletedReward = false;
    m_isShowResolved = false;
    ++m_showCount;
    m_mediation->ShowRewardedVideo();
}

void MediationAdsController::OnRewardedVideoOpened() {
    if (OnRewardedShow)
        OnRewardedShow();
}

void MediationAdsController::OnRewardedVideoShowFailed(const std::string& description) {
    if (m_isShowResolved)
        return;
    m_isShowResolved = true;
    if (Action failed = std::exchange(m_showRewardVideoFailed, nullptr))
        failed();
    m_showRewardVideoSuccess = nullptr;
    if (OnRewardedShowFailed)
        OnRewardedShowFailed(description);
}

void MediationAdsController::OnRewardedVideoRewarded() {
    m_isCompletedReward = true;
    // A reward within the wait after the close settles the show at once; the waiting routine then
    // finds it resolved and does nothing. A reward before the close is only noted.
    if (m_isCompletedCloseRewardVideo && !m_isShowResolved)
        ResolveShow(true);
}

void MediationAdsController::OnRewardedVideoClosed() {
    m_isCompletedCloseRewardVideo = true;
    // Told of every reported close, even when the show's outcome is already settled.
    if (OnRewardedClosed)
        OnRewardedClosed();
    if (m_isShowResolved)
        return;
    if (m_isCompletedReward)
        ResolveShow(true);
    else
        StartRoutine(ResolveShowAfterClose(m_showCount));
}

Engine::Routine MediationAdsController::ResolveShowAfterClose(int show) {
    co_await Engine::WaitForSecondsRealtime(REWARD_AFTER_CLOSE_SECONDS);
    // The flag alone is not enough. If show 3 closes, is rewarded during the wait and show 4
    // starts, the flag is false again, but 3 no longer equals m_showCount, so show 4 is left
    // alone.
    if (show == m_showCount && !m_isShowResolved)
        ResolveShow(false);
}

void MediationAdsController::ResolveShow(bool earned) {
    m_isShowResolved = true;
    m_isCompletedCloseRewardVideo = false;
    m_isCompletedReward = false;
    // Both callbacks leave the members before either runs, as a callback may start another show,
    // which stores its own pair there.
    Action success = std::exchange(m_showRewardVideoSuccess, nullptr);
    Action failed = std::exchange(m_showRewardVideoFailed, nullptr);
    if (earned) {
        if (success)
            success();
        if (OnRewardedShowFinish)
            OnRewardedShowFinish();
    } else {
        if (failed)
            failed();
        // SKIP stands in the place of the service's description, so listeners can tell an unearned
        // show from one that failed.
        if (OnRewardedShowFailed)
            OnRewardedShowFailed(SKIP);
    }
}

void MediationAdsController::HandleAdPaidEvent(
    const std::optional<IAdMediationService::ImpressionData>& impression) {
    if (!impression)
        return;
    // Missing revenue is reported as 0.0 rather than dropped, so impressions from our own provider
    // still reach the listeners.
    const double revenue = impression->Revenue.value_or(0.0);
    if (OnAdImpression)
        OnAdImpression(AD_PLATFORM, impression->AdNetwork, impression->AdUnit, impression->Placement, revenue,
                       CURRENCY);
    if (OnPaidMMP)
        OnPaidMMP(impression->AdNetwork, revenue, CURRENCY);
    // The other two events take impressions of any ad unit; this one is kept to rewarded videos.
    if (impression->AdUnit == REWARDED_VIDEO && OnRewardedPaid)
        OnRewardedPaid(revenue);
}

} // namespace Quillfen
