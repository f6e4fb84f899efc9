// The song run headless: the gameplay scene on a generated chart of 100, 2,000 or 10,000
// events, played by the --autoplay bot, stepped at 60 frames a second, over 10,000 frames of
// steady play (a short chart is played again until there are that many). The update-only
// variant has no renderer; the drawn one draws every frame on the 540 × 960 headless screen.
// Each reports the frame update's p50 and p99, the draw's p50 and p99 when drawn, and the
// most and the mean heap allocations of a steady frame on the main thread (every allocator,
// drawing included), which must be 0; the field only ever holds the next ten events, so no
// figure should grow with the chart. Also the cost of reading a chart and laying out its
// first groups, and how far the song strays from the scroll over a whole song.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <numeric>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/RunRecorder.h"
#include "bench/GameplayOnChart.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/AllocCounter.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Json.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/io/Resources.h"
#include "engine/io/TextAsset.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Reachability.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/RenderTypes.h"
#include "game/audio/SoundManager.h"
#include "game/data/GameManager.h"
#include "game/data/ProfileManager.h"
#include "game/gameplay/GameController.h"
#include "game/gameplay/NoteManager.h"
#include "game/gameplay/TileGroup.h"
#include "game/records/ChartLoader.h"
#include "game/scenes/SceneID.h"
#include "game/startup/GameBoot.h"

namespace {

using namespace Quillfen;
using namespace Quillfen::Purrvale;
using namespace Quillfen::Purrvale::Mewtune;

constexpr double DT = 1.0 / 60;
// Frames of play before measuring, and frames measured: enough for a p99 of 100 slowest.
constexpr int SETTLE_FRAMES = 120;
constexpr int MEASURED_FRAMES = 10000;
constexpr float EVENT_SPACING = 0.3f;

// A chart of short notes `EVENT_SPACING` apart with a held note (a stack) every seventh.
std::string Chart(int events) {
    SongMusicDataModel chart;
    chart.SongName = "Bench";
    chart.DurationNote = 0.6f;
    for (int i = 0; i < events; ++i) {
        const float start = 2.0f + EVENT_SPACING * static_cast<float>(i);
        const float length = i % 7 == 6 ? 1.3f : 0.25f;
        chart.eventList.push_back({.StartTime = start, .EndTime = start + length});
    }
    return Engine::ToJson(chart);
}

std::string FirstSongChart() {
    auto text = Engine::Resources::Load<Engine::TextAsset>("MewtuneMusic/twinkle_paws");
    return text ? text->Text : std::string();
}

// The game's managers booted headless and offline on a data folder of their own, with the
// first song's audio in the song player, as a player's launch leaves them.
class BenchGame {
  public:
    BenchGame() : m_folder(std::filesystem::temp_directory_path() / "purrvale-gameplay-bench") {
        Engine::FrameLoop::Reset();
        std::filesystem::remove_all(m_folder);
        Engine::DataFolder::SetOverride(m_folder);
        Engine::Reachability::SetOverride(Engine::NetworkReachability::NotReachable);
        Engine::Random::Seed(1);
        Engine::AudioEngine::Init(Engine::AudioMode::Simulated);
        std::string error;
        m_booted = GameBoot::Boot(error);
        GameManager::Instance()->Initialize();
        ProfileManager::Instance()->Initialize();
    }
    ~BenchGame() {
        if (m_bot)
            Engine::FrameLoop::RemoveSystem(Engine::FramePhase::Input, m_botToken);
        m_bot.reset();
        m_recorder.reset();
        Engine::FrameLoop::Reset();
        Engine::AudioEngine::Shutdown();
        Engine::Reachability::ClearOverride();
        Engine::DataFolder::SetOverride({});
        std::filesystem::remove_all(m_folder);
    }

    // The gameplay scene on `chart`, waiting for its first touch; null when it does not open.
    GameController* Open(const std::string& chart) {
        if (!m_booted)
            return nullptr;
        m_run = Bench::OpenGameplayOnChart(chart);
        if (!m_run.Get())
            return nullptr;
        Step();
        return Run();
    }

    // The run while its scene is active.
    GameController* Run() const {
        Engine::Node* node = m_run.Get();
        return node ? node->GetComponent<GameController>() : nullptr;
    }
    bool IsPlaying() const { return Run() && Run()->CurrentState() == GameController::GameState::Playing; }

    void Step() {
        Engine::FrameLoop::Step(DT);
        if (m_recorder)
            m_recorder->RecordFrame();
    }
    void Autoplay() {
        m_bot = std::make_unique<Quillfen::Autoplay>();
        m_botToken = Engine::FrameLoop::AddSystem(Engine::FramePhase::Input, [this] { m_bot->Play(); });
    }
    void Record() { m_recorder = std::make_unique<RunRecorder>(); }
    const RunRecorder* Recorder() const { return m_recorder.get(); }

