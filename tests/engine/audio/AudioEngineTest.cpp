#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/SongSound.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "tests/engine/audio/AudioTestSupport.h"

using namespace Engine;
using namespace AudioTest;

namespace {

using AudioEngineTest = HeadlessAudioTest;

// Chooses SDL's audio driver for one test, as a machine without sound hardware would.
class AudioDriver {
  public:
    explicit AudioDriver(const char* driver) {
        if (const char* previous = std::getenv("SDL_AUDIODRIVER"))
            m_previous = previous;
        setenv("SDL_AUDIODRIVER", driver, 1);
    }
    ~AudioDriver() {
        m_previous ? setenv("SDL_AUDIODRIVER", m_previous->c_str(), 1) : unsetenv("SDL_AUDIODRIVER");
    }
    AudioDriver(const AudioDriver&) = delete;
    AudioDriver& operator=(const AudioDriver&) = delete;

  private:
    std::optional<std::string> m_previous;
};

TEST_F(AudioEngineTest, HeadlessPumpMixesTheRoundedTotalOfItsSteps) {
    const struct {
        double Step;
        int Steps;
        std::uint64_t Frames;
    } cases[] = {
        {1.0 / 60, 60, 48000},   // 800 a frame
        {1.0 / 3, 3, 48000},     // 16000 each, no drift
        {1.0 / 144, 144, 48000}, // 333.33…: 333 or 334 a frame, 48000 in all
        {0.00001, 10, 5},        // 0.48 frames a step still adds up
        {0.0, 5, 0},
        {-1.0, 5, 0},
    };
    for (const auto& c : cases) {
        AudioEngine::Init(AudioMode::Headless);
        std::uint64_t heard = 0;
        AudioEngine::SetSink([&heard](const float*, std::size_t frames) {
            EXPECT_LE(frames, std::size_t(AudioFormat::BLOCK_FRAMES));
            heard += frames;
        });
        for (int i = 0; i < c.Steps; ++i)
            AudioEngine::Pump(c.Step);
        EXPECT_EQ(AudioEngine::MixedFrames(), c.Frames) << c.Step;
        EXPECT_EQ(heard, c.Frames) << c.Step;
    }
}

TEST_F(AudioEngineTest, FrameLoopAdvancesHeadlessAudioWithItsClock) {
    FrameLoop::Reset();
    auto result = SongSound::CreateFromFile(SWEEP);
    ASSERT_TRUE(result.Sound) << result.Error;
    result.Sound->Play(0);
    for (int i = 0; i < 30; ++i)
        FrameLoop::Step(1.0 / 60);
    EXPECT_EQ(AudioEngine::MixedFrames(), 24000u);
    EXPECT_NEAR(result.Sound->PositionMs(), 500.0, 1e-9);

    AudioEngine::Shutdown();
    FrameLoop::Step(1.0 / 60);
    EXPECT_EQ(AudioEngine::MixedFrames(), 24000u) << "a stopped engine leaves the frame loop";
    result.Sound->Play(100);
    FrameLoop::Step(1.0 / 60);
    EXPECT_DOUBLE_EQ(result.Sound->PositionMs(), 100.0)
        << "a song outliving the engine stays where it was put";
    FrameLoop::Reset();
}

TEST(AudioBackendTest, DeviceMixesOnItsOwnThread) {
    // Must come before Init, which needs the variable already set, and as a local it outlives the
    // Shutdown at the end.
    AudioDriver dummy("dummy"); // a device that plays into nothing, on SDL's audio thread
    ASSERT_EQ(AudioEngine::Init(AudioMode::Device), AudioBackend::Device);
    auto result = SongSound::CreateFromFile(SWEEP);
    ASSERT_TRUE(result.Sound) << result.Error;
    result.Sound->Play(0);
    // The position moves on another thread, so the test polls for it; the deadline turns a stalled
    // device into a failure instead of a hang.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (result.Sound->PositionMs() < 100 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        AudioEngine::Pump(0.005);
    }
    EXPECT_GE(result.Sound->PositionMs(), 100.0);
    result.Sound.reset();
    AudioEngine::Shutdown();
}

TEST(AudioBackendTest, UnusableDeviceFallsBackToSilenceOnTheRealClockAndSaysSoOnce) {
    AudioDriver missing("no-such-driver");
    testing::internal::CaptureStderr();
    const AudioBackend backend = AudioEngine::Init(AudioMode::Device);
    auto result = SongSound::CreateFromFile(SWEEP);
    // Capturing ends before the first assertion, since an ASSERT that returns early would leave
    // stderr redirected.
    const std::string log = testing::internal::GetCapturedStderr();

    EXPECT_EQ(backend, AudioBackend::Silent);
    const std::string notice = "playing silently";
    ASSERT_NE(log.find(notice), std::string::npos) << log;
    // The first and last match being the same place means the notice appears exactly once.
    EXPECT_EQ(log.find(notice), log.rfind(notice)) << log;

    ASSERT_TRUE(result.Sound) << result.Error;
    result.Sound->Play(0);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // Zero seconds are passed, yet the position must move: this backend follows the 20 ms that
    // really went by.
    AudioEngine::Pump(0);
    EXPECT_GT(result.Sound->PositionMs(), 10.0) << "time passes as if heard";
    result.Sound.reset();
    AudioEngine::Shutdown();
}

} // namespace
