/*
 * Turns locale names into a SystemLanguage and languages back into codes, both through one table.
 * The environment and the override go through the same name parser, so they accept the same
 * spellings. An override takes precedence over the environment until it is cleared.
 */
#include "engine/platform/SystemLocale.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <optional>

namespace Engine {
namespace {

struct LanguageCode {
    std::string_view code;
    SystemLanguage language;
};

// ISO 639-1 codes, the primary code of each language first, then the older or narrower
// codes that locales still use for it. Chinese is resolved by its script or region.
constexpr LanguageCode CODES[] = {
    {"af", SystemLanguage::Afrikaans},     {"ar", SystemLanguage::Arabic},
    {"eu", SystemLanguage::Basque},        {"be", SystemLanguage::Belarusian},
    {"bg", SystemLanguage::Bulgarian},     {"ca", SystemLanguage::Catalan},
    {"zh", SystemLanguage::Chinese},       {"cs", SystemLanguage::Czech},
    {"da", SystemLanguage::Danish},        {"nl", SystemLanguage::Dutch},
    {"en", SystemLanguage::English},       {"et", SystemLanguage::Estonian},
    {"fo", SystemLanguage::Faroese},       {"fi", SystemLanguage::Finnish},
    {"fr", SystemLanguage::French},        {"de", SystemLanguage::German},
    {"el", SystemLanguage::Greek},         {"he", SystemLanguage::Hebrew},
    {"hu", SystemLanguage::Hungarian},     {"is", SystemLanguage::Icelandic},
    {"id", SystemLanguage::Indonesian},    {"it", SystemLanguage::Italian},
    {"ja", SystemLanguage::Japanese},      {"ko", SystemLanguage::Korean},
    {"lv", SystemLanguage::Latvian},       {"lt", SystemLanguage::Lithuanian},
    {"no", SystemLanguage::Norwegian},     {"pl", SystemLanguage::Polish},
    {"pt", SystemLanguage::Portuguese},    {"ro", SystemLanguage::Romanian},
    {"ru", SystemLanguage::Russian},       {"sh", SystemLanguage::SerboCroatian},
    {"sk", SystemLanguage::Slovak},        {"sl", SystemLanguage::Slovenian},
    {"es", SystemLanguage::Spanish},       {"sv", SystemLanguage::Swedish},
    {"th", SystemLanguage::Thai},          {"tr", SystemLanguage::Turkish},
    {"uk", SystemLanguage::Ukrainian},     {"vi", SystemLanguage::Vietnamese},
    {"iw", SystemLanguage::Hebrew},        {"in", SystemLanguage::Indonesian},
    {"nb", SystemLanguage::Norwegian},     {"nn", SystemLanguage::Norwegian},
    {"sr", SystemLanguage::SerboCroatian}, {"hr", SystemLanguage::SerboCroatian},
    {"bs", SystemLanguage::SerboCroatian},
};

std::optional<SystemLanguage> g_override;

// `lower` is already lower case.
bool EqualsIgnoreCase(std::string_view text, std::string_view lower) {
    // Only `text` is lowered, so an upper-case letter in `lower` would never match. Lengths must
    // agree too.
    return std::equal(text.begin(), text.end(), lower.begin(), lower.end(),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

// The subtags after the language ("CN", "Hant", "HK"…) tell the two written Chinese apart;
// a bare "zh" says neither.
SystemLanguage ChineseFromSubtags(std::string_view subtags) {
    // Subtags are tried from left to right and the first known one decides: "Hans-HK" is
    // Simplified because "hans" is met before "hk". Unknown or empty subtags are passed over.
    while (!subtags.empty()) {
        std::size_t end = subtags.find_first_of("_-");
        std::string_view tag = subtags.substr(0, end);
        for (std::string_view simplified : {"hans", "cn", "sg"})
            if (EqualsIgnoreCase(tag, simplified))
                return SystemLanguage::ChineseSimplified;
        for (std::string_view traditional : {"hant", "tw", "hk", "mo"})
            if (EqualsIgnoreCase(tag, traditional))
                return SystemLanguage::ChineseTraditional;
        // Without a separator this was the last subtag, and the empty view ends the loop.
        subtags = end == std::string_view::npos ? std::string_view{} : subtags.substr(end + 1);
    }
    return SystemLanguage::Chinese;
}

} // namespace

SystemLanguage SystemLocale::Language() {
    // The environment is read at the first call only; later changes to the variables are not seen.
    // The override is checked on every call, so it can be set or cleared at any time.
    static const SystemLanguage fromEnvironment =
        LanguageFromEnvironment(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
    return g_override.value_or(fromEnvironment);
}

bool SystemLocale::SetLanguageOverride(std::string_view code) {
    // Only the language is kept, not the region: "zh-HK" becomes ChineseTraditional, which IsoCode
    // reports as "zh-TW". An empty code matches no entry and is refused.
    SystemLanguage language = LanguageFromLocaleName(code);
    if (language == SystemLanguage::Unknown)
        return false;
    g_override = language;
    return true;
}

void SystemLocale::ClearLanguageOverride() {
    g_override.reset();
}

SystemLanguage SystemLocale::LanguageFromLocaleName(std::string_view name) {
    // Codeset and modifier ("fr_FR.UTF-8@euro") say nothing about the language.
    name = name.substr(0, name.find_first_of(".@"));
    // Compared after the codeset is cut off, so "C.UTF-8" counts as well. The case must match
    // here, unlike for language codes.
    if (name == "C" || name == "POSIX")
        return SystemLanguage::English;

    // Splits at the first separator only: "zh_Hant_HK" gives the code "zh" and the subtags
    // "Hant_HK". For languages other than Chinese the subtags are ignored, so "pt-BR" is
    // Portuguese.
    std::size_t split = name.find_first_of("_-");
    std::string_view code = name.substr(0, split);
    std::string_view subtags = split == std::string_view::npos ? std::string_view{} : name.substr(split + 1);
    for (const LanguageCode& entry : CODES) {
        if (!EqualsIgnoreCase(code, entry.code))
            continue;
        return entry.language == SystemLanguage::Chinese ? ChineseFromSubtags(subtags) : entry.language;
    }
    return SystemLanguage::Unknown;
}

SystemLanguage SystemLocale::LanguageFromEnvironment(const char* lcAll, const char* lcMessages,
                                                     const char* lang) {
    // The first non-empty variable decides even if its language is not recognised: LC_ALL=xx gives
    // Unknown and LANG is not consulted.
    for (const char* value : {lcAll, lcMessages, lang})
        if (value && *value)
            return LanguageFromLocaleName(value);
    return SystemLanguage::English;
}

std::string_view SystemLocale::IsoCode(SystemLanguage language) {
    // The two written forms of Chinese have no entry of their own in the table, so their codes are
    // given here. Plain Chinese goes on to the table and gives "zh".
    switch (language) {
    case SystemLanguage::ChineseSimplified:
        return "zh-CN";
    case SystemLanguage::ChineseTraditional:
        return "zh-TW";
    case SystemLanguage::Unknown:
        return {};
    default:
        break;
    }
    // The first entry wins, so the order of the table matters: Hebrew gives "he" rather than "iw",
    // and Norwegian "no" rather than "nb". A language without an entry gives an empty code.
    for (const LanguageCode& entry : CODES)
        if (entry.language == language)
            return entry.code;
    return {};
}

} // namespace Engine
