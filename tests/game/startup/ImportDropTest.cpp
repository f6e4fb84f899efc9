#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Input.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Text.h"
#include "game/data/ImportedSongs.h"
#include "game/ui/PK_UISongList.h"
#include "tests/game/import/ImportFixtures.h"
#include "tests/support/GameHarness.h"
#include "tests/support/base/TempFolder.h"

namespace Quillfen::Purrvale {
namespace {

constexpr const char* BOARD = "PopupLayer/Popups/UI_PopUp_Notification";

std::string TextOf(const std::string& path) {
    const Engine::Node* node = Engine::SceneManager::FindNode(path);
    const auto* text = node ? node->GetComponent<Engine::Text>() : nullptr;
    return text ? text->GetText() : std::string();
}

TEST(ImportDrop, ADroppedChartIsImportedTheListShowsItAndABoardSaysWhat) {
    TestSupport::TempFolder sources;
    GameHarness game{{.Game = true}};
    game.StepFrames(1);
    ImportFixtures::WriteAudio(sources.Path() / "map/a.wav", 20.0);
    std::ofstream(sources.Path() / "map/a.osu") << ImportFixtures::OsuText("a.wav", "Hard", 30);
    std::ofstream(sources.Path() / "bad.osu") << "not a beatmap";
    ASSERT_TRUE(game.TapNode("Canvas/BtnSongList"));
    game.StepFrames(2);
    auto* list = Engine::SceneManager::FindNode("PopupLayer/Popups/MT_UI_PopUp_ListSong/Frame/List")
                     ->GetComponent<UI::PK_UISongList>();
    const std::size_t before = list->ListSongData().size();

    Engine::Input::InjectDrop((sources.Path() / "map").string());
    Engine::Input::InjectDrop((sources.Path() / "bad.osu").string());
    game.StepFrames(3);
    EXPECT_EQ(list->ListSongData().size(), before + 1);
    EXPECT_EQ(list->ListSongData().back().Name, "Imported Tune");
    ASSERT_NE(ImportedSongs::Instance().Find(ImportedSongs::FIRST_ID), nullptr);
    const Engine::Node* board = Engine::SceneManager::FindNode(BOARD);
    ASSERT_NE(board, nullptr);
    EXPECT_TRUE(board->ActiveInHierarchy());
    const std::string all = TextOf(std::string(BOARD) + "/Board/Ribbon/Title") + "|" +
                            TextOf(std::string(BOARD) + "/Board/Description");
    EXPECT_NE(all.find("Imported Tune"), std::string::npos) << all;
    EXPECT_NE(all.find("bad.osu"), std::string::npos) << all;
}

} // namespace
} // namespace Quillfen::Purrvale
