// Costs of the save-file library on the main thread: loading and decrypting a profile-sized
// save once the key is cached, and the one key derivation a process pays at start.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/io/SaveFile.h"
#include "engine/io/SaveKeyCache.h"

using namespace Engine;

namespace {

constexpr std::size_t SAVE_BYTES = 50 * 1024;

std::filesystem::path MakeFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "purrvale-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        return {};
    return pattern;
}

SaveSettings BenchSettings(const std::filesystem::path& folder) {
    SaveSettings settings;
    settings.Encryption = SaveEncryption::Aes;
    settings.Password = "benchmark password";
    settings.Directory = folder;
    return settings;
}

void BM_LoadDecrypt50KB(benchmark::State& state) {
    const std::filesystem::path folder = MakeFolder();
    const SaveSettings settings = BenchSettings(folder);
    std::string text;
    while (text.size() < SAVE_BYTES)
        text += "{\"SongID\":100001,\"HighScore\":98765,\"HighStar\":3},";
    text.resize(SAVE_BYTES);
    // The save derives and caches the key, so the loop measures only read and decrypt.
    if (folder.empty() || !SaveFile::Save("user_data", SaveFile::DEFAULT_KEY, text, settings)) {
        state.SkipWithError("cannot write the save file");
        return;
    }
    for (auto _ : state) {
        auto loaded = SaveFile::Load("user_data", SaveFile::DEFAULT_KEY, settings);
        if (!loaded || loaded->size() != SAVE_BYTES) {
            state.SkipWithError("load failed");
            break;
        }
        benchmark::DoNotOptimize(loaded->data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * SAVE_BYTES));
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}
BENCHMARK(BM_LoadDecrypt50KB)->Unit(benchmark::kMicrosecond);

void BM_KeyDerivation(benchmark::State& state) {
    const SaveKeyCache::Salt salt{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    SaveKeyCache::Key key{};
    for (auto _ : state) {
        if (!SaveKeyCache::Derive("benchmark password", salt, SaveSettings::DEFAULT_ITERATIONS, key)) {
            state.SkipWithError("derivation failed");
            break;
        }
        benchmark::DoNotOptimize(key.data());
    }
}
BENCHMARK(BM_KeyDerivation)->Unit(benchmark::kMillisecond);

} // namespace
