#pragma once
#include <string_view>

#include "game/records/SourceChart.h"

namespace Quillfen::Purrvale {

// Reads an .osu beatmap (file format v3 to v14, any mode) into one source chart. Hit
// circles are taps; sliders are held from their start to the end of their last slide,
// repeats included (length ÷ (SliderMultiplier × 100 × the inherited velocity) beats per
// slide, at the beat length in force); spinners and mania holds are held to their end time.
// Columns and positions say nothing here: the game chooses lanes itself. Files of format v4
// and older are timed 24 ms early, as the game that reads them corrects.
class OsuChartReader {
  public:
    static constexpr int MIN_VERSION = 3;
    static constexpr int MAX_VERSION = 14;
    static constexpr double EARLY_VERSION_OFFSET_MS = 24.0;
    static constexpr double DEFAULT_SLIDER_MULTIPLIER = 1.4;

    static SourceRead Read(std::string_view text);
};

} // namespace Quillfen::Purrvale
