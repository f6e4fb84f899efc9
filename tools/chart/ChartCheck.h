#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "game/records/ChartBuilder.h"

namespace Quillfen::Purrvale::Tools {

// Reads a chart text with the game's chart loader and returns what keeps it from being
// played with an audio file of the given length: the loader's refusal alone, else every
// authoring rule it breaks. Empty when the chart is fine.
std::vector<std::string> CheckChart(std::string_view chartText, double audioSeconds);

} // namespace Quillfen::Purrvale::Tools
