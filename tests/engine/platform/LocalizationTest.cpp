/*
 * Loads small JSON sources from a temp folder and checks which text a look-up gives and what a bad
 * source logs. The loaded source, the current language and the device language override are static
 * state shared by the tests: SetUp loads a known source again each time, and TearDown clears both
 * language settings. Look-ups fall from the wanted language to English and then to the term
 * itself, so a wrong step shows up as a different string.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/Localization.h"
#include "engine/platform/SystemLocale.h"
#include "tests/support/base/TempFolder.h"

using Engine::Localization;
using Engine::SystemLocale;

namespace {

// Each term serves one fallback: HELLO has an upper-case language code, ONLY_FRENCH has no English
// to fall back to, and BLANK_FRENCH has an empty text.
constexpr const char* SOURCE = R"({
    "HELLO": {"en": "Hello", "fr": "Bonjour", "DE": "Hallo"},
    "ONLY_FRENCH": {"fr": "Seulement"},
    "BLANK_FRENCH": {"en": "Blank", "fr": ""}
})";

class LocalizationTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(Localization::LoadSource(m_temp.Write("source.json", SOURCE))); }
    // An empty language returns to following the device, so the device override must be cleared
    // too or it would decide the language in later tests.
    void TearDown() override {
        Localization::SetCurrentLanguage({});
        SystemLocale::ClearLanguageOverride();
    }

    // Loads a source and returns what it logged.
    bool LoadCapturingLog(std::string_view text, std::string& log) {
        // The file has its own name, so the log can be searched for it without matching the source
        // from SetUp.
        const auto file = m_temp.Write("other.json", text);
        ::testing::internal::CaptureStderr();
        // Just the load runs under capture, and the capture must be ended before another one can
        // start.
        const bool loaded = Localization::LoadSource(file);
        log = ::testing::internal::GetCapturedStderr();
        return loaded;
    }

    TestSupport::TempFolder m_temp;
};

TEST_F(LocalizationTest, LooksUpTheCurrentLanguageThenEnglishThenTheTerm) {
    struct Case {
        const char* language;
        const char* term;
        const char* expected;
    };
    // With "es", ONLY_FRENCH has neither Spanish nor English text, so the term comes back rather
    // than the French text.
    const Case cases[] = {
        {"fr", "HELLO", "Bonjour"},           {"de", "HELLO", "Hallo"}, // codes match in any case
        {"FR", "HELLO", "Bonjour"},           {"es", "HELLO", "Hello"},
        {"fr", "BLANK_FRENCH", "Blank"}, // an empty text is an untranslated one
        {"es", "ONLY_FRENCH", "ONLY_FRENCH"}, {"fr", "NO_SUCH_TERM", "NO_SUCH_TERM"},
    };
    for (const Case& c : cases) {
        Localization::SetCurrentLanguage(c.language);
        EXPECT_EQ(Localization::GetTranslation(c.term), c.expected) << c.language << " " << c.term;
    }
}

TEST_F(LocalizationTest, OverrideLanguageBeatsTheCurrentOne) {
    Localization::SetCurrentLanguage("es");
    EXPECT_EQ(Localization::GetTranslation("HELLO", "fr"), "Bonjour");
    // Italian is absent from the source, so the explicit language falls back to English as well.
    EXPECT_EQ(Localization::GetTranslation("HELLO", "it"), "Hello");
}

TEST_F(LocalizationTest, FollowsTheDeviceLanguageUntilOneIsSet) {
    // The region is dropped: "fr_CA" must become "fr" to match the source.
    ASSERT_TRUE(SystemLocale::SetLanguageOverride("fr_CA"));
    EXPECT_EQ(Localization::CurrentLanguage(), "fr");
    EXPECT_EQ(Localization::GetTranslation("HELLO"), "Bonjour");

    Localization::SetCurrentLanguage("de");
    EXPECT_EQ(Localization::GetTranslation("HELLO"), "Hallo");
    Localization::SetCurrentLanguage({});
    EXPECT_EQ(Localization::GetTranslation("HELLO"), "Bonjour");
}

TEST_F(LocalizationTest, UnusableSourceLogsOnceAndEveryTextShowsItsTerm) {
    // In order: no text, an object cut short, an array and a string at the top level, and a string
    // holding a byte that is not valid UTF-8.
    const char* broken[] = {"", R"({"HELLO": {"en": "Hello")", "[\"HELLO\"]", "\"HELLO\"",
                            "{\"A\": \"\xff\"}"};
    for (const char* text : broken) {
        std::string log;
        // A good source is loaded before each bad one, so the look-ups below prove that a failed
        // load also drops the earlier texts.
        ASSERT_TRUE(Localization::LoadSource(m_temp.Write("source.json", SOURCE)));
        EXPECT_FALSE(LoadCapturingLog(text, log)) << text;
        EXPECT_NE(log.find("other.json"), std::string::npos) << log;

        ::testing::internal::CaptureStderr();
        EXPECT_EQ(Localization::GetTranslation("HELLO"), "HELLO");
        EXPECT_EQ(Localization::GetTranslation("HELLO", "fr"), "HELLO");
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "look-ups log nothing more";
    }
}

TEST_F(LocalizationTest, MissingSourceIsLikeAnEmptyOne) {
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(Localization::LoadSource(m_temp.Path() / "absent.json"));
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("absent.json"), std::string::npos);
    // SetUp had loaded a text for HELLO, so getting the term back shows that it was discarded.
    EXPECT_EQ(Localization::GetTranslation("HELLO"), "HELLO");
}

TEST_F(LocalizationTest, MisshapenEntriesAreSkippedInOneMessageAndTheRestKept) {
    std::string log;
    ASSERT_TRUE(LoadCapturingLog(R"({
        "PLAIN": "not per language",
        "MIXED": {"en": 5, "fr": "Mélangé", "de": null},
        "GOOD": {"en": "Good"}
    })",
                                 log));
    // The first and last positions are equal when the phrase is not repeated.
    EXPECT_EQ(log.find("language source"), log.rfind("language source")) << log;
    // The three are PLAIN as a whole and the "en" and "de" values of MIXED.
    EXPECT_NE(log.find("skipped 3"), std::string::npos) << log;

    Localization::SetCurrentLanguage("fr");
    EXPECT_EQ(Localization::GetTranslation("PLAIN"), "PLAIN");
    EXPECT_EQ(Localization::GetTranslation("MIXED"), "Mélangé");
    // The English value was a number and was skipped, so this falls through to the term and does
    // not borrow the French text.
    EXPECT_EQ(Localization::GetTranslation("MIXED", "en"), "MIXED");
    EXPECT_EQ(Localization::GetTranslation("GOOD"), "Good");
}

} // namespace
