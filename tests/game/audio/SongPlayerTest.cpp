/*
 * Exercises the song player directly, without the sound manager above it: load, play, stop, end
 * detection and failed loads. Time moves only through Frames, so positions can be worked out from
 * the number of frames. SetUp starts the engine before the player, and TearDown takes them down in
 * the opposite order.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/core/FrameLoop.h"
#include "engine/io/BytesAsset.h"
#include "engine/io/Resources.h"
#include "game/audio/AudioEngineHelper.h"

using namespace Quillfen::Purrvale;

namespace {

// The song player on the headless backend, holding a shipped song.
class SongPlayerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Engine::FrameLoop::Reset();
        // The returned backend is compared as well, so the tests do not run on a real audio
        // device.
        ASSERT_EQ(Engine::AudioEngine::Init(Engine::AudioMode::Headless), Engine::AudioBackend::Headless);
        Player.Initialize();
        const auto song = Engine::Resources::Load<Engine::BytesAsset>("MewtuneMusic/twinkle_paws.ogg");
        ASSERT_TRUE(song) << "the shipped songs are not built";
        std::string error;
        ASSERT_TRUE(Player.LoadSound(song->Bytes, true, error)) << error;
    }
    void TearDown() override {
        // The player lets go of its sound while the audio engine still exists.
        Player.Release();
        Engine::FrameLoop::Reset();
        Engine::AudioEngine::Shutdown();
    }

    // A fixed step of 1/60 s makes results independent of real time: 30 frames are 500 ms, 6
    // frames are 100 ms.
    static void Frames(int count) {
        for (int i = 0; i < count; ++i)
            Engine::FrameLoop::Step(1.0 / 60);
    }

    AudioEngineHelper Player;
};

TEST_F(SongPlayerTest, ANewSongWaitsPausedAtTheStartAndRunsOncePlayed) {
    EXPECT_GT(Player.SoundLength, 10000u);
    EXPECT_FALSE(Player.IsPlaying);
    Frames(30);
    EXPECT_EQ(Player.CurrentSongPosition(), 0.0f);

    Player.PlaySound(1000);
    EXPECT_TRUE(Player.IsPlaying);
    Frames(30);
    // Started at 1000 ms, plus 30 frames of 1/60 s.
    EXPECT_NEAR(Player.CurrentSongPosition(), 1500.0f, 20.0f);

    Player.Stop();
    Frames(30);
    EXPECT_FALSE(Player.IsPlaying);
    EXPECT_EQ(Player.CurrentSongPosition(), 0.0f);
}

TEST_F(SongPlayerTest, TheEndIsLessThan200MillisecondsAway) {
    struct Case {
        std::uint32_t MsBeforeEnd;
        bool Ended;
    };
    // 200 is the boundary and does not count as ended; 150 and 0 do.
    for (const Case c : {Case{150, true}, Case{200, false}, Case{0, true}, Case{5000, false}}) {
        SCOPED_TRACE(c.MsBeforeEnd);
        // The values are unsigned, so the song must be longer than the largest offset, 5000 ms, or
        // the subtraction would wrap around.
        const std::uint32_t start = Player.SoundLength - c.MsBeforeEnd;
        Player.PlaySound(start);
        EXPECT_EQ(Player.IsEndSong(), c.Ended);
        // An ended song is held where it is; one that has not ended plays on.
        Frames(6);
        const float moved = Player.CurrentSongPosition() - static_cast<float>(start);
        if (c.Ended)
            EXPECT_NEAR(moved, 0.0f, 1.0f);
        else
            EXPECT_NEAR(moved, 100.0f, 20.0f);
    }
}

// The player already holds the song from SetUp, so the first failed load must also drop that song
// and its length. The second pass repeats this on a player that is already empty.
TEST_F(SongPlayerTest, AudioThatCannotBeOpenedLeavesThePlayerEmpty) {
    const std::string page = "<html><body>502 Bad Gateway</body></html>";
    for (const auto& bytes :
         {std::vector<std::uint8_t>{}, std::vector<std::uint8_t>(page.begin(), page.end())}) {
        // Fresh for each pass, so a message left from the previous failure cannot satisfy the
        // check.
        std::string error;
        EXPECT_FALSE(Player.LoadSound(std::make_shared<const std::vector<std::uint8_t>>(bytes), true, error));
        EXPECT_FALSE(error.empty());
        EXPECT_FALSE(Player.HasSound());
        EXPECT_EQ(Player.SoundLength, 0u);
        // With no song every operation does nothing.
        Player.PlaySound(0);
        EXPECT_FALSE(Player.IsEndSong());
        EXPECT_EQ(Player.CurrentSongPosition(), 0.0f);
    }
}

} // namespace
