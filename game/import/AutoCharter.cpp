#include "game/import/AutoCharter.h"

#include "game/import/ImportAudio.h"

namespace Quillfen::Purrvale {

SourceChart AutoCharter::Chart(const ImportAudio& audio) {
    (void)audio;
    return {};
}

} // namespace Quillfen::Purrvale
