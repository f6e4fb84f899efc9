#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/EventBank.h"
#include "engine/audio/SongSound.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "tests/engine/audio/AudioTestSupport.h"
#include "tests/support/base/TempFolder.h"
#include "tests/support/base/TestFiles.h"

using namespace Engine;
using namespace AudioTest;
using TestSupport::WriteFile;

namespace {

constexpr std::size_t RAMP_FRAMES = 4800; // 0.1 s at 48 kHz

// A bank in a folder of its own, with clips that tell themselves apart by their samples:
//   ramp.wav  float stereo 48 kHz, 0.1 s, left rising from 0.1, right its negative
//   half.wav  16-bit mono 24 kHz, 0.1 s, a steady 0.5
//   loud.wav  float stereo 48 kHz, 0.2 s, full scale
class EventTest : public HeadlessAudioTest {
  protected:
    void SetUp() override {
        HeadlessAudioTest::SetUp();
        Log::SetEnabled(true);
        for (std::size_t n = 0; n < RAMP_FRAMES; ++n) {
            // On 16-bit steps, which is what a clip keeps of any file.
            const float value =
                std::round((0.1f + 0.4f * static_cast<float>(n) / RAMP_FRAMES) * AudioClip::FULL_SCALE) /
                AudioClip::FULL_SCALE;
            m_ramp.push_back(value);
            m_ramp.push_back(-value);
        }
        WriteWav(Folder() / "ramp.wav", m_ramp, 2, 48000);
        WriteWav(Folder() / "half.wav", std::vector<float>(2400, 0.5f), 1, 24000, true);
        WriteWav(Folder() / "loud.wav", std::vector<float>(Frames(0.2) * 2, 1.0f), 2, 48000);
        WriteFile(Folder() / "garbage.wav", "<html>502 Bad Gateway</html>");
        std::filesystem::copy_file(SWEEP, Folder() / "sweep.ogg");
        WriteFile(Folder() / "bank.json", R"({
            "event:/Test/ramp": {"Clips": ["ramp.wav"]},
            "event:/Test/half": {"Clips": ["half.wav"], "Volume": 0.5},
            "event:/Test/pick": {"Clips": ["ramp.wav", "half.wav"]},
            "event:/Test/loud": {"Clips": ["loud.wav"]},
            "event:/Test/song": {"Clips": ["sweep.ogg"], "Volume": 0.5},
            "event:/Test/missing_file": {"Clips": ["nope.wav"]},
            "event:/Test/garbage": {"Clips": ["garbage.wav"]},
            "event:/Test/escape": {"Clips": ["../ramp.wav"]},
            "event:/Test/absolute": {"Clips": ["/etc/passwd"]},
            "event:/Test/not_a_record": "ramp.wav",
            "event:/Test/no_clips": {"Volume": 1},
            "event:/Test/partly": {"Clips": ["nope.wav", "ramp.wav"]}
        })");
        ASSERT_TRUE(AudioEngine::LoadBank(Folder() / "bank.json"));
    }

    const std::vector<float>& Ramp() const { return m_ramp; }
    const std::filesystem::path& Folder() const { return m_folder.Path(); }

  private:
    TestSupport::TempFolder m_folder;
    std::vector<float> m_ramp;
};

TEST_F(EventTest, OneShotPlaysItsClipOnceAtTheEventVolume) {
    AudioEngine::PlayOneShot("event:/Test/half");
    auto mixed = Mix(0.2);
    // Resampled from 24 kHz: a steady 0.5 stays 0.5; the last frame fades to silence.
    for (std::size_t frame = 0; frame < Frames(0.1) - 2; ++frame) {
        ASSERT_FLOAT_EQ(mixed[frame * 2], 0.25f) << frame;
        ASSERT_FLOAT_EQ(mixed[frame * 2 + 1], 0.25f) << frame;
    }
    EXPECT_TRUE(AllSilent({mixed.begin() + Frames(0.1) * 2, mixed.end()}));
    EXPECT_EQ(AudioEngine::LiveVoices(), 0);

    AudioEngine::PlayOneShot("event:/Test/song");
    // A clip keeps 16-bit samples: within a step of the decoder's floats.
    EXPECT_TRUE(
        SamplesMatch(Mix(0.5), 0, DecodeReference(SWEEP), 0, Frames(0.5), 0.5f, 1.0f / AudioClip::FULL_SCALE))
        << "an Ogg Vorbis clip";
}