  private:
    std::filesystem::path m_folder;
    bool m_booted = false;
    Engine::NodeRef m_run;
    std::unique_ptr<Quillfen::Autoplay> m_bot;
    Engine::FrameLoop::SystemToken m_botToken = 0;
    std::unique_ptr<RunRecorder> m_recorder;
};

double Percentile(std::vector<double> samples, double fraction) {
    if (samples.empty())
        return 0;
    const auto rank = static_cast<std::size_t>(fraction * static_cast<double>(samples.size() - 1));
    std::nth_element(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(rank), samples.end());
    return samples[rank];
}

struct SteadyPlay {
    std::vector<double> UpdateMs;
    std::vector<double> RenderMs;
    std::vector<std::uint64_t> Allocations;
};

// Plays the chart from its start, again and again, and records MEASURED_FRAMES frames of
// steady play, each run's first SETTLE_FRAMES left out; drawn on the headless screen when
// `drawn`. False when a run does not open or leaves play before it has settled.
bool PlaySteadily(benchmark::State& state, int events, bool drawn, SteadyPlay& play) {
    // The screen is the headless one before anything loads, so art comes at its density.
    std::unique_ptr<Engine::RenderDevice> device;
    if (drawn) {
        Engine::RegisterRenderTypes();
        device = Engine::RenderDevice::CreateHeadless();
        if (!device) {
            state.SkipWithError("no headless renderer");
            return false;
        }
    }
    BenchGame game;
    if (drawn)
        Engine::RenderPipeline::Install(*device);
    game.Autoplay();
    const std::string chart = Chart(events);
    bool ok = true;
    while (ok && play.UpdateMs.size() < MEASURED_FRAMES) {
        if (!game.Open(chart)) {
            state.SkipWithError("the gameplay scene does not open");
            ok = false;
            break;
        }
        for (int i = 0; i < SETTLE_FRAMES; ++i)
            game.Step();
        if (!game.IsPlaying()) {
            state.SkipWithError("the run left play before it settled");
            ok = false;
            break;
        }
        while (play.UpdateMs.size() < MEASURED_FRAMES) {
            game.Step();
            if (!game.IsPlaying())
                break;
            play.UpdateMs.push_back(Engine::FrameLoop::LastUpdateMs());
            play.RenderMs.push_back(Engine::FrameLoop::LastRenderMs());
            play.Allocations.push_back(Engine::FrameLoop::LastFrameAllocations());
        }
    }
    if (drawn)
        Engine::RenderPipeline::Uninstall();
    return ok;
}

void Report(benchmark::State& state, const SteadyPlay& play, bool drawn) {
    state.counters["frames"] = static_cast<double>(play.UpdateMs.size());
    state.counters["update_p50_ms"] = Percentile(play.UpdateMs, 0.50);
    state.counters["update_p99_ms"] = Percentile(play.UpdateMs, 0.99);
    if (drawn) {
        state.counters["draw_p50_ms"] = Percentile(play.RenderMs, 0.50);
        state.counters["draw_p99_ms"] = Percentile(play.RenderMs, 0.99);
    }
    state.counters["allocs_per_frame_max"] =
        static_cast<double>(*std::max_element(play.Allocations.begin(), play.Allocations.end()));
    state.counters["allocs_per_frame_mean"] =
        static_cast<double>(
            std::accumulate(play.Allocations.begin(), play.Allocations.end(), std::uint64_t{0})) /
        static_cast<double>(play.Allocations.size());
    state.counters["allocation_counting"] = Engine::AllocCounter::Enabled() ? 1 : 0;
}

void BM_GameplayUpdate(benchmark::State& state) {
    for (auto _ : state) {
        SteadyPlay play;
        if (!PlaySteadily(state, static_cast<int>(state.range(0)), false, play))
            return;
        Report(state, play, false);
    }
}

void BM_GameplayDrawn(benchmark::State& state) {
    for (auto _ : state) {
        SteadyPlay play;
        if (!PlaySteadily(state, static_cast<int>(state.range(0)), true, play))
            return;
        Report(state, play, true);
    }
}

void BM_ChartParseLoadDataAndFirstLayout(benchmark::State& state) {
    BenchGame game;
    const std::string chart = Chart(2000);
    GameController* run = game.Open(chart);
    if (!run) {
        state.SkipWithError("the gameplay scene does not open");
        return;
    }
    NoteManager* notes = run->Notes();
    for (auto _ : state) {
        SongMusicDataModel parsed;
        Engine::FromJson(chart, parsed);
        run->LoadData(parsed);
        for (int i = 0; i < GameController::NOTES_AHEAD; ++i)
            run->CreateNewNote(run->ListNoteData()[i]);
        state.PauseTiming();
        // Back to an empty field for the next round.
        while (Engine::Node* tile = notes->FirstTile())
            notes->DestroyGroup(notes->FindGroup(tile->Parent()->Name()));
        state.ResumeTiming();
    }
    state.counters["events"] = 2000;
}

void BM_SongSyncOverTheFirstSong(benchmark::State& state) {
    for (auto _ : state) {
        BenchGame game;
        game.Record();
        game.Autoplay();
        if (!game.Open(FirstSongChart())) {
            state.SkipWithError("the gameplay scene does not open");
            return;
        }
        // The whole song and its coin phase, until the run leaves for the result screen.
        for (int frame = 0; frame < 60 * 180 && game.Run(); ++frame)
            game.Step();
        const RunReport report = game.Recorder()->Report();
        state.counters["sync_gap_ms_max"] = report.SyncGapMsMax;
        state.counters["won"] = report.Ended == RunReport::ENDED_WON ? 1 : 0;
        state.counters["allocs_per_frame_max"] = static_cast<double>(report.AllocsPerFrameMax);
    }
}

} // namespace

BENCHMARK(BM_GameplayUpdate)->Arg(100)->Arg(2000)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameplayDrawn)->Arg(100)->Arg(2000)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChartParseLoadDataAndFirstLayout)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SongSyncOverTheFirstSong)->Iterations(1)->Unit(benchmark::kMillisecond);
