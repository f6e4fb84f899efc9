#include "engine/io/SaveKeyCache.h"

#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include "engine/core/ThreadPriority.h"

namespace Engine {
namespace {

struct CacheState {
    std::mutex Mutex;
    // Keyed by PasswordId + salt.
    std::map<std::string, SaveKeyCache::Key> Keys;
    // Keyed by PasswordId: the salt that writes use.
    std::map<std::string, SaveKeyCache::Salt> WriteSalts;
    // PasswordIds whose write key a worker is deriving, and the signal that one finished.
    std::set<std::string> Pending;
    std::condition_variable Finished;
    std::vector<std::thread> Workers;
    std::uint64_t Derivations = 0;

    // A worker still deriving at exit finishes before the state it writes to goes.
    ~CacheState() { JoinWorkers(); }
    void JoinWorkers() {
        std::vector<std::thread> workers;
        {
            std::lock_guard lock(Mutex);
            workers.swap(Workers);
        }
        for (std::thread& worker : workers)
            worker.join();
    }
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
    std::unique_lock lock(state.Mutex);
    const std::string passwordId = PasswordId(password, iterations);
    state.Finished.wait(lock, [&] { return !state.Pending.contains(passwordId); });
    Salt salt{};
    auto found = state.WriteSalts.find(passwordId);
    if (found != state.WriteSalts.end())
        salt = found->second;
    else if (RAND_bytes(salt.data(), static_cast<int>(salt.size())) != 1)
        return std::nullopt;
    auto key = CachedOrDerived(state, password, salt, iterations);
    if (!key)
        return std::nullopt;
    return WriteKey{salt, *key};
}

void SaveKeyCache::PrepareWriteKey(std::string_view password, std::uint32_t iterations) {
    CacheState& state = State();
    std::lock_guard lock(state.Mutex);
    const std::string passwordId = PasswordId(password, iterations);
    if (state.WriteSalts.contains(passwordId) || state.Pending.contains(passwordId))
        return;
    Salt salt{};
    if (RAND_bytes(salt.data(), static_cast<int>(salt.size())) != 1)
        return;
    state.Pending.insert(passwordId);
    ++state.Derivations;
    // The worker has its own copy of the password, wiped when it is done.
    state.Workers.emplace_back(
        [&state, passwordId, salt, iterations, secret = std::string(password)]() mutable {
            Key key{};
            const bool derived = Derive(secret, salt, iterations, key);
            OPENSSL_cleanse(secret.data(), secret.size());
            {
                std::lock_guard done(state.Mutex);
                // A file read meanwhile gave writes its salt; that one stays.
                if (derived && !state.WriteSalts.contains(passwordId)) {
                    std::string id = passwordId;
                    id.append(reinterpret_cast<const char*>(salt.data()), salt.size());
                    state.Keys.emplace(std::move(id), key);
                    state.WriteSalts.emplace(passwordId, salt);
                }
                state.Pending.erase(passwordId);
            }
            OPENSSL_cleanse(key.data(), key.size());
            state.Finished.notify_all();
        });
}

bool SaveKeyCache::WriteKeyReady(std::string_view password, std::uint32_t iterations) {
    CacheState& state = State();
    std::lock_guard lock(state.Mutex);
    return !state.Pending.contains(PasswordId(password, iterations));
}

std::uint64_t SaveKeyCache::DerivationCount() {
    CacheState& state = State();
    std::lock_guard lock(state.Mutex);
    return state.Derivations;
}

void SaveKeyCache::Clear() {
    CacheState& state = State();
    state.JoinWorkers();
    std::lock_guard lock(state.Mutex);
    for (auto& [id, key] : state.Keys)
        OPENSSL_cleanse(key.data(), key.size());
    state.Keys.clear();
    state.WriteSalts.clear();
}

} // namespace Engine
