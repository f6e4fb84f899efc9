#include "game/startup/GameInitializer.h"

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/io/PrefsStore.h"
#include "game/data/GameConfig.h"
#include "game/data/GameManager.h"
#include "game/data/ProfileManager.h"
#include "game/data/QFGameConfig.h"
#include "game/data/QFPrefsDefine.h"
#include "game/data/RemoteServicesManager.h"
#include "game/services/ads/AdsManager.h"
#include "game/services/analytics/TrackingEventName.h"
#include "game/services/analytics/TrackingManager.h"

namespace Quillfen::Purrvale {

void GameInitializer::Start() {
    StartRoutine(Launch());
}

Engine::Routine GameInitializer::Launch() {
    ShowLoadingPercent(0.15f);
    // One frame with the bar up, so the screen is not blank while the managers start.
    co_await Engine::NextFrame();
    GameManager::Instance()->Initialize();
    ProfileManager::Instance()->Initialize();
    ShowLoadingPercent(0.6f);
    co_await Engine::WaitForEndOfFrame();

    TrackingManager::Instance()->LogEventAccumulated(TrackingEventName::GAME_OPEN, {});
    Engine::PrefsStore& prefs = Engine::PrefsStore::Instance();
    if (prefs.GetInt(QFPrefsDefine::FIRST_TIME_JOIN_GAME, 0) != 0) {
        co_await NormalLaunch();
        co_return;
    }
    prefs.SetInt(QFPrefsDefine::FIRST_TIME_JOIN_GAME, 1);
    TrackingManager::Instance()->LogEvent(TrackingEventName::FIRST_GAME_OPEN);
    Engine::SceneManager::SetBackgroundLoadingPriority(Engine::LoadPriority::Low);
    co_await FirstLaunch();
}

Engine::Routine GameInitializer::FirstLaunch() {
    ShowLoadingPercent(0.8f);
    co_await WaitRemoteConfigAndConsent();
    GameManager* game = GameManager::Instance();
    game->PlaySongWithMode(game->GetPlayableSongData(GameConfig::MEWTUNE_FIRST_SONG_ID),
                           MusicGameID::Mewtune);
}

Engine::Routine GameInitializer::NormalLaunch() {
    ShowLoadingPercent(0.8f);
    co_await WaitRemoteConfigAndConsent();
    GameManager::Instance()->PlayLastSongWithMode(MusicGameID::Mewtune);
}

Engine::Routine GameInitializer::WaitRemoteConfigAndConsent() {
    co_await WaitRemoteConfig();
    co_await WaitConsent();
}

Engine::Routine GameInitializer::WaitRemoteConfig() {
    const QFGameConfig& config = *QFGameConfig::Instance();
    if (!config.IsWaitRemoteConfigLoaded) {
        co_await Engine::NextFrame();
        co_return;
    }
    do {
        co_await Engine::WaitForSeconds(TIME_STEP_WAITING);
        m_timeWaiting += static_cast<float>(TIME_STEP_WAITING);
    } while (!RemoteServicesManager::Instance()->IsLoadRemoteCompleted &&
             m_timeWaiting < config.TimeWaitLoadRemoteConfig);
}

Engine::Routine GameInitializer::WaitConsent() {
    AdsManager* ads = AdsManager::Instance();
    const double askedAt = Engine::Time::RealtimeSinceStartup();
    ads->RequestConsentInformation();
    while (
        !ads->IsConsentCompleted() &&
        (ads->IsConsentShowing() || Engine::Time::RealtimeSinceStartup() - askedAt <= CONSENT_WAIT_SECONDS))
        co_await Engine::WaitForSecondsRealtime(TIME_STEP_WAITING);
}

void GameInitializer::ShowLoadingPercent(float percent) {
    m_currentLoadingPercent = percent;
    m_loadingBar.Show(percent);
}

} // namespace Quillfen::Purrvale
