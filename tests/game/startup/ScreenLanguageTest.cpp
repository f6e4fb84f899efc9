#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Text.h"
#include "game/data/GameManager.h"
#include "game/data/ImportedSongs.h"
#include "tests/game/startup/ScreenTour.h"

namespace Quillfen::Purrvale {
namespace {

using namespace ScreenTour;

// Every language the game ships besides English.
const std::vector<std::string> LANGUAGES = {"fr", "de", "es", "pt", "it", "ru"};

// Words a language writes just as English does, so a label may rightly show them untranslated.
// Names (the game's, the songs' and their artists', read from the catalogue) and texts
// without letters (numbers, times, signs) are let through without a row here.
const std::map<std::string, std::set<std::string>>& SameAsEnglish() {
    static const std::map<std::string, std::set<std::string>> words = {
        {"*", {"OK", "Purrvale"}}, {"fr", {"Replay"}},         {"de", {"Songs", "Shop", "Vibration", "0 ms"}},
        {"es", {"0 ms"}},          {"pt", {"0 ms", "Replay"}}, {"it", {"Privacy", "0 ms", "Replay"}},
    };
    return words;
}

// Texts still shown in English, each until its source is translated: the key and button
// names of the controls board, the importer's reasons, and the rewarded clip's caption with
// its theme's name, which comes from the theme data.
const std::set<std::string>& NotYetTranslated() {
    static const std::set<std::string> texts = {
        "A / D-pad Left",
        "D / D-pad Right",
        "W / D-pad Up",
        "S / D-pad Down",
        "Return / Pad A",
        "Escape / Pad B",
        "Tab / RB",
        "LB",
        "song.osu: no such file or folder",
        "Meet the kitchen theme!",
    };
    return texts;
}

// A name as a label shows it: whole, or cut short with an ellipsis.
bool IsName(const std::string& text, const std::set<std::string>& names) {
    if (names.count(text))
        return true;
    for (const std::string mark : {"...", "\u2026"}) {
        if (text.size() > mark.size() && text.ends_with(mark)) {
            const std::string start = text.substr(0, text.size() - mark.size());
            for (const std::string& name : names)
                if (name.starts_with(start))
                    return true;
        }
    }
    return false;
}

// A file's name ("a.osu"): one word with an extension.
bool IsFileName(const std::string& text) {
    const std::size_t dot = text.rfind('.');
    return text.find(' ') == std::string::npos && dot != std::string::npos && dot > 0 &&
           dot + 1 < text.size();
}

bool HasLetters(const std::string& text) {
    // Any byte past ASCII is part of a letter in the game's languages (the signs it uses, a
    // dash or a middle dot, come with letters around them when they are in a sentence).
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
    });
}

// The texts shown on the screen at hand: under `only` (a popup) or over the whole screen.
std::vector<std::pair<std::string, std::string>> ShownTexts(const Engine::Node* only) {
    std::vector<Engine::Text*> texts;
    if (only) {
        only->GetComponentsInChildren(texts);
    } else {
        for (Engine::Scene* scene :
             {Engine::SceneManager::ActiveScene(), Engine::SceneManager::KeepAliveScene()})
            for (std::size_t i = 0; scene && i < scene->RootCount(); ++i)
                scene->Root(i)->GetComponentsInChildren(texts);
    }
    std::vector<std::pair<std::string, std::string>> shown;
    for (const Engine::Text* text : texts)
        if (text->GetNode()->ActiveInHierarchy() && text->Enabled() && text->Alpha() > 0.0f &&
            !text->GetText().empty())
            shown.emplace_back(text->GetNode()->Path(), text->GetText());
    return shown;
}

// The names of songs and artists the game knows, the catalogue's and the player's imports,
// which no language translates.
std::set<std::string> SongNames() {
    std::set<std::string> names;
    auto add = [&names](const SongDataModel& song) {
        names.insert(song.Name);
        names.insert(song.Author);
    };
    if (auto songs = GameManager::Instance()->GetListSongByGame(MusicGameID::Mewtune))
        for (const SongDataModel& song : *songs)
            add(song);
    for (const SongDataModel& song : ImportedSongs::Instance().Songs())
        add(song);
    return names;
}

class ScreenLanguageTest : public ::testing::TestWithParam<std::size_t> {};

// The screen is opened in English first: what it shows there is what a translated screen must
// not show again, label for label or anywhere on it.
TEST_P(ScreenLanguageTest, NoTextStaysInEnglish) {
    const ScreenRow& row = Screens()[GetParam()];
    std::set<std::string> english;
    std::set<std::string> names;
    {
        Stage stage({540, 960});
        stage.Language = "en";
        ASSERT_NO_FATAL_FAILURE(row.Open(stage));
        for (const auto& [path, words] : ShownTexts(stage.Only))
            english.insert(words);
        names = SongNames();
    }
    ASSERT_FALSE(english.empty()) << row.Name << ": no text shown in English";
    for (const std::string& language : LANGUAGES) {
        SCOPED_TRACE(language);
        Stage stage({540, 960});
        stage.Language = language;
        ASSERT_NO_FATAL_FAILURE(row.Open(stage));
        const std::set<std::string>& everywhere = SameAsEnglish().at("*");
        const auto own = SameAsEnglish().find(language);
        for (const auto& [path, words] : ShownTexts(stage.Only)) {
            if (!english.count(words) || !HasLetters(words) || IsName(words, names) || IsFileName(words) ||
                everywhere.count(words) || NotYetTranslated().count(words) ||
                (own != SameAsEnglish().end() && own->second.count(words)))
                continue;
            ADD_FAILURE() << row.Name << " in " << language << ": \"" << words << "\" at " << path
                          << " is the English text";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenLanguageTest, ::testing::Range<std::size_t>(0, Screens().size()),
                         [](const auto& info) { return std::string(Screens()[info.param].Name); });

} // namespace
} // namespace Quillfen::Purrvale
