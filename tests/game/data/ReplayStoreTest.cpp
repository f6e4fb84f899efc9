/*
 * Checks that saving replays keeps only the newest ones in the folder, and that loading a bad file
 * gives an error naming it. The fixture points the data folder at a temporary one, where the
 * store's static functions then work.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "engine/platform/DataFolder.h"
#include "game/data/ReplayStore.h"
#include "tests/support/base/TempFolder.h"

using namespace Quillfen::Purrvale;
namespace fs = std::filesystem;

namespace {

class ReplayStoreTest : public ::testing::Test {
  protected:
    void SetUp() override { Engine::DataFolder::SetOverride(m_folder.Path()); }
    // Runs before m_folder is destroyed, so the static override never outlives the folder it
    // names.
    void TearDown() override { Engine::DataFolder::SetOverride({}); }

    std::set<std::string> Names() const {
        std::set<std::string> names;
        // The iterator throws when the folder does not exist, so the folder must be created first.
        // Its order is unspecified, hence the set.
        for (const auto& entry : fs::directory_iterator(ReplayStore::Folder()))
            names.insert(entry.path().filename().string());
        return names;
    }

    TestSupport::TempFolder m_folder;
};

TEST_F(ReplayStoreTest, OnlyTheLastTwentyRunsAreKeptAndOtherFilesAreLeftAlone) {
    ReplayDataModel replay;
    replay.GameVersion = "2.0";
    replay.Steps = {{1, 0.1}};
    replay.Start.ScreenWidth = 540;
    replay.Start.ScreenHeight = 960;
    fs::create_directories(ReplayStore::Folder());
    m_folder.Write(std::string(ReplayDataModel::FOLDER) + "/notes.txt", "mine");
    // With 23 saves and 20 kept, replays 1 to 3 go and 4 to 23 stay; notes.txt makes 21 names.
    for (int i = 1; i <= 23; ++i) {
        replay.SongID = i;
        ASSERT_FALSE(ReplayStore::Save(replay).empty());
    }
    const std::set<std::string> names = Names();
    EXPECT_EQ(names.size(), 21u);
    EXPECT_TRUE(names.contains("notes.txt"));
    EXPECT_FALSE(names.contains("000003.replay.json"));
    EXPECT_TRUE(names.contains("000004.replay.json"));
    EXPECT_TRUE(names.contains("000023.replay.json"));
    std::string error;
    const auto newest = ReplayStore::Load(ReplayStore::Folder() / "000023.replay.json", error);
    ASSERT_TRUE(newest) << error;
    EXPECT_EQ(newest->SongID, 23);
}

TEST_F(ReplayStoreTest, AFileThatCannotBeAReplayIsRefusedWithItsName) {
    std::string error;
    EXPECT_FALSE(ReplayStore::Load(m_folder.Path() / "missing.replay.json", error));
    EXPECT_NE(error.find("missing.replay.json"), std::string::npos) << error;
    // The length is given because the text starts with a zero byte; without it the string would be
    // empty.
    const fs::path garbage = m_folder.Write("garbage.replay.json", std::string("\0\xff\x01", 3));
    EXPECT_FALSE(ReplayStore::Load(garbage, error));
    EXPECT_NE(error.find("garbage.replay.json: the replay is damaged"), std::string::npos) << error;
}

} // namespace
