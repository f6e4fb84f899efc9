#include "game/import/AutoCharter.h"

#include <kiss_fftr.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numeric>

#include "game/import/ImportAudio.h"

namespace Quillfen::Purrvale {
namespace {

// How far above its moving mean the flux must rise to be an onset, as a share of the flux's
// overall spread, and the half-width of that mean.
constexpr double THRESHOLD_SPREAD = 0.5;
constexpr double MEAN_SECONDS = 0.15;
// ...and by this factor: every bin's noise adds to the flux, so it never falls to zero.
constexpr double THRESHOLD_RATIO = 1.3;
// Frames either side a peak must top.
constexpr int PEAK_FRAMES = 3;
// Where in its frame a note is when the flux peaks, as a share of the frame: the window
// weighs its middle most.
constexpr double ONSET_LEAD = 0.5;
// An onset must reach this share of the strongest flux within NEIGHBOUR_SECONDS of it.
constexpr float NEIGHBOUR_SHARE = 0.2f;
constexpr double NEIGHBOUR_SECONDS = 2.0;
// Frames quieter than this (RMS, about -50 dB of full scale) hold no note.
constexpr float SILENCE_LEVEL = 0.003f;
// Log compression of magnitudes, so soft notes count beside loud ones.
constexpr float COMPRESSION = 100.0f;
// The tempo most music sits near; lags far from it weigh less (one octave ≈ one spread).
constexpr double PREFERRED_BPM = 120.0;
constexpr double TEMPO_SPREAD_OCTAVES = 1.0;

struct FftDeleter {
    void operator()(kiss_fftr_cfg cfg) const { kiss_fftr_free(cfg); }
};

double Mean(const std::vector<float>& values) {
    return values.empty() ? 0.0 : std::accumulate(values.begin(), values.end(), 0.0) / values.size();
}

} // namespace

AutoCharter::Analysis AutoCharter::Analyse(const std::vector<float>& mono, int sampleRate) {
    Analysis analysis;
    const int hop = std::max(1, static_cast<int>(std::lround(HOP_SECONDS * sampleRate)));
    analysis.FrameSeconds = static_cast<double>(hop) / sampleRate;
    analysis.OnsetLead = ONSET_LEAD * FRAME_SIZE / sampleRate;
    if (mono.size() < static_cast<std::size_t>(FRAME_SIZE))
        return analysis;
    std::unique_ptr<std::remove_pointer_t<kiss_fftr_cfg>, FftDeleter> fft(
        kiss_fftr_alloc(FRAME_SIZE, 0, nullptr, nullptr));
    std::vector<float> window(FRAME_SIZE);
    for (int i = 0; i < FRAME_SIZE; ++i)
        window[i] = static_cast<float>(0.5 - 0.5 * std::cos(2.0 * M_PI * i / (FRAME_SIZE - 1)));
    std::vector<kiss_fft_scalar> frame(FRAME_SIZE);
    std::vector<kiss_fft_cpx> spectrum(FRAME_SIZE / 2 + 1);
    std::vector<float> previous(spectrum.size(), 0.0f);
    std::vector<float> current(spectrum.size(), 0.0f);
    const std::size_t frames = (mono.size() - FRAME_SIZE) / hop + 1;
    analysis.Flux.reserve(frames);
    analysis.Energy.reserve(frames);
    for (std::size_t f = 0; f < frames; ++f) {
        const float* samples = mono.data() + f * hop;
        double energy = 0.0;
        for (int i = 0; i < FRAME_SIZE; ++i) {
            frame[i] = samples[i] * window[i];
            energy += static_cast<double>(samples[i]) * samples[i];
        }
        kiss_fftr(fft.get(), frame.data(), spectrum.data());
        float flux = 0.0f;
        for (std::size_t k = 0; k < spectrum.size(); ++k) {
            const float magnitude = std::sqrt(spectrum[k].r * spectrum[k].r + spectrum[k].i * spectrum[k].i);
            current[k] = std::log1p(COMPRESSION * magnitude);
            flux += std::max(0.0f, current[k] - previous[k]);
        }
        std::swap(current, previous);
        analysis.Flux.push_back(f == 0 ? 0.0f : flux);
        analysis.Energy.push_back(static_cast<float>(std::sqrt(energy / FRAME_SIZE)));
    }
    return analysis;
}

std::vector<TimedNote> AutoCharter::Onsets(const Analysis& analysis) {
    const std::vector<float>& flux = analysis.Flux;
    std::vector<TimedNote> onsets;
    if (flux.size() < 3)
        return onsets;
    const double mean = Mean(flux);
    double variance = 0.0;
    for (float value : flux)
        variance += (value - mean) * (value - mean);
    const double spread = std::sqrt(variance / flux.size());
    const int half = std::max(1, static_cast<int>(MEAN_SECONDS / analysis.FrameSeconds));
    // A running sum gives each frame's moving mean in one pass.
    std::vector<double> prefix(flux.size() + 1, 0.0);
    for (std::size_t i = 0; i < flux.size(); ++i)
        prefix[i + 1] = prefix[i] + flux[i];
    const int count = static_cast<int>(flux.size());
    double lastTime = -1.0;
    for (int i = 1; i + 1 < count; ++i) {
        const int from = std::max(0, i - half);
        const int to = std::min(count, i + half + 1);
        const double local = (prefix[to] - prefix[from]) / (to - from);
        if (flux[i] < local + THRESHOLD_SPREAD * spread || flux[i] < THRESHOLD_RATIO * local)
            continue;
        // Against the notes around it: the flicker of a note that sounds on is no new note.
        const int wide = static_cast<int>(NEIGHBOUR_SECONDS / analysis.FrameSeconds);
        const float strongest = *std::max_element(flux.begin() + std::max(0, i - wide),
                                                  flux.begin() + std::min(count, i + wide + 1));
        if (flux[i] < NEIGHBOUR_SHARE * strongest)
            continue;
        bool peak = true;
        for (int j = std::max(0, i - PEAK_FRAMES); j <= std::min(count - 1, i + PEAK_FRAMES) && peak; ++j)
            peak = j == i || flux[j] < flux[i] || (flux[j] == flux[i] && j > i);
        if (!peak)
            continue;
        // Noise in a silent stretch is no note.
        float loudest = 0.0f;
        for (int j = i; j < std::min(count, i + PEAK_FRAMES + 2); ++j)
            loudest = std::max(loudest, analysis.Energy[j]);
        if (loudest < SILENCE_LEVEL)
            continue;
        // The flux rises over the frame that reaches into the note: its centre is the onset.
        const double time = i * analysis.FrameSeconds + analysis.OnsetLead;
        if (lastTime >= 0.0 && time - lastTime < MIN_ONSET_GAP) {
            if (flux[i] > onsets.back().Strength)
                onsets.back() = {time, time, flux[i]};
            lastTime = onsets.back().Start;
            continue;
        }
        onsets.push_back({time, time, flux[i]});
        lastTime = time;
    }
    return onsets;
}

AutoCharter::Beat AutoCharter::Tempo(const Analysis& analysis) {
    Beat beat;
    const std::vector<float>& flux = analysis.Flux;
    const double frame = analysis.FrameSeconds;
    if (flux.size() < 16 || frame <= 0.0)
        return beat;
    const double mean = Mean(flux);
    std::vector<double> centred(flux.size());
    for (std::size_t i = 0; i < flux.size(); ++i)
        centred[i] = flux[i] - mean;
    const int minLag = std::max(1, static_cast<int>(std::floor(60.0 / MAX_BPM / frame)));
    const int maxLag = static_cast<int>(std::ceil(60.0 / MIN_BPM / frame));
    std::vector<double> correlation(maxLag + 2, 0.0);
    for (int lag = minLag; lag <= maxLag + 1 && lag < static_cast<int>(centred.size()); ++lag) {
        double sum = 0.0;
        for (std::size_t i = lag; i < centred.size(); ++i)
            sum += centred[i] * centred[i - lag];
        correlation[lag] = sum / (centred.size() - lag);
    }
    int bestLag = minLag;
    double bestScore = -1e300;
    for (int lag = minLag; lag <= maxLag; ++lag) {
        const double bpm = 60.0 / (lag * frame);
        const double octaves = std::log2(bpm / PREFERRED_BPM) / TEMPO_SPREAD_OCTAVES;
        const double score = correlation[lag] * std::exp(-0.5 * octaves * octaves);
        if (score > bestScore) {
            bestScore = score;
            bestLag = lag;
        }
    }
    // The peak between frames, from the parabola through its neighbours.
    double lag = bestLag;
    if (bestLag > minLag && bestLag < maxLag) {
        const double a = correlation[bestLag - 1], b = correlation[bestLag], c = correlation[bestLag + 1];
        const double denominator = a - 2.0 * b + c;
        if (denominator < 0.0)
            lag += 0.5 * (a - c) / denominator;
    }
    const double period = lag * frame;
    beat.BeatsPerMinute = 60.0 / period;
    // The phase whose beats land on the most flux.
    constexpr int PHASES = 32;
    double bestSum = -1.0;
    for (int p = 0; p < PHASES; ++p) {
        const double phase = period * p / PHASES;
        double sum = 0.0;
        for (double t = phase; t < flux.size() * frame; t += period)
            sum += flux[std::min(flux.size() - 1, static_cast<std::size_t>(std::lround(t / frame)))];
        if (sum > bestSum) {
            bestSum = sum;
            beat.Phase = phase;
        }
    }
    return beat;
}

SourceChart AutoCharter::Chart(const ImportAudio& audio) {
    SourceChart chart;
    const Analysis analysis = Analyse(audio.Mono(), audio.SampleRate);
    std::vector<TimedNote> onsets = Onsets(analysis);
    const Beat beat = Tempo(analysis);
    chart.Tempos.push_back({0.0, beat.BeatsPerMinute});
    const double period = 60.0 / beat.BeatsPerMinute;
    const double step = period / 4.0;
    // The grid sits where the notes do: the mean of their places within a grid step, taken
    // round the circle, each note weighed by its strength.
    double sine = 0.0, cosine = 0.0;
    for (const TimedNote& onset : onsets) {
        const double angle = 2.0 * M_PI * onset.Start / step;
        sine += onset.Strength * std::sin(angle);
        cosine += onset.Strength * std::cos(angle);
    }
    const double phase = onsets.empty() ? beat.Phase : std::atan2(sine, cosine) / (2.0 * M_PI) * step;
    std::size_t quantised = 0;
    for (TimedNote& onset : onsets) {
        const double grid = phase + std::round((onset.Start - phase) / step) * step;
        if (std::abs(grid - onset.Start) <= QUANTISE_WINDOW && grid >= 0.0) {
            onset.Start = onset.End = grid;
            ++quantised;
        }
    }
    // Holds: the energy after a note stays up until the next one starts.
    const auto frameOf = [&](double t) {
        return std::min(analysis.Energy.size() - 1,
                        static_cast<std::size_t>(std::max(0.0, t / analysis.FrameSeconds)));
    };
    for (std::size_t i = 0; i < onsets.size() && !analysis.Energy.empty(); ++i) {
        const double next = i + 1 < onsets.size() ? onsets[i + 1].Start : audio.Seconds();
        const std::size_t start = frameOf(onsets[i].Start);
        const std::size_t stop = frameOf(next);
        float peak = 0.0f;
        std::size_t f = start;
        for (; f < std::min(stop, start + 8); ++f)
            peak = std::max(peak, analysis.Energy[f]);
        while (f < stop && analysis.Energy[f] >= HOLD_LEVEL * peak)
            ++f;
        const double end = std::min(next, f * analysis.FrameSeconds);
        if (end - onsets[i].Start >= HOLD_BEATS * period)
            onsets[i].End = end;
    }
    chart.Notes = std::move(onsets);
    std::stable_sort(chart.Notes.begin(), chart.Notes.end(),
                     [](const TimedNote& a, const TimedNote& b) { return a.Start < b.Start; });
    chart.Warnings.push_back("auto-charted at " +
                             std::to_string(static_cast<int>(std::lround(beat.BeatsPerMinute))) + " BPM");
    (void)quantised;
    return chart;
}

} // namespace Quillfen::Purrvale
