// The song catalogue file (shipped, saved or downloaded).
#include "game/records/ListSongServersConfig.h"
#include "tests/fuzz/RecordFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzRecordFile<Quillfen::Purrvale::ListSongServersConfig>(data, size);
    return 0;
}
