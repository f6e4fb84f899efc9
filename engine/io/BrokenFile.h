#pragma once
#include <filesystem>
#include <optional>

namespace Engine {

// A stored file that can no longer be read (a corrupt database, a save written with another
// password) is never deleted: it is renamed beside itself with a timestamp, so a fresh file
// can take its place and the old bytes stay on disk for whoever wants to look at them.
class BrokenFile {
  public:
    // Renames file to "<file>.bad-YYYYMMDD-HHMMSS" (with "-N" appended when that name is
    // taken). Returns the new path, or nothing when there was no file or the rename failed.
    static std::optional<std::filesystem::path> SetAside(const std::filesystem::path& file);
};

} // namespace Engine
