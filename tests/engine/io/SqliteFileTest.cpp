/*
 * Opens one store path three times through SqliteFile::Open, as a missing, a zero-length and an
 * existing database, and checks the settings, schema and data through the raw SQLite handle. The
 * passes share the file, and each leaves behind the state that the next one starts from.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <sqlite3.h>

#include "engine/io/SqliteFile.h"
#include "tests/support/base/TempFolder.h"

using namespace Engine;
using namespace TestSupport;

namespace {

constexpr const char* SCHEMA = "CREATE TABLE IF NOT EXISTS kv (k TEXT PRIMARY KEY, v TEXT)";

// Runs one statement and returns the first column of its first row as text. A failed prepare or a
// result without rows gives an empty string, which then fails the caller's comparison.
std::string Pragma(sqlite3* db, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    std::string value;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
        value = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    // Finalizing is harmless when the prepare failed, as the statement is then still null.
    sqlite3_finalize(statement);
    return value;
}

// A new or empty file is set up without disk flushes; whichever way it was opened, the store
// must end in WAL with NORMAL flushing and its schema, and keep what was written before.
TEST(SqliteFileTest, NewEmptyAndExistingFilesOpenInWalWithNormalFlushing) {
    TempFolder folder;
    const std::string file = (folder.Path() / "store.sqlite").string();
    enum class Start { Missing, ZeroLength, Existing };
    // The order matters: the first pass deletes its file, the second creates an empty one and
    // stores 'kept', and the third must find that row.
    for (Start start : {Start::Missing, Start::ZeroLength, Start::Existing}) {
        SCOPED_TRACE(static_cast<int>(start));
        if (start == Start::ZeroLength)
            std::ofstream(file, std::ios::trunc).flush();
        sqlite3* db = nullptr;
        ASSERT_EQ(SqliteFile::Open(file, SCHEMA, 100, &db), SqliteFile::OpenResult::Ok);
        EXPECT_EQ(Pragma(db, "PRAGMA journal_mode"), "wal");
        // SQLite reports NORMAL as the number 1.
        EXPECT_EQ(Pragma(db, "PRAGMA synchronous"), "1");
        if (start == Start::Existing)
            EXPECT_EQ(Pragma(db, "SELECT v FROM kv WHERE k = 'kept'"), "yes");
        else
            EXPECT_EQ(sqlite3_exec(db, "INSERT OR REPLACE INTO kv VALUES ('kept', 'yes')", nullptr, nullptr,
                                   nullptr),
                      SQLITE_OK);
        // The connection is closed before the file is removed or opened again by the next pass.
        sqlite3_close_v2(db);
        if (start == Start::Missing)
            std::filesystem::remove(file);
    }
}

} // namespace
