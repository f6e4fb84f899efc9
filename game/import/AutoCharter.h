#pragma once
#include <vector>

#include "game/records/SourceChart.h"

namespace Quillfen::Purrvale {

struct ImportAudio;

// Charts audio that comes without a chart, from its onsets:
//   1. spectral flux: the rise of log-compressed FFT magnitudes from frame to frame (2048-point
//      frames every ~11.6 ms, Hann window), summed over the bins;
//   2. onsets: local maxima of the flux above its moving mean by a margin, at least
//      MIN_ONSET_GAP apart, each as strong as its flux;
//   3. tempo: the autocorrelation of the flux over lags of 60 to 200 BPM, weighted towards
//      the common 120 so a beat is preferred to its half or double; the grid's phase is the
//      one whose beats land on the most flux;
//   4. onsets within QUANTISE_WINDOW of the quarter-beat grid, laid where the onsets fall, are
//      moved onto it;
//   5. a note is held while its energy stays above HOLD_LEVEL of its peak and no other note
//      starts, and counts as held when that lasts at least HOLD_BEATS.
// The densities of the import rules then thin the notes like any chart's.
class AutoCharter {
  public:
    static constexpr int FRAME_SIZE = 2048;
    static constexpr double HOP_SECONDS = 512.0 / 44100.0;
    static constexpr double MIN_ONSET_GAP = 0.06;
    static constexpr double QUANTISE_WINDOW = 0.035;
    static constexpr double HOLD_LEVEL = 0.4;
    static constexpr double HOLD_BEATS = 1.5;
    static constexpr double MIN_BPM = 60.0;
    static constexpr double MAX_BPM = 200.0;

    // The onsets, tempo and holds found; Title and the rest are for the caller.
    static SourceChart Chart(const ImportAudio& audio);

    // The steps, for tests and the benchmark.
    struct Analysis {
        double FrameSeconds = 0.0;
        // From a frame's start to the onset its flux stands for.
        double OnsetLead = 0.0;
        std::vector<float> Flux;   // per frame
        std::vector<float> Energy; // per frame, RMS
    };
    static Analysis Analyse(const std::vector<float>& mono, int sampleRate);
    // Onset times in seconds, with their strengths.
    static std::vector<TimedNote> Onsets(const Analysis& analysis);
    // Beats per minute and the time of one beat of the grid.
    struct Beat {
        double BeatsPerMinute = 120.0;
        double Phase = 0.0;
    };
    static Beat Tempo(const Analysis& analysis);
};

} // namespace Quillfen::Purrvale
