// Prefab files: read, checked and instantiated, or refused with a reason.
#include "engine/core/Node.h"
#include "engine/io/Prefab.h"
#include "tests/fuzz/PrefabFileFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static PrefabFileFuzz fuzz(".prefab.json");
    std::string error;
    auto prefab = Engine::Prefab::Load(fuzz.Write(data, size), "Fuzzed", error);
    FUZZ_CHECK(prefab || !error.empty());
    if (prefab) {
        auto node = Engine::Prefab::InstantiateDetached(*prefab, &error);
        FUZZ_CHECK(node || !error.empty());
    }
    return 0;
}
