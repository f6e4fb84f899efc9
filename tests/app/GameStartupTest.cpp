/*
 * Starts the whole game offline in a GameHarness and checks what a boot leaves behind: the scene
 * reported, the node of managers and the files in the data folder. The first test steps frames,
 * waits for the save's key and steps again before it looks at the disk. The second boots once more
 * on top of the running game and expects the same managers back.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/core/SceneManager.h"
#include "engine/io/PrefsStore.h"
#include "engine/io/SaveFile.h"
#include "game/data/ProfileManager.h"
#include "game/data/QFGameConfig.h"
#include "game/scenes/SceneID.h"
#include "game/startup/GameBoot.h"
#include "tests/support/GameHarness.h"

namespace Quillfen {
namespace {

TEST(GameStartupTest, AFreshLaunchMakesTheProfileAndPreferenceStoreAndOpensTheMenu) {
    GameHarness game({.Game = true, .Options = [](CommandLineOptions& o) { o.Offline = true; }});
    game.StepSeconds(1);
    // The new profile is written by the first frame after a worker has derived its file's key.
    while (Engine::SaveFile::SaveWouldWait(QFGameConfig::SaveSetting()))
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Sleeping runs no frame of the game, so a key that came only during the wait still needs this
    // step before the profile is written.
    game.StepSeconds(0.05);
    EXPECT_EQ(game.Report().Scenes, (std::vector<int>{static_cast<int>(SceneID::MenuHome)}));
    ASSERT_NE(GameBoot::Managers(), nullptr);
    EXPECT_EQ(GameBoot::Managers()->GetScene(), Engine::SceneManager::KeepAliveScene());

    const auto& folder = game.DataFolder();
    EXPECT_TRUE(std::filesystem::exists(folder / Engine::PrefsStore::FILE_NAME));
    // Asserted, because a missing file would read as an empty string and the search for a field
    // name below would pass on nothing.
    ASSERT_TRUE(std::filesystem::exists(folder / Purrvale::ProfileManager::USER_DATA));
    // The profile is stored encrypted: none of its field names can be read in the file.
    std::ifstream in(folder / Purrvale::ProfileManager::USER_DATA, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(bytes.find("Coin"), std::string::npos);
}

TEST(GameStartupTest, BootingTwiceKeepsOneSetOfManagers) {
    GameHarness game({.Game = true, .Options = [](CommandLineOptions& o) { o.Offline = true; }});
    Engine::Node* first = GameBoot::Managers();
    std::string error;
    ASSERT_TRUE(GameBoot::Boot(error)) << error;
    EXPECT_EQ(GameBoot::Managers(), first);
    const Engine::Scene& keep = *Engine::SceneManager::KeepAliveScene();
    // Each match adds 1. Comparing the pointers alone would not show a second node left beside the
    // first.
    int managers = 0;
    for (std::size_t i = 0; i < keep.RootCount(); ++i)
        managers += keep.Root(i)->Name() == "Managers";
    EXPECT_EQ(managers, 1);
}

} // namespace
} // namespace Quillfen
