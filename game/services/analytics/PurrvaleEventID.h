/*
 * Holds the texts that name events on the game's bus, so that the posting and the listening code
 * share one spelling through a constant instead of repeating a literal.
 */
#pragma once

namespace Quillfen::Purrvale {

// The keys of the event bus's text-keyed events (case-sensitive). The posting and listening
// sides agree on each payload.
class PurrvaleEventID {
  public:
    static constexpr const char* User_StarCollected = "User_StarCollected";
    static constexpr const char* UpdateSongPreview = "UpdateSongPreview";
    static constexpr const char* UpdateFreeSkip = "UpdateFreeSkip";
    static constexpr const char* SpendCurrency = "SpendCurrency";
    static constexpr const char* CheckShowPopUpAtHome = "CheckShowPopUpAtHome";
    static constexpr const char* ForceDisplayCurrency = "ForceDisplayCurrency";
    // The key is the text, not the constant's name: this one is "onpreviewsong", all in lower
    // case, so a literal "OnPreviewSong" would be a different key.
    static constexpr const char* OnPreviewSong = "onpreviewsong";
    static constexpr const char* OnPlayTextSlide = "on_play_text_slide";
    static constexpr const char* OnUpdateMusicSetting = "on_update_music_setting";
    static constexpr const char* ON_UPDATE_SHOP_NOTI = "on_update_shop_noti";
    static constexpr const char* ON_UPDATE_SONG_NOTI = "on_update_song_noti";
    static constexpr const char* PK_LoadSongCompleted = "PK_LoadSongCompleted";
    static constexpr const char* PK_IngamePressNote = "PK_IngamePressNote";
    static constexpr const char* PK_HoldNote = "PK_HoldNote";
    static constexpr const char* PK_ExitNoteHold = "PK_ExitNoteHold";
    static constexpr const char* PK_OnIncreaseScore = "PK_OnIncreaseScore";
    static constexpr const char* PK_GameOver = "PK_GameOver";
    // Here too the text differs from the constant: "mt_buy_item" against MT_BuyItem.
    static constexpr const char* MT_BuyItem = "mt_buy_item";
};

} // namespace Quillfen::Purrvale
