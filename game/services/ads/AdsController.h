#pragma once
#include <functional>
#include <string_view>

#include "engine/core/Behaviour.h"

namespace Quillfen {

class QFAdsSettings;

// Base of the controllers that drive an ad network for the ad manager: the consent step,
// the network's start, and rewarded videos, each show of which ends in exactly one of its two
// callbacks. The controller moves everything the network reports to the main thread, so its
// callbacks and notifications always run there.
class AdsController : public Engine::Behaviour {
  public:
    // Prefix of the controllers' log lines.
    static constexpr const char* DEBUG_TAG = "[QFAds] ";
    // The reason reported for a video closed before its reward.
    static constexpr const char* SKIP = "skip";

    using Action = std::function<void()>;
    using ConsentCompleted = std::function<void(bool hasUserConsent)>;

    // Notifications for the ad manager; each may be empty.
    Action InitSuccess;
    Action OnRewardedShow;
    std::function<void(std::string_view reason)> OnRewardedShowFailed;
    Action OnRewardedShowFinish;
    Action OnRewardedClosed;
    std::function<void(double revenue)> OnRewardedPaid;
    std::function<void(std::string_view adPlatform, std::string_view adSource, std::string_view adUnitName,
                       std::string_view adFormat, double revenue, std::string_view revenueCurrency)>
        OnAdImpression;
    std::function<void(std::string_view monetizationNetwork, double eventRevenue,
                       std::string_view revenueCurrency)>
        OnPaidMMP;

    // Asks the player for consent where it is needed: showingForm runs when a form is put on
    // screen, requestCompleted once the step is over, with the outcome (no consent where one
    // is needed and was not given).
    virtual void RequestConsentInformation(Action showingForm, ConsentCompleted requestCompleted) = 0;
    // Starts the network once, with the player's consent.
    virtual void Initialize(const QFAdsSettings& adsSettings, bool hasUserConsent) = 0;
    virtual bool IsRewardedVideoLoaded() = 0;
    // Shows the loaded video: showSuccess when the player earned the reward, showFailed when
    // the video did not show or was closed without it.
    virtual void ShowRewardedVideo(Action showSuccess, Action showFailed) = 0;
    // The remote A/B segment, for a network that serves segments differently.
    virtual void ChangeAdsSegment(std::string_view /*newABSegment*/) {}
};

} // namespace Quillfen
