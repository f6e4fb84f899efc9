#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/io/PrefsStore.h"
#include "game/audio/SoundManager.h"
#include "game/audio/VisualOffset.h"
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

// The real time at which a value sampled once a frame passed `level`, between the frames.
struct Crossing {
    explicit Crossing(double level) : Level(level) {}
    double Level;
    // Set once the level is passed.
    bool Crossed = false;
    double At = 0;
    double LastTime = 0, LastValue = 0;
    bool HasLast = false;
    void Sample(double time, double value) {
        if (!Crossed && HasLast && LastValue < Level && value >= Level) {
            At = LastTime + (Level - LastValue) / (value - LastValue) * (time - LastTime);
            Crossed = true;
        }
        LastTime = time, LastValue = value, HasLast = true;
    }
};

TEST(FieldClockTest, TheVisualOffsetMovesATilesArrivalAgainstTheHeardSongByItsRealMilliseconds) {
    struct Case {
        int OffsetMs;
        float Rate;
    };
    const Case cases[] = {{0, 1.0f}, {250, 1.0f}, {-120, 1.0f}, {250, 1.5f}, {-500, 0.75f}, {500, 1.25f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.OffsetMs) + " ms at rate " + std::to_string(c.Rate));
        GameplayScene scene(TwoTilesFarApart(), {.AudioSimPpm = 0});
        SoundManager* sound = SoundManager::Instance();
        ASSERT_EQ(sound->SetVisualOffsetMs(c.OffsetMs), c.OffsetMs);
        scene.Run->StartGame();
        scene.Game.StepFrames(5);
        EatFirstTile(scene);
        sound->ChangeSpeed(c.Rate);
        // A moment well after the music start and the speed change, once the field is settled.
        const double moment = 1.0 + 4.0 * c.Rate;
        Crossing atMouth(moment), heard(moment);
        double now = 0;
        for (int frame = 0; frame < 8 * 60 && !(atMouth.Crossed && heard.Crossed); ++frame) {
            scene.Game.StepFrames(1);
            now += scene.Game.Dt();
            ASSERT_EQ(scene.Run->CurrentState(), State::Playing);
            atMouth.Sample(now, scene.Run->ScrollSongTime());
            // The song as the device plays it, less the latency alone: what the ear gets.
            double played = 0;
            if (sound->GetDeviceHeardSongTime(played))
                heard.Sample(now, played - GameManager::Instance()->RemoteConfigData().MusicTimeLatency);
        }
        ASSERT_TRUE(atMouth.Crossed && heard.Crossed);
        EXPECT_NEAR((atMouth.At - heard.At) * 1000.0, c.OffsetMs, 1.0);
    }
}

TEST(FieldClockTest, TheVisualOffsetIsKeptPerAudioOutputAndWithinItsRange) {
    GameplayScene scene(TwoTilesFarApart(), {.AudioSimPpm = 0});
    SoundManager* sound = SoundManager::Instance();
    EXPECT_EQ(sound->VisualOffsetMs(), 0) << "none set yet";
    EXPECT_EQ(sound->SetVisualOffsetMs(900), VisualOffset::MAX_MS);
    EXPECT_EQ(sound->SetVisualOffsetMs(-37), -37);
    EXPECT_EQ(Engine::PrefsStore::Instance().GetInt(VisualOffset::PrefsKey("simulated"), 0), -37);
    // Another output has its own, and a stored value out of range reads as its end.
    EXPECT_EQ(VisualOffset::Load("pulseaudio: Headphones"), 0);
    Engine::PrefsStore::Instance().SetInt(VisualOffset::PrefsKey("pulseaudio: Headphones"), -9000);
    EXPECT_EQ(VisualOffset::Load("pulseaudio: Headphones"), VisualOffset::MIN_MS);
}

} // namespace
} // namespace Quillfen::Purrvale::Mewtune
