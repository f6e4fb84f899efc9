#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "game/gameplay/CatFeedback.h"
#include "game/records/SongKey.h"
#include "game/startup/GameBoot.h"
#include "tests/support/GameHarness.h"

using namespace Quillfen::Purrvale;

namespace {

TEST(SongKey, NamesTheKeyOfASignatureAndTunesTheChimesToItsPentatonicScale) {
    struct Case {
        int Sharps;
        bool Minor;
        const char* Name;
        // Semitones from C: the key's own major pentatonic, or its relative major's.
        int Shift;
    };
    const Case cases[] = {
        {0, false, "C", 0},    {0, true, "Am", 0},    {4, false, "E", 4},   {1, true, "Em", -5},
        {-1, true, "Dm", 5},   {-2, false, "Bb", -2}, {6, false, "F#", -6}, {5, true, "G#m", -1},
        {-7, false, "Cb", -1}, {7, true, "A#m", 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SongKey::FromKeySignature(c.Sharps, c.Minor), c.Name);
        EXPECT_EQ(SongKey::ShiftFromC(c.Name), c.Shift) << c.Name;
    }
    EXPECT_EQ(SongKey::FromKeySignature(8, false), "");
    for (const char* notAKey : {"", "H", "c", "Cmaj", "C##", "Am7", "m"})
        EXPECT_EQ(SongKey::ShiftFromC(notAKey), std::nullopt) << notAKey;
}

// The frequency with the most energy between 300 Hz and 3 kHz in one channel of a
// stretch of interleaved stereo, found by scanning a windowed DFT and refining the peak.
double StrongestFrequency(const std::vector<float>& stereo, std::size_t fromFrame, std::size_t frames) {
    const double rate = Engine::AudioFormat::SAMPLE_RATE;
    auto power = [&](double hz) {
        double re = 0, im = 0;
        for (std::size_t i = 0; i < frames; ++i) {
            const double window = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * i / (frames - 1));
            const double sample = stereo[2 * (fromFrame + i)] * window;
            const double phase = 2 * std::numbers::pi * hz * i / rate;
            re += sample * std::cos(phase);
            im -= sample * std::sin(phase);
        }
        return re * re + im * im;
    };
    double best = 0, bestPower = -1;
    for (double hz = 300; hz <= 3000; hz += 4) {
        if (const double p = power(hz); p > bestPower)
            best = hz, bestPower = p;
    }
    for (double step : {1.0, 0.25}) {
        const double around = best;
        for (double hz = around - 4 * step; hz <= around + 4 * step; hz += step) {
            if (const double p = power(hz); p > bestPower)
                best = hz, bestPower = p;
        }
    }
    return best;
}

// The game's managers booted headless, with the game's own sound bank on the headless
// audio backend, whose mix the test listens to.
class EatChimeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Game = std::make_unique<Quillfen::GameHarness>(
            Quillfen::HarnessSettings{.Boot = [](Quillfen::Application&, std::string& error) {
                Engine::AudioEngine::Init(Engine::AudioMode::Headless);
                return Quillfen::GameBoot::Boot(error);
            }});
    }
    void TearDown() override {
        Game.reset();
        Engine::AudioEngine::Shutdown();
    }
    std::unique_ptr<Quillfen::GameHarness> Game;
};

// The first bite as the game's bank plays it and the mixer renders it, for a song in `key`.
double FirstBitePitch(Quillfen::GameHarness& game, const std::string& key) {
    std::vector<float> heard;
    Engine::AudioEngine::SetSink([&heard](const float* samples, std::size_t frames) {
        heard.insert(heard.end(), samples, samples + 2 * frames);
    });
    Mewtune::CatFeedback feedback;
    feedback.SetSongKey(key);
    feedback.PlayEatSound();
    game.StepSeconds(0.25);
    Engine::AudioEngine::SetSink(nullptr);
    // Past the strike, where the bar rings at its pitch.
    const std::size_t from = Engine::AudioFormat::SAMPLE_RATE / 50;
    const std::size_t frames = 4096;
    if (heard.size() < 2 * (from + frames))
        return 0;
    return StrongestFrequency(heard, from, frames);
}

TEST_F(EatChimeTest, TheBitesSoundInTheSongsKeyAndInCWithoutOne) {
    const double c6 = 1046.5;
    struct Case {
        const char* Key;
        double Hz;
    };
    // The first bite is the scale's first step: C, or the tonic of the key's major pentatonic.
    const Case cases[] = {{"", c6},
                          {"not a key", c6},
                          {"Am", c6},
                          {"E", c6 * std::exp2(4 / 12.0)},
                          {"Em", c6 * std::exp2(-5 / 12.0)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Key);
        const double hz = FirstBitePitch(*Game, c.Key);
        // Within a sixth of a semitone.
        EXPECT_NEAR(std::log2(hz / c.Hz) * 12, 0.0, 1.0 / 6) << hz << " Hz, expected " << c.Hz;
    }
}

} // namespace
