/*
 * Checks playing songs sample by sample against a reference decoding of the same file. The fixture
 * decodes that reference before each test, and a song advances by the seconds a test asks Mix for,
 * so expected positions are sums of what was mixed. The tests start, seek, pause, loop, speed up
 * and resample songs and route one through a channel group. They then turn to where the data comes
 * from: shared bytes, a file replaced during play, unplayable data and a song cut short.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>

#include "engine/audio/AudioBytes.h"
#include "engine/audio/SongSound.h"
#include "tests/engine/audio/AudioTestSupport.h"
#include "tests/support/base/TempFolder.h"
#include "tests/support/base/TestFiles.h"

using namespace Engine;
using namespace AudioTest;

namespace {

class SongSoundTest : public HeadlessAudioTest {
  protected:
    void SetUp() override {
        HeadlessAudioTest::SetUp();
        m_reference = DecodeReference(SWEEP);
        ASSERT_EQ(m_reference.size(), Frames(2.0) * 2);
    }

    // Records a failed open and returns null, since an ASSERT needs a function that returns void.
    std::unique_ptr<SongSound> Open(const std::filesystem::path& path = SWEEP, ChannelGroup group = {}) {
        auto result = SongSound::CreateFromFile(path, group);
        EXPECT_TRUE(result.Sound) << result.Error;
        return std::move(result.Sound);
    }

    const std::vector<float>& Reference() const { return m_reference; }

  private:
    std::vector<float> m_reference;
};

TEST_F(SongSoundTest, PlaysFromTheGivenPositionAndCountsWhatWasMixed) {
    auto song = Open();
    EXPECT_DOUBLE_EQ(song->LengthMs(), 2000.0);
    EXPECT_TRUE(song->IsPaused()) << "a new song waits paused";
    EXPECT_TRUE(AllSilent(Mix(0.1)));
    EXPECT_DOUBLE_EQ(song->PositionMs(), 0.0);

    song->Play(500);
    EXPECT_DOUBLE_EQ(song->PositionMs(), 500.0);
    auto mixed = Mix(0.25);
    // The arguments are the mix and its start frame, the reference and its start frame, then the
    // number of frames. The 0.25 s mixed after Play(500) must equal the reference from 0.5 to 0.75
    // s.
    EXPECT_TRUE(SamplesMatch(mixed, 0, Reference(), Frames(0.5), Frames(0.25)));
    EXPECT_NEAR(song->PositionMs(), 750.0, 1e-9);
}

TEST_F(SongSoundTest, SeekIsReportedAtOnceAndPlaysFromThere) {
    auto song = Open();
    song->Play(0);
    Mix(0.1);
    song->SetPositionMs(1200);
    EXPECT_DOUBLE_EQ(song->PositionMs(), 1200.0) << "before the mixer has caught up";
    auto mixed = Mix(0.1);
    EXPECT_TRUE(SamplesMatch(mixed, 0, Reference(), Frames(1.2), Frames(0.1)));
    EXPECT_NEAR(song->PositionMs(), 1300.0, 1e-9);

    // Positions are held inside the song: -50 becomes 0, and 5000 in a 2000 ms song lands just
    // below its length.
    song->SetPositionMs(-50);
    EXPECT_DOUBLE_EQ(song->PositionMs(), 0.0);
    song->SetPositionMs(5000);
    EXPECT_LT(song->PositionMs(), song->LengthMs()) << "a position past the end is the last frame";
}

TEST_F(SongSoundTest, PausedSongIsSilentAndHoldsItsPosition) {
    auto song = Open();
    song->Play(300);
    Mix(0.1);
    song->SetPaused(true);
    EXPECT_TRUE(AllSilent(Mix(0.5)));
    // 300 ms at the start plus 100 ms mixed; the half second mixed under the pause adds nothing,
    // and resuming goes on from the very next frame.
    EXPECT_NEAR(song->PositionMs(), 400.0, 1e-9);

    song->SetPaused(false);
    EXPECT_TRUE(SamplesMatch(Mix(0.05), 0, Reference(), Frames(0.4), Frames(0.05)));

    song->Stop();
    EXPECT_TRUE(song->IsPaused());
    EXPECT_DOUBLE_EQ(song->PositionMs(), 0.0);
    EXPECT_TRUE(AllSilent(Mix(0.1)));
    EXPECT_DOUBLE_EQ(song->PositionMs(), 0.0);
}

TEST_F(SongSoundTest, LoopsFromItsEndToItsStartWithoutASeam) {
    auto song = Open();
    song->Play(1900);
    // From 1900 ms, 200 ms of mixing spans the end: the first half comes from the tail, the second
    // from frame 0. The position wraps to 100 rather than counting on to 2100.
    auto mixed = Mix(0.2);
    EXPECT_TRUE(SamplesMatch(mixed, 0, Reference(), Frames(1.9), Frames(0.1)));
    EXPECT_TRUE(SamplesMatch(mixed, Frames(0.1), Reference(), 0, Frames(0.1)));
    EXPECT_NEAR(song->PositionMs(), 100.0, 1e-9);

    Mix(4.0);
    EXPECT_NEAR(song->PositionMs(), 100.0, 1e-6) << "two more whole passes";
}

TEST_F(SongSoundTest, RateTwoPlaysTwiceAsFast) {
    auto song = Open();
    song->Play(0);
    song->SetRate(2.0f);
    auto mixed = Mix(0.5);
    EXPECT_NEAR(song->PositionMs(), 1000.0, 1e-9);
    std::vector<float> everyOther;
    for (std::size_t frame = 0; frame < Frames(0.5); ++frame) {
        // Interleaved stereo puts source frame 2n at float 4n: output frame 10 plays source frame
        // 20, floats 40 and 41. At rate 2 the positions fall on whole source frames, so no
        // in-between values are expected.
        everyOther.push_back(Reference()[frame * 4]);
        everyOther.push_back(Reference()[frame * 4 + 1]);
    }
    EXPECT_TRUE(SamplesMatch(mixed, 0, everyOther, 0, Frames(0.5)));

    song->SetRate(100.0f);
    EXPECT_FLOAT_EQ(song->Rate(), SongSound::MAX_RATE);
}

TEST_F(SongSoundTest, SongAtAnotherRateIsResampledAndTimedAtItsOwnRate) {
    auto result = SongSound::CreateFromFile(TONE);
    ASSERT_TRUE(result.Sound) << result.Error;
    auto& song = *result.Sound;
    EXPECT_DOUBLE_EQ(song.LengthMs(), 1000.0);
    const auto reference = DecodeReference(TONE);

    song.Play(0);
    auto mixed = Mix(0.5);
    EXPECT_NEAR(song.PositionMs(), 500.0, 1e-6);
    // Every 160 output frames (48 kHz) fall on a whole source frame (147 at 44.1 kHz).
    for (std::size_t k = 0; k * 160 < Frames(0.5); ++k)
        ASSERT_NEAR(mixed[k * 160 * 2], reference[k * 147 * 2], 1e-4) << "at output frame " << k * 160;
    for (std::size_t i = 0; i < mixed.size(); i += 2)
        ASSERT_EQ(mixed[i], mixed[i + 1]) << "mono plays on both sides";
    // The comparisons above would also pass if both sides were silent; this rules that out.
    EXPECT_GT(*std::max_element(mixed.begin(), mixed.end()), 0.3f);
}

TEST_F(SongSoundTest, GroupPauseHoldsTheSongAndMuteLetsItRunUnheard) {
    ChannelGroup group = AudioEngine::GetChannelGroup("Music");
    EXPECT_EQ(AudioEngine::GetChannelGroup("Music"), group);
    EXPECT_EQ(group.Name(), "Music");
    auto song = Open(SWEEP, group);
    song->Play(0);
    Mix(0.1);

    group.SetPaused(true);
    EXPECT_TRUE(AllSilent(Mix(0.1)));
    EXPECT_NEAR(song->PositionMs(), 100.0, 1e-9);
    group.SetPaused(false);

    // Volume changes, muting included, ramp in over one block so they never click.
    const double block = AudioFormat::BLOCK_FRAMES / double(AudioFormat::SAMPLE_RATE);
    group.SetMuted(true);
    Mix(block);
    EXPECT_TRUE(AllSilent(Mix(0.1)));
    // Pausing the group held the position at 100 ms, but muting lets it advance: the ramp block
    // and another 0.1 s have been counted.
    EXPECT_NEAR(song->PositionMs(), 200.0 + block * 1000, 1e-9);
    group.SetMuted(false);

    group.SetVolume(0.5f);
    Mix(block);
    // Song time used so far: 0.1 s audible, 0.1 s muted, one block fading to mute and one fading
    // up to half volume. A further mix added above has to be counted here too, or the comparison
    // reads the wrong part of the reference.
    std::size_t from = Frames(0.2) + 2 * AudioFormat::BLOCK_FRAMES;
    EXPECT_TRUE(SamplesMatch(Mix(0.1), 0, Reference(), from, Frames(0.1), 0.5f));

    AudioEngine::SetMasterVolume(0.5f);
    Mix(block);
    // Adds the stretch just compared and the master volume's own ramp block. Group and master
    // volumes multiply, 0.5 * 0.5, hence the gain of 0.25.
    from += Frames(0.1) + AudioFormat::BLOCK_FRAMES;
    EXPECT_TRUE(SamplesMatch(Mix(0.1), 0, Reference(), from, Frames(0.1), 0.25f));
}

TEST_F(SongSoundTest, SongFromBytesKeepsThemAliveAfterTheCallerLetsGo) {
    std::string error;
    AudioBytes bytes = ReadAudioBytes(SWEEP, error);
    ASSERT_TRUE(bytes) << error;
    // Watches the buffer without owning it: once the pointer is moved into the song, only what the
    // song holds can keep the bytes alive.
    std::weak_ptr<const std::vector<std::uint8_t>> watch = bytes;
    auto result = SongSound::CreateFromBytes(std::move(bytes));
    ASSERT_TRUE(result.Sound) << result.Error;
    EXPECT_FALSE(watch.expired());
    EXPECT_EQ(AudioEngine::LiveVoices(), 1);

    // Decoding reads the bytes for the whole song, and again after the loop.
    result.Sound->Play(0);
    auto mixed = Mix(2.5);
    EXPECT_TRUE(SamplesMatch(mixed, 0, Reference(), 0, Frames(2.0)));
    EXPECT_TRUE(SamplesMatch(mixed, Frames(2.0), Reference(), 0, Frames(0.5)));

    // The buffer is released as soon as the song goes, while the voice count is read after one
    // more mix.
    result.Sound.reset();
    EXPECT_TRUE(watch.expired());
    Mix(0.01);
    EXPECT_EQ(AudioEngine::LiveVoices(), 0);
}

// A song from a file is read as it plays and holds the file open, so the file replaced
// meanwhile (a new download of the song renamed over it) changes nothing of what plays.
TEST_F(SongSoundTest, SongReadFromItsFilePlaysOnWhenTheFileIsReplaced) {
    TestSupport::TempFolder folder;
    const auto file = folder.Path() / "song.ogg";
    std::filesystem::copy_file(SWEEP, file);
    auto song = Open(file);
    ASSERT_TRUE(song);
    song->Play(0);
    EXPECT_TRUE(SamplesMatch(Mix(0.5), 0, Reference(), 0, Frames(0.5)));

    TestSupport::WriteFile(folder.Path() / "download.tmp", "<html>502 Bad Gateway</html>");
    std::filesystem::rename(folder.Path() / "download.tmp", file);
    // The half second already played leaves 1.5 s of the old song. Looping has to rewind the
    // handle that is already open, as opening the path again would find the HTML page.
    auto mixed = Mix(2.0);
    EXPECT_TRUE(SamplesMatch(mixed, 0, Reference(), Frames(0.5), Frames(1.5)));
    EXPECT_TRUE(SamplesMatch(mixed, Frames(1.5), Reference(), 0, Frames(0.5))) << "and loops";
}

TEST_F(SongSoundTest, DataThatIsNotAPlayableSongFailsCreationCleanly) {
    std::string error;
    AudioBytes song = ReadAudioBytes(SWEEP, error);
    ASSERT_TRUE(song) << error;
    auto bytes = [](std::vector<std::uint8_t> data) {
        return std::make_shared<const std::vector<std::uint8_t>>(data);
    };
    const std::string page = "<html><body><h1>404 Not Found</h1></body></html>";
    std::vector<std::uint8_t> noise(4096);
    for (std::size_t i = 0; i < noise.size(); ++i)
        noise[i] = static_cast<std::uint8_t>(i * 7919 + 13);
    std::vector<std::uint8_t> headOnly(song->begin(), song->begin() + 64);
    // Half of the file ends before a complete page of audio, whereas the three quarters used in
    // the next test are enough to play.
    std::vector<std::uint8_t> noAudioPage(song->begin(), song->begin() + song->size() / 2);
    std::vector<std::uint8_t> oggSignatureOnly{'O', 'g', 'g', 'S'};

    const struct {
        const char* Name;
        AudioBytes Data;
    } cases[] = {
        {"null", nullptr},
        {"empty", bytes({})},
        {"error page", bytes({page.begin(), page.end()})},
        {"noise", bytes(noise)},
        {"cut inside the headers", bytes(headOnly)},
        {"cut before its first whole audio page", bytes(noAudioPage)},
        {"signature only", bytes(oggSignatureOnly)},
    };
    TestSupport::TempFolder folder;
    for (const auto& c : cases) {
        auto result = SongSound::CreateFromBytes(c.Data);
        EXPECT_FALSE(result.Sound) << c.Name;
        EXPECT_FALSE(result.Error.empty()) << c.Name;
        // Null has no file form, but the empty buffer does and goes on as a zero-length file.
        if (!c.Data)
            continue;
        // The same data as a file, which is read as it plays.
        const auto file = folder.Path() / "song.ogg";
        TestSupport::WriteFile(
            file, std::string_view(reinterpret_cast<const char*>(c.Data->data()), c.Data->size()));
        auto fromFile = SongSound::CreateFromFile(file);
        EXPECT_FALSE(fromFile.Sound) << c.Name << " as a file";
        EXPECT_FALSE(fromFile.Error.empty()) << c.Name << " as a file";
    }
    auto missing = SongSound::CreateFromFile(FIXTURES / "no-such-song.ogg");
    EXPECT_FALSE(missing.Sound);
    EXPECT_NE(missing.Error.find("no-such-song.ogg"), std::string::npos) << missing.Error;
    // None of the failed attempts may leave a voice behind in the engine.
    EXPECT_EQ(AudioEngine::LiveVoices(), 0);

    // The bytes passed next are the intact song, so the refusal comes from the stopped engine and
    // not from the data.
    AudioEngine::Shutdown();
    auto stopped = SongSound::CreateFromBytes(song);
    EXPECT_FALSE(stopped.Sound) << "audio is not running";
}

TEST_F(SongSoundTest, SongCutShortAfterItsHeadersPlaysWhatItHasAndLoops) {
    std::string error;
    AudioBytes whole = ReadAudioBytes(SWEEP, error);
    ASSERT_TRUE(whole) << error;
    auto cut = std::make_shared<const std::vector<std::uint8_t>>(whole->begin(),
                                                                 whole->begin() + whole->size() * 3 / 4);
    auto result = SongSound::CreateFromBytes(cut);
    ASSERT_TRUE(result.Sound) << result.Error;
    auto& song = *result.Sound;
    EXPECT_GT(song.LengthMs(), 0.0);
    EXPECT_LT(song.LengthMs(), 2000.0);

    song.Play(0);
    // Longer than the cut song, so the mix runs past the cut and loops at least once.
    auto mixed = Mix(3.0);
    EXPECT_TRUE(std::all_of(mixed.begin(), mixed.end(),
                            [](float s) { return std::isfinite(s) && std::fabs(s) <= 1; }));
    const std::size_t played = Frames(song.LengthMs() / 1000.0) - 64;
    EXPECT_TRUE(SamplesMatch(mixed, 0, Reference(), 0, played)) << "the part that is there plays as it was";
    // The position wraps on the length of the audio present: a song of 1300 ms would stand at 400
    // after two passes.
    EXPECT_NEAR(song.PositionMs(), std::fmod(3000.0, song.LengthMs()), 1e-6);
}

} // namespace