TEST_F(EventTest, InstanceStartRestartsFromTheBeginning) {
    EventInstance instance = AudioEngine::CreateInstance("event:/Test/ramp");
    ASSERT_TRUE(instance.IsValid());
    EXPECT_FALSE(instance.IsPlaying()) << "made, not started";

    instance.Start();
    EXPECT_TRUE(instance.IsPlaying());
    EXPECT_TRUE(SamplesMatch(Mix(0.05), 0, Ramp(), 0, Frames(0.05)));
    // Half of the clip is still to come here. If the old playback went on beside the new one, the
    // two would add up and the match would fail.
    instance.Start();
    EXPECT_TRUE(SamplesMatch(Mix(0.03), 0, Ramp(), 0, Frames(0.03))) << "from the start, and only once";
    EXPECT_EQ(AudioEngine::LiveVoices(), 1);

    // With the 0.03 s above this makes 0.13 s since the restart, longer than the 0.1 s clip.
    Mix(0.1);
    EXPECT_FALSE(instance.IsPlaying()) << "played to its end";
    instance.Start();
    EXPECT_TRUE(instance.IsPlaying());
    EXPECT_TRUE(SamplesMatch(Mix(0.01), 0, Ramp(), 0, Frames(0.01)));
}

TEST_F(EventTest, InstanceStopsAtOnceAndReleaseLeavesItInvalid) {
    EventInstance instance = AudioEngine::CreateInstance("event:/Test/ramp");
    instance.Start();
    Mix(0.01);
    instance.Stop();
    EXPECT_FALSE(instance.IsPlaying());
    EXPECT_TRUE(AllSilent(Mix(0.01)));

    instance.Start();
    EXPECT_TRUE(SamplesMatch(Mix(0.01), 0, Ramp(), 0, Frames(0.01)));
    instance.Release();
    EXPECT_FALSE(instance.IsValid());
    EXPECT_FALSE(instance.IsPlaying());
    EXPECT_TRUE(AllSilent(Mix(0.01)));
    // Starting a released instance must do nothing, rather than bring the sound back.
    instance.Start();
    EXPECT_TRUE(AllSilent(Mix(0.01)));

    EventInstance moved = AudioEngine::CreateInstance("event:/Test/ramp");
    moved.Start();
    EventInstance owner = std::move(moved);
    // Ownership went to the other instance, so this call must not stop what that one plays.
    moved.Stop();
    EXPECT_TRUE(owner.IsPlaying()) << "the moved-from instance no longer reaches the sound";
}

TEST_F(EventTest, MissingPathDoesNothingAndIsLoggedOnce) {
    testing::internal::CaptureStderr();
    AudioEngine::PlayOneShot("event:/Test/nowhere");
    AudioEngine::PlayOneShot("event:/Test/nowhere");
    EventInstance instance = AudioEngine::CreateInstance("event:/Test/nowhere");
    instance.Start();
    const std::string log = testing::internal::GetCapturedStderr();

    EXPECT_FALSE(instance.IsValid());
    EXPECT_FALSE(instance.IsPlaying());
    EXPECT_TRUE(AllSilent(Mix(0.05)));
    EXPECT_EQ(AudioEngine::LiveVoices(), 0);
    std::size_t mentions = 0;
    for (auto at = log.find("event:/Test/nowhere"); at != std::string::npos;
         at = log.find("event:/Test/nowhere", at + 1))
        ++mentions;
    EXPECT_EQ(mentions, 1u) << log;
}

TEST_F(EventTest, SeveralClipsArePickedAtRandomFromTheRunsGenerator) {
    auto picks = [this] {
        std::string heard;
        for (int i = 0; i < 16; ++i) {
            AudioEngine::PlayOneShot("event:/Test/pick");
            // 0.15 s outlasts either clip, so each pick has ended before the next begins and the
            // first sample belongs to one clip alone.
            const float first = Mix(0.15)[0];
            // The ramp opens at 0.1 and the other clip at exactly 0.5, so one sample names the
            // clip. Silence or both at once gives a question mark.
            heard += first == Ramp()[0] ? 'r' : first == 0.5f ? 'h' : '?';
        }
        return heard;
    };
    Random::Seed(7);
    const std::string first = picks();
    EXPECT_NE(first.find('r'), std::string::npos) << first;
    EXPECT_NE(first.find('h'), std::string::npos) << first;
    EXPECT_EQ(first.find('?'), std::string::npos) << first;
    // Seeding again replays the same numbers, so the picks can repeat only if they are drawn from
    // this generator.
    Random::Seed(7);
    EXPECT_EQ(picks(), first) << "a seeded run picks the same clips";
}

