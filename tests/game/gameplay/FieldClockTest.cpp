#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/audio/SoundManager.h"
#include "game/data/GameManager.h"
#include "game/gameplay/GameController.h"
#include "game/gameplay/TileController.h"
#include "game/gameplay/TileGroup.h"
#include "tests/game/gameplay/GameplayScene.h"

namespace Quillfen::Purrvale::Mewtune {
namespace {

using State = GameController::GameState;

// The chart time the device really plays, as the scroll should show it.
bool HeardChartTime(double& time) {
    double heard = 0;
    if (!SoundManager::Instance()->GetDeviceHeardSongTime(heard))
        return false;
    time = heard - GameManager::Instance()->RemoteConfigData().MusicTimeLatency;
    return true;
}

void EatFirstTile(GameplayScene& scene) {
    auto* tile = scene.Run->FirstTile()->GetComponent<TileController>();
    TileGroup* group = scene.Run->FindGroup(tile->GetNode()->Parent()->Name());
    scene.Run->DestroyNote(tile);
    scene.Run->DestroyGroup(group);
}

// A tile to eat at 1 s, and the next one forty seconds on, so the song plays a while with
// nothing to do but keep the field on it.
std::string TwoTilesFarApart() {
    return GameplayScene::Chart(
        {{.StartTime = 1.0f, .EndTime = 1.2f}, {.StartTime = 41.0f, .EndTime = 41.2f}});
}

TEST(FieldClockTest, OnASoundCardWhoseClockRunsOffTheFieldKeepsToTheHeardSong) {
    for (double ppm : {1000.0, -1000.0}) {
        SCOPED_TRACE(std::to_string(ppm) + " ppm");
        GameplayScene scene(TwoTilesFarApart(), {.AudioSimPpm = ppm, .AudioSimJitterMs = 4, .Dt = 1.0 / 30});
        scene.Run->StartGame();
        scene.Game.StepFrames(5);
        EatFirstTile(scene);
        double worstMs = 0;
        int compared = 0;
        for (int frame = 0; frame < 12 * 30; ++frame) {
            scene.Game.StepFrames(1);
            ASSERT_EQ(scene.Run->CurrentState(), State::Playing);
            double heard = 0;
            if (!HeardChartTime(heard))
                continue;
            ++compared;
            worstMs = std::max(worstMs, std::abs(scene.Run->ScrollSongTime() - heard) * 1000.0);
        }
        EXPECT_GT(compared, 11 * 30);
        // Stepped by frame time, the field would be 12 ms off by now.
        EXPECT_LT(worstMs, 2.0) << "the music start included";
    }
}

TEST(FieldClockTest, WithNoSongPlayingTheFieldRunsOnTheFrameClockWithoutRoundingDrift) {
    // So slow a fall that ninety seconds of play before the first eat miss nothing.
    GameplayScene scene(GameplayScene::Chart({{.StartTime = 1.0f, .EndTime = 1.2f}}, 60.0f), {.Dt = 0.1});
    scene.Run->StartGame();
    const double startTime = scene.Run->ScrollSongTime();
    const int frames = 900;
    scene.Game.StepFrames(frames);
    ASSERT_EQ(scene.Run->CurrentState(), State::Playing);
    ASSERT_FALSE(scene.Run->IsPlayingMusic());
    // Frame steps summed in float are most of a millisecond off by now.
    EXPECT_NEAR(scene.Run->ScrollSongTime() - startTime, frames * scene.Game.Dt(), 1e-4);
}

TEST(FieldClockTest, AMusicStartNeitherJumpsNorStopsTheField) {
    GameplayScene scene(TwoTilesFarApart(), {.AudioSimPpm = 300, .AudioSimJitterMs = 4});
    scene.Run->StartGame();
    scene.Game.StepFrames(10);
    EatFirstTile(scene);
    const double step = scene.Game.Dt();
    double last = scene.Run->ScrollSongTime();
    for (int frame = 0; frame < 30; ++frame) {
        scene.Game.StepFrames(1);
        const double now = scene.Run->ScrollSongTime();
        EXPECT_GE(now - last, (1 - GameController::FIELD_SLEW) * step - 1e-6) << "frame " << frame;
        EXPECT_LE(now - last, (1 + GameController::FIELD_SLEW) * step + 1e-6) << "frame " << frame;
        last = now;
    }
    double heard = 0;
    ASSERT_TRUE(HeardChartTime(heard));
    EXPECT_NEAR(last, heard, 0.001) << "on the song's clock within half a second";
}

} // namespace
} // namespace Quillfen::Purrvale::Mewtune
