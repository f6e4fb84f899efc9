#pragma once
#include <string_view>

#include "game/records/SourceChart.h"

namespace Quillfen::Purrvale {

// Reads a StepMania simfile (.sm or .ssc) into one source chart per chart it holds, named by
// its difficulty ("Hard"; other steps types than dance-single carry theirs in front,
// "dance-double Hard"). Taps, hold heads and roll heads are notes, holds and rolls held to
// their tail; mines, lifts and fakes are left out, as are notes inside a warp.
//
// Timing: a beat's time is -#OFFSET plus the seconds of the #BPMS segments before it, plus
// every #STOPS (or #FREEZES) entry before the beat and every #DELAYS entry at or before it:
// a stop pauses after the notes of its beat, a delay before them. #WARPS skip their span of
// beats in no time. A negative BPM or a negative stop sends time back: as in a warp, the
// notes on its beat and those whose time falls before a time already reached are skipped. In an .ssc file a
// chart's own timing tags replace the song's.
class StepChartReader {
  public:
    static SourceRead Read(std::string_view text);
};

} // namespace Quillfen::Purrvale
