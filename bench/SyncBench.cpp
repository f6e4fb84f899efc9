// How closely the scroll keeps to the song as a sound card plays it. The gameplay scene runs
// headless without drawing, played by the --autoplay bot at 60 frames a second, with the song
// on the simulated audio device (callbacks of 10 ms ± 4 ms, its clock 0, +300 or -300 ppm
// off). Every frame in which the device plays the song, the chart time the scroll shows (read
// back from the container's height) is compared with what the device really plays, on its
// own clock, less MusicTimeLatency and the visual offset. Reports the gap's p50, p99 and
// max over at least 10,000 such frames, and, over the first song on an ideal device, the
// rounding error of the scroll alone (its float height against the field's own clock)
// beside what a float height stepped by speed × frame time would have gathered over the
// same frames.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "bench/GameplayOnChart.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Json.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/io/Resources.h"
#include "engine/io/TextAsset.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Reachability.h"
#include "game/audio/SoundManager.h"
#include "game/data/GameManager.h"
#include "game/data/ProfileManager.h"
#include "game/gameplay/GameController.h"
#include "game/records/ChartLoader.h"
#include "game/scenes/SceneID.h"
#include "game/startup/GameBoot.h"

namespace {

using namespace Quillfen;
using namespace Quillfen::Purrvale;
using namespace Quillfen::Purrvale::Mewtune;

constexpr double DT = 1.0 / 60;
constexpr std::size_t MIN_SAMPLES = 10000;
constexpr double JITTER_MS = 4;

// Short notes 0.3 s apart with a held note every seventh: about 200 s of play, so the song
// (about two minutes) loops once under it.
std::string LongChart() {
    SongMusicDataModel chart;
    chart.SongName = "SyncBench";
    chart.DurationNote = 0.6f;
    for (int i = 0; i < 700; ++i) {
        const float start = 2.0f + 0.3f * static_cast<float>(i);
        chart.eventList.push_back({.StartTime = start, .EndTime = start + (i % 7 == 6 ? 1.3f : 0.25f)});
    }
    return Engine::ToJson(chart);
}

std::string FirstSongChart() {
    auto text = Engine::Resources::Load<Engine::TextAsset>("MewtuneMusic/twinkle_paws");
    return text ? text->Text : std::string();
}

double Percentile(std::vector<double> samples, double fraction) {
    if (samples.empty())
        return 0;
    std::sort(samples.begin(), samples.end());
    const auto rank = static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(samples.size()))) - 1;
    return samples[std::min(rank, samples.size() - 1)];
}

// The game's managers booted headless and offline on a data folder of their own, the first
// song's audio on a simulated device, and the bot at the controls.
class SyncGame {
  public:
    explicit SyncGame(double ppm) : m_folder(std::filesystem::temp_directory_path() / "purrvale-sync-bench") {
        Engine::FrameLoop::Reset();
        std::filesystem::remove_all(m_folder);
        Engine::DataFolder::SetOverride(m_folder);
        Engine::Reachability::SetOverride(Engine::NetworkReachability::NotReachable);
        Engine::Random::Seed(1);
        Engine::AudioEngine::Init(Engine::AudioMode::Simulated,
                                  {.Ppm = ppm, .JitterMs = JITTER_MS, .Seed = 1});
        std::string error;
        m_booted = GameBoot::Boot(error);
        GameManager::Instance()->Initialize();
        ProfileManager::Instance()->Initialize();
        // Made once the engine is set up: it follows scene changes from its construction on.
        m_bot = std::make_unique<Autoplay>();
        m_botToken = Engine::FrameLoop::AddSystem(Engine::FramePhase::Input, [this] { m_bot->Play(); });
    }
    ~SyncGame() {
        Engine::FrameLoop::RemoveSystem(Engine::FramePhase::Input, m_botToken);
        m_bot.reset();
        Engine::FrameLoop::Reset();
        Engine::AudioEngine::Shutdown();
        Engine::Reachability::ClearOverride();
        Engine::DataFolder::SetOverride({});
        std::filesystem::remove_all(m_folder);
    }

