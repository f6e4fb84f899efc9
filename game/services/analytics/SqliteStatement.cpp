/*
 * Wraps a prepared SQLite statement: a caller binds values, steps, then reads the columns of the
 * row it stands on. The wrapper owns the handle, and a moved-from one holds null, which the bind
 * and step methods test before they call SQLite.
 */
#include "game/services/analytics/SqliteStatement.h"

#include <utility>

#include <sqlite3.h>

namespace Quillfen {

SqliteStatement::~SqliteStatement() {
    sqlite3_finalize(m_statement);
}

SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : m_statement(std::exchange(other.m_statement, nullptr)) {}

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& other) noexcept {
    if (this != &other) {
        // The old handle is finalised before it is overwritten, or it would leak.
        sqlite3_finalize(m_statement);
        m_statement = std::exchange(other.m_statement, nullptr);
    }
    return *this;
}

SqliteStatement& SqliteStatement::BindText(int index, std::string_view text) {
    // An empty view may carry a null pointer, which SQLite would bind as NULL. The text is
    // copied, so the caller's buffer may go before the statement runs.
    if (m_statement)
        sqlite3_bind_text(m_statement, index, text.empty() ? "" : text.data(), static_cast<int>(text.size()),
                          SQLITE_TRANSIENT);
    return *this;
}

SqliteStatement& SqliteStatement::BindInteger(int index, std::int64_t value) {
    if (m_statement)
        sqlite3_bind_int64(m_statement, index, value);
    return *this;
}

SqliteStatement& SqliteStatement::BindDouble(int index, double value) {
    if (m_statement)
        sqlite3_bind_double(m_statement, index, value);
    return *this;
}

bool SqliteStatement::NextRow() {
    return m_statement && sqlite3_step(m_statement) == SQLITE_ROW;
}

bool SqliteStatement::Run() {
    // A statement that yields a row answers SQLITE_ROW, which counts as a failure here.
    return m_statement && sqlite3_step(m_statement) == SQLITE_DONE;
}

std::string_view SqliteStatement::ColumnText(int column) const {
    // Text first, length second, so the byte count is that of the UTF-8 form. The view points into
    // SQLite's memory and must be copied before the next step.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
    if (!text)
        return {};
    return {text, static_cast<std::size_t>(sqlite3_column_bytes(m_statement, column))};
}

std::int64_t SqliteStatement::ColumnInteger(int column) const {
    return sqlite3_column_int64(m_statement, column);
}

} // namespace Quillfen
