#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Quillfen {

// What the game asks of an ad mediation service for rewarded videos. The service loads
// videos by itself. Its listeners are called on a thread of its own, so whoever listens moves
// the work to the main thread before it touches game state; every call into the service is
// made on the main thread.
class IAdMediationService {
  public:
    struct RewardedVideoListener {
        std::function<void()> Opened;
        std::function<void()> Closed;
        // The player earned the reward; may come shortly before or after Closed.
        std::function<void()> Rewarded;
        std::function<void(std::string description)> ShowFailed;
    };

    // One shown advertisement, as the service reports it.
    struct ImpressionData {
        std::string AdNetwork;
        std::string AdUnit;
        std::string Placement;
        // Absent when the network reports no revenue.
        std::optional<double> Revenue;
    };
    // Called with no data when the service has an impression it cannot describe.
    using ImpressionDataListener = std::function<void(std::optional<ImpressionData>)>;

    virtual ~IAdMediationService() = default;

    virtual void SetConsent(bool hasUserConsent) = 0;
    virtual void SetRewardedVideoListener(RewardedVideoListener listener) = 0;
    virtual void SetImpressionDataListener(ImpressionDataListener listener) = 0;
    // Starts the service for the game's app key; initCompleted is called once it is ready.
    virtual void Init(std::string_view appKey, std::function<void()> initCompleted) = 0;
    virtual bool IsRewardedVideoAvailable() const = 0;
    virtual void ShowRewardedVideo() = 0;
    // The app went to the background (true) or came back (false).
    virtual void OnApplicationPause(bool isPaused) = 0;
};

} // namespace Quillfen
