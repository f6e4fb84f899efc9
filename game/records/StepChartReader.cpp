#include "game/records/StepChartReader.h"

namespace Quillfen::Purrvale {

SourceRead StepChartReader::Read(std::string_view text) {
    (void)text;
    SourceRead result;
    result.Error = "simfiles cannot be imported yet";
    return result;
}

} // namespace Quillfen::Purrvale
