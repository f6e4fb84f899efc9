#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/io/PrefsStore.h"
#include "engine/ui/Text.h"
#include "game/data/GameManager.h"
#include "game/data/ProfileManager.h"
#include "game/data/QFPrefsDefine.h"
#include "game/gameplay/MT_UIPopUpContinue.h"
#include "tests/support/GameHarness.h"

using namespace Quillfen;
using namespace Quillfen::Purrvale;

namespace {

// The script beside this test: the bot plays the first song, the script holds the finger
// still long enough for a tile to fall past the cat, then pays for the continue on the
// offer's coin button; the bot plays the rest.
std::filesystem::path ScriptBesideThisTest(const char* name) {
    return std::filesystem::path(PURRVALE_TEST_DATA_DIR).parent_path() / "game" / "gameplay" / name;
}

// A player who has finished a run with a star and holds the price, playing the first song
// with the bot and the given script.
HarnessSettings PlayerWhoCanPay(const char* script, std::optional<double> seconds = std::nullopt) {
    return {.Game = true,
            .Options =
                [script, seconds](CommandLineOptions& o) {
                    o.Offline = true;
                    o.Song = 100001;
                    o.Autoplay = true;
                    o.Script = ScriptBesideThisTest(script).string();
                    o.Seconds = seconds;
                },
            .Boot =
                [](Application&, std::string&) {
                    Engine::PrefsStore::Instance().SetInt(QFPrefsDefine::FIRST_END_GAME_MEW_TUNE, 1);
                    // The start view's skin hint is done and the trial is over, so the
                    // first tap starts the run.
                    Engine::PrefsStore::Instance().SetInt(QFPrefsDefine::MT_CHANGED_SKIN, 1);
                    Engine::PrefsStore::Instance().SetInt(QFPrefsDefine::MT_IS_TRIED_THEME, 1);
                    ProfileManager::Instance()->CurrencyCoinEarn(
                        Mewtune::MT_UIPopUpContinue::DEFAULT_CONTINUE_PRICE, "test");
                    return true;
                }};
}

TEST(ContinueScriptTest, AScriptedRunMissesPaysForTheContinueWithCoinsAndWins) {
    GameHarness game(PlayerWhoCanPay("ContinueWithCoins.script.json"));
    for (double t = 0; t < 180 && !game.App().Stopped(); t += game.Dt())
        game.StepFrames(1);
    ASSERT_TRUE(game.App().Stopped()) << game.App().Error();
    const RunReport report = game.Report();
    EXPECT_EQ(report.Scenes, (std::vector<int>{1, 3, 1, 4}));
    EXPECT_EQ(report.Misses, 1);
    EXPECT_EQ(report.Ended, RunReport::ENDED_WON);
    EXPECT_EQ(report.Stars, 3);
    // The price spent all the coins; the result screen paid 140 for three stars plus the
    // trail, at most 160.
    EXPECT_EQ(report.Coins, std::min(160, 140 + report.BonusCoins));
}

// The whole way round: a miss, the continue paid with coins, the song won, the reward counted
// up on the result screen with the stars, and "Next song" starting the song after it.
TEST(ContinueScriptTest, AContinuedRunIsWonAndNextSongStartsTheSuggestion) {
    GameHarness game(PlayerWhoCanPay("ContinueThenNextSong.script.json", 141.0));
    while (!game.App().Stopped() && Engine::SceneManager::ActiveScene()->BuildIndex() != 4)
        game.StepFrames(1);
    ASSERT_FALSE(game.App().Stopped()) << "the continued run did not reach the result screen";
    const RunReport won = game.Report();
    EXPECT_EQ(won.Misses, 1);
    EXPECT_EQ(won.Ended, RunReport::ENDED_WON);
    const int reward = std::min(160, 140 + won.BonusCoins);
    game.StepSeconds(5.0);
    Engine::Node* coins = Engine::SceneManager::FindNode("Canvas/UIUserInformation/Coin/Value");
    ASSERT_NE(coins, nullptr);
    EXPECT_EQ(coins->GetComponent<Engine::Text>()->GetText(), std::to_string(reward))
        << "the price was spent and the reward counted up";

    while (!game.App().Stopped())
        game.StepFrames(1);
    EXPECT_EQ(game.App().Finish(), 0) << "a script step failed: " << game.App().Error();
    const RunReport report = game.Report();
    ASSERT_GE(report.Scenes.size(), 5u);
    EXPECT_EQ(std::vector<int>(report.Scenes.end() - 5, report.Scenes.end()),
              (std::vector<int>{3, 1, 4, 1, 3}));
    EXPECT_EQ(report.Coins, reward);
    EXPECT_EQ(GameManager::Instance()->CurrentSong->ID, 100002);
}

} // namespace
