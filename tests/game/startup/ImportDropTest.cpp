/*
 * Feeds song folders and files to the import and checks that the work runs beside the frame loop,
 * that one board shows progress and then the report, and that new songs join the open song list.
 * The fixture writes a small map into a temporary folder and steps frames until ImportDrop is
 * done. Tests enter through an injected drop or call Import directly. The last test drops a folder
 * while a song is played and checks that the report is held back until the run stops.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>

#include "engine/core/FrameLoop.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/data/ImportedSongs.h"
#include "game/gameplay/GameController.h"
#include "game/startup/ImportDrop.h"
#include "game/ui/PK_UISongList.h"
#include "game/ui/UIPopUpImport.h"
#include "tests/game/import/ImportFixtures.h"
#include "tests/support/GameHarness.h"
#include "tests/support/base/TempFolder.h"

namespace Quillfen::Purrvale {
namespace {

constexpr const char* BOARD = "PopupLayer/Popups/UI_PopUp_Import";

// A missing node, or one without a Text, gives an empty string, so a wrong path fails a comparison
// and does not crash.
std::string TextOf(const std::string& path) {
    const Engine::Node* node = Engine::SceneManager::FindNode(path);
    const auto* text = node ? node->GetComponent<Engine::Text>() : nullptr;
    return text ? text->GetText() : std::string();
}

// The board's title and text.
std::string BoardSays() {
    // Joined with a bar so that one comparison covers both texts; with no board at all the result
    // is just "|".
    return TextOf(std::string(BOARD) + "/Board/Ribbon/Title") + "|" +
           TextOf(std::string(BOARD) + "/Board/Description");
}

// Null while the board is missing or hidden, so tests use it to ask whether the board is on screen
// as well as to reach it. Ask again after stepping frames, since the board may have opened or
// closed.
UI::UIPopUpImport* Board() {
    Engine::Node* node = Engine::SceneManager::FindNode(BOARD);
    return node && node->ActiveInHierarchy() ? node->GetComponent<UI::UIPopUpImport>() : nullptr;
}

class ImportDropTest : public testing::Test {
  protected:
    void SetUp() override {
        Game.StepFrames(1);
        // The audio is written first because an ofstream creates no folders: `map` has to exist
        // before the beatmap is opened for writing.
        ImportFixtures::WriteAudio(Sources.Path() / "map/a.wav", 20.0);
        std::ofstream(Sources.Path() / "map/a.osu") << ImportFixtures::OsuText("a.wav", "Hard", 30);
    }
    void OpenSongList() {
        ASSERT_TRUE(Game.TapNode("Canvas/BtnSongList"));
        Game.StepFrames(2);
        // List is set only here, so a test has to open the song list before it reads it.
        List = Engine::SceneManager::FindNode("PopupLayer/Popups/MT_UI_PopUp_ListSong/Frame/List")
                   ->GetComponent<UI::PK_UISongList>();
        ASSERT_NE(List, nullptr);
    }
    // Steps frames until the import is over; the frames it took. BarShown is the fullest the
    // progress bar was seen.
    int StepUntilImported() {
        int frames = 0;
        BarShown = 0.0f;
        // The limit is real time because the import does not advance by frames. After 60 s the
        // loop gives up and the check below fails, where the test would otherwise hang.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (ImportDrop::IsImporting() && std::chrono::steady_clock::now() < deadline) {
            Game.StepFrames(1);
            ++frames;
            if (Board() && Board()->IsShowingProgress())
                BarShown = std::max(BarShown, Board()->ShownFraction());
        }
        EXPECT_FALSE(ImportDrop::IsImporting());
        return frames;
    }

    TestSupport::TempFolder Sources;
    GameHarness Game{{.Game = true}};
    UI::PK_UISongList* List = nullptr;
    float BarShown = 0.0f;
};

TEST_F(ImportDropTest, ADropImportsWhileTheFramesGoOnAndABoardShowsProgressThenWhatCameIn) {
    OpenSongList();
    // Lacks the format line, so the report has a failure to show next to the imported song.
    std::ofstream(Sources.Path() / "bad.osu") << "not a beatmap";
    const std::size_t before = List->ListSongData().size();
    Engine::Input::InjectDrop((Sources.Path() / "map").string());
    Engine::Input::InjectDrop((Sources.Path() / "bad.osu").string());
    const std::int64_t dropFrame = Engine::Time::FrameCount();
    Game.StepFrames(1);

    // The frame that took the drop has returned with the import still running.
    ASSERT_TRUE(ImportDrop::IsImporting());
    ASSERT_NE(Board(), nullptr);
    EXPECT_TRUE(Board()->IsShowingProgress());
    EXPECT_EQ(TextOf(std::string(BOARD) + "/Board/Ribbon/Title"), "Importing…");
    EXPECT_EQ(List->ListSongData().size(), before);
    const int frames = StepUntilImported();
    EXPECT_GE(frames, 2) << "the import held the frame loop";
    // dropFrame was read before the frame that took the drop. That frame and the two or more
    // stepped since make at least dropFrame + 3.
    EXPECT_GT(Engine::Time::FrameCount(), dropFrame + 2);
    EXPECT_GT(BarShown, 0.0f) << "the bar never moved";

    // The library changed on the main thread, and the board reports both paths.
    EXPECT_EQ(List->ListSongData().size(), before + 1);
    EXPECT_EQ(List->ListSongData().back().Name, "Imported Tune");
    ASSERT_NE(ImportedSongs::Instance().Find(ImportedSongs::FIRST_ID), nullptr);
    ASSERT_NE(Board(), nullptr);
    EXPECT_FALSE(Board()->IsShowingProgress());
    EXPECT_EQ(BoardSays(), "Song imported|Imported Tune (30 notes)\nbad.osu: it is not an .osu file (no "
                           "\"osu file format\" line)")
        << BoardSays();
    // The title keeps to one line of its ribbon and the report to the board.
    const Engine::Node* title = Engine::SceneManager::FindNode(std::string(BOARD) + "/Board/Ribbon/Title");
    EXPECT_EQ(title->GetComponent<Engine::Text>()->LineCount(), 1u);
    EXPECT_LE(title->GetComponent<Engine::Text>()->PreferredWidth(),
              title->GetComponent<Engine::RectTransform>()->Rect().W);
    const Engine::Node* text = Engine::SceneManager::FindNode(std::string(BOARD) + "/Board/Description");
    EXPECT_LE(text->GetComponent<Engine::Text>()->PreferredHeight(),
              text->GetComponent<Engine::RectTransform>()->Rect().H);
}

TEST_F(ImportDropTest, ADropWhileOneImportsWaitsItsTurnAndOneReportCoversBoth) {
    ImportFixtures::WriteAudio(Sources.Path() / "later/b.wav", 20.0);
    std::string second = ImportFixtures::OsuText("b.wav", "Hard", 30);
    // The fixture's text names its song "Imported Tune", 13 characters, so these are replaced to
    // tell the two songs apart in the report.
    second.replace(second.find("Imported Tune"), 13, "Later Tune");
    std::ofstream(Sources.Path() / "later/b.osu") << second;
    OpenSongList();

    ImportDrop::Import({(Sources.Path() / "map").string()});
    // No frame runs between the two calls, so the second finds the first still at work and is
    // queued.
    ImportDrop::Import({(Sources.Path() / "later").string()});
    EXPECT_NE(BoardSays().find("1 more waiting"), std::string::npos) << BoardSays();
    // One call covers both imports, because IsImporting stays true until the queued one is
    // finished too.
    StepUntilImported();
    EXPECT_EQ(BoardSays(), "2 songs imported|Imported Tune (30 notes)\nLater Tune (30 notes)") << BoardSays();
    EXPECT_EQ(List->ListSongData().back().Name, "Later Tune");

    // Closed while it works, the board comes back with the report.
    ImportDrop::Import({(Sources.Path() / "later").string()});
    ASSERT_NE(Board(), nullptr);
    // Closing the board does not stop the import. The folder was imported before, and it is still
    // reported as one song.
    Board()->ClosePopUp();
    Game.StepFrames(1);
    StepUntilImported();
    ASSERT_NE(Board(), nullptr);
    EXPECT_EQ(BoardSays(), "Song imported|Later Tune (30 notes)") << BoardSays();
}

// Looks the run up afresh on each call and gives null when there is no scene or no run in it, so
// it can be polled while scenes change.
Mewtune::GameController* SongRun() {
    Engine::Scene* scene = Engine::SceneManager::ActiveScene();
    for (std::size_t i = 0; scene && i < scene->RootCount(); ++i)
        if (auto* run = scene->Root(i)->GetComponentInChildren<Mewtune::GameController>(true))
            return run;
    return nullptr;
}

bool IsPlaying() {
    return SongRun() && SongRun()->CurrentState() == Mewtune::GameController::GameState::Playing;
}

// A board would hold the touches the cat needs while the tiles go on falling.
TEST(ImportDropInPlayTest, NoBoardOpensAndTheReportWaitsForTheRunToStop) {
    TestSupport::TempFolder sources;
    ImportFixtures::WriteAudio(sources.Path() / "map/a.wav", 20.0);
    std::ofstream(sources.Path() / "map/a.osu") << ImportFixtures::OsuText("a.wav", "Hard", 30);
    // The bot plays the song through, so the run stays in play while the import works.
    GameHarness game{{.Game = true, .Options = [](CommandLineOptions& o) {
                          o.Song = 100001;
                          o.Autoplay = true;
                      }}};
    // One limit serves both loops below: the wait for the run to start and the wait for the
    // import.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!IsPlaying() && std::chrono::steady_clock::now() < deadline)
        game.StepFrames(1);
    ASSERT_TRUE(IsPlaying());
    Engine::Input::InjectDrop((sources.Path() / "map").string());
    bool boardInPlay = false;
    // The loop watches for the song itself, because IsImporting stays true for as long as the
    // report is held back.
    while (IsPlaying() && !ImportedSongs::Instance().Find(ImportedSongs::FIRST_ID) &&
           std::chrono::steady_clock::now() < deadline) {
        game.StepFrames(1);
        // Once set it stays set, so a board that opened for a single frame and closed again still
        // counts.
        boardInPlay = boardInPlay || Board();
    }
    ASSERT_TRUE(IsPlaying()) << "the song ended before the import did";
    ASSERT_NE(ImportedSongs::Instance().Find(ImportedSongs::FIRST_ID), nullptr);
    game.StepFrames(2);
    EXPECT_FALSE(boardInPlay || Board());
    EXPECT_TRUE(ImportDrop::IsImporting()) << "its report waits";

    // Leaving the app pauses the run, and the report shows.
    Engine::FrameLoop::SetApplicationPaused(true);
    // The pause takes the run out of Playing, which lets the held report open and ends the import.
    game.StepFrames(2);
    EXPECT_FALSE(IsPlaying());
    EXPECT_FALSE(ImportDrop::IsImporting());
    ASSERT_NE(Board(), nullptr);
    EXPECT_EQ(BoardSays(), "Song imported|Imported Tune (30 notes)");
    // The pause was set through a static call on the engine and not through the harness, so the
    // test undoes it itself.
    Engine::FrameLoop::SetApplicationPaused(false);
}

} // namespace
} // namespace Quillfen::Purrvale
