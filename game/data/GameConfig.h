#pragma once
#include <string>

namespace Quillfen::Purrvale {

// The game's fixed values. The three outside links are settings, read once from the
// shipped file "Data/GameLinks" so that moving a page needs no new build of the code.
class GameConfig {
  public:
    static constexpr const char* GAME_VERSION = "2.0";
    // What every HTTP client of the game sends as its user agent.
    static constexpr const char* USER_AGENT = "Purrvale/1.0";
    static constexpr int MEWTUNE_FIRST_SONG_ID = 100001;
    static constexpr int PAWKEYS_FIRST_SONG_ID = 100203;
    static constexpr int DEFAULT_LISTEN_MODE = 1;
    static constexpr int APK_VERSION_MUSIC = 0;
    static constexpr int APK_VERION_CONFIG = 0;
    static constexpr int ADS_COIN_REWARDED = 100;
    static constexpr int ADS_DIAMOND_REWARDED = 2;
    static constexpr float UI_SONG_SIZE = 280.0f;
    static constexpr float TIME_USER_START = 15.0f;

    static constexpr const char* LINKS_RESOURCE = "Data/GameLinks";

    // The privacy-policy page, the terms-of-service page and the store page of the maker's
    // other games. Empty when the links file is missing or does not give the link, so the
    // button that opens it opens nothing.
    static const std::string& URL_POLICY();
    static const std::string& URL_TERM();
    static const std::string& MORE_GAME();
};

} // namespace Quillfen::Purrvale
