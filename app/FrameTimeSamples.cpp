/*
 * Turns the recorded frame durations into a median, a 99th percentile and a maximum by sorting a
 * copy.
 */
#include "app/FrameTimeSamples.h"

#include <algorithm>
#include <cmath>

namespace Quillfen {

FrameTimeSummary FrameTimeSamples::Summarize() const {
    if (m_samples.empty())
        return {};
    std::vector<double> sorted = m_samples;
    std::sort(sorted.begin(), sorted.end());
    auto percentile = [&sorted](double fraction) {
        // Ten samples give ceil(9.9) = 10 for 0.99, so index 9.
        const auto rank = static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(sorted.size())));
        return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
    };
    return {percentile(0.50), percentile(0.99), sorted.back()};
}

} // namespace Quillfen
