/*
 * Turns named getters into lookups of localised text. A getter passes its own name as the term to
 * Get, which hands it to the engine's translation tables. The getters whose text takes a value as
 * an argument pass the result on through Fill, which puts the value in place of "{0}". Nothing is
 * kept between calls: each call looks its term up again and returns a string of its own, so a
 * label that has already been set keeps its old words until its owner asks again.
 */
#include "game/core/ScriptLocalization.h"

#include "engine/platform/Localization.h"

namespace Quillfen {

std::string ScriptLocalization::PRACTICE() {
    return Get("PRACTICE");
}
std::string ScriptLocalization::PRACTICE_START() {
    return Get("PRACTICE_START");
}
// Only the digits go in: 45 becomes "45", with no percent sign and no clamping to 0..100, so any
// sign has to be part of the translated text.
std::string ScriptLocalization::PRACTICE_LOADING(int percent) {
    return Fill(Get("PRACTICE_LOADING"), std::to_string(percent));
}
std::string ScriptLocalization::PRACTICE_CANNOT_LOAD() {
    return Get("PRACTICE_CANNOT_LOAD");
}
// Takes whole percent, not a factor: 75 puts "75" into the label.
std::string ScriptLocalization::PRACTICE_RUN(int speedPercent) {
    return Fill(Get("PRACTICE_RUN"), std::to_string(speedPercent));
}

std::string ScriptLocalization::LOADING() {
    return Get("LOADING");
}
std::string ScriptLocalization::FAILED() {
    return Get("FAILED");
}
std::string ScriptLocalization::SUCCESS() {
    return Get("SUCCESS");
}
std::string ScriptLocalization::NO_INTERNET_CONNECTION() {
    return Get("NO_INTERNET_CONNECTION");
}
std::string ScriptLocalization::NO_ADS_AVAILABLE() {
    return Get("NO_ADS_AVAILABLE");
}
std::string ScriptLocalization::WRITE_YOUR_FEEDBACK() {
    return Get("WRITE_YOUR_FEEDBACK");
}
std::string ScriptLocalization::THANKS_FOR_REVIEW() {
    return Get("THANKS_FOR_REVIEW");
}
std::string ScriptLocalization::ON() {
    return Get("ON");
}
std::string ScriptLocalization::OFF() {
    return Get("OFF");
}
std::string ScriptLocalization::LOGIN_FAILED() {
    return Get("LOGIN_FAILED");
}
std::string ScriptLocalization::NOTICE_LOGIN_FAILED() {
    return Get("NOTICE_LOGIN_FAILED");
}
std::string ScriptLocalization::SONG_UNLOCKED() {
    return Get("SONG_UNLOCKED");
}
std::string ScriptLocalization::STAR() {
    return Get("STAR");
}
std::string ScriptLocalization::COIN() {
    return Get("COIN");
}
std::string ScriptLocalization::NOT_ENOUGH_COIN() {
    return Get("NOT_ENOUGH_COIN");
}
std::string ScriptLocalization::SONG_DOWNLOAD_FAILED() {
    return Get("SONG_DOWNLOAD_FAILED");
}
std::string ScriptLocalization::SONG_DOWNLOAD_CANCELLED() {
    return Get("SONG_DOWNLOAD_CANCELLED");
}
std::string ScriptLocalization::SONG_CANNOT_PLAY() {
    return Get("SONG_CANNOT_PLAY");
}
std::string ScriptLocalization::RETRY() {
    return Get("RETRY");
}
std::string ScriptLocalization::BACK() {
    return Get("BACK");
}
std::string ScriptLocalization::CANCEL() {
    return Get("CANCEL");
}
std::string ScriptLocalization::WAITING_FOR_CONTENT_HOST() {
    return Get("WAITING_FOR_CONTENT_HOST");
}
std::string ScriptLocalization::WAITING_FOR_CONSENT() {
    return Get("WAITING_FOR_CONSENT");
}
std::string ScriptLocalization::VIDEO_ON_ITS_WAY() {
    return Get("VIDEO_ON_ITS_WAY");
}

std::string ScriptLocalization::MY_SONGS() {
    return Get("MY_SONGS");
}
std::string ScriptLocalization::UNKNOWN_ARTIST() {
    return Get("UNKNOWN_ARTIST");
}
std::string ScriptLocalization::IMPORTING() {
    return Get("IMPORTING");
}
std::string ScriptLocalization::SONG_IMPORTED() {
    return Get("SONG_IMPORTED");
}
// Returned unfilled, like the other import texts: where a translation holds "{0}", the caller
// passes the result through Fill with its number.
std::string ScriptLocalization::SONGS_IMPORTED() {
    return Get("SONGS_IMPORTED");
}
std::string ScriptLocalization::NOT_IMPORTED() {
    return Get("NOT_IMPORTED");
}
std::string ScriptLocalization::IMPORT_NOTES() {
    return Get("IMPORT_NOTES");
}
std::string ScriptLocalization::IMPORT_AND_MORE() {
    return Get("IMPORT_AND_MORE");
}
std::string ScriptLocalization::IMPORT_NOTHING() {
    return Get("IMPORT_NOTHING");
}
std::string ScriptLocalization::IMPORT_WAITING() {
    return Get("IMPORT_WAITING");
}
std::string ScriptLocalization::CONTROLS() {
    return Get("CONTROLS");
}
std::string ScriptLocalization::MOVE_LEFT() {
    return Get("MOVE_LEFT");
}
std::string ScriptLocalization::MOVE_RIGHT() {
    return Get("MOVE_RIGHT");
}
std::string ScriptLocalization::UP() {
    return Get("UP");
}
std::string ScriptLocalization::DOWN() {
    return Get("DOWN");
}
std::string ScriptLocalization::NEXT() {
    return Get("NEXT");
}
std::string ScriptLocalization::PREVIOUS() {
    return Get("PREVIOUS");
}
std::string ScriptLocalization::CONFIRM() {
    return Get("CONFIRM");
}
std::string ScriptLocalization::RESET() {
    return Get("RESET");
}
std::string ScriptLocalization::PRESS_A_KEY_OR_BUTTON() {
    return Get("PRESS_A_KEY_OR_BUTTON");
}
// The "{0}" is still in the result; the caller fills in the button's name.
std::string ScriptLocalization::PAD_BUTTON() {
    return Get("PAD_BUTTON");
}

std::string ScriptLocalization::TUT_OPEN_SHOP() {
    return Get("TUT_OPEN_SHOP");
}
std::string ScriptLocalization::TUT_CLOSE_SHOP() {
    return Get("TUT_CLOSE_SHOP");
}
std::string ScriptLocalization::TUT_SELECT_CAT() {
    return Get("TUT_SELECT_CAT");
}

// Takes text rather than a number because std::to_string(12) gives "12" and would lose the plus
// sign that the caller wants shown.
std::string ScriptLocalization::MILLISECONDS(std::string_view amount) {
    return Fill(Get("MILLISECONDS"), amount);
}

// Relies on an unknown term coming back as itself, so the comparison is the test for "not found".
// A translation spelled exactly like its term therefore gives the fallback too.
std::string ScriptLocalization::GetOr(std::string_view term, std::string_view fallback) {
    std::string text = Get(term);
    return text == term ? std::string(fallback) : text;
}

// Works on its own copy of the text. Only the first "{0}" is replaced, so a translation that
// repeats it shows the later ones as they are; "{0} ms" with "+12" gives "+12 ms".
std::string ScriptLocalization::Fill(std::string text, std::string_view value) {
    // A translation without the placeholder is returned unchanged. The check is needed because
    // replace throws std::out_of_range when given npos; the 3 below is the length of "{0}".
    if (const std::size_t at = text.find("{0}"); at != std::string::npos)
        text.replace(at, 3, value);
    return text;
}

std::string ScriptLocalization::WATCH() {
    return Get("WATCH");
}

std::string ScriptLocalization::REPLAY_PLAYING() {
    return Get("REPLAY_PLAYING");
}

std::string ScriptLocalization::REPLAY_OTHER_CHART() {
    return Get("REPLAY_OTHER_CHART");
}

std::string ScriptLocalization::REPLAY_OTHER_VERSION() {
    return Get("REPLAY_OTHER_VERSION");
}

std::string ScriptLocalization::REPLAY_DAMAGED() {
    return Get("REPLAY_DAMAGED");
}

std::string ScriptLocalization::REPLAY_NO_SONG() {
    return Get("REPLAY_NO_SONG");
}

// The one way from this class to the engine's tables. The compiler cannot check a term, so a
// misspelt one still builds and shows up on screen as the raw term.
std::string ScriptLocalization::Get(std::string_view term, std::string_view overrideLanguage) {
    return Engine::Localization::GetTranslation(term, overrideLanguage);
}

} // namespace Quillfen
