#pragma once
#include <string>
#include <string_view>

namespace Quillfen {

// The game's localised texts by name, so a screen asks for ScriptLocalization::LOADING()
// instead of spelling the term. Each gives its term in the current language, falling back to
// English and then to the term itself (see Engine::Localization).
class ScriptLocalization {
  public:
    static std::string LOADING();
    static std::string FAILED();
    static std::string SUCCESS();
    static std::string NO_INTERNET_CONNECTION();
    static std::string NO_ADS_AVAILABLE();
    static std::string WRITE_YOUR_FEEDBACK();
    static std::string THANKS_FOR_REVIEW();
    static std::string ON();
    static std::string OFF();
    static std::string LOGIN_FAILED();
    static std::string NOTICE_LOGIN_FAILED();
    static std::string SONG_UNLOCKED();
    static std::string STAR();
    static std::string COIN();
    static std::string NOT_ENOUGH_COIN();
    // The loading scene: why a song did not start, and its buttons.
    static std::string SONG_DOWNLOAD_FAILED();
    static std::string SONG_DOWNLOAD_CANCELLED();
    static std::string SONG_CANNOT_PLAY();
    static std::string RETRY();
    static std::string BACK();
    static std::string CANCEL();
    // What the start waits for under its bar.
    static std::string WAITING_FOR_CONTENT_HOST();
    static std::string WAITING_FOR_CONSENT();
    // The loading overlay's notice that a rewarded video is coming.
    static std::string VIDEO_ON_ITS_WAY();
    // Replays: the result screen's button, the mark over a run played back, and why a
    // replay does not play.
    static std::string WATCH();
    static std::string REPLAY_PLAYING();
    static std::string REPLAY_OTHER_CHART();
    static std::string REPLAY_OTHER_VERSION();
    static std::string REPLAY_DAMAGED();
    static std::string REPLAY_NO_SONG();

    // The songs the player imported: the song list's heading, and an artist a source left
    // unnamed.
    static std::string MY_SONGS();
    static std::string UNKNOWN_ARTIST();
    // The board for files dropped onto the window. Texts with "{0}" take a number (Fill).
    static std::string IMPORTING();
    static std::string SONG_IMPORTED();
    static std::string SONGS_IMPORTED();
    static std::string NOT_IMPORTED();
    static std::string IMPORT_NOTES();
    static std::string IMPORT_AND_MORE();
    static std::string IMPORT_NOTHING();
    static std::string IMPORT_WAITING();
    // The controls board: its title, its actions, its reset button and the wait for a key;
    // a controller button by its printed name ({0}).
    static std::string CONTROLS();
    static std::string MOVE_LEFT();
    static std::string MOVE_RIGHT();
    static std::string UP();
    static std::string DOWN();
    static std::string NEXT();
    static std::string PREVIOUS();
    static std::string CONFIRM();
    static std::string RESET();
    static std::string PRESS_A_KEY_OR_BUTTON();
    static std::string PAD_BUTTON();

    // `text` with its "{0}" replaced by `value`.
    static std::string Fill(std::string text, std::string_view value);

    // Practice: the picker's title and button, its loading line ({0}: percent), why a song
    // cannot be practised, and the label of a practice run ({0}: the speed in percent).
    static std::string PRACTICE();
    static std::string PRACTICE_START();
    static std::string PRACTICE_LOADING(int percent);
    static std::string PRACTICE_CANNOT_LOAD();
    static std::string PRACTICE_RUN(int speedPercent);

    // The first-run hints that lead through the shop.
    static std::string TUT_OPEN_SHOP();
    static std::string TUT_CLOSE_SHOP();
    static std::string TUT_SELECT_CAT();

    // A duration in milliseconds, already signed as it should read ("+12", "0").
    static std::string MILLISECONDS(std::string_view amount);

    // The term's text, or `fallback` when no table knows the term: for texts that data files
    // carry in English, such as a goal's title, which a term may translate.
    static std::string GetOr(std::string_view term, std::string_view fallback);

    // Any term, in `overrideLanguage` (a language code) when one is given.
    static std::string Get(std::string_view term, std::string_view overrideLanguage = {});
};

} // namespace Quillfen
