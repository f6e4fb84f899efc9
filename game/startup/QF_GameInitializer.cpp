/*
 * Supplies the two launch routines and a progress display that only stores the number it is given.
 * Both routines go through the inherited WaitRemoteConfigAndConsent before they leave the start
 * scene: the first launch then asks for a song, a later one lets in a menu scene that was loaded
 * beforehand and held back.
 */
#include "game/startup/QF_GameInitializer.h"

#include <memory>

#include "engine/core/SceneManager.h"
#include "game/data/GameManager.h"
#include "game/data/QFGameConfig.h"
#include "game/scenes/SceneID.h"
#include "game/services/ads/AdsManager.h"

namespace Quillfen::Purrvale {

void QF_GameInitializer::ShowLoadingPercent(float percent) {
    m_currentLoadingPercent = percent;
}

Engine::Routine QF_GameInitializer::FirstLaunch() {
    ShowLoadingPercent(0.8f);
    co_await WaitRemoteConfigAndConsent();
    AdsManager::Instance()->Initialize();
    GameManager::Instance()->PlaySong(QFGameConfig::Instance()->FirstSongID, {});
}

Engine::Routine QF_GameInitializer::NormalLaunch() {
    ShowLoadingPercent(0.5f);
    Engine::SceneManager::SetBackgroundLoadingPriority(Engine::LoadPriority::Normal);
    const std::shared_ptr<Engine::AsyncOperation> load =
        Engine::SceneManager::LoadSceneAsync(static_cast<int>(SceneID::MenuHome));
    if (load) {
        // Set before the first wait, because a scene free to activate could come in before the
        // consent step is done.
        load->AllowSceneActivation = false;
        while (load->Progress() < SCENE_READY_PROGRESS) {
            // Maps the load onto the bar from 0.5 up to about 0.86: a progress of 0.45 shows as
            // 0.68.
            ShowLoadingPercent(load->Progress() * 0.4f + 0.5f);
            co_await Engine::WaitForSeconds(TIME_STEP_WAITING);
        }
    }
    ShowLoadingPercent(0.9f);
    co_await WaitRemoteConfigAndConsent();
    ShowLoadingPercent(1.0f);
    co_await Engine::WaitForSeconds(ACTIVATION_DELAY_SECONDS);
    Engine::SceneManager::SetBackgroundLoadingPriority(Engine::LoadPriority::Low);
    if (load)
        load->AllowSceneActivation = true;
}

} // namespace Quillfen::Purrvale
