/*
 * Feeds known frame times to FrameTimeSamples in shuffled order and checks the median, the 99th
 * percentile and the maximum, so the summary cannot lean on the order of arrival.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

#include "app/FrameTimeSamples.h"

using namespace Quillfen;

namespace {

std::vector<double> OneTo(int n) {
    std::vector<double> values(n);
    std::iota(values.begin(), values.end(), 1.0);
    return values;
}

TEST(FrameTimeSamplesTest, NearestRankPercentiles) {
    struct Case {
        const char* Name;
        std::vector<double> Samples;
        FrameTimeSummary Expected;
    };
    std::vector<double> spikes(200, 1.0);
    spikes[17] = 40;
    spikes[150] = 90;
    // The nearest rank is the share times the count, rounded up, and picks a real sample without
    // averaging. For p99, 10 samples give 9.9 and so the 10th, and 200 samples give the 198th.
    const Case cases[] = {
        {"no frames", {}, {0, 0, 0}},
        {"one frame", {4.5}, {4.5, 4.5, 4.5}},
        {"two frames", {3, 1}, {1, 3, 3}},
        {"1..10", OneTo(10), {5, 10, 10}},
        {"1..100", OneTo(100), {50, 99, 100}},
        {"1..1000", OneTo(1000), {500, 990, 1000}},
        // Two slow frames in 200 are the top 1 %: p99 stays on the steady frames.
        {"two spikes in 200", spikes, {1, 1, 90}},
    };
    for (const Case& c : cases) {
        std::vector<double> shuffled = c.Samples;
        // The fixed seed repeats the same shuffle, so a failing case can be run again.
        std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(7));
        FrameTimeSamples samples;
        for (double ms : shuffled)
            samples.Add(ms);
        const FrameTimeSummary s = samples.Summarize();
        EXPECT_EQ(samples.Count(), c.Samples.size()) << c.Name;
        EXPECT_DOUBLE_EQ(s.P50, c.Expected.P50) << c.Name;
        EXPECT_DOUBLE_EQ(s.P99, c.Expected.P99) << c.Name;
        EXPECT_DOUBLE_EQ(s.Max, c.Expected.Max) << c.Name;
    }
}

} // namespace
