#pragma once
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "game/services/analytics/SqliteDatabase.h"

namespace Quillfen {

// The attribution service's record of this install: tracked events and ad revenue, one row
// each in "attribution.sqlite" in the data folder. When the file cannot be used nothing is
// kept, as an attribution client does without its storage. Main thread only.
//
// Schema (sqlite3 attribution.sqlite):
//     events(id INTEGER PRIMARY KEY, token TEXT, revenue REAL, currency TEXT,
//            partner_parameters TEXT, time_utc TEXT, time_ms INTEGER, session_id TEXT)
//     ad_revenue(id INTEGER PRIMARY KEY, source TEXT, revenue REAL, currency TEXT,
//                time_utc TEXT, time_ms INTEGER, session_id TEXT)
// An event without revenue has NULL revenue and currency; partner_parameters is a JSON
// object of texts.
class AttributionStore {
  public:
    static constexpr const char* FILE_NAME = "attribution.sqlite";

    using PartnerParameters = std::map<std::string, std::string, std::less<>>;
    struct Revenue {
        double Amount = 0;
        std::string Currency;
    };

    explicit AttributionStore(const std::filesystem::path& folder);

    // Each returns false when the row could not be written.
    bool TrackEvent(std::string_view eventToken, const std::optional<Revenue>& revenue,
                    const PartnerParameters& partnerParameters);
    bool TrackAdRevenue(std::string_view source, double revenue, std::string_view currency);

  private:
    SqliteDatabase m_db;
    std::string m_sessionId;
};

} // namespace Quillfen
