/*
 * Builds a list of stretches with constant tempo and answers time and tempo questions from it. The
 * constructor starts each stretch at the second where the one before ends, and both queries find
 * theirs through SegmentAt. Changes must come in ascending tick order, since the tick differences
 * are unsigned and the lookup is a binary search.
 */
#include "game/records/TempoMap.h"

#include <algorithm>

namespace Quillfen::Purrvale {
namespace {
constexpr double DEFAULT_MICROSECONDS_PER_QUARTER = 500000.0;
}

TempoMap::TempoMap(int ticksPerQuarter, const std::vector<TempoChange>& changes)
    : m_ticksPerQuarter(ticksPerQuarter) {
    m_segments.push_back({0, 0.0, DEFAULT_MICROSECONDS_PER_QUARTER / 1e6 / ticksPerQuarter});
    for (const TempoChange& change : changes) {
        const double secondsPerTick = change.MicrosecondsPerQuarter / 1e6 / ticksPerQuarter;
        Segment& last = m_segments.back();
        // Of several changes on one tick the last one holds.
        if (change.Tick == last.StartTick) {
            last.SecondsPerTick = secondsPerTick;
            continue;
        }
        // At 480 ticks per quarter and the default tempo, a change on tick 960 starts at 960 * 0.5
        // / 480 = 1 second.
        const double startSeconds = last.StartSeconds + (change.Tick - last.StartTick) * last.SecondsPerTick;
        m_segments.push_back({change.Tick, startSeconds, secondsPerTick});
    }
}

const TempoMap::Segment& TempoMap::SegmentAt(std::uint32_t tick) const {
    auto after =
        std::upper_bound(m_segments.begin(), m_segments.end(), tick,
                         [](std::uint32_t t, const Segment& segment) { return t < segment.StartTick; });
    // The first segment starts at tick 0, so `after` is never begin() and the step back is valid.
    return *(after - 1);
}

double TempoMap::Seconds(std::uint32_t tick) const {
    const Segment& segment = SegmentAt(tick);
    return segment.StartSeconds + (tick - segment.StartTick) * segment.SecondsPerTick;
}

double TempoMap::BeatsPerMinuteAt(std::uint32_t tick) const {
    return 60.0 / (SegmentAt(tick).SecondsPerTick * m_ticksPerQuarter);
}

} // namespace Quillfen::Purrvale
