#pragma once
#include <functional>

#include "engine/core/Node.h"
#include "engine/core/Routine.h"
#include "engine/core/Signal.h"
#include "game/core/SingletonMono.h"

namespace Engine {
class Scene;
}

namespace Quillfen {

// The loading overlay that any screen raises while it waits for something (a rewarded video
// to load, a purchase): a spinner and "Loading" with dots that come and go, over a dimmed
// screen. It runs on the unscaled clock, so a paused game still shows it turning.
//
// The caller hides it when its wait is over. In case it never does, the overlay hides itself
// after MAX_TIME_LOADING seconds (MAX_TIME_KEEP_LOADING when raised to be kept), running the
// caller's failure callback when one was given, unless the player can cancel it. A scene
// load hides it too, without callbacks, unless it was raised to be kept.
//
// Prefab fields: "m_loadingObj" (the overlay), "m_loadingCircle" (the spinner), "m_txtLoading"
// (a Text), "m_btnCancle" (a Button), "m_adsNotice" (optional: says that a video is coming).
class UILoadingScreen : public SingletonMono<UILoadingScreen> {
  public:
    static constexpr const char* CLASS_NAME = "UILoadingScreen";
    static constexpr double MAX_TIME_LOADING = 10.0;
    static constexpr double MAX_TIME_KEEP_LOADING = 30.0;
    // The dots change this often, and the spinner turns this fast (clockwise).
    static constexpr double DOT_SECONDS = 0.3;
    static constexpr int MAX_DOTS = 3;
    static constexpr float SPINNER_DEGREES_PER_SECOND = -100.0f;

    // What a caller that waits on the overlay may ask of it.
    struct LoadingActions {
        std::function<void()> Success = nullptr;
        std::function<void()> Failed = nullptr;
        // Shows the cancel button, which ends the wait as failed; the overlay then never
        // times out.
        bool CanCancel = false;
    };

    template <class V> void Reflect(V& v) {
        v("m_loadingObj", m_loadingObj);
        v("m_loadingCircle", m_loadingCircle);
        v("m_txtLoading", m_txtLoading);
        v("m_btnCancle", m_btnCancle);
        v("m_adsNotice", m_adsNotice);
    }

    // Kept up through scene loads and for the longer limit when keepLoading.
    bool KeepLoading = false;

    void OnLoadingScreen(bool keepLoading = false, bool isAdsNotice = false) {
        OnLoadingScreen(keepLoading, isAdsNotice, LoadingActions{});
    }
    void OnLoadingScreen(bool keepLoading, bool isAdsNotice, LoadingActions actions);
    // Hides the overlay; with hasActionLoading it runs the success or the failure callback as
    // resultAction says. Both callbacks are dropped either way.
    void OffLoadingScreen(bool hasActionLoading = false, bool resultAction = false);
    void OnButtonCancle() { OffLoadingScreen(true, false); }
    bool IsLoading() const { return m_isLoading; }

  protected:
    void InitSingleton() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void OnSceneLoaded();
    void ShowLoadingText();
    Engine::Routine TimeOut(double seconds);

    Engine::NodeRef m_loadingObj;
    Engine::NodeRef m_loadingCircle;
    Engine::NodeRef m_txtLoading;
    Engine::NodeRef m_btnCancle;
    Engine::NodeRef m_adsNotice;

    bool m_isLoading = false;
    double m_timeCount = 0;
    int m_dotLoadingText = 0;
    Engine::RoutineHandle m_timeOut;
    std::function<void()> m_loadingSuccess;
    std::function<void()> m_loadingFailed;
    Engine::Signal<Engine::Scene&>::Token m_sceneLoadedToken = 0;
};

} // namespace Quillfen
