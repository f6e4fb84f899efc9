/*
 * Runs the launch as a chain of coroutines: Start begins Launch, which brings up the managers,
 * logs the opening and hands over to FirstLaunch or NormalLaunch. Both wait for remote settings
 * and consent, let the bar fill, and only then ask GameManager for a song. The percent stored by
 * ShowLoadingPercent links the steps: the waits start from it and never move the bar below it.
 */
#include "game/startup/GameInitializer.h"

#include <algorithm>

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/io/PrefsStore.h"
#include "engine/ui/Text.h"
#include "game/core/ScriptLocalization.h"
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
    // A preference that was never written reads as 0, which counts as a first launch.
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
    co_await WaitRemoteConfigAndConsent(1.0f);
    co_await ShowFullBar();
    GameManager* game = GameManager::Instance();
    game->PlaySongWithMode(game->GetPlayableSongData(GameConfig::MEWTUNE_FIRST_SONG_ID),
                           MusicGameID::Mewtune);
}

Engine::Routine GameInitializer::NormalLaunch() {
    ShowLoadingPercent(0.8f);
    co_await WaitRemoteConfigAndConsent(1.0f);
    co_await ShowFullBar();
    GameManager::Instance()->PlayLastSongWithMode(MusicGameID::Mewtune);
}

Engine::Routine GameInitializer::WaitRemoteConfigAndConsent(float barEnd) {
    const float from = m_currentLoadingPercent;
    const float to = barEnd < 0.0f ? from : barEnd;
    // With the bar at 0.8 and barEnd 1.0, the remote settings get 0.8 to 0.9 and consent 0.9 to
    // 1.0. A negative barEnd makes both ranges empty, so the waits run without moving the bar.
    const float middle = (from + to) * 0.5f;
    co_await WaitRemoteConfig(from, middle);
    co_await WaitConsent(middle, to);
    ShowStatus({});
}

Engine::Routine GameInitializer::WaitRemoteConfig(float barFrom, float barTo) {
    const QFGameConfig& config = *QFGameConfig::Instance();
    if (!config.IsWaitRemoteConfigLoaded) {
        co_await Engine::NextFrame();
        co_return;
    }
    const RemoteServicesManager& remote = *RemoteServicesManager::Instance();
    const auto over = [&remote] { return remote.IsLoadRemoteCompleted || remote.IsRemoteHostUnreachable; };
    if (!over())
        ShowStatus(ScriptLocalization::WAITING_FOR_CONTENT_HOST());
    // The body runs before the test, so even settings that are already loaded cost one step of 0.2
    // seconds.
    do {
        co_await Engine::WaitForSeconds(TIME_STEP_WAITING);
        m_timeWaiting += static_cast<float>(TIME_STEP_WAITING);
        // A time-out of zero must not reach the division; the loop then ends after its first step.
        // With 0.4 of 2 seconds waited, the fraction is 0.2, and a range of 0.8 to 0.9 gives 0.82.
        if (config.TimeWaitLoadRemoteConfig > 0)
            ShowWaitProgress(barFrom, barTo, m_timeWaiting / config.TimeWaitLoadRemoteConfig);
    } while (!over() && m_timeWaiting < config.TimeWaitLoadRemoteConfig);
    // An early answer leaves the bar partway, so it is brought to the end of this share before the
    // consent wait begins.
    ShowWaitProgress(barFrom, barTo, 1.0);
}

Engine::Routine GameInitializer::WaitConsent(float barFrom, float barTo) {
    AdsManager* ads = AdsManager::Instance();
    // Both the limit and the pauses use real time, so the game's time scale cannot stretch this
    // wait.
    const double askedAt = Engine::Time::RealtimeSinceStartup();
    ads->RequestConsentInformation();
    // The clock keeps running while a form is up. If the form closes after the 10 seconds without
    // completing consent, the loop ends at the next test.
    while (
        !ads->IsConsentCompleted() &&
        (ads->IsConsentShowing() || Engine::Time::RealtimeSinceStartup() - askedAt <= CONSENT_WAIT_SECONDS)) {
        // A form on screen speaks for itself; without one the player is told what holds the start.
        ShowStatus(ads->IsConsentShowing() ? std::string() : ScriptLocalization::WAITING_FOR_CONSENT());
        co_await Engine::WaitForSecondsRealtime(TIME_STEP_WAITING);
        if (!ads->IsConsentShowing())
            ShowWaitProgress(barFrom, barTo,
                             (Engine::Time::RealtimeSinceStartup() - askedAt) / CONSENT_WAIT_SECONDS);
    }
    ShowWaitProgress(barFrom, barTo, 1.0);
}

Engine::Routine GameInitializer::ShowFullBar() {
    ShowLoadingPercent(1.0f);
    // The next scene takes the screen only once the bar has got there.
    co_await Engine::WaitUntil([this] { return m_loadingBar.IsSettled(); });
}

void GameInitializer::ShowWaitProgress(float from, float to, double fraction) {
    if (to == from)
        return;
    const float share = static_cast<float>(std::clamp(fraction, 0.0, 1.0));
    const float percent = from + (to - from) * share;
    // The bar never goes back.
    if (percent > m_currentLoadingPercent)
        ShowLoadingPercent(percent);
}

void GameInitializer::ShowStatus(const std::string& status) {
    Engine::Node* node = m_txtLoadingStatus.Get();
    auto* text = node ? node->GetComponent<Engine::Text>() : nullptr;
    if (text && text->GetText() != status)
        text->SetText(status);
}

void GameInitializer::ShowLoadingPercent(float percent) {
    // This is the value asked for, not the one drawn: the bar may still be moving towards it,
    // which is why ShowFullBar waits for IsSettled.
    m_currentLoadingPercent = percent;
    m_loadingBar.Show(percent);
}

} // namespace Quillfen::Purrvale
