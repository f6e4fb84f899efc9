// The audio middleware on its headless backend:
// - opening a 3-minute song held in memory, as the song loader does before every run;
// - one 10 ms mix (480 frames) with 16 voices: a playing song, decoded as it goes, and
//   15 effects; reports the heap allocations per mix, which must be 0.
// The sounds are made with sox in the temporary folder on first use; without sox both
// benchmarks are skipped.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/AudioBytes.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SongSound.h"
#include "engine/core/AllocCounter.h"

namespace {

using namespace Engine;

constexpr int EFFECT_VOICES = 15;
const std::filesystem::path FOLDER = std::filesystem::temp_directory_path() / "purrvale-audio-bench";

// Synthesises a file with sox unless it is already there; false when sox is missing or fails.
bool MakeWithSox(const std::filesystem::path& output, const std::string& format, const std::string& synth) {
    std::error_code ec;
    if (std::filesystem::exists(output, ec))
        return true;
    std::filesystem::create_directories(FOLDER, ec);
    // Written under another name first, so an interrupted run never leaves half a file.
    const std::filesystem::path partial = output.string() + ".part" + output.extension().string();
    const std::string command =
        "sox -n " + format + " \"" + partial.string() + "\" synth " + synth + " > /dev/null 2>&1";
    if (std::system(command.c_str()) != 0)
        return false;
    std::filesystem::rename(partial, output, ec);
    return !ec;
}

// Three minutes of stereo pink noise at 44.1 kHz, quality 4: at least the size and the
// decoding work of a real song.
const std::filesystem::path* SongFile() {
    static const std::filesystem::path path = FOLDER / "song-3min.ogg";
    static const bool made = MakeWithSox(path, "-r 44100 -c 2 -C 4", "180 pinknoise gain -10");
    return made ? &path : nullptr;
}

const std::filesystem::path* BankFile() {
    static const std::filesystem::path path = FOLDER / "bank.json";
    static const bool made = [] {
        if (!MakeWithSox(FOLDER / "effect.wav", "-r 48000 -c 2 -b 16", "30 sine 440 gain -6"))
            return false;
        std::ofstream(path) << R"({"event:/Bench/effect": {"Clips": ["effect.wav"], "Volume": 0.2}})";
        return true;
    }();
    return made ? &path : nullptr;
}

void BM_SongOpenFromMemory(benchmark::State& state) {
    const auto* file = SongFile();
    if (!file) {
        state.SkipWithError("sox is not installed");
        return;
    }
    AudioEngine::Init(AudioMode::Headless);
    std::string error;
    const AudioBytes bytes = ReadAudioBytes(*file, error);
    for (auto _ : state) {
        auto song = SongSound::CreateFromBytes(bytes, AudioEngine::GetChannelGroup("Music"));
        if (!song.Sound) {
            state.SkipWithError(song.Error.c_str());
            break;
        }
        benchmark::DoNotOptimize(song.Sound->LengthMs());
        song.Sound.reset();
        // One frame of mixing lets the engine free what the closed song held.
        AudioEngine::Pump(1.0 / 48000);
    }
    state.counters["song_mb"] = static_cast<double>(bytes ? bytes->size() : 0) / (1024.0 * 1024.0);
    AudioEngine::Shutdown();
}
BENCHMARK(BM_SongOpenFromMemory)->Unit(benchmark::kMillisecond);

void BM_Mix10msWith16Voices(benchmark::State& state) {
    const auto* song = SongFile();
    const auto* bank = BankFile();
    if (!song || !bank) {
        state.SkipWithError("sox is not installed");
        return;
    }
    AudioEngine::Init(AudioMode::Headless);
    AudioEngine::LoadBank(*bank);
    auto music = SongSound::CreateFromFile(*song);
    if (!music.Sound) {
        state.SkipWithError(music.Error.c_str());
        AudioEngine::Shutdown();
        return;
    }
    music.Sound->Play(0);
    std::vector<EventInstance> effects;
    for (int i = 0; i < EFFECT_VOICES; ++i) {
        effects.push_back(AudioEngine::CreateInstance("event:/Bench/effect"));
        effects.back().Start();
    }
    AudioEngine::Pump(0.01);

    const std::uint64_t allocationsBefore = AllocCounter::Total();
    for (auto _ : state) {
        AudioEngine::Pump(0.01);
        for (EventInstance& effect : effects)
            if (!effect.IsPlaying())
                effect.Start();
    }
    const std::uint64_t allocations = AllocCounter::Total() - allocationsBefore;
    state.counters["voices"] = AudioEngine::LiveVoices();
    state.counters["allocs_per_mix"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    effects.clear();
    music.Sound.reset();
    AudioEngine::Shutdown();
}
BENCHMARK(BM_Mix10msWith16Voices)->Unit(benchmark::kMicrosecond);

} // namespace
