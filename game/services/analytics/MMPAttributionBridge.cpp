/*
 * Translates the game's attribution calls into rows of the store it owns. Plain events and levels
 * go in without revenue, LogRevenue adds an amount and currency, and ad revenue goes to its own
 * table under the source fixed at construction.
 */
#include "game/services/analytics/MMPAttributionBridge.h"

#include <utility>

namespace Quillfen {

MMPAttributionBridge::MMPAttributionBridge(const std::filesystem::path& dataFolder, std::string adSource)
    : AD_SOURCE(std::move(adSource)), m_store(dataFolder) {}

void MMPAttributionBridge::LogAdRevenue(std::string_view, double eventRevenue,
                                        std::string_view revenueCurrency) {
    m_store.TrackAdRevenue(AD_SOURCE, eventRevenue, revenueCurrency);
}

void MMPAttributionBridge::LogEvent(std::string_view eventName, const EventValues&) {
    m_store.TrackEvent(eventName, std::nullopt, {});
}

void MMPAttributionBridge::LogRevenue(std::string_view eventToken, double eventRevenue,
                                      std::string_view revenueCurrency) {
    m_store.TrackEvent(eventToken, AttributionStore::Revenue{eventRevenue, std::string(revenueCurrency)}, {});
}

void MMPAttributionBridge::LogLevel(std::string_view eventName, int level) {
    // The level is stored as text: level 12 becomes {"level_name":"12"}.
    m_store.TrackEvent(eventName, std::nullopt, {{LEVEL_NAME, std::to_string(level)}});
}

} // namespace Quillfen
