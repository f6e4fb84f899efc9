#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace Quillfen::Purrvale {

// Names of the game's data files and resources. A data file is shipped as a text resource
// under DATA_RESOURCE_FOLDER and, once downloaded, saved in the data folder under its name
// with ".json" (encrypted, under the save library's default key); the content host serves
// it under that same name.
class GameDataFilePath {
  public:
    static constexpr const char* GAME_CONFIG_VERSION_PATH = "GameConfigVersion";
    // The catalogue's base name; its location variants add a suffix ("ListSongServers_US").
    static constexpr const char* LIST_SONG_SERVERS_PATH = "ListSongServers";
    static constexpr const char* USER_DATA = "user_data";
    static constexpr const char* DEBUG_DATA = "debug_data";
    // The folder of song files shipped as resources.
    static constexpr const char* MUSIC_PATH = "Music";
    static constexpr const char* REMOTE_CONFIG_PATH = "RemoteConfigData";
    // The remote settings document on the content host.
    static constexpr const char* REMOTE_SETTINGS_DOCUMENT = "remote_settings.json";
    static constexpr const char* ACHIEVEMENT_DATA = "Database/Achievement";
    static constexpr const char* ACHIEVEMENT_PROPERTY = "Database/AchievementProperty";

    static constexpr const char* DATA_RESOURCE_FOLDER = "Data/";
    static constexpr const char* FILE_EXTENSION = ".json";
    // Longest location code that goes into a file name.
    static constexpr std::size_t MAX_LOCATION_CODE_LENGTH = 16;

    // "Data/ListSongServers": where the shipped copy of a data file is loaded from.
    static std::string BuiltInResource(std::string_view name) {
        return DATA_RESOURCE_FOLDER + std::string(name);
    }
    // "ListSongServers.json": the saved copy's name, and the file's name on the content host.
    static std::string FileName(std::string_view name) { return std::string(name) + FILE_EXTENSION; }

    // Whether a file name taken from outside (a catalogue, the settings, a download) stays
    // inside its folder: a relative path of letters, digits, '_', '-' and '.', with '/'
    // between folders and no part that is empty or starts with '.', so neither "..", an
    // absolute path nor a backslash gets through.
    static bool IsSafeFileName(std::string_view name);
    // Whether a country or region code may become part of a file name: 1 to
    // MAX_LOCATION_CODE_LENGTH letters, digits, '_' or '-'.
    static constexpr bool IsSafeLocationCode(std::string_view code) {
        if (code.empty() || code.size() > MAX_LOCATION_CODE_LENGTH)
            return false;
        for (char c : code)
            if (!IsLetterOrDigit(c) && c != '_' && c != '-')
                return false;
        return true;
    }

  private:
    static constexpr bool IsLetterOrDigit(char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    }
};

} // namespace Quillfen::Purrvale
