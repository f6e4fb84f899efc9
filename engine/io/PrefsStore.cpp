/*
 * Keeps one SQLite connection with four prepared statements, which the getters and writers bind
 * and step under m_mutex. The constructor tries the file, then a fresh file if the old one was
 * damaged and could be moved, then memory. Null statements mean that no store is open: getters
 * then return defaults and writers report failure. The static functions own the process-wide store
 * under a mutex of their own.
 */
#include "engine/io/PrefsStore.h"

#include <limits>
#include <system_error>

#include <sqlite3.h>

#include "engine/core/Log.h"
#include "engine/io/SqliteFile.h"

namespace Engine {
namespace {

// SQLite's special name for a private database that vanishes when its connection closes.
constexpr const char* MEMORY_DATABASE = ":memory:";
// A second game process holding the file is waited for only briefly: the store is read and
// written from the main thread.
constexpr int BUSY_TIMEOUT_MS = 200;

// Values are stored with no declared column type, so an integer stays an integer and a
// string a string, and a read of the other type can tell and fall back to its default.
constexpr const char* SCHEMA =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL)";

// Guards the pointer below, not the use of the store. A reference from Open or Instance is dead
// after the next Open or Close, so callers should not keep one across those calls.
std::mutex g_instanceMutex;
std::unique_ptr<PrefsStore> g_instance;

// Resets a statement however the caller leaves, so the next use starts clean.
class StatementUse {
  public:
    // The statement must not be null; callers check that before they create the guard.
    explicit StatementUse(sqlite3_stmt* statement) : m_statement(statement) {}
    ~StatementUse() {
        // The reset also ends the read that a SELECT stopped on a row keeps open. Clearing the
        // bindings drops pointers into the caller's text, which BindText does not copy.
        sqlite3_reset(m_statement);
        sqlite3_clear_bindings(m_statement);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

  private:
    sqlite3_stmt* m_statement;
};

// An empty string_view may carry a null pointer, which SQLite would bind as NULL.
int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    // SQLITE_STATIC makes SQLite use the caller's bytes in place, so the text must live until the
    // bindings are cleared. The length is passed because a string_view need not end in a NUL.
    return sqlite3_bind_text(statement, index, text.empty() ? "" : text.data(), static_cast<int>(text.size()),
                             SQLITE_STATIC);
}

} // namespace

PrefsStore::PrefsStore(const std::filesystem::path& folder) {
    if (folder.empty()) {
        if (OpenDatabase(MEMORY_DATABASE) != SqliteFile::OpenResult::Ok)
            Log::Error("preferences: no store could be opened");
        return;
    }
    // The error is not examined: when the folder cannot be made, opening the file below fails and
    // leads to the memory store.
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const std::filesystem::path file = folder / FILE_NAME;

    SqliteFile::OpenResult result = OpenDatabase(file.string());
    if (result == SqliteFile::OpenResult::Damaged) {
        // If the damaged file cannot be moved, the result stays Damaged and the memory fallback
        // below takes over.
        if (auto aside = SqliteFile::SetAside(file)) {
            Log::Error("preferences: " + file.string() + " is damaged; kept as " + aside->string() +
                       " and a new store started");
            result = OpenDatabase(file.string());
        }
    }
    m_persistent = result == SqliteFile::OpenResult::Ok;
    if (m_persistent)
        return;
    // A full disk, a denied or read-only file is no damage: the file stays exactly as it
    // is, and this run neither reads nor writes it again.
    Log::Error("preferences: " + file.string() +
               " cannot be used (full disk, no access or an I/O error); it is left as it is and "
               "preferences are kept in memory for this run");
    if (OpenDatabase(MEMORY_DATABASE) != SqliteFile::OpenResult::Ok)
        Log::Error("preferences: no store could be opened");
}

PrefsStore::~PrefsStore() {
    CloseDatabase();
}

PrefsStore& PrefsStore::Open(const std::filesystem::path& folder) {
    std::lock_guard lock(g_instanceMutex);
    // Closes the old store before the new one is constructed; a plain assignment would have both
    // connections open on the same file for a moment.
    g_instance.reset();
    g_instance = std::make_unique<PrefsStore>(folder);
    return *g_instance;
}

PrefsStore& PrefsStore::Instance() {
    std::lock_guard lock(g_instanceMutex);
    if (!g_instance) {
        Log::Warn("preferences: used before a data folder was opened; values are kept in memory");
        // Values set in this store are lost when a later Open replaces it.
        g_instance = std::make_unique<PrefsStore>(std::filesystem::path());
    }
    return *g_instance;
}

void PrefsStore::Close() {
    std::lock_guard lock(g_instanceMutex);
    g_instance.reset();
}