TEST_F(EventTest, BankLeavesOutWhatItCannotUse) {
    const struct {
        const char* Path;
        bool Loaded;
    } cases[] = {
        {"event:/Test/ramp", true},          {"event:/Test/partly", true},
        {"event:/Test/missing_file", false}, {"event:/Test/garbage", false},
        {"event:/Test/escape", false},       {"event:/Test/absolute", false},
        {"event:/Test/not_a_record", false}, {"event:/Test/no_clips", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AudioEngine::HasEvent(c.Path), c.Loaded) << c.Path;

    AudioEngine::PlayOneShot("event:/Test/partly");
    EXPECT_TRUE(SamplesMatch(Mix(0.05), 0, Ramp(), 0, Frames(0.05))) << "the clip that loaded plays";
}

TEST_F(EventTest, UnreadableBankLeavesTheBankInForce) {
    WriteFile(Folder() / "broken.json", R"({"event:/Test/other": {"Clips": ["ramp.wav"]})");
    WriteFile(Folder() / "list.json", R"(["event:/Test/other"])");
    for (const char* file : {"broken.json", "list.json", "absent.json"}) {
        EXPECT_FALSE(AudioEngine::LoadBank(Folder() / file)) << file;
        EXPECT_TRUE(AudioEngine::HasEvent("event:/Test/ramp")) << file;
        EXPECT_FALSE(AudioEngine::HasEvent("event:/Test/other")) << file;
    }
}

TEST_F(EventTest, ReplacingTheBankLetsPlayingClipsFinish) {
    AudioEngine::PlayOneShot("event:/Test/ramp");
    Mix(0.02);
    WriteFile(Folder() / "other.json", R"({"event:/Test/other": {"Clips": ["half.wav"]}})");
    ASSERT_TRUE(AudioEngine::LoadBank(Folder() / "other.json"));
    EXPECT_FALSE(AudioEngine::HasEvent("event:/Test/ramp"));
    EXPECT_TRUE(SamplesMatch(Mix(0.05), 0, Ramp(), Frames(0.02), Frames(0.05)));
}

TEST_F(EventTest, EndedOneShotsGiveTheirVoicesBack) {
    for (int i = 0; i < AudioFormat::MAX_VOICES * 3; ++i) {
        AudioEngine::PlayOneShot("event:/Test/half");
        ASSERT_FLOAT_EQ(Mix(0.11)[0], 0.25f) << "one-shot " << i;
    }
    EXPECT_EQ(AudioEngine::LiveVoices(), 0);

    testing::internal::CaptureStderr();
    for (int i = 0; i < AudioFormat::MAX_VOICES + 8; ++i)
        AudioEngine::PlayOneShot("event:/Test/half");
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(AudioEngine::LiveVoices(), AudioFormat::MAX_VOICES) << "the rest are dropped";
}

TEST_F(EventTest, LimiterKeepsManyLoudVoicesUnderFullScale) {
    for (int i = 0; i < 16; ++i)
        AudioEngine::PlayOneShot("event:/Test/loud");
    auto mixed = Mix(0.1);
    float peak = 0;
    for (float s : mixed)
        peak = std::max(peak, std::fabs(s));
    EXPECT_LE(peak, 1.0f);
    EXPECT_GT(peak, 0.9f) << "limited, not silenced";

    // Once the loud voices end, the gain recovers and a quiet sound is heard as it is.
    Mix(3.0);
    AudioEngine::PlayOneShot("event:/Test/ramp");
    EXPECT_TRUE(SamplesMatch(Mix(0.05), 0, Ramp(), 0, Frames(0.05)));
}

// A bank whose events name the scenes that play them, beside one of every scene.
void WriteSceneBank(const std::filesystem::path& file) {
    WriteFile(file, R"({
        "event:/Test/everywhere": {"Clips": ["half.wav"], "Volume": 0.5},
        "event:/Test/game": {"Clips": ["ramp.wav"], "Scenes": ["Game"]},
        "event:/Test/result": {"Clips": ["half.wav"], "Scenes": ["Result", "Shop"]}
    })");
}

