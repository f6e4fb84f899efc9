/*
 * Writes each tracked event and each ad revenue report as one row, through prepared statements
 * with numbered parameters. Each call takes a single EventStamp, so a row's text time and its
 * milliseconds name the same instant. The session id is drawn once in the constructor and put in
 * every row, which ties together what one store object wrote.
 */
#include "game/services/analytics/AttributionStore.h"

#include "engine/core/Json.h"
#include "game/services/analytics/EventStamp.h"
#include "game/services/analytics/SessionId.h"

namespace Quillfen {
namespace {

// IF NOT EXISTS lets this run on a file that already has the tables and keeps their rows. It also
// means that a column changed here does not reach such a file.
constexpr const char* SCHEMA = R"sql(
CREATE TABLE IF NOT EXISTS events (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    token TEXT NOT NULL,
    revenue REAL,
    currency TEXT,
    partner_parameters TEXT NOT NULL,
    time_utc TEXT NOT NULL,
    time_ms INTEGER NOT NULL,
    session_id TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS ad_revenue (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    source TEXT NOT NULL,
    revenue REAL NOT NULL,
    currency TEXT NOT NULL,
    time_utc TEXT NOT NULL,
    time_ms INTEGER NOT NULL,
    session_id TEXT NOT NULL
);
)sql";

} // namespace

AttributionStore::AttributionStore(const std::filesystem::path& folder) : m_sessionId(SessionId::New()) {
    // A file that cannot be used is left as it is; this run's events are kept in memory.
    if (!m_db.Open(folder / FILE_NAME, SCHEMA))
        m_db.Open(SqliteDatabase::MEMORY, SCHEMA);
}

bool AttributionStore::TrackEvent(std::string_view eventToken, const std::optional<Revenue>& revenue,
                                  const PartnerParameters& partnerParameters) {
    // Starts as an object so that an empty map is stored as {} rather than null.
    Engine::Json partners = Engine::Json::object();
    for (const auto& [name, value] : partnerParameters)
        partners[name] = value;
    const EventStamp stamp = EventStamp::Now();
    SqliteStatement insert = m_db.Prepare(
        "INSERT INTO events (token, revenue, currency, partner_parameters, time_utc, time_ms, session_id) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    // Parameters 2 and 3 are left out here and bound below only with a revenue. An Amount of 0 is
    // still bound, so it stays distinct from no revenue.
    insert.BindText(1, eventToken)
        .BindText(4, Engine::DumpJson(partners))
        .BindText(5, stamp.Utc)
        .BindInteger(6, stamp.EpochMs)
        .BindText(7, m_sessionId);
    // Left unbound, revenue and currency stay NULL.
    if (revenue)
        insert.BindDouble(2, revenue->Amount).BindText(3, revenue->Currency);
    return insert.Run();
}

bool AttributionStore::TrackAdRevenue(std::string_view source, double revenue, std::string_view currency) {
    const EventStamp stamp = EventStamp::Now();
    SqliteStatement insert =
        m_db.Prepare("INSERT INTO ad_revenue (source, revenue, currency, time_utc, time_ms, session_id) "
                     "VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
    insert.BindText(1, source)
        .BindDouble(2, revenue)
        .BindText(3, currency)
        .BindText(4, stamp.Utc)
        .BindInteger(5, stamp.EpochMs)
        .BindText(6, m_sessionId);
    return insert.Run();
}

} // namespace Quillfen
