#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "engine/audio/AudioFormat.h"
#include "engine/audio/SongSound.h"
#include "tests/engine/audio/AudioTestSupport.h"

using namespace Engine;
using namespace AudioTest;

namespace {

constexpr double FRAME = 1.0 / 60;
constexpr double RATE = AudioFormat::SAMPLE_RATE;

// Output frames where a click starts: the first loud sample after at least 100 ms of quiet.
std::vector<double> Onsets(const std::vector<float>& stereo) {
    std::vector<double> onsets;
    double lastLoud = -1e9;
    for (std::size_t frame = 0; frame < stereo.size() / 2; ++frame) {
        if (std::abs(stereo[2 * frame]) < 0.1f)
            continue;
        if (static_cast<double>(frame) - lastLoud > 0.1 * RATE)
            onsets.push_back(static_cast<double>(frame));
        lastLoud = static_cast<double>(frame);
    }
    return onsets;
}

class TimeStretchTest : public HeadlessAudioTest {
  public:
    using HeadlessAudioTest::Mix;
};

struct Timing {
    std::vector<double> ErrorsMs; // click heard minus the clock's crossing, output ms
    double MedianMs() const {
        std::vector<double> sorted = ErrorsMs;
        std::sort(sorted.begin(), sorted.end());
        return sorted.empty() ? 1e9 : sorted[sorted.size() / 2];
    }
    double WorstMs() const {
        double worst = 0;
        for (double e : ErrorsMs)
            worst = std::max(worst, std::abs(e));
        return worst;
    }
};

// Plays the plucks song at `tempo` in a section from `fromMs` to `toMs` looped with a lead-in
// from `leadInMs`, stepped like the frame loop. Where the song clock crosses a click's time (interpolated
// inside the frame, as a tile reaches the mouth between frames) is where the game would sound its eat click;
// the recording says where the click of the music really is.
Timing PlayLoopedSection(TimeStretchTest& audio, float tempo, double leadInMs, double fromMs, double toMs,
                         int loops, std::vector<float>& mixed) {
    auto created = SongSound::CreateFromFile(PLUCKS);
    EXPECT_TRUE(created.Sound) << created.Error;
    SongSound& song = *created.Sound;
    song.SetTempo(tempo);
    EXPECT_FLOAT_EQ(song.Tempo(), tempo);
    std::vector<double> crossings; // output frames since the first of this recording
    const auto start = static_cast<double>(AudioEngine::MixedFrames());
    for (int loop = 0; loop < loops; ++loop) {
        song.Play(leadInMs);
        double before = song.HeardMs();
        double frameBefore = static_cast<double>(AudioEngine::MixedFrames()) - start;
        while (before < toMs) {
            std::vector<float> block = audio.Mix(FRAME);
            mixed.insert(mixed.end(), block.begin(), block.end());
            const double now = song.HeardMs();
            const double frameNow = static_cast<double>(AudioEngine::MixedFrames()) - start;
            for (double click = std::ceil(std::max(before, fromMs) / 500) * 500; click < std::min(now, toMs);
                 click += 500) {
                if (click >= before)
                    crossings.push_back(frameBefore +
                                        (click - before) / (now - before) * (frameNow - frameBefore));
            }
            before = now;
            frameBefore = frameNow;
        }
    }
    song.SetPaused(true);
    Timing timing;
    const std::vector<double> onsets = Onsets(mixed);
    for (double crossing : crossings) {
        const auto nearest = std::min_element(onsets.begin(), onsets.end(), [&](double a, double b) {
            return std::abs(a - crossing) < std::abs(b - crossing);
        });
        if (nearest != onsets.end())
            timing.ErrorsMs.push_back((*nearest - crossing) * 1000.0 / RATE);
    }
    return timing;
}

TEST_F(TimeStretchTest, EatClicksFallOnTheStretchedNotesThroughALoopedSectionAtEveryTempo) {
    // Where the clock crosses a note is where its tile meets the cat's mouth: each within 2 ms
    // of the note heard. Overlap-add plays the song in short copies, so what is heard moves on
    // in steps while the clock runs smoothly across them; at half speed the steps are longest
    // and the crossing may stand up to 2.5 ms off. The bite sound does not wait on the clock:
    // it is started on the note's own sample (see the practice click recording).
    const struct {
        float Tempo;
        double WorstMs;
    } cases[] = {{1.0f, 0.1}, {0.75f, 2.0}, {0.5f, 2.5}};
    for (const auto& c : cases) {
        std::vector<float> mixed;
        const Timing timing = PlayLoopedSection(*this, c.Tempo, 0, 2000, 4000, 3, mixed);
        EXPECT_GE(timing.ErrorsMs.size(), 12u) << c.Tempo;
        EXPECT_NEAR(timing.MedianMs(), 0.0, 2.0) << "tempo " << c.Tempo;
        EXPECT_LE(timing.WorstMs(), c.WorstMs) << "tempo " << c.Tempo;
        // Half speed takes twice as long to play the section.
        EXPECT_NEAR(mixed.size() / 2 / RATE, 3 * 4.0 / c.Tempo, 0.1) << c.Tempo;
    }
}

TEST_F(TimeStretchTest, KeepsThePitchAndGoesOnFromWhereTheSongWas) {
    auto created = SongSound::CreateFromFile(TONE);
    ASSERT_TRUE(created.Sound) << created.Error;
    SongSound& song = *created.Sound;
    song.Play(100);
    Mix(0.2);
    song.SetTempo(0.5f);
    EXPECT_NEAR(song.PositionMs(), 300.0, 1.0) << "a tempo change keeps the place";
    EXPECT_FALSE(song.IsPaused());
    const std::vector<float> mixed = Mix(0.5);
    EXPECT_NEAR(song.PositionMs(), 550.0, 25.0) << "half as far in the same time";
    // The strongest frequency of the stretched tone by a windowed DFT scan.
    const std::size_t from = Frames(0.1), frames = Frames(0.3);
    double best = 0, bestPower = -1;
    for (double hz = 300; hz <= 900; hz += 1) {
        double re = 0, im = 0;
        for (std::size_t i = 0; i < frames; ++i) {
            const double window = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * i / (frames - 1));
            const double phase = 2 * std::numbers::pi * hz * i / RATE;
            re += mixed[2 * (from + i)] * window * std::cos(phase);
            im -= mixed[2 * (from + i)] * window * std::sin(phase);
        }
        if (re * re + im * im > bestPower)
            best = hz, bestPower = re * re + im * im;
    }
    EXPECT_NEAR(best, 440.0, 3.0);

    song.SetTempo(0.1f);
    EXPECT_FLOAT_EQ(song.Tempo(), TimeStretch::MIN_TEMPO);
    song.SetTempo(2.0f);
    EXPECT_FLOAT_EQ(song.Tempo(), 1.0f) << "at full speed the song is not stretched";
}

} // namespace
