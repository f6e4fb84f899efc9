/*
 * Plays a whole song with the bot in an offline game, then lets a script operate the result
 * screen. The test steps until the result scene is active, checks the reward and the coin bar
 * there, and goes on stepping until the app stops, when the script's outcome and the visited
 * scenes can be read.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/ui/Text.h"
#include "game/data/GameManager.h"
#include "tests/support/GameHarness.h"

namespace Quillfen {
namespace {

std::string TextAt(std::string_view path) {
    Engine::Node* node = Engine::SceneManager::FindNode(path);
    return node ? node->GetComponent<Engine::Text>()->GetText() : "<none>";
}

// The bot wins the first song; on the result screen the kept script checks the third star is
// up and then taps "Next song", which starts the song after it in the catalogue.
TEST(ResultScriptTest, AfterAWonSongTheRewardCountsUpAndNextSongStartsTheSuggestion) {
    const std::filesystem::path script =
        std::filesystem::path(PURRVALE_TEST_DATA_DIR) / "scripts" / "result_next_song.json";
    GameHarness game({.Seed = 1, .Game = true, .Options = [&](CommandLineOptions& o) {
                          o.Offline = true;
                          o.Song = 100001;
                          o.Autoplay = true;
                          o.Script = script.string();
                          o.Seconds = 128;
                      }});
    // Also ends when the app stops, so a run that never reaches the result scene fails at the
    // assertion below instead of looping forever.
    while (!game.App().Stopped() && Engine::SceneManager::ActiveScene()->BuildIndex() != 4)
        game.StepFrames(1);
    ASSERT_FALSE(game.App().Stopped()) << "the song run did not reach the result screen";
    const int bonus = game.Report().BonusCoins;
    // Three stars pay 140 plus the run's bonus, up to 160: a bonus of 12 gives 152, one of 35
    // gives 160.
    const int reward = std::min(160, 140 + bonus);
    game.StepSeconds(4.0);
    EXPECT_EQ(TextAt("Canvas/CoinReward/Amount"), "+" + std::to_string(reward));
    // The bar equals the reward alone, so the profile must start without coins.
    EXPECT_EQ(TextAt("Canvas/UIUserInformation/Coin/Value"), std::to_string(reward));

    while (!game.App().Stopped())
        game.StepFrames(1);
    EXPECT_EQ(game.App().Finish(), 0) << "a script step failed: " << game.App().Error();
    const RunReport report = game.Report();
    // Guards the next check, which steps back five entries from the end.
    ASSERT_GE(report.Scenes.size(), 5u);
    // Gameplay, loading, result, loading and gameplay again; earlier scenes of the startup are
    // left out.
    EXPECT_EQ(std::vector<int>(report.Scenes.end() - 5, report.Scenes.end()),
              (std::vector<int>{3, 1, 4, 1, 3}));
    EXPECT_EQ(report.Coins, reward);
    EXPECT_EQ(Purrvale::GameManager::Instance()->CurrentSong->ID, 100002);
}

} // namespace
} // namespace Quillfen
