#include "game/services/analytics/SqliteDatabase.h"

#include <string>
#include <system_error>

#include <sqlite3.h>

#include "engine/core/Log.h"
#include "engine/io/SqliteFile.h"

namespace Quillfen {
namespace {

// Another process reading the file (the sqlite3 tool) is waited for only briefly: the
// game writes from its main thread.
constexpr int BUSY_TIMEOUT_MS = 200;

} // namespace

SqliteDatabase::~SqliteDatabase() {
    Close();
}

bool SqliteDatabase::Open(const std::filesystem::path& file, std::string_view schema) {
    Close();
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    using Engine::SqliteFile;
    SqliteFile::OpenResult result = SqliteFile::Open(file.string(), schema, BUSY_TIMEOUT_MS, &m_db);
    if (result == SqliteFile::OpenResult::Damaged) {
        if (auto aside = SqliteFile::SetAside(file)) {
            Engine::Log::Error("event store: " + file.string() + " is damaged; kept as " + aside->string() +
                               " and a new store started");
            result = SqliteFile::Open(file.string(), schema, BUSY_TIMEOUT_MS, &m_db);
        }
    }
    // A full disk, a denied or read-only file is no damage: it is left exactly as it is.
    if (result != SqliteFile::OpenResult::Ok)
        Engine::Log::Error("event store: " + file.string() +
                           " cannot be used (full disk, no access or an I/O error); it is left as it is");
    return result == SqliteFile::OpenResult::Ok;
}

void SqliteDatabase::Close() {
    // A statement still alive keeps the connection until it is finalised.
    sqlite3_close_v2(m_db);
    m_db = nullptr;
}

SqliteStatement SqliteDatabase::Prepare(std::string_view sql) const {
    sqlite3_stmt* statement = nullptr;
    if (m_db)
        sqlite3_prepare_v2(m_db, sql.data(), static_cast<int>(sql.size()), &statement, nullptr);
    return SqliteStatement(statement);
}

std::int64_t SqliteDatabase::LastInsertId() const {
    return m_db ? sqlite3_last_insert_rowid(m_db) : 0;
}

} // namespace Quillfen
