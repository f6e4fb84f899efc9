// The chart reader: a chart it gives meets the playability rule; a refusal says why.
#include "game/records/ChartLoader.h"
#include "tests/fuzz/FuzzCheck.h"

using Quillfen::Purrvale::ChartLoader;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const ChartLoader::Result read = ChartLoader::Load(FuzzText(data, size));
    FUZZ_CHECK(read.Chart.has_value() == read.Error.empty());
    if (read.Chart) {
        FUZZ_CHECK(ChartLoader::IsPlayable(*read.Chart));
        FUZZ_CHECK(read.Chart->eventList.size() <= ChartLoader::MAX_EVENTS);
    }
    return 0;
}
