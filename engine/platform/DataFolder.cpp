#include "engine/platform/DataFolder.h"

#include <cstdlib>
#include <optional>
#include <system_error>

#include "engine/core/Log.h"

namespace Engine {
namespace {

std::filesystem::path g_override;
std::optional<std::filesystem::path> g_path;

} // namespace

const std::filesystem::path& DataFolder::Path() {
    if (!g_path) {
        // Made absolute once, so a later change of working directory cannot move it.
        std::error_code error;
        std::filesystem::path folder = Resolve(g_override, std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
        std::filesystem::path absolute = std::filesystem::absolute(folder, error);
        g_path = error ? folder : absolute;
        std::filesystem::create_directories(*g_path, error);
        if (error)
            Log::Error("cannot create the data folder " + g_path->string() + ": " + error.message());
    }
    return *g_path;
}

void DataFolder::SetOverride(const std::filesystem::path& folder) {
    g_override = folder;
    g_path.reset();
}

std::filesystem::path DataFolder::Resolve(const std::filesystem::path& override, const char* xdgDataHome,
                                          const char* home) {
    if (!override.empty())
        return override;
    if (xdgDataHome && std::filesystem::path(xdgDataHome).is_absolute())
        return std::filesystem::path(xdgDataHome) / APP_FOLDER;
    if (home && *home)
        return std::filesystem::path(home) / ".local" / "share" / APP_FOLDER;
    return std::filesystem::path("purrvale-data");
}

} // namespace Engine
