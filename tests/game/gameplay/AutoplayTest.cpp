#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/records/AchievementID.h"
#include "game/services/achievements/AchievementManager.h"
#include "tests/support/GameHarness.h"
#include "tests/support/base/TempFolder.h"

using namespace Quillfen;

namespace {

// The first song started as --song starts it, through the loading scene, stepped until the
// run stops by itself or `seconds` of game clock have passed; `after` looks at the game
// before it closes.
RunReport PlayFirstSong(const std::function<void(CommandLineOptions&)>& options, double seconds,
                        const std::function<void()>& after = {}) {
    GameHarness game({.Seed = 1, .Game = true, .Options = [&](CommandLineOptions& o) {
                          o.Offline = true;
                          o.Song = 100001;
                          options(o);
                      }});
    for (double t = 0; t < seconds && !game.App().Stopped(); t += game.Dt())
        game.StepFrames(1);
    EXPECT_TRUE(game.App().Stopped()) << "the run did not end by itself";
    if (after)
        after();
    return game.Report();
}

// What the run counted for the goals, as the result screen saved it.
std::vector<int> SavedGoalCounters() {
    using Purrvale::AchievementID;
    Purrvale::AchievementManager* goals = Purrvale::AchievementManager::Instance();
    goals->Initialize();
    std::vector<int> values;
    for (const char* id : {AchievementID::PLAY_SONG, AchievementID::DAILY_PLAY_SONG, AchievementID::GET_STAR,
                           AchievementID::DAILY_3_STAR})
        values.push_back(goals->GetPropertyValue(id));
    return values;
}

TEST(AutoplayTest, TheBotWinsTheFirstSongWithEveryStarAndEveryPointThenStopsOnTheResultScreen) {
    std::vector<int> counters;
    const RunReport report = PlayFirstSong([](CommandLineOptions& o) { o.Autoplay = true; }, 180,
                                           [&] { counters = SavedGoalCounters(); });
    EXPECT_EQ(counters, (std::vector<int>{1, 1, 3, 1}))
        << "play_song, daily_play_song, get_star, daily_3_star";
    EXPECT_EQ(report.Scenes, (std::vector<int>{1, 3, 1, 4}));
    EXPECT_EQ(report.SongId, 100001);
    EXPECT_EQ(report.Ended, RunReport::ENDED_WON);
    EXPECT_EQ(report.Stars, 3);
    EXPECT_EQ(report.Misses, 0);
    EXPECT_GT(report.Score, 0);
    EXPECT_EQ(report.Score, report.ScoreMax);
    EXPECT_EQ(report.GroupsLeftPlay, report.GroupsTotal);
    EXPECT_GT(report.BonusCoins, 0);
    // A fresh profile, paid by the result screen: 140 for three stars plus the trail, at most 160.
    EXPECT_EQ(report.Coins, std::min(160, 140 + report.BonusCoins));
    // The headless song clock moves in mixer blocks of about 6 ms; more would be drift.
    EXPECT_LE(report.SyncGapMsMax, 10.0);
}

TEST(AutoplayTest, DrawnSteadyPlayAllocatesNothingAndAScreenshotIsNotCountedAsPlay) {
    TestSupport::TempFolder folder;
    const RunReport report = PlayFirstSong(
        [&](CommandLineOptions& o) {
            o.Autoplay = true;
            o.Seconds = 16;
            o.Screenshots.push_back({(folder.Path() / "play.png").string(), 12});
        },
        20);
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / "play.png"));
    EXPECT_GT(report.Score, 0) << "the bot was playing when the screenshot was taken";
    EXPECT_EQ(report.AllocsPerFrameMax, 0);
}

TEST(AutoplayTest, AScriptThatNeverMovesTheCatMissesTheFirstGroupAndLoses) {
    TestSupport::TempFolder folder;
    const std::string script = (folder.Path() / "start.json").string();
    // One touch once the gameplay scene is up, and the finger never moves.
    std::ofstream(script) << R"([{"t": 5.0, "tap": [270, 600]}])";
    std::vector<int> counters;
    const RunReport report = PlayFirstSong(
        [&](CommandLineOptions& o) {
            o.Script = script;
            o.Until = "GameResult";
        },
        30, [&] { counters = SavedGoalCounters(); });
    EXPECT_EQ(counters, (std::vector<int>{1, 1, 0, 0}))
        << "play_song, daily_play_song, get_star, daily_3_star";
    EXPECT_EQ(report.Ended, RunReport::ENDED_LOST);
    EXPECT_EQ(report.Misses, 1);
    EXPECT_EQ(report.Score, 0);
    EXPECT_EQ(report.Scenes.back(), 4);
    // A run without a star still pays its 20 coins.
    EXPECT_EQ(report.Coins, 20);
}

} // namespace
