#pragma once
#include "game/records/SourceChart.h"

namespace Quillfen::Purrvale {

struct ImportAudio;

// Charts audio that comes without a chart, from its onsets.
class AutoCharter {
  public:
    static SourceChart Chart(const ImportAudio& audio);
};

} // namespace Quillfen::Purrvale
