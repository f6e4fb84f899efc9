/*
 * Works out the data folder on the first request, creates it, and keeps its path together with a
 * description of what went wrong, if anything. Setting an override only drops the cached path, so
 * the next request resolves and creates again. This state is shared without locking.
 */
#include "engine/platform/DataFolder.h"

#include <cstdlib>
#include <optional>
#include <system_error>

#include "engine/core/Log.h"

namespace Engine {
namespace {

std::filesystem::path g_override;
std::optional<std::filesystem::path> g_path;
std::string g_problem;

} // namespace

const std::filesystem::path& DataFolder::Path() {
    if (!g_path) {
        // Made absolute once, so a later change of working directory cannot move it.
        std::error_code error;
        std::filesystem::path folder = Resolve(g_override, std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
        std::filesystem::path absolute = std::filesystem::absolute(folder, error);
        g_path = error ? folder : absolute;
        std::filesystem::create_directories(*g_path, error);
        g_problem.clear();
        if (error)
            g_problem = "cannot create the data folder " + g_path->string() + ": " + error.message();
        else if (!std::filesystem::is_directory(*g_path, error))
            g_problem = "the data folder " + g_path->string() + " is not a folder";
        if (!g_problem.empty())
            Log::Error(g_problem);
    }
    return *g_path;
}

const std::string& DataFolder::Problem() {
    // Resolves first, so the text describes the current folder, not the one before an override.
    Path();
    return g_problem;
}

void DataFolder::SetOverride(const std::filesystem::path& folder) {
    g_override = folder;
    // Destroys the stored path, so a reference returned earlier by Path() must not be used after
    // this.
    g_path.reset();
}

std::filesystem::path DataFolder::Resolve(const std::filesystem::path& override, const char* xdgDataHome,
                                          const char* home) {
    if (!override.empty())
        return override;
    // An unset, empty or relative value falls through to the home folder.
    if (xdgDataHome && std::filesystem::path(xdgDataHome).is_absolute())
        return std::filesystem::path(xdgDataHome) / APP_FOLDER;
    if (home && *home)
        return std::filesystem::path(home) / ".local" / "share" / APP_FOLDER;
    return std::filesystem::path("purrvale-data");
}

} // namespace Engine
