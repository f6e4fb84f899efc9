/*
 * Checks the localized text accessors in two ways: through the running look-up with a language
 * selected, and straight from the shipped JSON file. Both walk one table that pairs each accessor
 * with its term, so an accessor left out of the table is covered by neither loop. The selected
 * language lives outside the fixture and is cleared after each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/Json.h"
#include "engine/platform/Localization.h"
#include "game/core/ScriptLocalization.h"

using Quillfen::ScriptLocalization;

namespace {

// Holding the function next to its key lets a test compare the two look-ups, which catches an
// accessor wired to the wrong term.
struct Accessor {
    std::string (*Text)();
    const char* Term;
};

// Each string must be spelled exactly like the key in the language source. A new accessor needs a
// row here to be checked.
const Accessor ACCESSORS[] = {
    {ScriptLocalization::LOADING, "LOADING"},
    {ScriptLocalization::FAILED, "FAILED"},
    {ScriptLocalization::SUCCESS, "SUCCESS"},
    {ScriptLocalization::NO_INTERNET_CONNECTION, "NO_INTERNET_CONNECTION"},
    {ScriptLocalization::NO_ADS_AVAILABLE, "NO_ADS_AVAILABLE"},
    {ScriptLocalization::WRITE_YOUR_FEEDBACK, "WRITE_YOUR_FEEDBACK"},
    {ScriptLocalization::THANKS_FOR_REVIEW, "THANKS_FOR_REVIEW"},
    {ScriptLocalization::ON, "ON"},
    {ScriptLocalization::OFF, "OFF"},
    {ScriptLocalization::LOGIN_FAILED, "LOGIN_FAILED"},
    {ScriptLocalization::NOTICE_LOGIN_FAILED, "NOTICE_LOGIN_FAILED"},
    {ScriptLocalization::SONG_UNLOCKED, "SONG_UNLOCKED"},
    {ScriptLocalization::STAR, "STAR"},
    {ScriptLocalization::COIN, "COIN"},
    {ScriptLocalization::NOT_ENOUGH_COIN, "NOT_ENOUGH_COIN"},
    {ScriptLocalization::SONG_DOWNLOAD_FAILED, "SONG_DOWNLOAD_FAILED"},
    {ScriptLocalization::SONG_DOWNLOAD_CANCELLED, "SONG_DOWNLOAD_CANCELLED"},
    {ScriptLocalization::SONG_CANNOT_PLAY, "SONG_CANNOT_PLAY"},
    {ScriptLocalization::RETRY, "RETRY"},
    {ScriptLocalization::BACK, "BACK"},
    {ScriptLocalization::CANCEL, "CANCEL"},
    {ScriptLocalization::VIDEO_ON_ITS_WAY, "VIDEO_ON_ITS_WAY"},
    {ScriptLocalization::MY_SONGS, "MY_SONGS"},
    {ScriptLocalization::UNKNOWN_ARTIST, "UNKNOWN_ARTIST"},
    {ScriptLocalization::IMPORTING, "IMPORTING"},
    {ScriptLocalization::SONG_IMPORTED, "SONG_IMPORTED"},
    {ScriptLocalization::SONGS_IMPORTED, "SONGS_IMPORTED"},
    {ScriptLocalization::NOT_IMPORTED, "NOT_IMPORTED"},
    {ScriptLocalization::IMPORT_NOTES, "IMPORT_NOTES"},
    {ScriptLocalization::IMPORT_AND_MORE, "IMPORT_AND_MORE"},
    {ScriptLocalization::IMPORT_NOTHING, "IMPORT_NOTHING"},
    {ScriptLocalization::IMPORT_WAITING, "IMPORT_WAITING"},
    {ScriptLocalization::CONTROLS, "CONTROLS"},
    {ScriptLocalization::MOVE_LEFT, "MOVE_LEFT"},
    {ScriptLocalization::MOVE_RIGHT, "MOVE_RIGHT"},
    {ScriptLocalization::UP, "UP"},
    {ScriptLocalization::DOWN, "DOWN"},
    {ScriptLocalization::NEXT, "NEXT"},
    {ScriptLocalization::PREVIOUS, "PREVIOUS"},
    {ScriptLocalization::CONFIRM, "CONFIRM"},
    {ScriptLocalization::RESET, "RESET"},
    {ScriptLocalization::PRESS_A_KEY_OR_BUTTON, "PRESS_A_KEY_OR_BUTTON"},
    {ScriptLocalization::PAD_BUTTON, "PAD_BUTTON"},
};

// The languages in which the file must hold a non-empty text for each listed term. "ja" is not
// among them, which is why the fallback test selects it.
const char* const SHIPPED_LANGUAGES[] = {"en", "fr", "de", "es", "pt", "it", "ru"};

class ScriptLocalizationTest : public ::testing::Test {
  protected:
    // Without this the language chosen by one test would carry over into the next.
    void TearDown() override { Engine::Localization::SetCurrentLanguage({}); }
};

// Nothing loads the language source on purpose: the first look-up finds the shipped one.
TEST_F(ScriptLocalizationTest, EveryAccessorGivesItsTermsShippedText) {
    for (const char* language : {"en", "fr"}) {
        Engine::Localization::SetCurrentLanguage(language);
        for (const Accessor& accessor : ACCESSORS) {
            const std::string text = accessor.Text();
            EXPECT_EQ(text, ScriptLocalization::Get(accessor.Term)) << language << " " << accessor.Term;
            // A text equal to its own key is taken as a failed look-up. The comparison is
            // case-sensitive, so "Loading" passes for LOADING, but a translation spelled just like
            // its key would fail here.
            EXPECT_NE(text, accessor.Term)
                << language << " " << accessor.Term << " is not in the language source";
        }
    }
    Engine::Localization::SetCurrentLanguage("en");
    // The loop above only compares look-ups with each other; fixed wording also catches both being
    // wrong in the same way.
    EXPECT_EQ(ScriptLocalization::LOADING(), "Loading");
    // The explicit language wins over the selected one: German comes back while English is
    // current.
    EXPECT_EQ(ScriptLocalization::Get("LOADING", "de"), "Wird geladen");
}

TEST_F(ScriptLocalizationTest, LanguageWithoutTranslationsShowsEnglish) {
    Engine::Localization::SetCurrentLanguage("ja");
    EXPECT_EQ(ScriptLocalization::NOT_ENOUGH_COIN(), ScriptLocalization::Get("NOT_ENOUGH_COIN", "en"));
}

// Checked in the file itself, so a missing translation cannot hide behind the English fallback.
TEST_F(ScriptLocalizationTest, ShippedSourceTranslatesEveryTermIntoEveryShippedLanguage) {
    const auto file = std::filesystem::path(PURRVALE_ASSETS_DIR) / Engine::Localization::DEFAULT_SOURCE;
    std::ifstream in(file);
    // Stops the test here, since an unopened file would only show up later as a confusing parse
    // error.
    ASSERT_TRUE(in) << file;
    std::ostringstream text;
    text << in.rdbuf();
    std::string error;
    const auto source = Engine::ParseJson(text.str(), &error);
    // The parse result may hold no value, so that is tested before its type; the searches by term
    // below need an object.
    ASSERT_TRUE(source && source->is_object()) << error;

    for (const Accessor& accessor : ACCESSORS) {
        const auto term = source->find(accessor.Term);
        // Ends the whole test, because the iterator is dereferenced next.
        ASSERT_NE(term, source->end()) << accessor.Term;
        for (const char* language : SHIPPED_LANGUAGES) {
            const auto translation = term->find(language);
            // The order matters: the iterator is checked before it is used, and the type before
            // get_ref, which throws on anything but a string. A failed EXPECT does not stop the
            // loop, so one run reports the gaps in every language.
            EXPECT_TRUE(translation != term->end() && translation->is_string() &&
                        !translation->get_ref<const std::string&>().empty())
                << accessor.Term << " has no " << language << " text";
            // A number the English takes must have its place in every language.
            const bool takesNumber = (*term)["en"].get<std::string>().find("{0}") != std::string::npos;
            // Repeats the checks because the loop goes on after a failure above. If the English
            // has "{0}" and the French does not, find returns npos for the French and the case
            // fails.
            if (takesNumber && translation != term->end() && translation->is_string()) {
                EXPECT_NE(translation->get<std::string>().find("{0}"), std::string::npos)
                    << accessor.Term << " in " << language << " has lost its {0}";
            }
        }
    }
}

} // namespace
