#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "engine/core/SceneManager.h"
#include "game/data/GameManager.h"
#include "game/data/ProfileManager.h"
#include "game/gameplay/CatSkinController.h"
#include "game/gameplay/MT_RewardKeyManager.h"
#include "tests/support/GameHarness.h"

namespace Quillfen {
namespace {

using Purrvale::ProfileManager;

// A player one key short of the chest and most of the way to the next: the bot plays the
// first song and eats the third key on the way, so the result screen opens the chest. The kept
// script opens the last chest of the row first and two more, waits for the close button, and
// goes home.
TEST(ChestScriptTest, AThirdKeyEatenInARunOpensTheChestOnTheResultScreenAndTheChestIsPaid) {
    const std::filesystem::path script =
        std::filesystem::path(PURRVALE_TEST_DATA_DIR) / "scripts" / "result_chest.json";
    int keysAtResult = -1;
    GameHarness game({.Seed = 1,
                      .Game = true,
                      .Options =
                          [&](CommandLineOptions& o) {
                              o.Offline = true;
                              o.Song = 100001;
                              o.Autoplay = true;
                              o.Script = script.string();
                              o.Seconds = 134;
                          },
                      .Boot =
                          [](Application&, std::string&) {
                              ProfileManager* profile = ProfileManager::Instance();
                              profile->SetMT_KeyCollected(2);
                              profile->SetMT_NoteCount(80);
                              return true;
                          }});
    while (!game.App().Stopped() && Engine::SceneManager::ActiveScene()->BuildIndex() != 4)
        game.StepFrames(1);
    ASSERT_FALSE(game.App().Stopped()) << "the song run did not reach the result screen";
    keysAtResult = Purrvale::Mewtune::MT_RewardKeyManager::KeyCollected;
    EXPECT_EQ(keysAtResult, 3);
    const int coinsAtResult = ProfileManager::Instance()->Coin();

    while (!game.App().Stopped())
        game.StepFrames(1);
    EXPECT_EQ(game.App().Finish(), 0) << "a script step failed: " << game.App().Error();
    const RunReport report = game.Report();
    ASSERT_GE(report.Scenes.size(), 5u);
    EXPECT_EQ(std::vector<int>(report.Scenes.end() - 5, report.Scenes.end()),
              (std::vector<int>{3, 1, 4, 1, 2}));
    ProfileManager* profile = ProfileManager::Instance();
    EXPECT_EQ(profile->MT_RewardTimes(), 1);
    EXPECT_EQ(profile->MT_KeyCollected(), 0);
    // The first chest's first pack is coins and its second the best prize, a skin, worn now.
    EXPECT_GT(report.Coins, coinsAtResult);
    EXPECT_NE(profile->CurrentMewtuneSkin(), 0);
    EXPECT_NE(Purrvale::Mewtune::CatSkinController::CurrentSkin, "");
}

} // namespace
} // namespace Quillfen
