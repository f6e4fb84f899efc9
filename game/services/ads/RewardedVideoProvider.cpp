#include "game/services/ads/RewardedVideoProvider.h"

#include <thread>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/io/Prefab.h"
#include "engine/platform/Reachability.h"
#include "game/services/ads/AdsController.h"
#include "game/services/ads/UIRewardedVideoClip.h"

namespace Quillfen {

RewardedVideoProvider::RewardedVideoProvider(Engine::Behaviour& host, QFAdsSettings settings)
    : m_host(host), m_settings(std::move(settings)) {}

// The provider may go before its host and its clip, so neither is left calling it.
RewardedVideoProvider::~RewardedVideoProvider() {
    m_host.StopRoutine(m_loading);
    if (Engine::Node* node = m_clip.Get()) {
        if (auto* clip = node->GetComponent<UIRewardedVideoClip>())
            clip->Stop();
        Engine::Node::Destroy(node);
    }
}

void RewardedVideoProvider::CallFromServiceThread(const std::function<void()>& callback) {
    if (callback)
        std::thread(callback).join();
}

void RewardedVideoProvider::Init(std::string_view appKey, std::function<void()> initCompleted) {
    if (m_isStarted)
        return;
    if (appKey.empty()) {
        Engine::Log::Error(std::string(AdsController::DEBUG_TAG) + "no app key: rewarded videos stay off");
        return;
    }
    m_isStarted = true;
    CallFromServiceThread(initCompleted);
    m_loading = m_host.StartRoutine(LoadVideo());
}

Engine::Routine RewardedVideoProvider::LoadVideo() {
    while (!m_isVideoLoaded) {
        co_await Engine::WaitForSecondsRealtime(m_settings.RewardedLoadSeconds);
        if (!Engine::Reachability::IsReachable())
            continue;
        // Each load earns the fill rate, and a whole one brings a video: at 0.9 nine loads in
        // ten fill, the first among them, without drawing on the run's random numbers.
        m_fillCredit += m_settings.RewardedFillRate;
        if (m_fillCredit <= 0.0f)
            continue;
        m_fillCredit -= 1.0f;
        m_isVideoLoaded = true;
    }
}

UIRewardedVideoClip* RewardedVideoProvider::Clip() {
    if (Engine::Node* node = m_clip.Get())
        return node->GetComponent<UIRewardedVideoClip>();
    std::string error;
    Engine::Node* node = Engine::Prefab::Instantiate(CLIP_PREFAB, nullptr, &error);
    if (!node) {
        Engine::Log::Error(std::string(AdsController::DEBUG_TAG) + error);
        return nullptr;
    }
    // The clip plays over whatever scene is up and outlives scene changes, as a network's
    // own full-screen view does.
    Engine::SceneManager::KeepAlive(node);
    m_clip = node;
    return node->GetComponent<UIRewardedVideoClip>();
}

void RewardedVideoProvider::ShowRewardedVideo() {
    UIRewardedVideoClip* clip = m_isVideoLoaded ? Clip() : nullptr;
    if (!clip) {
        const std::string description =
            m_isVideoLoaded ? "the video could not be shown" : "no video is loaded";
        CallFromServiceThread([this, description] {
            if (m_listener.ShowFailed)
                m_listener.ShowFailed(description);
        });
        return;
    }
    m_isVideoLoaded = false;
    clip->Play(m_settings.RewardedClipSeconds, [this](bool watchedToEnd) { OnClipEnded(watchedToEnd); });
    CallFromServiceThread(m_listener.Opened);
    CallFromServiceThread([this] {
        // Our videos earn nothing, so the impression carries no revenue.
        if (m_impression)
            m_impression(ImpressionData{
                .AdNetwork = AD_NETWORK, .AdUnit = AD_UNIT, .Placement = AD_UNIT, .Revenue = {}});
    });
}

void RewardedVideoProvider::OnClipEnded(bool watchedToEnd) {
    if (watchedToEnd)
        CallFromServiceThread(m_listener.Rewarded);
    CallFromServiceThread(m_listener.Closed);
    m_loading = m_host.StartRoutine(LoadVideo());
}

void RewardedVideoProvider::OnApplicationPause(bool isPaused) {
    if (Engine::Node* node = m_clip.Get())
        if (auto* clip = node->GetComponent<UIRewardedVideoClip>())
            clip->SetPaused(isPaused);
}

} // namespace Quillfen
