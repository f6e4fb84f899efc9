/*
 * Moves an unreadable file out of the way by renaming it to a free, time-stamped name beside it.
 */
#include "engine/io/BrokenFile.h"

#include <ctime>
#include <string>
#include <system_error>

namespace Engine {

// symlink_status looks at the link itself, so a dangling symbolic link still counts as present and
// is moved.
std::optional<std::filesystem::path> BrokenFile::SetAside(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::exists(std::filesystem::symlink_status(file, error)))
        return std::nullopt;

    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);

    const std::string base = file.string() + ".bad-" + stamp;
    std::filesystem::path target = base;
    // The first collision gives "-2", the next "-3".
    for (int n = 2; std::filesystem::exists(std::filesystem::symlink_status(target, error)); ++n)
        target = base + "-" + std::to_string(n);

    std::filesystem::rename(file, target, error);
    if (error)
        return std::nullopt;
    return target;
}

} // namespace Engine
