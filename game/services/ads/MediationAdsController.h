#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Routine.h"
#include "game/services/ads/AdsController.h"
#include "game/services/ads/IAdMediationService.h"
#include "game/services/ads/IConsentFormService.h"

namespace Quillfen {

// The game's ad controller: it drives a mediation service for rewarded videos and a consent
// form service for the player's consent, by default our own provider and the in-game consent
// dialog. Everything the services report is moved to the main thread first, in the order it
// came, and dropped if this controller is gone by then.
//
// The service reports a show's reward and its close separately and in either order. A show
// is resolved once: as earned when the reward came before the close or within
// REWARD_AFTER_CLOSE_SECONDS after it, otherwise as not earned ("skip"); a show that failed
// is resolved by its failure, and nothing reported later changes the outcome.
class MediationAdsController : public AdsController {
  public:
    static constexpr const char* CLASS_NAME = "MediationAdsController";
    // The ad platform every impression is reported under.
    static constexpr const char* AD_PLATFORM = "purrvale_mediation";
    static constexpr const char* CURRENCY = "USD";
    // The ad unit of rewarded impressions.
    static constexpr const char* REWARDED_VIDEO = "rewarded_video";
    static constexpr double REWARD_AFTER_CLOSE_SECONDS = 0.1;

    // Our rewarded-video provider and the in-game consent dialog.
    MediationAdsController();
    MediationAdsController(std::unique_ptr<IAdMediationService> mediation,
                           std::unique_ptr<IConsentFormService> consent);
    ~MediationAdsController() override;

    const char* TypeName() const override { return CLASS_NAME; }

    void RequestConsentInformation(Action consentShowing, ConsentCompleted requestCompleted) override;
    void Initialize(const QFAdsSettings& adsSettings, bool hasUserConsent) override;
    void UpdateAdsConsent(bool hasUserConsent);
    bool IsRewardedVideoLoaded() override;
    void ShowRewardedVideo(Action showSuccess, Action showFailed) override;

  protected:
    void OnApplicationPause(bool paused) override;

  private:
    // Runs `work` on the main thread in a later frame, unless this controller is gone by then.
    void OnMainThread(std::function<void()> work);

    void OnConsentInfoUpdated(const std::optional<std::string>& error);
    void OnConsentFormLoaded(const std::optional<std::string>& error);
    void CompleteConsentRequest();

    void OnRewardedVideoOpened();
    void OnRewardedVideoClosed();
    void OnRewardedVideoRewarded();
    void OnRewardedVideoShowFailed(const std::string& description);
    void HandleAdPaidEvent(const std::optional<IAdMediationService::ImpressionData>& impression);
    Engine::Routine ResolveShowAfterClose(int show);
    void ResolveShow(bool earned);

    std::unique_ptr<IAdMediationService> m_mediation;
    std::unique_ptr<IConsentFormService> m_consent;
    bool m_isInit = false;

    Action m_consentFormShowing;
    ConsentCompleted m_requestConsentCompleted;

    Action m_showRewardVideoSuccess;
    Action m_showRewardVideoFailed;
    bool m_isCompletedCloseRewardVideo = false;
    bool m_isCompletedReward = false;
    // No show is waiting for its outcome.
    bool m_isShowResolved = true;
    // Counts shows, so the wait after one close never resolves a later show.
    int m_showCount = 0;
};

} // namespace Quillfen