// May run up to three times in one construction: the file, the fresh file and memory. Each call
// therefore starts by closing what the last one left.
SqliteFile::OpenResult PrefsStore::OpenDatabase(const std::string& location) {
    CloseDatabase();
    const SqliteFile::OpenResult result = SqliteFile::Open(location, SCHEMA, BUSY_TIMEOUT_MS, &m_db);
    if (result != SqliteFile::OpenResult::Ok)
        return result;
    // Preparing needs the prefs table to exist, so the schema goes first. As key is the primary
    // key, INSERT OR REPLACE swaps the whole row, and a set may change a value's type.
    const bool ready =
        sqlite3_prepare_v2(m_db, "SELECT value FROM prefs WHERE key = ?1", -1, &m_get, nullptr) ==
            SQLITE_OK &&
        sqlite3_prepare_v2(m_db, "INSERT OR REPLACE INTO prefs (key, value) VALUES (?1, ?2)", -1, &m_set,
                           nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(m_db, "DELETE FROM prefs WHERE key = ?1", -1, &m_delete, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(m_db, "DELETE FROM prefs", -1, &m_deleteAll, nullptr) == SQLITE_OK;
    if (ready)
        return result;
    // The code has to be read before closing, which frees the connection that holds it.
    const int code = sqlite3_extended_errcode(m_db);
    CloseDatabase();
    return SqliteFile::IsDamage(code) ? SqliteFile::OpenResult::Damaged : SqliteFile::OpenResult::Unavailable;
}

void PrefsStore::CloseDatabase() {
    // Statements go before the connection, because sqlite3_close refuses to close while one is
    // left. Finalizing null does nothing, and nulling the pointers allows repeated calls.
    for (sqlite3_stmt** statement : {&m_get, &m_set, &m_delete, &m_deleteAll}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    sqlite3_close(m_db);
    m_db = nullptr;
}

// Runs a bound statement that returns no rows, then resets it and clears its bindings whether or
// not it succeeded.
bool PrefsStore::Run(sqlite3_stmt* statement) {
    StatementUse use(statement);
    return sqlite3_step(statement) == SQLITE_DONE;
}

// Called with m_mutex held. The flag is not cleared again, so a store logs one failure in its
// lifetime, whichever writer meets it first.
void PrefsStore::ReportFailure(std::string_view operation) {
    if (m_failureReported)
        return;
    m_failureReported = true;
    Log::Error("preferences: " + std::string(operation) +
               " failed: " + (m_db ? sqlite3_errmsg(m_db) : "no store"));
}

int PrefsStore::GetInt(std::string_view key, int defaultValue) {
    std::lock_guard lock(m_mutex);
    if (!m_get)
        return defaultValue;
    StatementUse use(m_get);
    BindText(m_get, 1, key);
    // After SetString("a", "5"), GetInt("a") gives the default: the text is not converted.
    if (sqlite3_step(m_get) != SQLITE_ROW || sqlite3_column_type(m_get, 0) != SQLITE_INTEGER)
        return defaultValue;
    sqlite3_int64 value = sqlite3_column_int64(m_get, 0);
    // SQLite integers have 64 bits, so the file could hold 3000000000, which is above the int
    // limit of 2147483647. It reads as the default instead of being cut.
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return defaultValue;
    return static_cast<int>(value);
}

std::string PrefsStore::GetString(std::string_view key, std::string_view defaultValue) {
    std::lock_guard lock(m_mutex);
    if (!m_get)
        return std::string(defaultValue);
    StatementUse use(m_get);
    BindText(m_get, 1, key);
    if (sqlite3_step(m_get) != SQLITE_ROW || sqlite3_column_type(m_get, 0) != SQLITE_TEXT)
        return std::string(defaultValue);
    // The text pointer is valid only until the statement is reset, so the string is copied out
    // before the guard ends. Taking the byte count keeps NUL characters inside the value.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_get, 0));
    return std::string(text, static_cast<size_t>(sqlite3_column_bytes(m_get, 0)));
}

// True for a value of either type, so GetInt may still return its default for a key that exists.
bool PrefsStore::HasKey(std::string_view key) {
    std::lock_guard lock(m_mutex);
    if (!m_get)
        return false;
    StatementUse use(m_get);
    BindText(m_get, 1, key);
    return sqlite3_step(m_get) == SQLITE_ROW;
}

bool PrefsStore::SetInt(std::string_view key, int value) {
    std::lock_guard lock(m_mutex);
    if (m_set) {
        // Bind results need no check: a failed bind leaves NULL, which the NOT NULL columns
        // reject, so Run fails.
        BindText(m_set, 1, key);
        sqlite3_bind_int64(m_set, 2, value);
        if (Run(m_set))
            return true;
    }
    ReportFailure("set");
    return false;
}

bool PrefsStore::SetString(std::string_view key, std::string_view value) {
    std::lock_guard lock(m_mutex);
    if (m_set) {
        BindText(m_set, 1, key);
        BindText(m_set, 2, value);
        if (Run(m_set))
            return true;
    }
    ReportFailure("set");
    return false;
}

// Deleting a key that does not exist succeeds, since a DELETE matching no row still completes.
bool PrefsStore::DeleteKey(std::string_view key) {
    std::lock_guard lock(m_mutex);
    if (m_delete) {
        BindText(m_delete, 1, key);
        if (Run(m_delete))
            return true;
    }
    ReportFailure("delete");
    return false;
}

bool PrefsStore::DeleteAll() {
    std::lock_guard lock(m_mutex);
    if (m_deleteAll && Run(m_deleteAll))
        return true;
    ReportFailure("delete all");
    return false;
}

} // namespace Engine
