/*
 * Shows and hides the waiting overlay and ends each wait in one place. Raising it stores the
 * caller's callbacks and, unless the player can cancel, starts a time limit. The caller, the
 * cancel button, the limit or a scene load then ends the wait through OffLoadingScreen, which
 * drops the callbacks. In between, Update moves the dots and the spinner while m_isLoading is set.
 */
#include "game/scenes/UILoadingScreen.h"

#include <string>
#include <utility>

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/ScriptLocalization.h"

namespace Quillfen {
namespace {

void SetShown(const Engine::NodeRef& reference, bool shown) {
    if (Engine::Node* node = reference.Get())
        node->SetActive(shown);
}

// The text of the node, or of its first child that has one (a button's label).
void SetText(const Engine::NodeRef& reference, const std::string& value) {
    Engine::Node* node = reference.Get();
    if (auto* text = node ? node->GetComponentInChildren<Engine::Text>(true) : nullptr)
        text->SetText(value);
}

} // namespace

void UILoadingScreen::InitSingleton() {
    SetShown(m_loadingObj, false);
    if (Engine::Node* node = m_btnCancle.Get())
        if (auto* button = node->GetComponent<Engine::Button>())
            button->OnClick().Connect([this] { OnButtonCancle(); });
    m_sceneLoadedToken =
        Engine::SceneManager::SceneLoaded().Connect([this](Engine::Scene&) { OnSceneLoaded(); });
}

void UILoadingScreen::OnDestroy() {
    if (m_sceneLoadedToken)
        Engine::SceneManager::SceneLoaded().Disconnect(m_sceneLoadedToken);
}

// Raising the overlay while it is already up starts the wait afresh: the new callbacks replace the
// old ones, which are not run.
void UILoadingScreen::OnLoadingScreen(bool keepLoading, bool isAdsNotice, LoadingActions actions) {
    KeepLoading = keepLoading;
    m_timeCount = 0;
    m_dotLoadingText = 0;
    m_isLoading = true;
    m_loadingSuccess = std::move(actions.Success);
    m_loadingFailed = std::move(actions.Failed);
    SetShown(m_loadingObj, true);
    SetShown(m_btnCancle, actions.CanCancel);
    SetShown(m_adsNotice, isAdsNotice);
    // In the language of the moment: the player may have changed it since the last wait.
    SetText(m_btnCancle, ScriptLocalization::CANCEL());
    SetText(m_adsNotice, ScriptLocalization::VIDEO_ON_ITS_WAY());
    ShowLoadingText();
    // The limit of an earlier wait must go even when this one can be cancelled, or it would end
    // the new wait too soon.
    StopRoutine(m_timeOut);
    if (!actions.CanCancel)
        m_timeOut = StartRoutine(TimeOut(keepLoading ? MAX_TIME_KEEP_LOADING : MAX_TIME_LOADING));
}

Engine::Routine UILoadingScreen::TimeOut(double seconds) {
    co_await Engine::WaitForSecondsRealtime(seconds);
    OffLoadingScreen(true, false);
}

void UILoadingScreen::OffLoadingScreen(bool hasActionLoading, bool resultAction) {
    SetShown(m_loadingObj, false);
    m_isLoading = false;
    StopRoutine(m_timeOut);
    // Both callbacks move into locals before either runs, so one that raises the overlay again
    // keeps the callbacks it has just set.
    std::function<void()> success = std::exchange(m_loadingSuccess, nullptr);
    std::function<void()> failed = std::exchange(m_loadingFailed, nullptr);
    if (!hasActionLoading)
        return;
    const std::function<void()>& action = resultAction ? success : failed;
    if (action)
        action();
}

// The default arguments hide the overlay and run neither callback.
void UILoadingScreen::OnSceneLoaded() {
    if (m_isLoading && !KeepLoading)
        OffLoadingScreen();
}

void UILoadingScreen::Update() {
    if (!m_isLoading)
        return;
    const double dt = Engine::Time::UnscaledDeltaTime();
    m_timeCount += dt;
    if (m_timeCount >= DOT_SECONDS) {
        m_timeCount = 0;
        // Modulo 4 walks through 0, 1, 2 and 3 dots and back to 0, so the word stands bare for one
        // step in four.
        m_dotLoadingText = (m_dotLoadingText + 1) % (MAX_DOTS + 1);
        ShowLoadingText();
    }
    if (Engine::Node* spinner = m_loadingCircle.Get())
        spinner->SetLocalRotation(spinner->LocalRotation() +
                                  SPINNER_DEGREES_PER_SECOND * static_cast<float>(dt));
}

void UILoadingScreen::ShowLoadingText() {
    Engine::Node* node = m_txtLoading.Get();
    auto* text = node ? node->GetComponent<Engine::Text>() : nullptr;
    if (!text)
        return;
    std::string loading = ScriptLocalization::LOADING();
    loading.append(static_cast<std::size_t>(m_dotLoadingText), '.');
    text->SetText(loading);
}

} // namespace Quillfen
