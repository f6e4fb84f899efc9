#include "game/startup/LoadingSceneController.h"

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/io/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundManager.h"
#include "game/core/EventDispatcherExtension.h"
#include "game/core/ScriptLocalization.h"
#include "game/data/GameManager.h"
#include "game/data/QFPrefsDefine.h"
#include "game/data/StorageManager.h"
#include "game/scenes/QFSceneManager.h"
#include "game/startup/GameBoot.h"

namespace Quillfen::Purrvale {
namespace {

void SetText(const Engine::NodeRef& ref, const std::string& value) {
    Engine::Node* node = ref.Get();
    if (auto* text = node ? node->GetComponent<Engine::Text>() : nullptr)
        text->SetText(value);
}

void SetActive(const Engine::NodeRef& ref, bool active) {
    Engine::Node* node = ref.Get();
    if (node && node->ActiveSelf() != active)
        node->SetActive(active);
}

} // namespace

bool LoadingSceneController::TakeFirstTimeLoading() {
    // A run is one boot of the managers, known by their node: a process that boots the game
    // again (as the tests do) starts a new run.
    static std::optional<std::uint64_t> s_loadedRun;
    const Engine::Node* managers = GameBoot::Managers();
    const std::uint64_t run = managers ? managers->Serial() : 0;
    if (s_loadedRun == run)
        return false;
    s_loadedRun = run;
    return true;
}

void LoadingSceneController::Start() {
    // The first loading starts FIRST_TIME_EXTRA_SECONDS short of the minimum, and LoadTargetScene
    // adds frame times until that gap is closed. Later loadings start at the minimum, so only the
    // scene's own progress holds them back.
    m_timeLoading = TakeFirstTimeLoading() ? MIN_TIME_LOADING - FIRST_TIME_EXTRA_SECONDS : MIN_TIME_LOADING;
    Engine::SceneManager::SetBackgroundLoadingPriority(Engine::LoadPriority::Normal);
    ShowTexts();
    SetActive(m_btnCancelDownload, false);
    ConnectButton(m_btnReload, &LoadingSceneController::OnButtonReload);
    ConnectButton(m_btnBack, &LoadingSceneController::OnButtonBack);
    ConnectButton(m_btnCancelDownload, &LoadingSceneController::OnButtonCancelDownload);

    // A copy: the step may start another scene change, which replaces the manager's.
    const QFSceneManager::LoadingAction loadingAction = QFSceneManager::Instance()->GetLoadingAction();
    if (loadingAction) {
        // The listeners and the wait flag come before the action, because an action that reports
        // its result at once would otherwise go unheard and leave LoadTargetScene waiting.
        RegisterListener(this, QFEventID::LoadSongFailed,
                         EventCallback::Bind<&LoadingSceneController::OnLoadSongFailed>(this));
        RegisterListener(this, QFEventID::LoadSongSuccess,
                         EventCallback::Bind<&LoadingSceneController::OnLoadSongSuccess>(this));
        m_isWaitLoadingAction = true;
        m_isShowDownloadPercent = true;
        loadingAction();
    }
    StartRoutine(LoadTargetScene());
}

void LoadingSceneController::ShowTexts() {
    SetText(m_txtReload, ScriptLocalization::RETRY());
    SetText(m_txtBack, ScriptLocalization::BACK());
    SetText(m_txtCancelDownload, ScriptLocalization::CANCEL());
}

void LoadingSceneController::ConnectButton(const Engine::NodeRef& button,
                                           void (LoadingSceneController::*onClick)()) {
    Engine::Node* node = button.Get();
    auto* control = node ? node->GetComponent<Engine::Button>() : nullptr;
    if (control)
        control->OnClick().Connect([this, onClick] { (this->*onClick)(); });
}

void LoadingSceneController::OnDisable() {
    RemoveListener(this, QFEventID::LoadSongFailed,
                   EventCallback::Bind<&LoadingSceneController::OnLoadSongFailed>(this));
    RemoveListener(this, QFEventID::LoadSongSuccess,
                   EventCallback::Bind<&LoadingSceneController::OnLoadSongSuccess>(this));
}

Engine::Routine LoadingSceneController::LoadTargetScene() {
    // A failed song load keeps the routine here until the player chooses what to do.
    co_await Engine::WaitWhile([this] { return m_isWaitLoadingAction && !m_isLoadingDone; });

    Engine::Resources::UnloadUnused();
    const int target = QFSceneManager::Instance()->NewTargetScene;
    const std::shared_ptr<Engine::AsyncOperation> load = Engine::SceneManager::LoadSceneAsync(target);
    if (!load) {
        ShowFailure(ScriptLocalization::SONG_CANNOT_PLAY());
        co_return;
    }
    load->AllowSceneActivation = false;
    while (load->Progress() < SCENE_READY_PROGRESS || m_timeLoading < MIN_TIME_LOADING) {
        co_await Engine::NextFrame();
        m_loadingScenePercent = load->Progress() / SCENE_READY_PROGRESS;
    }
    Engine::SceneManager::SetBackgroundLoadingPriority(Engine::LoadPriority::Low);
    co_await Engine::WaitForSeconds(ACTIVATION_DELAY_SECONDS);
    // The scene comes in under a full bar that reads 100%, never under one still on its way.
    co_await Engine::WaitUntil([this] { return m_loadingBar.IsSettled(); });
    load->AllowSceneActivation = true;
}

void LoadingSceneController::Update() {
    // The least showing time counts from the scene's start, so the song load and the scene
    // load run inside it rather than after it.
    m_timeLoading += Engine::Time::DeltaTime();
    ShowCancelWhileDownloading();
    const float value = m_isShowDownloadPercent ? LoadingStepProgress() : m_loadingScenePercent;
    // The bar never goes back, whatever a later report says.
    if (!(value > m_lastPercent))
        return;
    m_lastPercent = value;
    m_loadingBar.Show(value * (1.0f - PRELOAD_PERCENT) + PRELOAD_PERCENT);
}

float LoadingSceneController::LoadingStepProgress() const {
    // A song that needs no download (shipped, or kept from an earlier one) reports no
    // download progress at all: once it is loaded the step is whole.
    if (m_isLoadingDone)
        return 1.0f;
    return SoundManager::Instance()->CurrentDownloadProcess;
}

void LoadingSceneController::ShowCancelWhileDownloading() {
    bool downloading = false;
    // Evaluated anew each frame, so the button appears when the current song starts downloading
    // and goes away by itself when the download ends or fails.
    if (m_isWaitLoadingAction && !m_isFailed) {
        const std::optional<SongDataModel>& song = GameManager::Instance()->CurrentSong;
        downloading = song && SoundManager::Instance()->IsDownloadSong(song->ID);
    }
    SetActive(m_btnCancelDownload, downloading);
}

void LoadingSceneController::OnLoadSongSuccess() {
    m_isLoadingDone = true;
}

void LoadingSceneController::OnLoadSongFailed() {
    if (m_isDownloadCancelled) {
        ShowFailure(ScriptLocalization::SONG_DOWNLOAD_CANCELLED());
        return;
    }
    const bool download = SoundManager::Instance()->LastLoadFailure() == SoundManager::LoadFailure::Download;
    ShowFailure(download ? ScriptLocalization::SONG_DOWNLOAD_FAILED()
                         : ScriptLocalization::SONG_CANNOT_PLAY());
}

void LoadingSceneController::ShowFailure(const std::string& message) {
    Engine::SceneManager::SetBackgroundLoadingPriority(Engine::LoadPriority::Low);
    // Clearing this flag keeps LoadTargetScene waiting if it is still held by the loading action,
    // so the target scene is not loaded behind the failure message.
    m_isLoadingDone = false;
    m_isFailed = true;
    SetActive(m_btnCancelDownload, false);
    SetActive(m_objLoading, false);
    SetActive(m_objLoadingFailed, true);
    SetText(m_txtLoadingFailed, message);
}

void LoadingSceneController::OnButtonReload() {
    QFSceneManager* scenes = QFSceneManager::Instance();
    // Passes the stored action along again, so a retry repeats the step that failed.
    scenes->LoadScene(SceneID::LoadingScene, scenes->GetLoadingAction());
}

void LoadingSceneController::OnButtonBack() {
    GameManager* game = GameManager::Instance();
    game->PlaySongWithMode(
        game->GetPlayableSongData(QFPrefsDefine::GetLastSongIDLoaded(MusicGameID::Mewtune)),
        MusicGameID::Mewtune);
}

void LoadingSceneController::OnButtonCancelDownload() {
    // The download stops at its next progress report and fails the song load, which brings
    // up the failure view.
    m_isDownloadCancelled = true;
    StorageManager::Instance()->CancelDownloadFile();
}

} // namespace Quillfen::Purrvale
