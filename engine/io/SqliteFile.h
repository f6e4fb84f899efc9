#pragma once
#include <filesystem>
#include <optional>
#include <string_view>

struct sqlite3;

namespace Engine {

// Opening the game's SQLite files (preferences, event stores) the one way they are kept: in
// write-ahead-log mode, checked on open, with their schema in place. A file that fails is
// either damaged (not a database, or its check finds corruption), which may be set aside
// and replaced, or unavailable (a full disk, a read-only or denied file, an I/O error,
// another process holding it), which must be left exactly as it is.
class SqliteFile {
  public:
    enum class OpenResult { Ok, Damaged, Unavailable };

    // Opens (creating it when absent) `location` — a file path or ":memory:" — and runs
    // `schema`. On Ok `*db` is the open connection; otherwise it is closed and null.
    static OpenResult Open(const std::string& location, std::string_view schema, int busyTimeoutMs,
                           sqlite3** db);

    // Renames a damaged database beside itself (see BrokenFile), its write-ahead log with
    // it, since that log belongs to the old file and must not be replayed into a fresh one.
    static std::optional<std::filesystem::path> SetAside(const std::filesystem::path& file);

    // Whether an SQLite result code says the file itself is damaged.
    static bool IsDamage(int code);
};

} // namespace Engine
