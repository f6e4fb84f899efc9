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
    // Keys (by their cache id) being derived for reading, and per PasswordId how many: a
    // read's salt becomes the one writes use, so writes wait for those too.
    std::set<std::string> Reading;
    std::map<std::string, int> ReadingPerPassword;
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

// Built on first use, which C++ makes thread-safe, so it also works during static initialisation.
CacheState& State() {
    static CacheState state;
    return state;
}

// The cache is indexed by a digest of the password, so it holds no copy of the password.
std::string PasswordId(std::string_view password, std::uint32_t iterations) {
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(password.data()), password.size(), digest);
    std::string id(reinterpret_cast<const char*>(digest), sizeof digest);
    // The count is appended in the machine's own byte order, which is fine for an id that stays in
    // memory. All parts have fixed widths, 32 + 4 bytes here and 16 more for the salt, so
    // different inputs cannot run together into one id.
    id.append(reinterpret_cast<const char*>(&iterations), sizeof iterations);
    return id;
}

std::string KeyId(const std::string& passwordId, const SaveKeyCache::Salt& salt) {
    std::string id = passwordId;
    id.append(reinterpret_cast<const char*>(salt.data()), salt.size());
    return id;
}

// Caller holds `lock` on the state's mutex. The derivation itself runs unlocked, so other
// threads asking about other keys (or whether a save would wait) are not held up by it; a
// second asker for the same key waits for the first derivation instead of repeating it.
std::optional<SaveKeyCache::Key> CachedOrDerived(CacheState& state, std::unique_lock<std::mutex>& lock,
                                                 std::string_view password, const SaveKeyCache::Salt& salt,
                                                 std::uint32_t iterations) {
    const std::string passwordId = PasswordId(password, iterations);
    const std::string id = KeyId(passwordId, salt);
    state.Finished.wait(lock, [&] { return !state.Reading.contains(id); });
    if (auto found = state.Keys.find(id); found != state.Keys.end())
        return found->second;

    state.Reading.insert(id);
    ++state.ReadingPerPassword[passwordId];
    ++state.Derivations;
    SaveKeyCache::Key key{};
    lock.unlock();
    const bool derived = SaveKeyCache::Derive(password, salt, iterations, key);
    lock.lock();
    state.Reading.erase(id);
    if (--state.ReadingPerPassword[passwordId] == 0)
        state.ReadingPerPassword.erase(passwordId);
    if (derived) {
        state.Keys.emplace(id, key);
        state.WriteSalts.try_emplace(passwordId, salt);
    }
    state.Finished.notify_all();
    if (!derived)
        return std::nullopt;
    return key;
}

// Caller holds the state's lock.
bool DerivingFor(const CacheState& state, const std::string& passwordId) {
    return state.Pending.contains(passwordId) || state.ReadingPerPassword.contains(passwordId);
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
    std::unique_lock lock(state.Mutex);
    return CachedOrDerived(state, lock, password, salt, iterations);
}

bool SaveKeyCache::KeyKnown(std::string_view password, const Salt& salt, std::uint32_t iterations) {
    CacheState& state = State();
    std::lock_guard lock(state.Mutex);
    return state.Keys.contains(KeyId(PasswordId(password, iterations), salt));
}

std::optional<SaveKeyCache::WriteKey> SaveKeyCache::KeyForWriting(std::string_view password,
                                                                  std::uint32_t iterations) {
    CacheState& state = State();
    std::unique_lock lock(state.Mutex);
    const std::string passwordId = PasswordId(password, iterations);
    state.Finished.wait(lock, [&] { return !DerivingFor(state, passwordId); });
    Salt salt{};
    auto found = state.WriteSalts.find(passwordId);
    if (found != state.WriteSalts.end())
        salt = found->second;
    else if (RAND_bytes(salt.data(), static_cast<int>(salt.size())) != 1)
        return std::nullopt;
    auto key = CachedOrDerived(state, lock, password, salt, iterations);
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
                    state.Keys.emplace(KeyId(passwordId, salt), key);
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
    return !DerivingFor(state, PasswordId(password, iterations));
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
