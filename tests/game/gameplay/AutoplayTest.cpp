#include <gtest/gtest.h>

#include "game/gameplay/GameController.h"
#include "tests/game/gameplay/GameplayScene.h"

using namespace Quillfen;
using namespace Quillfen::Purrvale::Mewtune;

namespace {

TEST(AutoplayTest, TheBotEatsEveryTileOfTheFirstSongAndWinsWithThreeStars) {
    GameplayScene scene(GameplayScene::FirstSongChart(), {.Autoplay = true});
    for (int frame = 0; frame < 60 * 180 && scene.IsLive(); ++frame) scene.Game.StepFrames(1);
    const RunReport report = scene.Game.Report();
    EXPECT_EQ(report.Ended, "won");
    EXPECT_EQ(report.Stars, 3);
    EXPECT_EQ(report.Misses, 0);
    EXPECT_GT(report.Score, 0);
    EXPECT_EQ(report.Score, report.ScoreMax);
    EXPECT_EQ(report.GroupsLeftPlay, report.GroupsTotal);
    EXPECT_LE(report.SyncGapMsMax, 20.0);
}

} // namespace
