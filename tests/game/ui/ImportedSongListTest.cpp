/*
 * Imports two generated songs and checks, in the running game, how the song list shows, plays,
 * translates and removes them. SetUp writes the source folders, imports them, counts the catalogue
 * and then opens the list popup, so a test body starts with the list on screen. The tests address
 * rows by index counted from Catalogue, and scroll to the end before touching the imported rows,
 * which come last.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/SceneManager.h"
#include "engine/platform/Localization.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundManager.h"
#include "game/data/GameManager.h"
#include "game/data/ImportedSongs.h"
#include "game/import/SongImporter.h"
#include "game/ui/PK_UISongList.h"
#include "game/ui/PK_UISongListItem.h"
#include "tests/game/import/ImportFixtures.h"
#include "tests/support/GameHarness.h"
#include "tests/support/base/TempFolder.h"

namespace Quillfen::Purrvale::UI {
namespace {

constexpr const char* POPUP = "PopupLayer/Popups/MT_UI_PopUp_ListSong";
constexpr const char* CONTENT = "PopupLayer/Popups/MT_UI_PopUp_ListSong/Frame/List/Content";

Engine::Node* Find(const std::string& path) {
    return Engine::SceneManager::FindNode(path);
}

// The menu of a player who imported two songs.
class ImportedSongListTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Game.StepFrames(1);
        for (const char* title : {"First Import", "Second Import"}) {
            const std::filesystem::path folder = Sources.Path() / title;
            std::filesystem::create_directories(folder);
            ImportFixtures::WriteAudio(folder / "a.wav", 20.0);
            std::string text = ImportFixtures::OsuText("a.wav", "Hard", 30);
            // The 13 is the length of "Imported Tune". The fixture text must contain that phrase,
            // because a failed find would make replace throw.
            text.replace(text.find("Imported Tune"), 13, title);
            // The stream is a temporary, so the file is flushed and closed at the end of this
            // statement, before the import reads it.
            std::ofstream(folder / "a.osu") << text;
        }
        const auto results = SongImporter::Import({Sources.Path()}, {});
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs with fewer than
        // two songs.
        ASSERT_EQ(results.size(), 2u);
        for (const auto& result : results)
            ASSERT_TRUE(result.Ok()) << result.Error;
        // Counts only the songs that are not imported, although the import has already run: the
        // tests expect the list to hold Catalogue + 2 entries.
        Catalogue =
            static_cast<int>(GameManager::Instance()->GetListSongByGame(MusicGameID::Mewtune)->size());
        ASSERT_TRUE(Game.TapNode("Canvas/BtnSongList"));
        Game.StepFrames(2);
        List = Find(std::string(POPUP) + "/Frame/List")->GetComponent<PK_UISongList>();
        ASSERT_NE(List, nullptr);
    }
    // Scrolls the list to its end, where the imported songs are.
    void ScrollToEnd() {
        // Each drag moves 800 units up in a tenth of a second, and the 1.5 s after it leaves the
        // list time to come to rest before rows are looked up or tapped.
        Game.Drag({270, 850}, {270, 50}, 0.1);
        Game.StepSeconds(1.5);
        Game.Drag({270, 850}, {270, 50}, 0.1);
        Game.StepSeconds(1.5);
    }
    // Indices start at zero, so with a catalogue of 10 songs the imports are Song10 and Song11.
    std::string Row(int index, std::string_view part = {}) {
        std::string path = std::string(CONTENT) + "/Song" + std::to_string(index);
        return part.empty() ? path : path + "/" + std::string(part);
    }

    // Declared before Game, so it is destroyed after it and the source folder outlives the running
    // game.
    TestSupport::TempFolder Sources;
    GameHarness Game{{.Game = true}};
    PK_UISongList* List = nullptr;
    int Catalogue = 0;
};

TEST_F(ImportedSongListTest, ImportedSongsFollowTheCatalogueUnderTheirHeadingAndPlay) {
    ASSERT_EQ(static_cast<int>(List->ListSongData().size()), Catalogue + 2);
    EXPECT_EQ(List->ListSongData()[Catalogue].ID, ImportedSongs::FIRST_ID);
    ScrollToEnd();
    ASSERT_NE(Find(std::string(CONTENT) + "/" + PK_UISongList::HEADING_NAME), nullptr);
    EXPECT_EQ(Find(std::string(CONTENT) + "/ImportedHeading/Label")->GetComponent<Engine::Text>()->GetText(),
              "My songs");
    auto* item = Find(Row(Catalogue + 1))->GetComponent<PK_UISongListItem>();
    EXPECT_EQ(item->TextSongName()->GetText(), "Second Import");
    EXPECT_TRUE(Find(Row(Catalogue + 1, "BtnRemove"))->ActiveSelf());
    // The last catalogue row, just above the heading, must not offer removal.
    EXPECT_FALSE(Find(Row(Catalogue - 1, "BtnRemove"))->ActiveSelf());

    // It previews from the player's library like any song, then starts.
    ASSERT_TRUE(Game.TapNode(Row(Catalogue, "BtnListen")));
    Game.StepFrames(3);
    EXPECT_TRUE(SoundManager::Instance()->IsPlayingSong(ImportedSongs::FIRST_ID));
    // From the beatmap's preview place (2 s), not the beginning.
    EXPECT_NEAR(SoundManager::Instance()->GetCurrentSongTime(), 2.0f, 0.2f);
    ASSERT_TRUE(Game.TapNode(Row(Catalogue, "BtnPlay")));
    Game.StepSeconds(3.0);
    ASSERT_TRUE(GameManager::Instance()->CurrentSong);
    EXPECT_EQ(GameManager::Instance()->CurrentSong->ID, ImportedSongs::FIRST_ID);
    EXPECT_EQ(Game.Report().Scenes.back(), 3);
}

TEST_F(ImportedSongListTest, TheHeadingIsInThePlayersLanguage) {
    Engine::Localization::SetCurrentLanguage("fr");
    // Refreshed after the language change so that the heading's text is set again in French.
    List->RefreshView();
    ScrollToEnd();
    const Engine::Node* label = Find(std::string(CONTENT) + "/ImportedHeading/Label");
    // Reset before the assertions, since a failed ASSERT returns at once and would leave French
    // set for later tests. The label keeps the text it was given during the refresh.
    Engine::Localization::SetCurrentLanguage({});
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetComponent<Engine::Text>()->GetText(), "Mes chansons");
}

TEST_F(ImportedSongListTest, ARemovedSongLeavesTheListAndTheLibraryAndFallsBackAsAnUnknownId) {
    ScrollToEnd();
    ASSERT_TRUE(Game.TapNode(Row(Catalogue, "BtnRemove")));
    Game.StepFrames(2);
    ASSERT_EQ(static_cast<int>(List->ListSongData().size()), Catalogue + 1);
    EXPECT_EQ(List->ListSongData().back().Name, "Second Import");
    EXPECT_FALSE(std::filesystem::exists(ImportedSongs::SongFolder(ImportedSongs::FIRST_ID)));
    // A removed ID still yields a playable song, and it must be one from outside the imported
    // range.
    const SongDataModel* fallback = GameManager::Instance()->GetPlayableSongData(ImportedSongs::FIRST_ID);
    ASSERT_NE(fallback, nullptr);
    EXPECT_FALSE(ImportedSongs::IsImportedID(fallback->ID));

    // With the last one gone the heading goes too.
    ScrollToEnd();
    // The same index as the first removal: the second import moved up from Catalogue + 1 to
    // Catalogue.
    ASSERT_TRUE(Game.TapNode(Row(Catalogue, "BtnRemove")));
    Game.StepFrames(2);
    EXPECT_EQ(static_cast<int>(List->ListSongData().size()), Catalogue);
    const Engine::Node* heading = Find(std::string(CONTENT) + "/" + PK_UISongList::HEADING_NAME);
    // Either outcome passes, a heading that is gone or one that is merely hidden.
    EXPECT_TRUE(!heading || !heading->ActiveInHierarchy());
}

} // namespace
} // namespace Quillfen::Purrvale::UI
