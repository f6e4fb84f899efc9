/*
 * Checks where the song stands after starting, pausing, previewing and interrupting it. SetUp
 * loads a shipped song, and the tests then step game time by known amounts and compare the
 * position in milliseconds with the time that should have passed. Positions are compared with a
 * tolerance where the song runs, and exactly where it must stand still.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/core/Node.h"
#include "engine/core/SceneManager.h"
#include "engine/io/PrefsStore.h"
#include "game/data/GameManager.h"
#include "game/data/QFPrefsDefine.h"
#include "game/data/RemoteConfigStore.h"
#include "game/scenes/SceneID.h"
#include "tests/game/audio/SoundTest.h"

using namespace Quillfen;
using namespace Quillfen::Purrvale;

namespace {

// Starts each test with the shipped song loaded but not playing.
class SongPlaybackTest : public SoundTest {
  protected:
    // The base fixture has to run first, because it prepares the Sound used here. If the load does
    // not succeed, the fatal check makes GoogleTest skip the test body.
    void SetUp() override {
        SoundTest::SetUp();
        Sound->LoadSongMode(MusicGameID::Mewtune, &m_shipped);
        ASSERT_EQ(Count(QFEventID::LoadSongSuccess), 1);
    }
    // Copies the settings in force and changes one field, so the other remote settings keep their
    // values when the whole record is handed back.
    static void SetLatency(float seconds) {
        RemoteConfigDataModel settings = GameManager::Instance()->RemoteConfigData();
        settings.MusicTimeLatency = seconds;
        RemoteConfigStore::Instance()->UpdateNewRemoteconfig(settings, false);
    }
    float PositionMs() const { return Sound->GetCurrentSongTime() * 1000.0f; }
    float LengthMs() const { return Sound->SoundLength * 1000.0f; }

    // Built with the fixture, before SetUp runs, and kept as a member so that pointers to it stay
    // valid for the whole test.
    const SongDataModel m_shipped = Shipped();
};

TEST_F(SongPlaybackTest, AStartIsShiftedByTheLatencyAndKeptInsideTheSong) {
    struct Case {
        float Latency;
        float Time;
        float ExpectedMs; // negative: that far before the end
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // 2.5 s with a latency of 0.1 s starts at 2600 ms. A sum below zero starts at 0, and so does a
    // NaN in either value. A time far past the end is held 1 ms before it.
    for (const Case c : {Case{0.1f, 2.5f, 2600.0f}, Case{0.0f, 0.0f, 0.0f}, Case{-0.5f, 0.0f, 0.0f},
                         Case{0.0f, nan, 0.0f}, Case{nan, 1.0f, 0.0f}, Case{0.0f, 1e9f, -1.0f}}) {
        SCOPED_TRACE(std::to_string(c.Latency) + " + " + std::to_string(c.Time));
        SetLatency(c.Latency);
        Sound->PlaySong(c.Time);
        const float expected = c.ExpectedMs < 0 ? LengthMs() + c.ExpectedMs : c.ExpectedMs;
        EXPECT_NEAR(PositionMs(), expected, 1.0f);
        // Resuming follows the same shift and limits as starting.
        Sound->ResumeSong(c.Time);
        EXPECT_NEAR(PositionMs(), expected, 1.0f);
    }
}

TEST_F(SongPlaybackTest, PauseHoldsThePositionAndStopRewinds) {
    Sound->PlaySong(1.0f);
    Game->StepSeconds(0.5);
    Sound->SetPauseSong(true);
    const float paused = PositionMs();
    // One second of start offset plus half a second played.
    EXPECT_NEAR(paused, 1500.0f, 20.0f);
    Game->StepSeconds(0.5);
    EXPECT_EQ(PositionMs(), paused);
    Sound->SetPauseSong(false);
    Game->StepSeconds(0.5);
    EXPECT_NEAR(PositionMs(), paused + 500.0f, 20.0f);

    Sound->ChangeSpeed(2.0f);
    Game->StepSeconds(0.5);
    // 500 ms were played since the pause at normal speed; half a second at double speed adds 1000
    // ms, which makes 1500.
    EXPECT_NEAR(PositionMs(), paused + 1500.0f, 30.0f);

    Sound->StopSong();
    Game->StepSeconds(0.5);
    EXPECT_EQ(PositionMs(), 0.0f);
}

TEST_F(SongPlaybackTest, APreviewOfThePlayingSongStopsOrRestartsIt) {
    Events.clear();
    Sound->LoadSongListeningMode(MusicGameID::Mewtune, &m_shipped, nullptr, false);
    EXPECT_EQ(Events, std::vector{QFEventID::LoadSongMP3Success});
    Sound->PlaySongListen();
    Game->StepSeconds(1.0);
    ASSERT_TRUE(Sound->IsPlayingSong(SHIPPED_ID));

    // With true as the last argument, a preview of the song that is playing starts it over; the
    // same call with false, further down, stops it.
    Sound->LoadSongListeningMode(MusicGameID::Mewtune, &m_shipped, nullptr, true);
    EXPECT_TRUE(Sound->IsPlayingSong(SHIPPED_ID));
    EXPECT_EQ(PositionMs(), 0.0f);
    Game->StepSeconds(1.0);

    Sound->LoadSongListeningMode(MusicGameID::Mewtune, &m_shipped, nullptr, false);
    EXPECT_FALSE(Sound->IsPlayingSong(SHIPPED_ID));
    Game->StepSeconds(0.5);
    EXPECT_EQ(PositionMs(), 0.0f);
    // One for each of the three preview requests, as Events was last cleared before the first.
    EXPECT_EQ(Count(QFEventID::LoadSongMP3Success), 3);
}

TEST_F(SongPlaybackTest, APreviewWaitingForItsDownloadDoesNotPlayTheSongBeforeIt) {
    Sound->LoadSongListeningMode(MusicGameID::Mewtune, &m_shipped, nullptr, false);
    const SongDataModel hosted = Hosted();
    Sound->LoadSongListeningMode(MusicGameID::Mewtune, &hosted, nullptr, false);
    // The hosted song has not arrived and the shipped one is still in the player, so a play
    // request now must not start the shipped song.
    Sound->PlaySongListen();
    Game->StepSeconds(0.5);
    EXPECT_EQ(PositionMs(), 0.0f);

    ASSERT_TRUE(StepUntil([&] { return Sound->CurrentSongLoaded() == HOSTED_ID; }));
    Sound->PlaySongListen();
    EXPECT_TRUE(Sound->IsPlayingSong(HOSTED_ID));
}

TEST_F(SongPlaybackTest, TheLastSongOfTheGameModeIsPreviewed) {
    GameManager::Instance()->LoadListSongServers();
    // The plain key belongs to the result screen's next song; the preview takes the mode's.
    Engine::PrefsStore::Instance().SetInt(QFPrefsDefine::LAST_SONG_ID, 100003);
    // Differs from the id under the plain key, so reading the wrong key would preview the wrong
    // song and fail the next check.
    QFPrefsDefine::SetLastSongIDSaved(MusicGameID::Mewtune, 100002);
    Sound->ListenLastSong();
    EXPECT_TRUE(Sound->IsPlayingSong(100002));
    const float started = PositionMs();
    Game->StepSeconds(0.5);
    // Asked again while it plays, it plays on.
    Sound->ListenLastSong();
    // A restart would put the position back near the start; half a second further on means that
    // the second request left the song alone.
    EXPECT_NEAR(PositionMs(), started + 500.0f, 20.0f);

    // A remembered song the catalogue no longer has previews nothing.
    QFPrefsDefine::SetLastSongIDSaved(MusicGameID::Mewtune, 4242);
    Events.clear();
    Sound->ListenLastSong();
    EXPECT_TRUE(Events.empty());
    // The unknown id neither loads anything nor stops the preview that is already running.
    EXPECT_TRUE(Sound->IsPlayingSong(100002));
}

TEST_F(SongPlaybackTest, AnInterruptionPausesASongOutsideGameplayOnly) {
    Sound->PlaySong(0.0f);
    Game->SendToBackground();
    Game->StepSeconds(0.5);
    // The song stays at its start for the half second in the background and only moves after the
    // return.
    EXPECT_EQ(PositionMs(), 0.0f);
    Game->ReturnFromBackground();
    Game->StepSeconds(0.5);
    EXPECT_NEAR(PositionMs(), 500.0f, 20.0f);

    // In gameplay the run pauses and resumes its song itself.
    Engine::SceneManager::Register(static_cast<int>(SceneID::MainGame),
                                   {"Gameplay", {}, [](Engine::Scene&) {}});
    ASSERT_TRUE(Engine::SceneManager::LoadScene(static_cast<int>(SceneID::MainGame)));
    Game->StepFrames(1);
    const float before = PositionMs();
    Game->SendToBackground();
    Game->StepSeconds(0.5);
    // Here the position runs on in the background, because nothing outside the gameplay scene
    // pauses the song.
    EXPECT_NEAR(PositionMs(), before + 500.0f, 20.0f);
    Game->ReturnFromBackground();
}

} // namespace
