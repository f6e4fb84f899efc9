#pragma once
#include <string>

#include "engine/core/Json.h"
#include "tests/fuzz/FuzzCheck.h"

// A record read from a data file and written back reads as itself again: what the game
// saves from a file it read is what it will read next launch.
template <class Record> void FuzzRecordFile(const std::uint8_t* data, std::size_t size) {
    Record read;
    if (!Engine::FromJson(FuzzText(data, size), read))
        return;
    const std::string written = Engine::ToJson(read);
    Record again;
    FUZZ_CHECK(Engine::FromJson(written, again));
    FUZZ_CHECK(Engine::ToJson(again) == written);
}
