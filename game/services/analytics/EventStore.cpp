/*
 * Keeps analytics events as rows that go from pending to delivered. AppendPending returns the id
 * by which Find and MarkDelivered reach the row later, and PendingIds also picks up what an
 * earlier run left in the file. Parameters become one JSON text on the way in, and Find gives back
 * that text unparsed. The constructor settles on file or memory with the same schema, so the other
 * methods need not tell them apart.
 */
#include "game/services/analytics/EventStore.h"

#include <type_traits>

#include "engine/core/Json.h"
#include "game/services/analytics/EventStamp.h"
#include "game/services/analytics/SessionId.h"

namespace Quillfen::Purrvale {
namespace {

// The index holds state and then id, just what PendingIds filters and sorts by. In the view,
// json_each counts positions from 0, so an event with two parameters gives rows 0 and 1, and one
// with none gives no row.
constexpr const char* SCHEMA = R"sql(
CREATE TABLE IF NOT EXISTS events (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    name TEXT NOT NULL,
    parameters TEXT NOT NULL,
    time_utc TEXT NOT NULL,
    time_ms INTEGER NOT NULL,
    state TEXT NOT NULL CHECK (state IN ('pending', 'delivered')),
    session_id TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS events_by_state ON events (state, id);
CREATE VIEW IF NOT EXISTS event_parameters AS
    SELECT events.id AS event_id, events.name AS event, parameter.key AS position,
           json_extract(parameter.value, '$.name') AS name,
           json_extract(parameter.value, '$.type') AS type,
           json_extract(parameter.value, '$.value') AS value
    FROM events, json_each(events.parameters) AS parameter;
)sql";

Engine::Json ToJsonValue(const AnalyticsParameter::Value& value) {
    return std::visit(
        [](const auto& data) -> Engine::Json {
            using T = std::decay_t<decltype(data)>;
            if constexpr (std::is_same_v<T, double>)
                return Engine::DoubleToJson(data);
            else
                return data;
        },
        value);
}

const char* TypeName(const AnalyticsParameter::Value& value) {
    // Follows the order of the alternatives in AnalyticsParameter::Value: a 64-bit integer has
    // index 1, hence "integer". A kind added or moved there must be matched here.
    static constexpr const char* NAMES[] = {"text", "integer", "double"};
    return NAMES[value.index()];
}

// Integer("level", 3) becomes an entry with name "level", type "integer" and value 3; an empty
// list becomes [].
std::string ToParametersJson(const AnalyticsParameters& parameters) {
    Engine::Json list = Engine::Json::array();
    for (const AnalyticsParameter& parameter : parameters)
        list.push_back({{"name", parameter.Name},
                        {"type", TypeName(parameter.Data)},
                        {"value", ToJsonValue(parameter.Data)}});
    return Engine::DumpJson(list);
}

} // namespace

EventStore::EventStore(const std::filesystem::path& folder) : m_sessionId(SessionId::New()) {
    m_persistent = m_db.Open(folder / FILE_NAME, SCHEMA);
    if (!m_persistent)
        m_db.Open(SqliteDatabase::MEMORY, SCHEMA);
}

std::int64_t EventStore::AppendPending(std::string_view name, const AnalyticsParameters& parameters) {
    const EventStamp stamp = EventStamp::Now();
    SqliteStatement insert =
        m_db.Prepare("INSERT INTO events (name, parameters, time_utc, time_ms, state, session_id) "
                     "VALUES (?1, ?2, ?3, ?4, 'pending', ?5)");
    insert.BindText(1, name)
        .BindText(2, ToParametersJson(parameters))
        .BindText(3, stamp.Utc)
        .BindInteger(4, stamp.EpochMs)
        .BindText(5, m_sessionId);
    // AUTOINCREMENT ids start at 1, which leaves 0 free to mean failure.
    return insert.Run() ? m_db.LastInsertId() : 0;
}

bool EventStore::MarkDelivered(std::int64_t id) {
    SqliteStatement update = m_db.Prepare("UPDATE events SET state = 'delivered' WHERE id = ?1");
    update.BindInteger(1, id);
    return update.Run();
}

std::optional<EventStore::StoredEvent> EventStore::Find(std::int64_t id) const {
    SqliteStatement select =
        m_db.Prepare("SELECT name, parameters, time_utc, time_ms, session_id FROM events WHERE id = ?1");
    select.BindInteger(1, id);
    if (!select.NextRow())
        return std::nullopt;
    // Columns count from 0 in SELECT order, while the bound parameters count from 1. The texts are
    // copied because the result outlives the statement.
    return StoredEvent{id,
                       std::string(select.ColumnText(0)),
                       std::string(select.ColumnText(1)),
                       std::string(select.ColumnText(2)),
                       select.ColumnInteger(3),
                       std::string(select.ColumnText(4))};
}

std::vector<std::int64_t> EventStore::PendingIds() const {
    std::vector<std::int64_t> ids;
    // New ids only grow, so id order is the order of recording even if the device clock was set
    // back.
    SqliteStatement select = m_db.Prepare("SELECT id FROM events WHERE state = 'pending' ORDER BY id");
    while (select.NextRow())
        ids.push_back(select.ColumnInteger(0));
    return ids;
}

} // namespace Quillfen::Purrvale
