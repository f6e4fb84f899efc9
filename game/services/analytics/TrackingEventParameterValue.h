#pragma once

namespace Quillfen::Purrvale {

// Fixed texts that analytics parameters take: connection states, where a song was started
// from, game modes and currency names.
class TrackingEventParameterValue {
  public:
    static constexpr const char* ONLINE = "online";
    static constexpr const char* OFFLINE = "offline";
    static constexpr const char* UNKNOWN = "unknown";
    static constexpr const char* COIN = "coin";
    static constexpr const char* HOME = "home";
    static constexpr const char* RESULT = "result";
    static constexpr const char* REPLAY = "replay";
    static constexpr const char* NEXT_SONG = "next_song";
    static constexpr const char* NORMAL = "normal";
    static constexpr const char* UPLOAD = "upload";
    static constexpr const char* MEWTUNE = "mewtune";
    static constexpr const char* PAWKEYS = "pawkeys";
    static constexpr const char* DAILYREWARD = "dailyreward";
    static constexpr const char* SKIPADS = "skipads";
};

} // namespace Quillfen::Purrvale
