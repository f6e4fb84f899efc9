#pragma once
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "game/services/analytics/SqliteStatement.h"

struct sqlite3;

namespace Quillfen {

// A local SQLite file that the game appends records to and that a player or developer can
// read with the sqlite3 tool while the game runs (write-ahead-log mode). Main thread only.
class SqliteDatabase {
  public:
    SqliteDatabase() = default;
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    // Where a store keeps its rows for one run when its file cannot be used.
    static constexpr const char* MEMORY = ":memory:";

    // Opens or creates `file` (and its folder) and applies `schema`, statements that create
    // what is missing. A damaged file (not a database, or corrupt) is set aside beside
    // itself (its bytes stay on disk) and a fresh one started. False when no database can
    // be used: a full disk, a denied or read-only file, another process holding it; such
    // a file is left exactly as it is.

    bool Open(const std::filesystem::path& file, std::string_view schema);
    void Close();

    // An empty statement when the database is closed or the text does not prepare.
    SqliteStatement Prepare(std::string_view sql) const;
    // The row id of the last row inserted through this connection.
    std::int64_t LastInsertId() const;

  private:
    sqlite3* m_db = nullptr;
};

} // namespace Quillfen
