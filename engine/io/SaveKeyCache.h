#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace Engine {

// AES-256 keys for save files, derived from the password with PBKDF2-HMAC-SHA256. A
// derivation is deliberately slow, so each (password, salt, rounds) is derived once per
// process and kept. Writes reuse the salt of the first key this process derived for the
// password (the one of the first file it loaded, or a fresh random one), so a save on the
// main thread never pays for a derivation after start-up. The first write key can be derived
// on a worker thread (PrepareWriteKey), so that start-up need not wait for it either.
// Thread-safe.
class SaveKeyCache {
  public:
    static constexpr std::size_t KEY_BYTES = 32;
    static constexpr std::size_t SALT_BYTES = 16;
    using Key = std::array<unsigned char, KEY_BYTES>;
    using Salt = std::array<unsigned char, SALT_BYTES>;

    struct WriteKey {
        Salt SaltBytes;
        Key KeyBytes;
    };

    // The key of a file written with this salt and round count.
    static std::optional<Key> KeyFor(std::string_view password, const Salt& salt, std::uint32_t iterations);
    // Whether the key of a file written with this salt and round count is derived already,
    // so reading the file would not wait for a derivation.
    static bool KeyKnown(std::string_view password, const Salt& salt, std::uint32_t iterations);
    // The salt and key for writing a file with this password and round count. While a worker
    // is deriving it (PrepareWriteKey), or a file's key is being derived for reading (whose
    // salt writes then share), this waits for that derivation.
    static std::optional<WriteKey> KeyForWriting(std::string_view password, std::uint32_t iterations);
    // Starts deriving the write key for this password and round count, with a fresh random
    // salt, on a worker thread; nothing when one is known or on its way.
    static void PrepareWriteKey(std::string_view password, std::uint32_t iterations);
    // Whether no derivation for this password is under way now, so KeyForWriting would not
    // wait.
    static bool WriteKeyReady(std::string_view password, std::uint32_t iterations);

    // One uncached derivation; false when the crypto library fails.
    static bool Derive(std::string_view password, const Salt& salt, std::uint32_t iterations, Key& key);

    // Derivations made so far in this process, for diagnostics and tests of the cache.
    static std::uint64_t DerivationCount();
    // Forgets every key (wiping it), as if the process had just started; waits for the
    // workers' derivations first.
    static void Clear();
};

} // namespace Engine