// Switching scenes lets go of the old scene's sounds at once (a new play of one does nothing,
// an instance of one is no longer valid, a voice already sounding finishes) and holds the
// new scene's; an event of every scene stays throughout.
TEST_F(EventTest, OnlyTheHeldScenesSoundsPlay) {
    WriteSceneBank(Folder() / "scenes.json");
    ASSERT_TRUE(AudioEngine::LoadBank(Folder() / "scenes.json"));
    EXPECT_TRUE(AudioEngine::IsEventHeld("event:/Test/everywhere"));
    EXPECT_FALSE(AudioEngine::IsEventHeld("event:/Test/game"));
    EXPECT_TRUE(AudioEngine::HasEvent("event:/Test/game")) << "named, only not held";

    AudioEngine::HoldScenes({"Game"});
    EventInstance gameInstance = AudioEngine::CreateInstance("event:/Test/game");
    ASSERT_TRUE(gameInstance.IsValid());
    AudioEngine::PlayOneShot("event:/Test/game");
    EXPECT_TRUE(SamplesMatch(Mix(0.02), 0, Ramp(), 0, Frames(0.02)));

    const std::size_t unheld = AudioEngine::UnheldEventRequests();
    testing::internal::CaptureStderr();
    AudioEngine::HoldScenes({"Result"});
    AudioEngine::PlayOneShot("event:/Test/game");
    EXPECT_FALSE(gameInstance.IsValid());
    gameInstance.Start();
    EXPECT_TRUE(SamplesMatch(Mix(0.03), 0, Ramp(), Frames(0.02), Frames(0.03)))
        << "the voice already sounding finishes, and nothing more of the scene let go plays";
    Mix(0.1);
    AudioEngine::PlayOneShot("event:/Test/result");
    AudioEngine::PlayOneShot("event:/Test/game");
    EXPECT_FLOAT_EQ(Mix(0.05)[0], 0.5f) << "the new scene's event, alone";
    EXPECT_NE(testing::internal::GetCapturedStderr().find("event:/Test/game"), std::string::npos);
    EXPECT_EQ(AudioEngine::UnheldEventRequests() - unheld, 2u);
    EXPECT_TRUE(AudioEngine::IsEventHeld("event:/Test/everywhere"));

    AudioEngine::HoldScenes({EventBank::ALL_SCENES});
    for (const char* path : {"event:/Test/everywhere", "event:/Test/game", "event:/Test/result"})
        EXPECT_TRUE(AudioEngine::IsEventHeld(path)) << path;
}

// A scene's sounds are decoded on a worker, on a bank still loading too; an event asked for
// before they are done waits for them rather than playing nothing.
TEST_F(EventTest, ASceneHeldWhileItsSoundsDecodePlaysThemWhenAsked) {
    WriteSceneBank(Folder() / "scenes.json");
    AudioEngine::LoadBankInBackground(Folder() / "scenes.json");
    AudioEngine::HoldScenes({"Game"});
    AudioEngine::PlayOneShot("event:/Test/game");
    EXPECT_TRUE(SamplesMatch(Mix(0.05), 0, Ramp(), 0, Frames(0.05)));
    EXPECT_EQ(AudioEngine::UnheldEventRequests(), 0u);
}

// The first output frame with sound in it, or -1.
long FirstSound(const std::vector<float>& stereo) {
    for (std::size_t i = 0; i < stereo.size(); ++i)
        if (stereo[i] != 0.0f)
            return static_cast<long>(i / 2);
    return -1;
}

TEST_F(EventTest, ACuedOneShotStartsOnTheSampleWhereTheSongPlaysItsMoment) {
    // The song plays unheard (volume 0) so the one-shot is all the mix holds.
    auto created = SongSound::CreateFromFile(SWEEP);
    ASSERT_TRUE(created.Sound) << created.Error;
    SongSound& song = *created.Sound;
    song.SetVolume(0.0f);
    song.Play(0);
    Mix(0.05); // its volume ramps down over a block
    const struct {
        const char* Name;
        float Tempo;
        double CueMs;
        bool Pause;
        bool JumpAfter;
        double Expected; // output frames after the song starts from 500 ms
    } cases[] = {
        {"full speed, 300 ms ahead", 1.0f, 800, false, false, 14400},
        // Within the copies overlap-add plays, a little before its nominal place.
        {"half speed: about twice as far", 0.5f, 800, false, false, 28800 - 400},
        {"a moment already played", 1.0f, 400, false, false, 0},
        {"the song jumped elsewhere since", 1.0f, 1500, false, true, 0},
        {"a paused song holds it no longer than the longest wait", 1.0f, 800, true, false,
         (VoiceCue::MAX_WAIT_FRAMES / 512) * 512.0},
    };
    for (const auto& c : cases) {
        song.SetTempo(c.Tempo);
        song.Play(500);
        if (c.Pause)
            song.SetPaused(true);
        const VoiceCue cue = song.CueAt(c.CueMs);
        if (c.JumpAfter)
            song.Play(200);
        AudioEngine::PlayOneShot("event:/Test/half", 1.0f, cue);
        const std::vector<float> mixed = Mix(1.0);
        EXPECT_NEAR(static_cast<double>(FirstSound(mixed)), c.Expected, c.Tempo < 1 ? 400.0 : 1.0) << c.Name;
        Mix(0.2); // the clip plays out
    }
    // Without a song to wait for, a cue is no cue.
    AudioEngine::PlayOneShot("event:/Test/half", 1.0f, VoiceCue{});
    EXPECT_EQ(FirstSound(Mix(0.1)), 0);
}

} // namespace
