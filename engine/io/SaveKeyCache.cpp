#include "engine/io/SaveKeyCache.h"

#include <map>
#include <mutex>
#include <string>
#include <utility>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

namespace Engine {
namespace {

struct CacheState {
    std::mutex Mutex;
    // Keyed by PasswordId + salt.
    std::map<std::string, SaveKeyCache::Key> Keys;
    // Keyed by PasswordId: the salt that writes use.
    std::map<std::string, SaveKeyCache::Salt> WriteSalts;
    std::uint64_t Derivations = 0;
};

CacheState& State() {
    static CacheState state;
    return state;
}

// The cache is indexed by a digest of the password, so it holds no copy of the password.
std::string PasswordId(std::string_view password, std::uint32_t iterations) {
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(password.data()), password.size(), digest);
    std::string id(reinterpret_cast<const char*>(digest), sizeof digest);
    id.append(reinterpret_cast<const char*>(&iterations), sizeof iterations);
    return id;
}

// Caller holds the state's lock.
std::optional<SaveKeyCache::Key> CachedOrDerived(CacheState& state, std::string_view password,
                                                 const SaveKeyCache::Salt& salt, std::uint32_t iterations) {
    const std::string passwordId = PasswordId(password, iterations);
    std::string id = passwordId;
    id.append(reinterpret_cast<const char*>(salt.data()), salt.size());
    auto found = state.Keys.find(id);
    if (found != state.Keys.end())
        return found->second;

    SaveKeyCache::Key key{};
    ++state.Derivations;
    if (!SaveKeyCache::Derive(password, salt, iterations, key))
        return std::nullopt;
    state.Keys.emplace(std::move(id), key);
    state.WriteSalts.try_emplace(passwordId, salt);
    return key;
}

} // namespace

bool SaveKeyCache::Derive(std::string_view password, const Salt& salt, std::uint32_t iterations, Key& key) {
    return PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(),
                             static_cast<int>(salt.size()), static_cast<int>(iterations), EVP_sha256(),
                             static_cast<int>(key.size()), key.data()) == 1;
}

std::optional<SaveKeyCache::Key> SaveKeyCache::KeyFor(std::string_view password, const Salt& salt,
                                                      std::uint32_t iterations) {
    CacheState& state = State();
    std::lock_guard lock(state.Mutex);
    return CachedOrDerived(state, password, salt, iterations);
}

std::optional<SaveKeyCache::WriteKey> SaveKeyCache::KeyForWriting(std::string_view password,
                                                                  std::uint32_t iterations) {
    CacheState& state = State();
    std::lock_guard lock(state.Mutex);
    Salt salt{};
    auto found = state.WriteSalts.find(PasswordId(password, iterations));
    if (found != state.WriteSalts.end())
        salt = found->second;
    else if (RAND_bytes(salt.data(), static_cast<int>(salt.size())) != 1)
        return std::nullopt;
    auto key = CachedOrDerived(state, password, salt, iterations);
    if (!key)
        return std::nullopt;
    return WriteKey{salt, *key};
}

std::uint64_t SaveKeyCache::DerivationCount() {
    CacheState& state = State();
    std::lock_guard lock(state.Mutex);
    return state.Derivations;
}

void SaveKeyCache::Clear() {
    CacheState& state = State();
    std::lock_guard lock(state.Mutex);
    for (auto& [id, key] : state.Keys)
        OPENSSL_cleanse(key.data(), key.size());
    state.Keys.clear();
    state.WriteSalts.clear();
}

} // namespace Engine
