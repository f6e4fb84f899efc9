#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace Engine {

// The game's translated texts. A language source is a JSON object of term → language code →
// text, for example {"LOADING": {"en": "Loading…", "fr": "Chargement…"}}; language codes
// are those of SystemLocale::IsoCode, in any case.
//
// A look-up gives the text in the current language, else the English text, else the term
// itself, so a missing translation never shows an empty label. Empty texts count as missing.
//
// Texts come back in logical order. Every shipped language is written left to right, so there
// is no right-to-left reshaping step; a source with Arabic or Hebrew texts would need one here.
// Main thread only.
class Localization {
  public:
    // The source the game ships, under the built assets folder; loaded on the first look-up
    // unless another source was loaded before.
    static constexpr const char* DEFAULT_SOURCE = "Localization/LanguageSource.json";
    static constexpr const char* FALLBACK_LANGUAGE = "en";

    // Replaces the loaded texts with the file's. A file that cannot be read or is not a JSON
    // object is reported once and leaves no texts (every look-up gives its term) and false.
    // Entries and texts of the wrong type are skipped, reported in one message, and the rest
    // is kept.
    static bool LoadSource(const std::filesystem::path& file);

    // The language code look-ups use: the one set here, else the device's system language.
    static std::string_view CurrentLanguage();
    // An empty code goes back to following the device.
    static void SetCurrentLanguage(std::string_view code);

    // The term's text in `overrideLanguage` when given, else in the current language, with
    // the fallbacks above.
    static std::string GetTranslation(std::string_view term, std::string_view overrideLanguage = {});
};

} // namespace Engine
