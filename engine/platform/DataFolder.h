#pragma once
#include <filesystem>
#include <string>

namespace Engine {

// The persistent data folder: where saves, preferences and downloads live. Main thread only.
class DataFolder {
  public:
    static constexpr const char* APP_FOLDER = "purrvale";

    // The folder, resolved and created on first use. A folder that cannot be created is
    // reported once and still returned, so each file operation fails where it is handled.
    static const std::filesystem::path& Path();
    // Why the folder resolved by Path() cannot hold the player's data (it could not be
    // created, or it is not a folder); empty when it can.
    static const std::string& Problem();

    // --data-dir: use this folder instead of the desktop's data home. An empty path goes back
    // to the default. Takes effect at the next Path().
    static void SetOverride(const std::filesystem::path& folder);

    // Where the folder is, from the override and the environment: the override when set;
    // else $XDG_DATA_HOME/purrvale when that is an absolute path (relative ones are invalid
    // by the XDG rules and ignored); else $HOME/.local/share/purrvale; else, with no home at
    // all, "purrvale-data" under the working directory.
    static std::filesystem::path Resolve(const std::filesystem::path& override, const char* xdgDataHome,
                                         const char* home);
};

} // namespace Engine
