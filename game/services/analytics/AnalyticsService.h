#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/services/analytics/AnalyticsParameter.h"
#include "game/services/analytics/EventStore.h"
#include "game/services/analytics/EventUploader.h"

namespace Quillfen::Purrvale {

// The game's analytics service: every event is kept in the install's event store, and an
// event is delivered by uploading it to the collector, when one is configured, and then
// marking it delivered. Recording and delivering are separate steps so that an event
// logged before the service is ready is already safe on disk while it waits. Main thread
// only.
class AnalyticsService {
  public:
    // An empty collector address keeps the events on this device only.
    AnalyticsService(const std::filesystem::path& dataFolder, std::string collectorUrl);

    // The service's dependency check: its store is a file that outlives the process.
    bool CheckDependencies() const { return m_store.IsPersistent(); }

    // The stored event's id, to deliver later; 0 when it could not be stored.
    std::int64_t Record(std::string_view eventName, const AnalyticsParameters& parameters);
    // An id that names no stored event is ignored.
    void Deliver(std::int64_t id);
    void LogEvent(std::string_view eventName, const AnalyticsParameters& parameters) {
        Deliver(Record(eventName, parameters));
    }
    // Events recorded in this or an earlier launch and not yet delivered, oldest first.
    std::vector<std::int64_t> PendingEvents() const { return m_store.PendingIds(); }

  private:
    EventStore m_store;
    std::unique_ptr<EventUploader> m_uploader;
};

} // namespace Quillfen::Purrvale
