/*
 * Gives the parameter names that TrackingManager attaches to events. The same name can carry
 * different types from one event to another, so a reader of the data has to look at the event as
 * well.
 */
#pragma once

namespace Quillfen::Purrvale {

// The names of analytics event parameters. INDEX and ID are the same "id": some events
// number things, others name them, and the dashboards read both from one column.
class TrackingEventParameterName {
  public:
    static constexpr const char* AD_PLATFORM = "ad_platform";
    static constexpr const char* AD_SOURCE = "ad_source";
    static constexpr const char* AD_UNIT_NAME = "ad_unit_name";
    static constexpr const char* AD_FORMAT = "ad_format";
    // A double in ad impressions, an integer for currencies and earned boosters, and a text for
    // stars.
    static constexpr const char* VALUE = "value";
    static constexpr const char* CURRENCY = "currency";
    static constexpr const char* SOURCE = "source";
    static constexpr const char* VIRTUAL_CURRENCY_NAME = "virtual_currency_name";
    static constexpr const char* ITEM_NAME = "item_name";
    static constexpr const char* INDEX = "id";
    static constexpr const char* ID = "id";
    static constexpr const char* LEVEL = "level";
    static constexpr const char* LOCATION = "location";
    // The number of earlier events under the same counter, so the first one carries 0.
    static constexpr const char* ACCUMULATED_COUNT = "accumulated_count";
    static constexpr const char* CONNECTION = "connection";
    static constexpr const char* SONG_NAME = "song_name";
    static constexpr const char* SONG_PROGRESS = "song_progress";
    static constexpr const char* SONG_LAST_NOTE = "song_last_note";
    static constexpr const char* SONG_UNLOCK_TYPE = "song_unlock_type";
    static constexpr const char* SONG_PLAY_TYPE = "song_play_type";
    static constexpr const char* SONG_MODE = "song_mode";
    // Counts from 1, because 0 in the stored preferences means that the song has no number yet.
    static constexpr const char* SONG_ORDER = "song_order";
    // Sent with song_fail and song_end; "reason" below is a separate name.
    static constexpr const char* DIE_REASON = "die_reason";
    static constexpr const char* REASON = "reason";
    static constexpr const char* REVENUE = "revenue";
    static constexpr const char* PLACEMENT = "placement";
    static constexpr const char* DAY_PLAYED = "day_played";
};

} // namespace Quillfen::Purrvale
