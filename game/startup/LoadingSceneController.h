#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Node.h"
#include "engine/core/Routine.h"
#include "game/startup/LoadingBar.h"

namespace Quillfen::Purrvale {

// The loading scene: it runs the loading step the scene manager hands it (for a song start,
// loading the song's audio and chart), then loads the scene the manager targets in the
// background and lets it in. The bar follows the song download, or else the scene load.
// While the song's audio downloads, a cancel button stops the download. When the song
// cannot be loaded (or its download was stopped) it shows the failure view instead, and
// waits for the player: reload runs the whole scene and its loading step again, back starts
// the last song that loaded. Every text it shows is looked up in the player's language.
class LoadingSceneController : public Engine::Behaviour {
  public:
    static constexpr const char* CLASS_NAME = "LoadingSceneController";
    // Shortest time from the scene load's start to its activation.
    static constexpr double MIN_TIME_LOADING = 0.0;
    // The first loading scene of a run of the game lasts this much longer, so its art is seen.
    static constexpr double FIRST_TIME_EXTRA_SECONDS = 2.0;
    // Where the bar starts: a value v of the load shows as v × (1 − PRELOAD_PERCENT) + PRELOAD_PERCENT.
    static constexpr float PRELOAD_PERCENT = 0.3f;
    // A background load's progress once the scene is ready to come in.
    static constexpr float SCENE_READY_PROGRESS = 0.9f;
    // The full bar is shown this long before the new scene comes in.
    static constexpr double ACTIVATION_DELAY_SECONDS = 0.4;

    const char* TypeName() const override { return CLASS_NAME; }

    template <class V> void Reflect(V& v) {
        v("objLoading", m_objLoading);
        v("objLoadingFailed", m_objLoadingFailed);
        v("imgLoadingPercent", m_loadingBar.Fill);
        v("txtLoadingPercent", m_loadingBar.PercentText);
        v("transIconLoading", m_loadingBar.Icon);
        v("distanceIconLoading", m_loadingBar.IconDistance);
        v("txtLoadingFailed", m_txtLoadingFailed);
        v("btnReload", m_btnReload);
        v("txtReload", m_txtReload);
        v("btnBack", m_btnBack);
        v("txtBack", m_txtBack);
        v("btnCancelDownload", m_btnCancelDownload);
        v("txtCancelDownload", m_txtCancelDownload);
    }

    // The failure view's buttons, and the cancel button of the progress view.
    void OnButtonReload();
    void OnButtonBack();
    void OnButtonCancelDownload();

  protected:
    void Start() override;
    void Update() override;
    void OnDisable() override;

  private:
    // Whether this is the first loading scene since the game's managers were booted.
    static bool TakeFirstTimeLoading();

    Engine::Routine LoadTargetScene();
    void OnLoadSongSuccess();
    void OnLoadSongFailed();
    void ShowFailure(const std::string& message);
    // How far the loading step is: the song download's progress, whole once the song is in.
    float LoadingStepProgress() const;
    // The cancel button is up exactly while the current song's audio downloads.
    void ShowCancelWhileDownloading();
    void ShowTexts();
    void ConnectButton(const Engine::NodeRef& button, void (LoadingSceneController::*onClick)());

    Engine::NodeRef m_objLoading;
    Engine::NodeRef m_objLoadingFailed;
    LoadingBar m_loadingBar;
    Engine::NodeRef m_txtLoadingFailed;
    Engine::NodeRef m_btnReload;
    Engine::NodeRef m_txtReload;
    Engine::NodeRef m_btnBack;
    Engine::NodeRef m_txtBack;
    Engine::NodeRef m_btnCancelDownload;
    Engine::NodeRef m_txtCancelDownload;

    double m_timeLoading = 0.0;
    bool m_isWaitLoadingAction = false;
    bool m_isLoadingDone = false;
    bool m_isShowDownloadPercent = false;
    bool m_isFailed = false;
    bool m_isDownloadCancelled = false;
    float m_loadingScenePercent = 0.0f;
    float m_lastPercent = 0.0f;
};

} // namespace Quillfen::Purrvale
