#pragma once
#include <cstdint>
#include <vector>

#include "game/records/MidiFile.h"

namespace Quillfen::Purrvale {

// Converts ticks to seconds through a file's tempo changes. Before the first change, and
// in a file without any, the tempo is the MIDI default of 120 beats per minute.
class TempoMap {
  public:
    TempoMap(int ticksPerQuarter, const std::vector<TempoChange>& changes);

    double Seconds(std::uint32_t tick) const;
    double BeatsPerMinuteAt(std::uint32_t tick) const;

  private:
    struct Segment {
        std::uint32_t StartTick;
        double StartSeconds;
        double SecondsPerTick;
    };
    const Segment& SegmentAt(std::uint32_t tick) const;

    int m_ticksPerQuarter;
    std::vector<Segment> m_segments;
};

} // namespace Quillfen::Purrvale
