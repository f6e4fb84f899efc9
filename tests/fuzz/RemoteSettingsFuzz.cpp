// The remote settings document, applied as the remote services apply it: key by key onto
// the settings in force, then the location lists read from their text setting.
#include "engine/core/Json.h"
#include "game/records/LocalizeSupport.h"
#include "game/records/RemoteConfigDataModel.h"
#include "tests/fuzz/FuzzCheck.h"

using namespace Quillfen::Purrvale;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto document = Engine::ParseJson(FuzzText(data, size));
    if (!document || !document->is_object())
        return 0;
    RemoteConfigDataModel settings;
    Engine::ApplyJson(*document, settings);
    LocalizeSupport locations;
    Engine::FromJson(settings.LocalizeSupport, locations);
    return 0;
}
