#include "engine/io/SqliteFile.h"

#include <string>
#include <system_error>

#include <sqlite3.h>

#include "engine/io/BrokenFile.h"

namespace Engine {
namespace {

bool Exec(sqlite3* db, const std::string& sql) {
    return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

// SQLITE_OK when the check passes, SQLITE_CORRUPT when it reports damage, else the error
// that stopped it from running (an I/O error is not damage).
int QuickCheck(sqlite3* db) {
    sqlite3_stmt* check = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr) != SQLITE_OK)
        return sqlite3_extended_errcode(db);
    int code = sqlite3_step(check);
    if (code == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
        code = text && std::string_view(text) == "ok" ? SQLITE_OK : SQLITE_CORRUPT;
    } else {
        code = sqlite3_extended_errcode(db);
    }
    sqlite3_finalize(check);
    return code;
}

// The database's size in pages, or -1 when it cannot be read.
int PageCount(sqlite3* db) {
    sqlite3_stmt* count = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA page_count", -1, &count, nullptr) != SQLITE_OK)
        return -1;
    const int pages = sqlite3_step(count) == SQLITE_ROW ? sqlite3_column_int(count, 0) : -1;
    sqlite3_finalize(count);
    return pages;
}

} // namespace

bool SqliteFile::IsDamage(int code) {
    code &= 0xff;
    return code == SQLITE_CORRUPT || code == SQLITE_NOTADB;
}

SqliteFile::OpenResult SqliteFile::Open(const std::string& location, std::string_view schema,
                                        int busyTimeoutMs, sqlite3** db) {
    *db = nullptr;
    int code = sqlite3_open_v2(location.c_str(), db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (code == SQLITE_OK) {
        sqlite3_extended_result_codes(*db, 1);
        sqlite3_busy_timeout(*db, busyTimeoutMs);
        // WAL makes each committed change durable against a killed process without a disk
        // flush per change, and lets readers query the file while the game writes; NORMAL
        // still keeps the file consistent across a power cut.
        // A file the process may read but not write opens read-only without an error; the
        // store could then never keep anything, so it is as unavailable as a denied one.
        // A file with no pages yet (just created, or left empty) holds nothing a crash could
        // lose or damage, so switching it to WAL and writing its schema skip the disk flushes:
        // on a new data folder those were a dozen flushes per store before the first frame.
        // A crash meanwhile leaves an empty or unreadable file that opens as new or is set
        // aside; once the schema is written the file is flushed as NORMAL says from then on.
        const bool empty = sqlite3_db_readonly(*db, "main") != 1 && PageCount(*db) == 0;
        if (sqlite3_db_readonly(*db, "main") == 1)
            code = SQLITE_READONLY;
        else if (!Exec(*db, empty ? "PRAGMA synchronous=OFF" : "PRAGMA synchronous=NORMAL") ||
                 !Exec(*db, "PRAGMA journal_mode=WAL"))
            code = sqlite3_extended_errcode(*db);
        else if ((code = QuickCheck(*db)) == SQLITE_OK && !Exec(*db, std::string(schema)))
            code = sqlite3_extended_errcode(*db);
        else if (code == SQLITE_OK && empty && !Exec(*db, "PRAGMA synchronous=NORMAL"))
            code = sqlite3_extended_errcode(*db);
    }
    if (code == SQLITE_OK)
        return OpenResult::Ok;
    sqlite3_close_v2(*db);
    *db = nullptr;
    return IsDamage(code) ? OpenResult::Damaged : OpenResult::Unavailable;
}

std::optional<std::filesystem::path> SqliteFile::SetAside(const std::filesystem::path& file) {
    auto aside = BrokenFile::SetAside(file);
    if (aside) {
        std::error_code error;
        std::filesystem::rename(file.string() + "-wal", aside->string() + "-wal", error);
        std::filesystem::remove(file.string() + "-shm", error);
    }
    return aside;
}

} // namespace Engine
