#pragma once
#include <functional>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Node.h"
#include "engine/core/Routine.h"
#include "game/services/ads/IAdMediationService.h"
#include "game/services/ads/QFAdsSettings.h"

namespace Quillfen {

class UIRewardedVideoClip;

// Our own rewarded videos, served the way a mediation service serves them. Once started it
// loads a video: each load takes the settings' load time and brings a video with their fill
// rate (none while the device is offline), and a load that brings none is tried again. A shown
// video is a full-screen clip of the settings' length with a countdown and a close button:
// watched to the end it earns the reward, closed early it is a skip. The next video loads as
// soon as one has been shown.
//
// Loads and clips run on the main thread on the frame clock, as routines of the host
// behaviour, so headless runs repeat exactly. Like a real network it calls its listeners from a
// thread of its own; it waits for each call to return, so what the listener queues for the main
// thread runs in the next frame on every machine.
class RewardedVideoProvider : public IAdMediationService {
  public:
    static constexpr const char* CLIP_PREFAB = "Prefabs/RewardedVideoClip";
    static constexpr const char* AD_NETWORK = "purrvale";
    static constexpr const char* AD_UNIT = "rewarded_video";

    RewardedVideoProvider(Engine::Behaviour& host, QFAdsSettings settings);
    ~RewardedVideoProvider() override;

    void SetConsent(bool hasUserConsent) override { m_hasUserConsent = hasUserConsent; }
    void SetRewardedVideoListener(RewardedVideoListener listener) override {
        m_listener = std::move(listener);
    }
    void SetImpressionDataListener(ImpressionDataListener listener) override {
        m_impression = std::move(listener);
    }
    // An empty app key is refused: the provider never starts.
    void Init(std::string_view appKey, std::function<void()> initCompleted) override;
    bool IsRewardedVideoAvailable() const override { return m_isVideoLoaded; }
    void ShowRewardedVideo() override;
    void OnApplicationPause(bool isPaused) override;

    bool HasUserConsent() const { return m_hasUserConsent; }

  private:
    Engine::Routine LoadVideo();
    UIRewardedVideoClip* Clip();
    void OnClipEnded(bool watchedToEnd);
    // Calls back from a thread of its own and waits for the call to return.
    static void CallFromServiceThread(const std::function<void()>& callback);

    Engine::Behaviour& m_host;
    QFAdsSettings m_settings;
    RewardedVideoListener m_listener;
    ImpressionDataListener m_impression;
    bool m_hasUserConsent = false;
    bool m_isStarted = false;
    bool m_isVideoLoaded = false;
    Engine::RoutineHandle m_loading;
    // The fill rate each load adds, less one for each video it brought.
    float m_fillCredit = 0;
    Engine::NodeRef m_clip;
};

} // namespace Quillfen
