#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/io/SaveKeyCache.h"
#include "engine/io/SaveSettings.h"

namespace Engine {

// The text values of one save file, by key.
using SaveEntries = std::map<std::string, std::string, std::less<>>;

// The byte layout of a save file. Every file, encrypted or not, has the same header:
//
//   offset  size  field
//        0     4  magic "PVSF"
//        4     1  format version (1)
//        5     1  mode: 0 plain, 1 AES-256-GCM
//        6     4  key-derivation rounds, little endian (0 when plain)
//       10    16  PBKDF2 salt (zero when plain)
//       26    12  GCM nonce, fresh for every write (zero when plain)
//       38    16  GCM tag; when plain, the first 16 bytes of SHA-256 over bytes 0..37 and
//                 the body, so a damaged plain file is caught too
//       54     …  body: the entries, encrypted or plain
//
// Bytes 0..37 are authenticated with the body. The body is a little-endian u32 entry count,
// then per entry a u32 length and the key bytes, a u32 length and the value bytes; values
// are stored byte for byte.
class SaveContainer {
  public:
    static constexpr std::size_t HEADER_BYTES = 54;
    // Bodies beyond this are refused on write and on read.
    static constexpr std::size_t MAX_BODY_BYTES = 64u << 20;

    // The file bytes for entries; nothing when the settings cannot encrypt (AES without a
    // password, rounds out of range), the entries are too large or the crypto library fails.
    static std::optional<std::string> Encode(const SaveEntries& entries, const SaveSettings& settings);
    // The key-derivation parameters an encrypted file names in its header (its first
    // HEADER_BYTES or more); nothing for a plain, foreign or short one, or rounds out of range.
    struct KeyParameters {
        SaveKeyCache::Salt Salt{};
        std::uint32_t Iterations = 0;
    };
    static std::optional<KeyParameters> ReadKeyParameters(std::string_view fileStart);
    // The entries of a file; nothing for a foreign, truncated or altered file, a file of the
    // other mode than settings ask for, or a wrong password. Never partial.
    static std::optional<SaveEntries> Decode(std::string_view file, const SaveSettings& settings);
};

} // namespace Engine
