#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "game/core/SingletonMono.h"
#include "game/data/RemoteSettingsService.h"

namespace Quillfen::Purrvale {

// Starts the analytics and remote-settings services once per launch and copies the fetched
// remote settings into the live record. Posts RemoteServicesInitSuccess when the services
// are ready and RemoteServicesLoadRemoteCompleted when the remote-settings step is over.
class RemoteServicesManager : public SingletonMono<RemoteServicesManager> {
  public:
    static constexpr const char* CLASS_NAME = "RemoteServicesManager";

    // The analytics service as this manager starts it, provided by the tracking side. Both
    // may be empty: without a dependency check the services count as unavailable.
    struct AnalyticsServices {
        // Whether the service can run (its local event store opens).
        std::function<bool()> CheckDependencies;
        std::function<void()> EnableCollection;
    };
    // Takes effect at the next Initialize, so it is set before the services start.
    static void SetAnalyticsServices(AnalyticsServices services);

    // The analytics and remote-settings services are ready; events may be logged directly.
    static inline bool IsInitSuccess = false;
    // The remote-settings step has finished: settings arrived, or the device is offline.
    bool IsLoadRemoteCompleted = false;
    // The content host that holds the remote settings could not be reached (it refused the
    // connection, or none is configured): none will arrive in this launch, so nothing need
    // wait for them. The local settings stay in force.
    bool IsRemoteHostUnreachable = false;

    // Starts the services; only the first call of a launch does anything.
    void Initialize();
    bool IsNetworkAvaiable() const;
    // The services keep no screen names; kept so callers need not know that.
    void SetCurrentScreen(std::string_view screenName);

  protected:
    void Start() override;
    void OnDestroy() override;

  private:
    void InitializeRemoteConfig();
    void HandleRemoteConfigData();
    static std::string RemoteSettingsUrl();

    bool m_initialized = false;
    std::unique_ptr<RemoteSettingsService> m_remoteSettings;
};

} // namespace Quillfen::Purrvale
