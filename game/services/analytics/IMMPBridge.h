#pragma once
#include <map>
#include <string>
#include <string_view>

namespace Quillfen {

// What the game asks of an attribution service. The attribution manager talks to the
// service only through this, so the service can be swapped without touching a caller.
class IMMPBridge {
  public:
    // Extra values of an event; an empty map when the caller has none.
    using EventValues = std::map<std::string, std::string, std::less<>>;

    virtual ~IMMPBridge() = default;

    virtual void Initialize() = 0;
    virtual void LogAdRevenue(std::string_view monetizationNetwork, double eventRevenue,
                              std::string_view revenueCurrency) = 0;
    virtual void LogEvent(std::string_view eventName, const EventValues& eventValues) = 0;
    virtual void LogRevenue(std::string_view eventToken, double eventRevenue,
                            std::string_view revenueCurrency) = 0;
    virtual void LogEventTutorialComplete(std::string_view tutorialID) = 0;
    virtual void LogEventLevelAchieved(std::string_view level, std::string_view score) = 0;
    virtual void LogLevel(std::string_view eventName, int level) = 0;
};

} // namespace Quillfen
