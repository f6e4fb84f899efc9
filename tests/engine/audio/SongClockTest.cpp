/*
 * Drives songs through the audio engine on a simulated device, whose clock can run fast or slow
 * and whose callbacks can jitter, and holds the song clock to what that device plays. A helper
 * owns the engine and one song, pumps them frame by frame and compares clock and device after each
 * pump. Other tests feed the clock readings by hand or check the device's own block sizes, skew
 * and seeding. The engine is shared by the whole process, so each simulation is shut down before
 * the next one starts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/SimulatedDevice.h"
#include "engine/audio/SongClock.h"
#include "engine/audio/SongSound.h"
#include "tests/engine/audio/AudioTestSupport.h"

using namespace Engine;
using namespace AudioTest;

namespace {

constexpr double FRAME = 1.0 / 60;

// A song on the simulated device, stepped like the frame loop steps audio, with the song
// clock checked against what the device really plays at every frame.
class SimulatedSong {
  public:
    SimulatedSong(const SimulatedDeviceSettings& device, const std::filesystem::path& file) {
        EXPECT_EQ(AudioEngine::Init(AudioMode::Simulated, device), AudioBackend::Simulated);
        auto created = SongSound::CreateFromFile(file);
        EXPECT_TRUE(created.Sound) << created.Error;
        Sound = std::move(created.Sound);
    }
    ~SimulatedSong() {
        // The song has to go first: left to the member's own destructor, it would be destroyed
        // after Shutdown.
        Sound.reset();
        AudioEngine::Shutdown();
    }

    // Steps `seconds` of frames. At each: within one segment the clock never goes back, and
    // whenever the device plays the song it is within `toleranceMs` of what it plays.
    void Run(double seconds, double toleranceMs = 1.0) {
        const int frames = static_cast<int>(std::lround(seconds / FRAME));
        for (int i = 0; i < frames; ++i) {
            AudioEngine::Pump(FRAME);
            const double clock = Sound->HeardMs();
            // A new segment, such as one begun by Play, may start at an earlier position, so
            // readings are compared only while the segment number is unchanged.
            if (Sound->Segment() == m_segment) {
                EXPECT_GE(clock, m_last) << Where();
            }
            m_segment = Sound->Segment();
            m_last = clock;
            double heard = 0;
            // False while the device is not playing the song. Such frames are skipped, and
            // Compared counts the rest so a test can tell that the check really ran.
            if (Sound->DeviceHeardMs(heard)) {
                ++Compared;
                WorstGapMs = std::max(WorstGapMs, std::abs(clock - heard));
                EXPECT_NEAR(clock, heard, toleranceMs) << Where();
            }
        }
    }
    std::string Where() const {
        return "at " + std::to_string(AudioEngine::ClockNow()) + " s, segment " + std::to_string(m_segment);
    }

    std::unique_ptr<SongSound> Sound;
    int Compared = 0;
    double WorstGapMs = 0;

  private:
    std::uint32_t m_segment = 0;
    double m_last = -1e9;
};

struct Device {
    double Ppm;
    double JitterMs;
};
// Skew in parts per million, then jitter in ms. At 1000 ppm the device gains 1 ms each second, so
// in the first 2.6 s run a clock that just counted frames would end 2.6 ms off, past the 1 ms that
// Run allows.
const Device DEVICES[] = {{0, 0}, {0, 4}, {300, 4}, {-300, 4}, {1000, 10}};

TEST(SongClockTest, FollowsTheDeviceWithinAMillisecondThroughLoopsPausesSeeksAndRateChanges) {
    for (const Device& d : DEVICES) {
        SCOPED_TRACE("device " + std::to_string(d.Ppm) + " ppm, " + std::to_string(d.JitterMs) +
                     " ms jitter");
        SimulatedSong song({.Ppm = d.Ppm, .JitterMs = d.JitterMs, .Seed = 7}, TONE); // 1 s, loops
        song.Sound->Play(0);
        song.Run(2.6);
        EXPECT_GT(song.Sound->HeardMs(), 2500.0) << "counted on through the loops, never wrapped";

        song.Sound->SetPaused(true);
        song.Run(0.5);
        const double paused = song.Sound->HeardMs();
        song.Run(0.5);
        EXPECT_DOUBLE_EQ(song.Sound->HeardMs(), paused) << "a paused song holds still";
        song.Sound->SetPaused(false);
        song.Run(1.0);

        song.Sound->Play(300); // a continue: a new segment from the eaten tile
        song.Run(1.0);
        EXPECT_NEAR(song.Sound->HeardMs(), 1300.0, 30.0);

        song.Sound->SetRate(1.5f);
        song.Run(1.0);
        song.Sound->SetRate(0.75f);
        song.Run(1.0);
        // The unpaused runs add up to 396 frames, so this fails if the device comparison was
        // largely skipped.
        EXPECT_GT(song.Compared, 300);
    }
}

TEST(SongClockTest, AStalledDeviceLeadsByNoMoreThanItHeldAndIsCaughtUpWithinHalfASecond) {
    SimulatedSong song({.Ppm = 300, .JitterMs = 4, .Seed = 3}, SWEEP);
    song.Sound->Play(0);
    song.Run(0.5);
    SimulatedDevice* device = AudioEngine::Simulation();
    ASSERT_NE(device, nullptr);
    const double stallAt = device->Now();
    device->Stall(stallAt, 0.2);
    // What the device can hold: its largest block and its output latency.
    const double heldMs = SimulatedDevice::PERIOD_MS + 4 + SimulatedDevice::OUTPUT_LATENCY_MS;
    // A 10 ms block, 4 ms of jitter and 10 ms of latency make 24 ms, the gap allowed during the
    // stall and the recovery.
    song.Run(0.2, heldMs);
    EXPECT_GT(song.WorstGapMs, 5.0) << "the clock cannot know of the stall at once";
    song.Run(0.5, heldMs);
    // Drops the gap seen during the stall, so the last run measures the recovered clock alone.
    song.WorstGapMs = 0;
    song.Run(0.5);
    EXPECT_LE(song.WorstGapMs, 1.0) << "caught up by half a second after the stall";
}

// The first update starts the clock at 1000 ms; 0.1 s later, at 1000 ms per second, it expects
// 1100. A reading of 1085 is 15 ms off, but a correction may take at most a tenth of the 100 ms
// run, so the clock goes to 1090. A reading of 1020 is 80 ms off and is taken whole. With a rate
// of 0 the clock may move forward to the reading but not back.
TEST(SongClockTest, SlewsSmallErrorsSnapsLargeOnesAndStartsEachSegmentAtItsReading) {
    const struct {
        const char* What;
        HeardReading Next;
        double Expected;
    } cases[] = {
        // Started at 1000 ms, then 100 ms later at 1 ms per ms, the reading:
        {"on time", {1, 1100.0, 1000.0}, 1100.0},
        {"2 ms late: a tenth of the 100 ms run", {1, 1098.0, 1000.0}, 1098.0},
        {"15 ms late: a tenth of the run", {1, 1085.0, 1000.0}, 1090.0},
        {"15 ms early: a tenth of the run", {1, 1115.0, 1000.0}, 1110.0},
        {"80 ms late: snapped", {1, 1020.0, 1000.0}, 1020.0},
        {"a new segment", {2, 40.0, 1000.0}, 40.0},
        {"held still, behind: held", {1, 990.0, 0.0}, 1000.0},
        {"held still, ahead: caught up", {1, 1003.0, 0.0}, 1003.0},
    };
    for (const auto& c : cases) {
        SongClock clock;
        clock.Update(10.0, {1, 1000.0, 1000.0});
        EXPECT_NEAR(clock.Update(10.1, c.Next), c.Expected, 1e-9) << c.What;
    }
}

TEST(SongClockTest, AClockSummedFromFrameStepsInFloatWouldDriftOffTheDevice) {
    // Ten minutes of frames at the nominal rate, as a float sum and as the device plays.
    SimulatedSong song({.Ppm = 0, .JitterMs = 0, .Seed = 1}, SWEEP);
    song.Sound->Play(0);
    float summed = 0;
    double worstFloat = 0;
    for (int i = 0; i < 60 * 60 * 10; ++i) {
        AudioEngine::Pump(FRAME);
        // Floats near 600,000 are 0.0625 apart, so a step of 16.667 ms is rounded on each
        // addition, and over 36,000 frames the roundings pile up.
        summed += static_cast<float>(FRAME * 1000.0);
        double heard = 0;
        if (song.Sound->DeviceHeardMs(heard) && i % 60 == 0) {
            const double latency = SimulatedDevice::OUTPUT_LATENCY_MS;
            worstFloat = std::max(worstFloat, std::abs(summed - latency - heard));
            EXPECT_NEAR(song.Sound->HeardMs(), heard, 1.0);
        }
    }
    EXPECT_GT(worstFloat, 2.0) << "the float sum drifts by more than the clock may";
}

TEST(SimulatedDeviceTest, PlaysOnItsOwnSkewedClockInSeededJitteredCallbacks) {
    const auto callbacks = [](const SimulatedDeviceSettings& settings) {
        EXPECT_EQ(AudioEngine::Init(AudioMode::Simulated, settings), AudioBackend::Simulated);
        std::vector<std::size_t> sizes;
        AudioEngine::SetSink([&sizes](const float*, std::size_t frames) { sizes.push_back(frames); });
        for (int i = 0; i < 600; ++i)
            AudioEngine::Pump(FRAME);
        const double heard = AudioEngine::Simulation()->HeardOutputFrame(10.0);
        AudioEngine::Shutdown();
        return std::make_pair(sizes, heard);
    };
    const auto [plain, plainHeard] = callbacks({.Ppm = 0, .JitterMs = 0, .Seed = 1});
    ASSERT_FALSE(plain.empty());
    for (std::size_t frames : plain)
        EXPECT_EQ(frames, 480u) << "10 ms blocks";
    EXPECT_NEAR(plainHeard, 480000 - 480, 1e-6) << "10 s less the 10 ms output latency";

    const auto [fast, fastHeard] = callbacks({.Ppm = 300, .JitterMs = 4, .Seed = 1});
    // The latency is a time, not a frame count: 9.99 s are heard at 48,000 * 1.0003 frames a
    // second.
    EXPECT_NEAR(fastHeard, (480000 - 480) * 1.0003, 1e-6);
    EXPECT_EQ(callbacks({.Ppm = 300, .JitterMs = 4, .Seed = 1}).first, fast) << "one seed, one run";
    EXPECT_NE(callbacks({.Ppm = 300, .JitterMs = 4, .Seed = 2}).first, fast);
    for (std::size_t frames : fast) {
        // 4 ms of jitter is 192 frames at 48 kHz, so a block holds 480 frames give or take 192.
        EXPECT_GE(frames, 288u);
        EXPECT_LE(frames, 672u);
    }
}

} // namespace
