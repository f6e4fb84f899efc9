#include "game/services/analytics/SqliteDatabase.h"

#include <string>
#include <system_error>

#include <sqlite3.h>

#include "engine/core/Log.h"
#include "engine/io/BrokenFile.h"

namespace Quillfen {
namespace {

// Another process reading the file (the sqlite3 tool) is waited for only briefly: the
// game writes from its main thread.
constexpr int BUSY_TIMEOUT_MS = 200;

bool Exec(sqlite3* db, const std::string& sql) {
    return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool QuickCheckPasses(sqlite3* db) {
    sqlite3_stmt* check = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr) != SQLITE_OK)
        return false;
    SqliteStatement statement(check);
    return statement.NextRow() && statement.ColumnText(0) == "ok";
}

bool IsBusy(int code) {
    code &= 0xff;
    return code == SQLITE_BUSY || code == SQLITE_LOCKED;
}

} // namespace

SqliteDatabase::~SqliteDatabase() {
    Close();
}

bool SqliteDatabase::Open(const std::filesystem::path& file, std::string_view schema) {
    Close();
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    OpenResult result = TryOpen(file, schema);
    if (result == OpenResult::Broken) {
        // The write-ahead log belongs to the broken file and must not be replayed into the
        // fresh one, so it moves with it.
        if (auto aside = Engine::BrokenFile::SetAside(file)) {
            std::filesystem::rename(file.string() + "-wal", aside->string() + "-wal", error);
            std::filesystem::remove(file.string() + "-shm", error);
            Engine::Log::Error("event store: " + file.string() + " could not be read; kept as " +
                               aside->string() + " and a new store started");
            result = TryOpen(file, schema);
        }
    }
    if (result != OpenResult::Ok)
        Engine::Log::Error("event store: " + file.string() + " cannot be used");
    return result == OpenResult::Ok;
}

SqliteDatabase::OpenResult SqliteDatabase::TryOpen(const std::filesystem::path& file,
                                                   std::string_view schema) {
    int code =
        sqlite3_open_v2(file.string().c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (code == SQLITE_OK) {
        sqlite3_extended_result_codes(m_db, 1);
        sqlite3_busy_timeout(m_db, BUSY_TIMEOUT_MS);
        // WAL keeps each committed row against a killed process without a disk flush per
        // row, and lets readers query the file while the game writes.
        if (Exec(m_db, "PRAGMA journal_mode=WAL") && Exec(m_db, "PRAGMA synchronous=NORMAL") &&
            QuickCheckPasses(m_db) && Exec(m_db, std::string(schema)))
            return OpenResult::Ok;
        code = sqlite3_extended_errcode(m_db);
    }
    Close();
    return IsBusy(code) ? OpenResult::Unavailable : OpenResult::Broken;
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
