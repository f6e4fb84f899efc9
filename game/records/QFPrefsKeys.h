#pragma once

namespace Quillfen {

// Every key the game keeps in the preference store. A missing key reads as the default its
// reader passes; flags are 0 (unset) or 1. A key marked per mode is a prefix: the mode's
// name follows it directly ("last_song_idMewtune"), and the plain key is a value of its own.
struct QFPrefsKeys {
    static constexpr const char* GM_COUNTRY_CODE = "gm_country_code";
    static constexpr const char* USER_ADS_CONSENT = "user_ads_consent";
    static constexpr const char* SOUND_STATUS = "sound_status";
    static constexpr const char* VIBRATION_STATUS = "vibration_status";
    // A prefix: the song id follows it.
    static constexpr const char* PLAY_SONG_WITH_ORDER_ = "play_song_with_order_";
    static constexpr const char* MAX_INDEX_OF_SONG = "max_index_of_song";
    static constexpr const char* FIRST_TIME_JOINGAME_SHOW_ADS = "first_time_joingame_show_ads";
    static constexpr const char* FIRST_TIME_CHECK_CONSENT = "first_time_check_consent";
    static constexpr const char* FIRST_TIME_JOIN_GAME = "first_time_join_game";
    static constexpr const char* FIRST_TIME_PLAY_GAME = "first_time_play_game";
    static constexpr const char* FIRST_TIME_ACTON_AFTER_PLAY_GAME = "first_time_action_after_play_game";
    // Per mode, and a value of its own as a plain key.
    static constexpr const char* LAST_SONG_ID = "last_song_id";
    static constexpr const char* DAILY_REWARD_SHOW = "daily_reward_show";
    static constexpr const char* DAILY_REWARD_DAY = "daily_reward_day";
    static constexpr const char* DAILY_ACHIEVEMENTS = "daily_achievements";
    static constexpr const char* DAILY_SHOW_RATE_US = "daily_show_rate_us";
    static constexpr const char* MUSIC_STATUS = "music_status";
    // Three-star results so far, and whether the rating popup they lead to has opened.
    static constexpr const char* THREE_STAR_RESULTS = "three_star_results";
    static constexpr const char* RATE_US_SHOWN = "rate_us_shown";
    static constexpr const char* COUNT_VIEW_INTERSTITIAL = "count_view_interstitial";
    static constexpr const char* RESULT_SHOW_PIANO_PROMOTION = "result_show_piano_promotion";
    static constexpr const char* FIRST_SCENE_HOME_OPEN = "first_scene_home_open";
    // Per mode.
    static constexpr const char* LAST_SONG_LOADED = "last_song_loaded";
    static constexpr const char* DAILY_COIN_FREE = "daily_coin_free";
    static constexpr const char* FIRST_END_GAME_MEW_TUNE = "first_end_game_mew_tune";
    static constexpr const char* FIRST_TIME_SCENE_RESULT = "first_time_scene_result";
    static constexpr const char* PK_CURENT_THEMES_INGAME = "pk_curent_themes_ingame";
    static constexpr const char* MT_IS_TRIED_THEME = "mt_is_tried_theme";
    static constexpr const char* MT_CHANGED_SKIN = "mt_changed_skin";
    static constexpr const char* MT_CHANGED_THEME = "mt_changed_theme";
    static constexpr const char* FIRST_SHOW_SKIP_ADS = "first_show_skip_ads";
    static constexpr const char* IS_SHOWED_BOOSTER_SKIP = "is_showed_booster_skip";
    static constexpr const char* IS_SHOWED_BOOSTER_SHIELD = "is_showed_booster_shield";
    static constexpr const char* IS_SHOWED_BOOSTER_MAGNET = "is_showed_booster_magnet";
    static constexpr const char* IS_UPDATED_NEW_FLOW = "is_updated_new_flow";
    static constexpr const char* NEWEST_SONG_TAKED = "newest_song_taked";
    // 1: calm effects (fewer particles, softer punches).
    static constexpr const char* REDUCE_MOTION = "reduce_motion";
    // A prefix: the audio output's name follows it. Milliseconds of visual offset.
    static constexpr const char* VISUAL_OFFSET_MS_ = "visual_offset_ms_";
    // The keyboard and controller bindings the player changed (Engine::InputActions's text).
    static constexpr const char* INPUT_BINDINGS = "input_bindings";
};

} // namespace Quillfen
