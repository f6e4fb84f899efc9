#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Node.h"
#include "engine/core/Routine.h"
#include "game/startup/LoadingBar.h"

namespace Quillfen::Purrvale {

// The start scene's launch sequence, from a cold start to the first song: it starts the game
// and profile managers behind a loading bar, logs the launch, waits a bounded time for the
// remote settings and for the player's consent to ads, and then starts a song through the
// loading scene: song 100001 on the first launch, the last chosen song on every later one.
//
// The first launch is known by "first_time_join_game" alone, which is set as soon as that
// launch begins, so a first launch cut short is not played again.
//
// While it waits, the bar moves on through the wait's share as the wait's time-out runs
// down, and the status text says what it waits for; the wait for the remote settings ends
// at once when the content host refuses the connection.
//
// Prefab fields: "imgLoadingBar" (a filled Image), "txtLoadingPercent" (a Text),
// "transIconLoading" (the icon that slides along the bar), "distanceIconLoading",
// "txtLoadingStatus" (a Text, optional).
class GameInitializer : public Engine::Behaviour {
  public:
    static constexpr const char* CLASS_NAME = "GameInitializer";
    // How often the waits for remote settings and for consent look again.
    static constexpr double TIME_STEP_WAITING = 0.2;
    // The wait for consent gives up this long after asking, unless a consent form is up.
    static constexpr double CONSENT_WAIT_SECONDS = 10.0;

    const char* TypeName() const override { return CLASS_NAME; }

    template <class V> void Reflect(V& v) {
        v("imgLoadingBar", m_loadingBar.Fill);
        v("txtLoadingPercent", m_loadingBar.PercentText);
        v("transIconLoading", m_loadingBar.Icon);
        v("distanceIconLoading", m_loadingBar.IconDistance);
        v("txtLoadingStatus", m_txtLoadingStatus);
    }

    // The launch's progress, 0–1.
    float CurrentLoadingPercent() const { return m_currentLoadingPercent; }

  protected:
    void Start() override;

    virtual void ShowLoadingPercent(float percent);
    // What each kind of launch does once the managers are up and the launch is logged.
    virtual Engine::Routine FirstLaunch();
    virtual Engine::Routine NormalLaunch();

    // The remote settings, then the player's consent to ads, each waited for a bounded time.
    // With `barEnd` the bar moves from where it is to `barEnd` over the two waits, the
    // first half for the remote settings and the second for consent.
    Engine::Routine WaitRemoteConfigAndConsent(float barEnd = -1.0f);

    float m_currentLoadingPercent = 0;

  private:
    Engine::Routine Launch();
    // Up to QFGameConfig::TimeWaitLoadRemoteConfig, when the configuration says to wait at all.
    Engine::Routine WaitRemoteConfig(float barFrom, float barTo);
    // Asks the ad manager for the player's consent and waits for the answer: without limit
    // while a consent form is up, else up to CONSENT_WAIT_SECONDS.
    Engine::Routine WaitConsent(float barFrom, float barTo);
    // The bar at 100 %, waited for until it shows it.
    Engine::Routine ShowFullBar();
    // What the start waits for, under the bar; empty once it waits no more.
    void ShowStatus(const std::string& status);
    // The bar at `fraction` (0..1) of the way from `from` to `to`, when it moves at all.
    void ShowWaitProgress(float from, float to, double fraction);

    LoadingBar m_loadingBar;
    Engine::NodeRef m_txtLoadingStatus;
    // Seconds waited for the remote settings.
    float m_timeWaiting = 0;
};

} // namespace Quillfen::Purrvale
