#pragma once
#include <cstdint>
#include <string_view>

struct sqlite3_stmt;

namespace Quillfen {

// One prepared SQLite statement, finalised when it goes. Every value reaches SQL through a
// bound parameter, never through the statement's text. An empty statement (one that could
// not be prepared) binds nothing, returns no rows and fails to run.
class SqliteStatement {
  public:
    explicit SqliteStatement(sqlite3_stmt* statement) : m_statement(statement) {}
    ~SqliteStatement();
    SqliteStatement(SqliteStatement&& other) noexcept;
    SqliteStatement& operator=(SqliteStatement&& other) noexcept;
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    // Parameters count from 1, as in "?1".
    SqliteStatement& BindText(int index, std::string_view text);
    SqliteStatement& BindInteger(int index, std::int64_t value);
    SqliteStatement& BindDouble(int index, double value);

    // Steps to the next result row; false after the last one or on an error.
    bool NextRow();
    // Runs a statement that returns no rows; false on an error.
    bool Run();

    // Columns of the current row, counted from 0.
    std::string_view ColumnText(int column) const;
    std::int64_t ColumnInteger(int column) const;

  private:
    sqlite3_stmt* m_statement = nullptr;
};

} // namespace Quillfen
