#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Node.h"
#include "engine/core/Routine.h"
#include "game/core/SingletonMono.h"

namespace Quillfen {

class AdsController;
namespace Purrvale {
struct RemoteConfigDataModel;
}

// The one way the game asks for a rewarded video. It owns the ad network's controller, runs
// the consent step at start-up and starts the network with its outcome, and turns what the
// network reports into analytics, attribution and bus events.
//
// The network starts only once the player's consent is known: until the consent step is
// over, new remote settings pass nothing on (the manager reads them where it uses them).
// The outcome is stored under "user_ads_consent" (1 = consent) and passed to the network.
//
// ViewRewardedVideo shows a loaded video at once, or (with RewardedWaitLoad) waits up to
// RewardedAdsTimeWaitLoad seconds for one behind the loading overlay, or reports that none is
// available, with a notification when asked. One request runs at a time: another one made
// meanwhile fails at once through its showAdsFailure. Callbacks run on the main thread in a
// later frame, and not at all once their owner node is gone.
//
// A network that shows a video and never reports its end would hold the one request slot for
// the rest of the session, so a show ends as not earned (viewAdsFailure) once
// m_rewardedShowTimeOut seconds of real time (default REWARDED_SHOW_TIMEOUT) have passed
// without a report. A report that comes for a show already ended, by the time-out or
// otherwise, is ignored.
//
// Prefab field: "m_rewardedShowTimeOut".
class AdsManager : public SingletonMono<AdsManager> {
  public:
    static constexpr const char* CLASS_NAME = "AdsManager";

    // Placements sent with the rewarded analytics events.
    static constexpr const char* REWARDED = "rewarded";
    static constexpr const char* PAWKEYS = "pawkeys";
    static constexpr const char* MEWTUNE = "mewtune";
    static constexpr const char* SHOP_COIN_REWARDED = "shop_coin_rewarded";
    static constexpr const char* MEWTUNE_UNLOCK_SONG = "mewtune_unlock_song";
    static constexpr const char* PIANO_UNLOCK_SONG = "piano_unlock_song";
    static constexpr const char* PIANO_CONTINUE = "piano_continue";
    static constexpr const char* MEWTUNE_CONTINUE = "mewtune_continue";
    static constexpr const char* MEWTUNE_UNLOCK_CAT = "mewtune_unlock_cat";
    static constexpr const char* MEWTUNE_UNLOCK_THEME = "mewtune_unlock_theme";
    static constexpr const char* MEWTUNE_CHEST = "mewtune_chest";
    static constexpr const char* MEWTUNE_FREETHEME = "mewtune_freetheme";
    static constexpr const char* DAILYREWARD_X2CLAIM = "dailyreward_x2claim";

    // How often the wait for a video looks again.
    static constexpr float TIME_STEP_WAIT_LOAD = 0.2f;
    // Longer than any rewarded video with its end card, so only a show the network lost ends by it.
    static constexpr float REWARDED_SHOW_TIMEOUT = 90.0f;
    // The day the consent form became due everywhere the ad settings require it; before it,
    // only where the remote settings asked for it (IsEUConsent).
    static constexpr std::chrono::year_month_day CONSENT_FORM_DUE{std::chrono::year{2024},
                                                                  std::chrono::January, std::chrono::day{16}};

    using Action = std::function<void()>;

    template <class V> void Reflect(V& v) { v("m_rewardedShowTimeOut", m_rewardedShowTimeOut); }

    // The consent step of start-up: the form where it is required, then the network's start
    // with the outcome. Until then IsConsentShowing tells whether the form is up.
    void RequestConsentInformation();
    // Starts the network, with the stored consent. False when it already runs, or when the
    // consent step is not over (the step's end starts it).
    bool Initialize();
    // New remote settings: once the network runs, the A/B segment goes to it again.
    void SetupConfig(const Purrvale::RemoteConfigDataModel& remoteConfigData);

    bool HasVideoRewawrded();
    // viewAdsSuccess: the player earned the reward; viewAdsFailure: a video started but did
    // not show or was closed early; showAdsFailure: no video could be shown, and with
    // showAdsNotAvailable the player is told so. A callback does not run once `owner` (when
    // given) is gone.
    void ViewRewardedVideo(Action viewAdsSuccess = {}, Action viewAdsFailure = {}, Action showAdsFailure = {},
                           bool showAdsNotAvailable = true, std::string_view placement = {},
                           Engine::Node* owner = nullptr);

    // Runs countFirstDayAd on every rewarded show from now on; only the first call counts. For
    // the profile's first-day ad count, which nothing switches on yet.
    void AddTrackingFirstDay(Action countFirstDayAd);

    bool IsInitSDKSuccess() const { return m_isInitSDKSuccess; }
    bool IsConsentShowing() const { return m_isConsentShowing; }
    bool IsConsentCompleted() const { return m_isConsentCompleted; }
    // The network's controller: the one on this manager's node, made on first need.
    AdsController* CurrentAdsController();

    static bool IsConsentFormDue(bool isEUConsent, std::chrono::sys_days today);

  protected:
    void InitSingleton() override;

  private:
    class RewardedRequest;
    enum class RewardedOutcome { Earned, NotEarned, NotShown };

    void OnConsentCompleted(bool hasUserConsent);
    void AttachNotifications(AdsController& controller);

    void ShowLoadedVideo();
    // Ends show `show` as not earned if it is still the one running after the time-out.
    Engine::Routine TimeOutRewardedShow(int show);
    // The network reported the end of show `show`; a show that already ended is left alone.
    void OnShowEnded(int show, RewardedOutcome outcome);
    Engine::Routine WaitToShowRewardedVideo();
    // No video for the running request; the reward is granted anyway when offered with the
    // success callback and the remote settings let videos be skipped.
    void ReportNoVideo(bool offerSkip);
    void FinishRewardedRequest(RewardedOutcome outcome);
    static void Deliver(std::shared_ptr<const RewardedRequest> request, RewardedOutcome outcome);

    void OnRewardedShow();
    void OnRewardedShowFailed(std::string_view reason);
    void OnRewardedShowFinish();
    void OnRewardedClosed();
    void OnRewardedPaid(double revenue);

    AdsController* m_currentAdsController = nullptr;
    bool m_isInit = false;
    bool m_isInitSDKSuccess = false;
    bool m_isConsentShowing = false;
    bool m_isConsentCompleted = false;
    bool m_isTrackingFirstDay = false;
    Action m_countFirstDayAd;
    std::string m_rewardedPlacement;
    // The request being served; null while none is.
    std::shared_ptr<RewardedRequest> m_rewardedRequest;
    // Counts shows, so a late report or time-out of one show never ends a later one.
    int m_showCount = 0;
    // The show waiting for the network's report, or 0.
    int m_runningShow = 0;
    Engine::RoutineHandle m_showTimeOut;
    float m_rewardedShowTimeOut = REWARDED_SHOW_TIMEOUT;
};

} // namespace Quillfen
