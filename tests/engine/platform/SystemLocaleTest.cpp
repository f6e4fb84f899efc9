/*
 * Checks how locale names become languages, from a single name up to the process environment.
 * LanguageFromLocaleName and LanguageFromEnvironment get their input as arguments, so their cases
 * do not depend on the machine. The last test sets the static language override and clears it
 * again, then compares the result with the real variables.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/platform/SystemLocale.h"

using Engine::SystemLanguage;
using Engine::SystemLocale;

namespace {

// A locale name as the system may spell it, and the language it must give.
struct LocaleCase {
    const char* name;
    SystemLanguage expected;
};

class LocaleName : public ::testing::TestWithParam<LocaleCase> {};

// The name is printed on failure because the generated test names carry just an index.
TEST_P(LocaleName, GivesItsLanguage) {
    EXPECT_EQ(SystemLocale::LanguageFromLocaleName(GetParam().name), GetParam().expected) << GetParam().name;
}

// Names may use an underscore or a hyphen and letters of either case, and the encoding after a dot
// and the modifier after an at sign do not change the language. Chinese also needs its region or
// script: "zh_TW" is Traditional, while a bare "zh" stays the general value. A full word such as
// "french" or a single letter is not accepted as a code.
INSTANTIATE_TEST_SUITE_P(
    Cases, LocaleName,
    ::testing::Values(
        LocaleCase{"fr_FR.UTF-8", SystemLanguage::French}, LocaleCase{"de_AT", SystemLanguage::German},
        LocaleCase{"es", SystemLanguage::Spanish}, LocaleCase{"pt-BR", SystemLanguage::Portuguese},
        LocaleCase{"PT_pt", SystemLanguage::Portuguese}, LocaleCase{"en_GB.UTF-8", SystemLanguage::English},
        LocaleCase{"ru_RU.KOI8-R", SystemLanguage::Russian},
        LocaleCase{"ca_ES@valencia", SystemLanguage::Catalan}, LocaleCase{"C", SystemLanguage::English},
        LocaleCase{"C.UTF-8", SystemLanguage::English}, LocaleCase{"POSIX", SystemLanguage::English},
        // Older and narrower codes still found in locales.
        LocaleCase{"iw_IL", SystemLanguage::Hebrew}, LocaleCase{"nb_NO.UTF-8", SystemLanguage::Norwegian},
        LocaleCase{"sr_RS@latin", SystemLanguage::SerboCroatian},
        // Written Chinese by region or script.
        LocaleCase{"zh_CN.UTF-8", SystemLanguage::ChineseSimplified},
        LocaleCase{"zh-Hans", SystemLanguage::ChineseSimplified},
        LocaleCase{"zh_TW", SystemLanguage::ChineseTraditional},
        LocaleCase{"zh-Hant-HK", SystemLanguage::ChineseTraditional},
        LocaleCase{"zh", SystemLanguage::Chinese},
        // Not a language.
        LocaleCase{"", SystemLanguage::Unknown}, LocaleCase{"xx_YY", SystemLanguage::Unknown},
        LocaleCase{"french", SystemLanguage::Unknown}, LocaleCase{"f", SystemLanguage::Unknown}));

// The variables are tried in the order LC_ALL, LC_MESSAGES, LANG.
TEST(SystemLocale, FirstSetVariableDecidesAndNoneMeansTheCLocale) {
    struct Case {
        const char *lcAll, *lcMessages, *lang;
        SystemLanguage expected;
    };
    // Null and empty both count as not set, so the second row passes over LC_ALL and takes French.
    // When nothing is left, the result is English, the same as for the "C" locale.
    const Case cases[] = {
        {"de_DE.UTF-8", "fr_FR", "es_ES", SystemLanguage::German},
        {"", "fr_FR", "es_ES", SystemLanguage::French},
        {nullptr, nullptr, "es_ES", SystemLanguage::Spanish},
        {nullptr, "", "", SystemLanguage::English},
        {nullptr, nullptr, nullptr, SystemLanguage::English},
        // A set but unrecognised locale is not skipped for the next one.
        {"xx_YY", nullptr, "fr_FR", SystemLanguage::Unknown},
    };
    // Missing values print as a dash because a null pointer must not be streamed as text.
    for (const Case& c : cases)
        EXPECT_EQ(SystemLocale::LanguageFromEnvironment(c.lcAll, c.lcMessages, c.lang), c.expected)
            << (c.lcAll ? c.lcAll : "-") << " " << (c.lcMessages ? c.lcMessages : "-") << " "
            << (c.lang ? c.lang : "-");
}

// Walks the enumerators by number, which relies on Unknown coming after the real languages and on
// there being no gaps. Each language needs a code of its own: if two shared one, the code could
// read back as just one of them and the other would fail.
TEST(SystemLocale, EveryLanguageCodeReadsBackAsItsLanguage) {
    for (int value = 0; value < static_cast<int>(SystemLanguage::Unknown); ++value) {
        const auto language = static_cast<SystemLanguage>(value);
        EXPECT_EQ(SystemLocale::LanguageFromLocaleName(SystemLocale::IsoCode(language)), language) << value;
    }
    // Unknown has no code, and the empty string reads back as Unknown too.
    EXPECT_EQ(SystemLocale::IsoCode(SystemLanguage::Unknown), "");
}

TEST(SystemLocale, OverrideTakesKnownCodesOnly) {
    ASSERT_TRUE(SystemLocale::SetLanguageOverride("pt"));
    EXPECT_EQ(SystemLocale::Language(), SystemLanguage::Portuguese);
    // A refused code must leave the earlier override in place, not clear it.
    EXPECT_FALSE(SystemLocale::SetLanguageOverride("klingon"));
    EXPECT_EQ(SystemLocale::Language(), SystemLanguage::Portuguese);

    SystemLocale::ClearLanguageOverride();
    // With no override, the answer must match the environment, whatever it holds on this machine.
    EXPECT_EQ(SystemLocale::Language(),
              SystemLocale::LanguageFromEnvironment(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"),
                                                    std::getenv("LANG")));
}

} // namespace
