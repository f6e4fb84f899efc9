#pragma once
#include <cstddef>
#include <vector>

namespace Quillfen {

// How long frames took, in milliseconds, as the run report gives it.
struct FrameTimeSummary {
    double P50 = 0;
    double P99 = 0;
    double Max = 0;

    template <class V> void Reflect(V& v) {
        v("p50", P50);
        v("p99", P99);
        v("max", Max);
    }
};

// One duration per frame, kept for the run's summary. The buffer is sized up front and grows
// by doubling, so recording a frame almost never allocates.
class FrameTimeSamples {
  public:
    // Ten minutes at 60 frames per second before the first growth.
    static constexpr std::size_t INITIAL_CAPACITY = 36000;

    FrameTimeSamples() { m_samples.reserve(INITIAL_CAPACITY); }

    void Add(double ms) { m_samples.push_back(ms); }
    std::size_t Count() const { return m_samples.size(); }

    // Nearest-rank percentiles: p50 is the smallest sample that at least half of all samples
    // do not exceed. Everything is 0 when there are no samples.
    FrameTimeSummary Summarize() const;

  private:
    std::vector<double> m_samples;
};

} // namespace Quillfen
