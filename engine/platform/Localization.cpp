/*
 * Looks up translated texts in one in-memory table of terms, each with a list of language and text
 * pairs. The first look-up loads the default source unless LoadSource has already run, and each
 * load replaces the whole table. Look-ups try the requested or current language, then the fallback
 * language, then give back the term. The chosen language lives beside the table and survives a
 * reload.
 */
#include "engine/platform/Localization.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/platform/SystemLocale.h"

namespace Engine {
namespace {

struct Translation {
    std::string language;
    std::string text;
};

// Lets the term table be searched with a string_view, so a look-up allocates nothing.
struct TermHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view term) const { return std::hash<std::string_view>{}(term); }
};

using TermTable = std::unordered_map<std::string, std::vector<Translation>, TermHash, std::equal_to<>>;

struct LocalizationState {
    TermTable terms;
    // Set once a load has been tried, even one that failed, so a bad source is not read again at
    // each look-up.
    bool loaded = false;
    std::string language; // empty: follow the device
};

LocalizationState g_state;

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    // The four-iterator form also compares lengths, so "zh" does not match "zh-CN".
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

// The pointer leads into the table and holds only until the next LoadSource. When two codes differ
// only in case, the one stored first wins.
const std::string* Find(const std::vector<Translation>& translations, std::string_view language) {
    for (const Translation& t : translations)
        if (EqualsIgnoreCase(t.language, language))
            return &t.text;
    return nullptr;
}

void EnsureLoaded() {
    if (!g_state.loaded)
        Localization::LoadSource(std::filesystem::path(PURRVALE_ASSETS_DIR) / Localization::DEFAULT_SOURCE);
}

// Reads term → {code: text} entries, skipping what has another shape; returns how many were
// skipped and the first of them.
std::pair<int, std::string> ReadTerms(const Json& source, TermTable& terms) {
    int skipped = 0;
    std::string firstSkipped;
    auto skip = [&](const std::string& what) {
        if (skipped++ == 0)
            firstSkipped = what;
    };
    for (const auto& [term, texts] : source.items()) {
        if (!texts.is_object()) {
            skip(term);
            continue;
        }
        // Creates the entry even if no text below is kept; GetTranslation then finds an empty list
        // and still falls back to the term.
        std::vector<Translation>& translations = terms[term];
        for (const auto& [language, text] : texts.items()) {
            // A wrong type counts as skipped, while an empty text is dropped silently. With {"A":
            // 3, "B": {"en": 1, "fr": ""}} the result is 2 skipped, the first being "A".
            if (!text.is_string())
                skip(term + "/" + language);
            else if (!text.get_ref<const std::string&>().empty())
                translations.push_back({language, text.get<std::string>()});
        }
    }
    return {skipped, firstSkipped};
}

} // namespace

bool Localization::LoadSource(const std::filesystem::path& file) {
    // Cleared before the file is opened, so a failed load leaves no texts of the previous source
    // behind.
    g_state.terms.clear();
    g_state.loaded = true;

    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    std::optional<Json> source;
    std::string problem = "cannot be read";
    if (in) {
        text << in.rdbuf();
        std::string parseError;
        source = ParseJson(text.str(), &parseError);
        problem = source ? "is not an object of terms" : "is not valid JSON (" + parseError + ")";
    }
    if (!source || !source->is_object()) {
        Log::Error("language source " + file.string() + " " + problem + "; texts show their terms");
        return false;
    }
    const auto [skipped, firstSkipped] = ReadTerms(*source, g_state.terms);
    if (skipped > 0)
        Log::Error("language source " + file.string() + ": skipped " + std::to_string(skipped) +
                   " entries that are not texts, the first at " + firstSkipped);
    return true;
}

std::string_view Localization::CurrentLanguage() {
    // The view points at the stored code when one is set, so it must not be kept across
    // SetCurrentLanguage.
    return g_state.language.empty() ? SystemLocale::IsoCode(SystemLocale::Language()) : g_state.language;
}

void Localization::SetCurrentLanguage(std::string_view code) {
    g_state.language.assign(code);
}

std::string Localization::GetTranslation(std::string_view term, std::string_view overrideLanguage) {
    EnsureLoaded();
    const auto entry = g_state.terms.find(term);
    if (entry == g_state.terms.end())
        return std::string(term);
    const std::string* text =
        Find(entry->second, overrideLanguage.empty() ? CurrentLanguage() : overrideLanguage);
    // Also reached when the device language is Unknown, whose code is empty.
    if (!text)
        text = Find(entry->second, FALLBACK_LANGUAGE);
    return text ? *text : std::string(term);
}

} // namespace Engine
