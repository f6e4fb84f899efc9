// The save container, plain and encrypted: a file decodes whole or not at all, and what
// decodes encodes back to a file that decodes to the same entries.
#include <string>

#include "engine/io/SaveContainer.h"
#include "tests/fuzz/FuzzCheck.h"

using namespace Engine;

namespace {

SaveSettings Settings(SaveEncryption encryption) {
    SaveSettings settings;
    settings.Encryption = encryption;
    settings.Password = "fuzzing password";
    settings.Iterations = SaveSettings::MIN_ITERATIONS;
    return settings;
}

// Where a file's header keeps its key-derivation rounds (little endian).
constexpr std::size_t ROUNDS_OFFSET = 6;

// Deriving a key with the most rounds a header may ask for takes seconds under the
// sanitizers, which the fuzzer would report as a hang: a count in range is brought down to
// the least, so the time goes into the rest of the file. Counts out of range stay, to be
// refused.
std::string WithFewRounds(std::string file) {
    if (file.size() < ROUNDS_OFFSET + 4)
        return file;
    std::uint32_t rounds = 0;
    for (int i = 3; i >= 0; --i)
        rounds = rounds << 8 | static_cast<std::uint8_t>(file[ROUNDS_OFFSET + i]);
    if (!SaveSettings::IsValidIterations(rounds))
        return file;
    for (int i = 0; i < 4; ++i)
        file[ROUNDS_OFFSET + i] = static_cast<char>(SaveSettings::MIN_ITERATIONS >> (8 * i));
    return file;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string file = WithFewRounds(std::string(FuzzText(data, size)));
    for (SaveEncryption encryption : {SaveEncryption::None, SaveEncryption::Aes}) {
        const SaveSettings settings = Settings(encryption);
        const std::optional<SaveEntries> entries = SaveContainer::Decode(file, settings);
        if (!entries)
            continue;
        const std::optional<std::string> file = SaveContainer::Encode(*entries, settings);
        FUZZ_CHECK(file.has_value());
        FUZZ_CHECK(SaveContainer::Decode(*file, settings) == entries);
    }
    return 0;
}