    bool Open(const std::string& chart) {
        if (!m_booted)
            return false;
        m_run = Bench::OpenGameplayOnChart(chart);
        if (!m_run.Get())
            return false;
        Engine::FrameLoop::Step(DT);
        return Run() != nullptr;
    }
    GameController* Run() const {
        Engine::Node* node = m_run.Get();
        return node ? node->GetComponent<GameController>() : nullptr;
    }
    bool Playing() const {
        const GameController* run = Run();
        return run && run->CurrentState() == GameController::GameState::Playing && run->IsPlayingMusic();
    }

    // One frame; the gap in ms when the device plays the song during play, else negative.
    double Step() {
        Engine::FrameLoop::Step(DT);
        double heard = 0;
        if (!Playing() || !SoundManager::Instance()->GetDeviceHeardSongTime(heard))
            return -1;
        SoundManager* sound = SoundManager::Instance();
        const double chartTime = sound->ChartTimeFromHeard(heard, sound->GetSongRate());
        return std::abs(chartTime - Run()->ScrollSongTime()) * 1000.0;
    }

  private:
    std::filesystem::path m_folder;
    bool m_booted = false;
    Engine::NodeRef m_run;
    std::unique_ptr<Autoplay> m_bot;
    Engine::FrameLoop::SystemToken m_botToken = 0;
};

void BM_SyncScrollVsHeardSong(benchmark::State& state) {
    const double ppm = static_cast<double>(state.range(0));
    for (auto _ : state) {
        SyncGame game(ppm);
        if (!game.Open(LongChart())) {
            state.SkipWithError("the gameplay scene does not open");
            return;
        }
        std::vector<double> gaps;
        gaps.reserve(MIN_SAMPLES * 2);
        for (int frame = 0; frame < 60 * 300 && game.Run(); ++frame)
            if (const double gap = game.Step(); gap >= 0)
                gaps.push_back(gap);
        if (gaps.size() < MIN_SAMPLES) {
            state.SkipWithError("fewer than 10,000 frames of play");
            return;
        }
        state.counters["ppm"] = ppm;
        state.counters["frames"] = static_cast<double>(gaps.size());
        state.counters["sync_p50_ms"] = Percentile(gaps, 0.50);
        state.counters["sync_p99_ms"] = Percentile(gaps, 0.99);
        state.counters["sync_max_ms"] = *std::max_element(gaps.begin(), gaps.end());
    }
}

void BM_SyncScrollRoundingOverOneSong(benchmark::State& state) {
    for (auto _ : state) {
        SyncGame game(0);
        if (!game.Open(FirstSongChart())) {
            state.SkipWithError("the gameplay scene does not open");
            return;
        }
        double worst = 0;
        double worstStepped = 0;
        // A float height lowered by speed × frame time on the same frames, from the same start.
        float stepped = 0;
        bool started = false;
        int frames = 0;
        for (int frame = 0; frame < 60 * 180 && game.Run(); ++frame) {
            game.Step();
            GameController* run = game.Run();
            if (!run || run->CurrentState() != GameController::GameState::Playing ||
                run->IsCollectingEndgameReward())
                continue;
            const double speed = 2.0 / GameManager::Instance()->CurrentSongMusicData.DurationNote;
            if (!started) {
                started = true;
            } else {
                stepped -= static_cast<float>(speed) * static_cast<float>(DT);
            }
            ++frames;
            worst = std::max(worst, std::abs(run->ScrollSongTime() - run->FieldTime()) * 1000.0);
            const double exact = -(frames - 1) * DT * speed;
            worstStepped = std::max(worstStepped, std::abs(stepped - exact) / speed * 1000.0);
        }
        state.counters["frames"] = frames;
        state.counters["scroll_float_error_ms"] = worst;
        state.counters["float_stepped_error_ms"] = worstStepped;
    }
}

} // namespace

BENCHMARK(BM_SyncScrollVsHeardSong)
    ->Arg(0)
    ->Arg(300)
    ->Arg(-300)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SyncScrollRoundingOverOneSong)->Iterations(1)->Unit(benchmark::kMillisecond);
