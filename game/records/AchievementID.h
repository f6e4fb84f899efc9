#pragma once

namespace Quillfen::Purrvale {

// The counters that game code raises when something happens; the achievement data files
// name them in their conditions.
struct AchievementID {
    static constexpr const char* PLAY_SONG = "play_song";
    static constexpr const char* REVIVE = "revive";
    static constexpr const char* UNLOCK_SONG = "unlock_song";
    static constexpr const char* GET_STAR = "get_star";
    static constexpr const char* DAILY_3_STAR = "daily_3_star";
    static constexpr const char* DAILY_PLAY_SONG = "daily_play_song";
    static constexpr const char* DAILY_UNLOCK_SONG = "daily_unlock_song";
    static constexpr const char* DAILY_REVIVE = "daily_revive";
    static constexpr const char* LOGIN_FACEBOOK = "login_facebook";
};

} // namespace Quillfen::Purrvale
