// Scene files: read, checked and instantiated, or refused with a reason.
#include "engine/core/Node.h"
#include "engine/io/SceneFile.h"
#include "tests/fuzz/PrefabFileFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static PrefabFileFuzz fuzz(".scene.json");
    std::string error;
    auto scene = Engine::SceneFile::Load(fuzz.Write(data, size), "Fuzzed", error);
    FUZZ_CHECK(scene || !error.empty());
    if (scene)
        Engine::SceneFile::InstantiateDetached(*scene, &error);
    return 0;
}
