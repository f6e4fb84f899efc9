#pragma once
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "engine/io/SqliteFile.h"

struct sqlite3;
struct sqlite3_stmt;

namespace Engine {

// The key-value preference store: 32-bit integers and strings under string keys, kept in
// the SQLite file "prefs.sqlite" in the player's data folder. Every set is its own committed
// transaction in write-ahead-log mode, so a value survives the process being killed right
// after the set. A missing key, or a key holding the other type, reads as the caller's
// default.
//
// A database that cannot be read is set aside (see BrokenFile) and a fresh one started;
// if no file can be used at all, for example because another process holds it, the values
// live in memory for this run. Either case is logged once and never stops the game.
// All operations are thread-safe.
class PrefsStore {
  public:
    static constexpr const char* FILE_NAME = "prefs.sqlite";

    // Opens (or creates) the store in folder, creating the folder when needed. An empty
    // folder gives a memory-only store.
    explicit PrefsStore(const std::filesystem::path& folder);
    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    // The process-wide store. Open replaces it (closing the previous one), so tests can
    // reopen the same folder. Instance before any Open gives a memory-only store.
    static PrefsStore& Open(const std::filesystem::path& folder);
    static PrefsStore& Instance();
    static void Close();

    // False when the store fell back to memory and nothing will outlive the process.
    bool IsPersistent() const { return m_persistent; }

    int GetInt(std::string_view key, int defaultValue = 0);
    std::string GetString(std::string_view key, std::string_view defaultValue = {});
    bool HasKey(std::string_view key);
    // The writers return false when the value could not be stored (the first such failure
    // is logged).
    bool SetInt(std::string_view key, int value);
    bool SetString(std::string_view key, std::string_view value);
    bool DeleteKey(std::string_view key);
    bool DeleteAll();

  private:
    SqliteFile::OpenResult OpenDatabase(const std::string& location);
    void CloseDatabase();
    bool Run(sqlite3_stmt* statement);
    void ReportFailure(std::string_view operation);

    std::mutex m_mutex;
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_get = nullptr;
    sqlite3_stmt* m_set = nullptr;
    sqlite3_stmt* m_delete = nullptr;
    sqlite3_stmt* m_deleteAll = nullptr;
    bool m_persistent = false;
    bool m_failureReported = false;
};

} // namespace Engine
