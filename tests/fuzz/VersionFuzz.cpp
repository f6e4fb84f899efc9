// The game data version file (shipped, saved or downloaded).
#include "game/records/GameConfigVersion.h"
#include "tests/fuzz/RecordFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzRecordFile<Quillfen::Purrvale::GameConfigVersion>(data, size);
    return 0;
}
