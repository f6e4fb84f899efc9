#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace Engine {

enum class SaveEncryption { None, Aes };

// How the save-file library stores files: where, and whether they are encrypted with a key
// derived from Password. The password is a setting, never a literal in code; it is never
// logged.
struct SaveSettings {
    static constexpr std::uint32_t DEFAULT_ITERATIONS = 200000;
    // The range of key-derivation rounds accepted from a file's header. The upper bound
    // keeps a forged header from stalling a load.
    static constexpr std::uint32_t MIN_ITERATIONS = 1000;
    static constexpr std::uint32_t MAX_ITERATIONS = 2000000;
    static constexpr bool IsValidIterations(std::uint64_t iterations) {
        return iterations >= MIN_ITERATIONS && iterations <= MAX_ITERATIONS;
    }

    SaveEncryption Encryption = SaveEncryption::Aes;
    std::string Password;
    std::filesystem::path Directory;
    // Rounds used for files written with these settings; files keep their own count.
    std::uint32_t Iterations = DEFAULT_ITERATIONS;

    // Reads the library's configuration, a JSON object such as
    // {"Encryption": "Aes", "Password": "...", "Iterations": 200000}, for files stored in
    // directory. "Iterations" is optional. Nothing (and a logged error) when the file is
    // missing or malformed, names an unknown encryption, gives AES without a password or
    // an iteration count out of range.
    static std::optional<SaveSettings> FromConfigFile(const std::filesystem::path& file,
                                                      const std::filesystem::path& directory);
};

} // namespace Engine
