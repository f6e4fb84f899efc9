#pragma once
#include <filesystem>
#include <string>
#include <string_view>

#include "game/services/analytics/AttributionStore.h"
#include "game/services/analytics/IMMPBridge.h"

namespace Quillfen {

// The attribution bridge of this game: each call becomes a tracked event or an ad-revenue
// record in the install's attribution store.
class MMPAttributionBridge : public IMMPBridge {
  public:
    // How the attribution service names the ad mediation that earned the revenue: the
    // game's own rewarded-video provider.
    static constexpr const char* DEFAULT_AD_SOURCE = "in_house_mediation";
    static constexpr const char* LEVEL_NAME = "level_name";

    const std::string AD_SOURCE;

    explicit MMPAttributionBridge(const std::filesystem::path& dataFolder,
                                  std::string adSource = DEFAULT_AD_SOURCE);

    // The attribution client starts itself with its store.
    void Initialize() override {}
    // The record names the mediation (AD_SOURCE), not the network that served the ad.
    void LogAdRevenue(std::string_view monetizationNetwork, double eventRevenue,
                      std::string_view revenueCurrency) override;
    // The event by its name alone; the values are not sent.
    void LogEvent(std::string_view eventName, const EventValues& eventValues) override;
    void LogRevenue(std::string_view eventToken, double eventRevenue,
                    std::string_view revenueCurrency) override;
    // The attribution service has no use for these; they are dropped.
    void LogEventTutorialComplete(std::string_view) override {}
    void LogEventLevelAchieved(std::string_view, std::string_view) override {}
    // The event with the partner parameter "level_name" = the level in decimal.
    void LogLevel(std::string_view eventName, int level) override;

  private:
    AttributionStore m_store;
};

} // namespace Quillfen
