#pragma once
#include <string_view>

#include "game/records/SourceChart.h"

namespace Quillfen::Purrvale {

// Reads a StepMania simfile (.sm or .ssc) into one source chart per difficulty.
class StepChartReader {
  public:
    static SourceRead Read(std::string_view text);
};

} // namespace Quillfen::Purrvale
