// How well the auto-charter finds a song's notes: for each song of a folder that
// scripts/bench prepares (NAME.json, the shipped chart; NAME.melody.wav, the charted line
// rendered alone; NAME.mix.ogg, the song as shipped), the chart the importer would make at
// the hard density is matched one to one against the shipped chart's events within ±50 ms,
// giving precision, recall and F1 for the melody and for the full mix.
//   PURRVALE_AUTOCHART_DIR=folder bench_AutoChartBench
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "game/import/AutoCharter.h"
#include "game/import/ImportAudio.h"
#include "game/records/ImportRules.h"
#include "game/records/SongMusicDataModel.h"

namespace {

using namespace Quillfen::Purrvale;
namespace fs = std::filesystem;

constexpr double TOLERANCE = 0.050;

struct Score {
    double Matched = 0, Found = 0, Expected = 0;
    void Add(const Score& other) {
        Matched += other.Matched;
        Found += other.Found;
        Expected += other.Expected;
    }
    double Precision() const { return Found > 0 ? Matched / Found : 0; }
    double Recall() const { return Expected > 0 ? Matched / Expected : 0; }
    double F1() const {
        const double p = Precision(), r = Recall();
        return p + r > 0 ? 2 * p * r / (p + r) : 0;
    }
};

// Both lists in ascending order; each reference event matches at most one found event.
Score Match(const std::vector<double>& expected, const std::vector<double>& found) {
    Score score{0, static_cast<double>(found.size()), static_cast<double>(expected.size())};
    std::size_t j = 0;
    for (double time : expected) {
        while (j < found.size() && found[j] < time - TOLERANCE)
            ++j;
        if (j < found.size() && std::abs(found[j] - time) <= TOLERANCE) {
            ++score.Matched;
            ++j;
        }
    }
    return score;
}

std::vector<double> AutoChart(const fs::path& audioFile) {
    std::string error;
    std::optional<ImportAudio> audio = ImportAudio::Decode(audioFile, error);
    if (!audio)
        return {};
    const SourceChart source = AutoCharter::Chart(*audio);
    const float durationNote = DurationNoteForSong(source.Tempos, 0, audio->Seconds());
    const SongMusicDataModel chart = ConvertNotes("", source.Notes, durationNote, ChartDensity::Hard);
    std::vector<double> times;
    for (const EventNoteData& event : chart.eventList)
        times.push_back(event.StartTime);
    return times;
}

void BM_AutoChartAgainstShippedCharts(benchmark::State& state) {
    const char* folder = std::getenv("PURRVALE_AUTOCHART_DIR");
    if (!folder) {
        state.SkipWithError("PURRVALE_AUTOCHART_DIR is not set (scripts/bench prepares it)");
        return;
    }
    Score melody, mix;
    for (auto _ : state) {
        melody = mix = {};
        std::vector<fs::path> charts;
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().extension() == ".json")
                charts.push_back(entry.path());
        std::sort(charts.begin(), charts.end());
        std::fprintf(stderr, "%-22s %28s  %28s\n", "song", "melody P / R / F1", "full mix P / R / F1");
        for (const fs::path& chartFile : charts) {
            std::ifstream in(chartFile);
            const std::string text((std::istreambuf_iterator<char>(in)), {});
            SongMusicDataModel chart;
            if (!Engine::FromJson(text, chart))
                continue;
            std::vector<double> expected;
            for (const EventNoteData& event : chart.eventList)
                expected.push_back(event.StartTime);
            const std::string name = chartFile.stem().string();
            const fs::path base = chartFile.parent_path() / name;
            const Score m = Match(expected, AutoChart(base.string() + ".melody.wav"));
            const Score f = Match(expected, AutoChart(base.string() + ".mix.ogg"));
            melody.Add(m);
            mix.Add(f);
            std::fprintf(stderr, "%-22s %8.2f %8.2f %8.2f    %8.2f %8.2f %8.2f\n", name.c_str(),
                         m.Precision(), m.Recall(), m.F1(), f.Precision(), f.Recall(), f.F1());
        }
    }
    state.counters["melody_precision"] = melody.Precision();
    state.counters["melody_recall"] = melody.Recall();
    state.counters["melody_f1"] = melody.F1();
    state.counters["mix_precision"] = mix.Precision();
    state.counters["mix_recall"] = mix.Recall();
    state.counters["mix_f1"] = mix.F1();
}
BENCHMARK(BM_AutoChartAgainstShippedCharts)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
