#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/services/analytics/AnalyticsParameter.h"
#include "game/services/analytics/SqliteDatabase.h"

namespace Quillfen::Purrvale {

// The analytics events of this install, one row each in "analytics.sqlite" in the data
// folder. A row is written "pending" the moment its event is logged and becomes "delivered"
// once the event has gone out, so an event logged before the service could send it is
// still there after the game ends. Main thread only.
//
// Schema (sqlite3 analytics.sqlite):
//     events(id INTEGER PRIMARY KEY, name TEXT, parameters TEXT, time_utc TEXT,
//            time_ms INTEGER, state TEXT, session_id TEXT)
// `parameters` is a JSON array in the order sent, each entry {"name", "type", "value"} with
// type "text", "integer" or "double". The view event_parameters lists them one per row.
class EventStore {
  public:
    static constexpr const char* FILE_NAME = "analytics.sqlite";

    struct StoredEvent {
        std::int64_t Id = 0;
        std::string Name;
        std::string ParametersJson;
        std::string TimeUtc;
        std::int64_t TimeMs = 0;
        std::string SessionId;
    };

    // Opens the store in `folder`. When the file cannot be used the store keeps this run's
    // events in memory instead, and says so through IsPersistent.
    explicit EventStore(const std::filesystem::path& folder);

    bool IsPersistent() const { return m_persistent; }

    // The new row's id; 0 when it could not be written.
    std::int64_t AppendPending(std::string_view name, const AnalyticsParameters& parameters);
    bool MarkDelivered(std::int64_t id);
    std::optional<StoredEvent> Find(std::int64_t id) const;
    // Ids of the rows not yet delivered, oldest first.
    std::vector<std::int64_t> PendingIds() const;

  private:
    SqliteDatabase m_db;
    bool m_persistent = false;
    std::string m_sessionId;
};

} // namespace Quillfen::Purrvale
