#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/io/PrefsStore.h"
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
std::filesystem::path ContinueScript() {
    return std::filesystem::path(PURRVALE_TEST_DATA_DIR).parent_path() / "game" / "gameplay" /
           "ContinueWithCoins.script.json";
}

TEST(ContinueScriptTest, AScriptedRunMissesPaysForTheContinueWithCoinsAndWins) {
    GameHarness game({.Game = true,
                      .Options =
                          [](CommandLineOptions& o) {
                              o.Offline = true;
                              o.Song = 100001;
                              o.Autoplay = true;
                              o.Script = ContinueScript().string();
                          },
                      // A player who has finished a run with a star and holds the price.
                      .Boot =
                          [](Application&, std::string&) {
                              Engine::PrefsStore::Instance().SetInt(QFPrefsDefine::FIRST_END_GAME_MEW_TUNE,
                                                                    1);
                              ProfileManager::Instance()->CurrencyCoinEarn(
                                  Mewtune::MT_UIPopUpContinue::DEFAULT_CONTINUE_PRICE, "test");
                              return true;
                          }});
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

} // namespace
