#pragma once
#include <string_view>

#include "engine/platform/SystemLanguage.h"

namespace Engine {

// The device's system language. A desktop has no such setting of its own, so it is read
// from the POSIX locale of the process (LC_ALL, then LC_MESSAGES, then LANG, as the C
// library chooses message languages); the command line can override it as a phone would
// report it. Main thread only.
class SystemLocale {
  public:
    // The override when one is set, else the language of the process locale (read once).
    static SystemLanguage Language();

    // Sets the reported language from an ISO 639-1 code or a locale name ("fr", "pt-BR",
    // "zh_TW.UTF-8"). A code naming no known language is refused (false) and changes nothing.
    static bool SetLanguageOverride(std::string_view code);
    static void ClearLanguageOverride();

    // "fr_FR.UTF-8" → French, "zh-Hant" → ChineseTraditional, "C" and "POSIX" → English
    // (the C locale's messages are English), anything unrecognised → Unknown.
    static SystemLanguage LanguageFromLocaleName(std::string_view name);

    // The first of the three variables that is set and not empty decides; with none set the
    // process runs in the C locale, which is English.
    static SystemLanguage LanguageFromEnvironment(const char* lcAll, const char* lcMessages,
                                                  const char* lang);

    // The code a language source uses for the language: "fr", "zh-CN", "zh-TW"…; empty for Unknown.
    static std::string_view IsoCode(SystemLanguage language);
};

} // namespace Engine
