/*
 * Spells out the texts under which analytics events are logged, and declares builders for those
 * that end in a number or a placement. TrackingManager passes these texts to its Send method, but
 * some serve it in other ways too: as keys or key prefixes of stored counters, as a parameter
 * name, or as the start of a longer name. Changing a text therefore can do more than rename an
 * event: a counter kept under the old text is no longer found and starts again from 0.
 */
#pragma once
#include <string>
#include <string_view>

namespace Quillfen::Purrvale {

// The names of every analytics event the game sends, as the dashboards know them. A few
// names are made at run time from a fixed prefix and a number or a placement; their
// builders are here too, so each name is spelled in one place.
class TrackingEventName {
  public:
    // A "first_" name carries no once-only rule of its own. TrackingManager's generic LogEvent
    // keeps no record of what it has sent, so a caller that wants the event once has to see to it.
    static constexpr const char* FIRST_GAME_OPEN = "first_game_open";
    static constexpr const char* FIRST_GAME_START = "first_game_start";
    static constexpr const char* FIRST_GAME_RESULT = "first_game_result";
    static constexpr const char* FIRST_GAME_RESULT_ACTION = "first_game_result_action";
    static constexpr const char* FIRST_USER_START = "first_user_start";
    static constexpr const char* FIRST_USER_RESULT = "first_user_result";
    // The bare name, without a number. The numbered events come from Checkpoint(), and
    // TrackingManager::LogCheckpoint also uses the built text, such as checkpoint_07, as the
    // stored flag that keeps the event from being sent again.
    static constexpr const char* CHECKPOINT = "checkpoint";
    static constexpr const char* GAME_OPEN = "game_open";
    static constexpr const char* NOTIFICATION_CLICK = "notification_click";
    // Doubles as a parameter name: TrackingManager::LogTutorial sends a number under
    // "level_start", so a new text here would also rename that parameter.
    static constexpr const char* LEVEL_START = "level_start";
    static constexpr const char* LEVEL_FAIL = "level_fail";
    static constexpr const char* LEVEL_COMPLETED = "level_completed";
    static constexpr const char* SONG_DISPLAY = "song_display";
    // Also the start of a counter key: for the song with ID 12, TrackingManager counts starts
    // under "song_start_12". LogTutorial reads the stored number under the bare text.
    static constexpr const char* SONG_START = "song_start";
    // Sent with the progress, the last note and the reason, as song_fail is; song_completed goes
    // out without those three. Each of the names has its own counter per song.
    static constexpr const char* SONG_END = "song_end";
    static constexpr const char* SONG_COMPLETED = "song_completed";
    static constexpr const char* SONG_FAIL = "song_fail";
    // The text begins with "y_", which the constant's name does not show, and has no underscore at
    // its end: the third song in order gives y_play_song_with_order_3.
    static constexpr const char* PLAY_SONG_WITH_ORDER = "y_play_song_with_order";
    static constexpr const char* USER_LOCATION_DETECTED = "user_location_detected";
    static constexpr const char* CHECK_USER_EU_REGION = "check_user_eu_region";
    static constexpr const char* IOS_ATT_REQUEST = "ios_att_request";
    static constexpr const char* IOS_ATT_ANSWER = "ios_att_answer";
    static constexpr const char* APP_REVIEW_START = "app_review_start";
    static constexpr const char* APP_REVIEW_FINISH = "app_review_finish";
    static constexpr const char* APP_REVIEW_RATE = "app_review_rate";
    // TrackingManager::LogAdImpression sends this and qf_ad_impression as a pair with the same
    // parameters, so adding up the revenue of both names would count each impression twice.
    static constexpr const char* AD_IMPRESSION = "ad_impression";
    static constexpr const char* QF_AD_IMPRESSION = "qf_ad_impression";
    static constexpr const char* FIRST_ADS_COUNT = "first_ads_count";
    // This text is also the beginning of the failed and success names below, so a search by prefix
    // finds all three; compare whole names. The same holds for ads_rewarded_show.
    static constexpr const char* ADS_REWARDED_REQUEST = "ads_rewarded_request";
    static constexpr const char* ADS_REWARDED_REQUEST_FAILED = "ads_rewarded_request_failed";
    static constexpr const char* ADS_REWARDED_REQUEST_SUCCESS = "ads_rewarded_request_success";
    // The text runs "notready" together, although the constant's name splits it.
    static constexpr const char* ADS_REWARDED_SHOW_NOT_READY = "ads_rewarded_show_notready";
    static constexpr const char* ADS_REWARDED_SHOW_READY = "ads_rewarded_show_ready";
    static constexpr const char* ADS_REWARDED_SHOW = "ads_rewarded_show";
    static constexpr const char* ADS_REWARDED_SHOW_FAILED = "ads_rewarded_show_failed";
    static constexpr const char* ADS_REWARDED_SHOW_FINISH = "ads_rewarded_show_finish";
    static constexpr const char* ADS_REWARDED_CLICK = "ads_rewarded_click";
    static constexpr const char* ADS_REWARDED_CLOSED = "ads_rewarded_closed";
    static constexpr const char* ADS_REWARDED_PAID = "ads_rewarded_paid";
    // A prefix rather than a whole event name, hence the underscore at its end:
    // ViewAdsTo("reward_coin") gives "view_ads_to_reward_coin".
    static constexpr const char* VIEW_ADS_TO = "view_ads_to_";
    // The fixed names from here to VIEW_ADS_TO_DAILYREWARD have the same form as the built ones,
    // so a placement "reward_coin" passed to TrackingManager::LogAdsRewarded is logged as this
    // very event.
    static constexpr const char* VIEW_ADS_TO_REWARD_COIN = "view_ads_to_reward_coin";
    static constexpr const char* VIEW_ADS_TO_UNLOCK_SONG = "view_ads_to_unlock_song";
    static constexpr const char* VIEW_ADS_TO_UNLOCK_SONG_RESULT = "view_ads_to_unlock_song_result";
    static constexpr const char* VIEW_ADS_TO_UNLOCK_NEXT_SONG = "view_ads_to_unlock_next_song";
    static constexpr const char* VIEW_ADS_TO_CONTINUE = "view_ads_to_continue";
    static constexpr const char* VIEW_ADS_TO_DAILYREWARD = "view_ads_to_dailyreward";
    // Goes out with a "source" parameter, whereas spend_virtual_currency has "item_name" in its
    // place; the currency name, value and level are common to both.
    static constexpr const char* EARN_VIRTUAL_CURRENCY = "earn_virtual_currency";
    static constexpr const char* SPEND_VIRTUAL_CURRENCY = "spend_virtual_currency";
    static constexpr const char* COIN_TO_UNLOCK_SONG = "coin_to_unlock_song";
    static constexpr const char* DOWNLOAD_FILE_FAILED = "download_file_failed";
    static constexpr const char* DOWNLOAD_FILE_BACKUP_URL_START = "download_file_backup_url_start";
    static constexpr const char* DOWNLOAD_FILE_BACKUP_URL_SUCCESS = "download_file_backup_url_success";
    static constexpr const char* DOWNLOAD_FILE_CANCEL = "download_file_cancel";
    static constexpr const char* DOWNLOAD_FILE_NO_NETWORK = "download_file_no_network";
    // Popup names put the popup first and the step last. The steps differ from popup to popup: the
    // daily reward, for one, has show and close but no click.
    static constexpr const char* POPUP_UPDATE_GAME_SHOW = "popup_update_game_show";
    static constexpr const char* POPUP_UPDATE_GAME_CLICK = "popup_update_game_click";
    static constexpr const char* POPUP_UPDATE_GAME_CLOSE = "popup_update_game_close";
    static constexpr const char* POPUP_DAILYREWARD_SHOW = "popup_dailyreward_show";
    static constexpr const char* POPUP_DAILYREWARD_CLOSE = "popup_dailyreward_close";
    static constexpr const char* POPUP_RATE_SHOW = "popup_rate_show";
    static constexpr const char* POPUP_RATE_RATING = "popup_rate_rating";
    static constexpr const char* POPUP_RATE_CLOSE = "popup_rate_close";
    static constexpr const char* POPUP_RATE_REVIEW = "popup_rate_review";
    static constexpr const char* POPUP_RATE_CLOSE_REVIEW = "popup_rate_close_review";
    static constexpr const char* TUTORIAL_BEGIN = "tutorial_begin";
    static constexpr const char* TUTORIAL_COMPLETE = "tutorial_complete";
    static constexpr const char* TUTORIAL_STEP = "tutorial_step";
    // The one text in the tutorial group without the "tutorial_" prefix.
    static constexpr const char* TUTORIAL_FLOW = "flow";
    // The analytics name. The event bus has a separate key for stars,
    // PurrvaleEventID::User_StarCollected, and changing one does not change the other.
    static constexpr const char* STAR_COLLECTED = "star_collected";
    static constexpr const char* STAR_SPEND = "star_spend";
    // Has the "view_ads_to_" form as well, though it stands apart from the others: the placement
    // "pawkeys_song" builds the same text.
    static constexpr const char* VIEW_ADS_TO_PAWKEYS_SONG = "view_ads_to_pawkeys_song";
    static constexpr const char* FIRST_SCENE_HOME_OPEN = "first_scene_home_open";
    static constexpr const char* SCENE_MENUHOME_OPEN = "scene_menuhome_open";
    static constexpr const char* POPUP_SELECT_MODE_SHOW = "popup_select_mode_show";
    static constexpr const char* POPUP_SELECT_MODE_CLICK = "popup_select_mode_click";
    static constexpr const char* POPUP_PIANO_PROMOTION_SHOW = "popup_piano_promotion_show";
    static constexpr const char* POPUP_PIANO_PROMOTION_CLICK = "popup_piano_promotion_click";
    static constexpr const char* POPUP_PIANO_PROMOTION_CLOSE = "popup_piano_promotion_close";
    static constexpr const char* POPUP_FREE_SONG_SHOW = "popup_free_song_show";
    static constexpr const char* POPUP_FREE_SONG_CLOSE = "popup_free_song_close";
    static constexpr const char* POPUP_MEWTUNE_SHOP_SHOW = "popup_mewtune_shop_show";
    static constexpr const char* POPUP_MEWTUNE_SHOP_CLICK = "popup_mewtune_shop_click";
    static constexpr const char* POPUP_MEWTUNE_CHEST_SHOW = "popup_mewtune_chest_show";
    static constexpr const char* POPUP_MEWTUNE_CHEST_CLICK = "popup_mewtune_chest_click";
    static constexpr const char* POPUP_MEWTUNE_CHEST_CLOSE = "popup_mewtune_chest_close";
    static constexpr const char* POPUP_MEWTUNE_FREETHEME_SHOW = "popup_mewtune_freetheme_show";
    static constexpr const char* POPUP_MEWTUNE_FREETHEME_CLICK = "popup_mewtune_freetheme_click";
    static constexpr const char* POPUP_MEWTUNE_FREETHEME_CLOSE = "popup_mewtune_freetheme_close";
    static constexpr const char* CHECK_FIRST_GAME_ID = "check_first_game_id";
    static constexpr const char* MEWTUNE_UNLOCK_THEME = "mewtune_unlock_theme";
    static constexpr const char* MEWTUNE_UNLOCK_CAT = "mewtune_unlock_cat";
    static constexpr const char* MEWTUNE_CONTINUE = "mewtune_continue";
    static constexpr const char* BOOSTER_EARN = "booster_earn";
    static constexpr const char* BOOSTER_SPEND = "booster_spend";
    // A parameter name, not an event: TrackingManager::LogBoosterSpend puts the booster under
    // "name", while LogBoosterEarn puts it under "id".
    static constexpr const char* BOOSTER_NAME = "name";
    static constexpr const char* PAWKEYS_SONG_START = "pawkeys_song_start";
    static constexpr const char* PAWKEYS_SONG_END = "pawkeys_song_end";
    // Its "id" joins level and map in one number, map + 3 * level: map 1 of level 2 is sent as
    // "7".
    static constexpr const char* DECORATE_PASS_MAP = "decorate_pass_map";
    static constexpr const char* DECORATE_SCENE_OPEN = "decorate_scene_open";
    static constexpr const char* DECORATE_BUILD_ITEM = "decorate_build_item";
    static constexpr const char* DECORATE_POPUP_MINIGAME_SHOW = "decorate_popup_minigame_show";
    static constexpr const char* DECORATE_POPUP_MINIGAME_CLICK = "decorate_popup_minigame_click";

    // "checkpoint_" and the index with at least two digits: checkpoint_07.
    static std::string Checkpoint(int index);
    // "LTV_D{day}_{checkpoint as a percentage, rounded, at least three digits}": day 3 at
    // 0.05 gives LTV_D3_005. The thresholds are single-precision values widened to double
    // (0.7 is 0.699999988...), so the percentage is rounded, never truncated.
    static std::string LTVCheckpoint(int day, double checkpoint);
    // "y_play_song_with_order_" and the order number.
    static std::string PlaySongWithOrder(int order);
    // "view_ads_to_" and the placement.
    static std::string ViewAdsTo(std::string_view placement);
};

} // namespace Quillfen::Purrvale
