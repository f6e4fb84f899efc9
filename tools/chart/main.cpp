// purrvale_chart: derives a song's chart from the MIDI file its audio was rendered from,
// checks it against that audio and writes it. Run by the song pipeline for every song;
// any problem fails the build with a message naming the song.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/core/Json.h"
#include "game/records/ChartBuilder.h"
#include "game/records/MidiFile.h"
#include "game/records/SongKey.h"
#include "game/records/TempoMap.h"
#include "tools/chart/AudioLength.h"
#include "tools/chart/ChartCheck.h"

namespace {

using namespace Quillfen::Purrvale;
using namespace Quillfen::Purrvale::Tools;

constexpr const char* USAGE =
    "usage: purrvale_chart --song NAME --name TITLE --midi FILE --audio FILE.ogg --out FILE.json\n"
    "                      [--channel 1..16] [--tempo BPM]\n"
    "  --song     the song's file name, used in messages\n"
    "  --name     the title written into the chart\n"
    "  --channel  the MIDI channel of the playable line (default 1)\n"
    "  --tempo    fail unless the MIDI plays at this many quarter notes per minute\n";

// The tempo in a score and in the song list must agree to within this many BPM.
constexpr double TEMPO_TOLERANCE = 0.5;

struct Options {
    std::string Song;
    std::string Name;
    std::string MidiPath;
    std::string AudioPath;
    std::string OutPath;
    int Channel = 1;
    std::optional<double> Tempo;
};

std::optional<Options> ParseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; i += 2) {
        const std::string flag = argv[i];
        if (i + 1 >= argc)
            return std::nullopt;
        const std::string value = argv[i + 1];
        if (flag == "--song")
            options.Song = value;
        else if (flag == "--name")
            options.Name = value;
        else if (flag == "--midi")
            options.MidiPath = value;
        else if (flag == "--audio")
            options.AudioPath = value;
        else if (flag == "--out")
            options.OutPath = value;
        else if (flag == "--channel")
            options.Channel = std::atoi(value.c_str());
        else if (flag == "--tempo")
            options.Tempo = std::atof(value.c_str());
        else
            return std::nullopt;
    }
    const bool complete = !options.Song.empty() && !options.MidiPath.empty() && !options.AudioPath.empty() &&
                          !options.OutPath.empty();
    if (!complete || options.Channel < 1 || options.Channel > 16 ||
        (options.Tempo && *options.Tempo <= 0.0)) {
        return std::nullopt;
    }
    return options;
}

std::optional<std::vector<std::uint8_t>> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Leaves an unchanged chart untouched, so the steps after it stay up to date, and
// replaces a changed one in a single rename, so no reader sees half a file. Build trees
// share the output folder, so the temporary file is this process's own.
bool WriteIfChanged(const std::string& path, const std::string& text) {
    if (auto old = ReadBytes(path); old && std::string(old->begin(), old->end()) == text)
        return true;
    const std::string temporary = path + "." + std::to_string(getpid()) + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!(out << text) || !out.flush())
            return false;
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    return !error;
}

std::string Bpm(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f BPM", value);
    return text;
}

// The key in force where the playable line begins, as the score set it; empty when the
// score sets none.
std::string KeyAt(const MidiFile& midi, std::uint32_t tick) {
    const KeySignature* found = nullptr;
    for (const KeySignature& key : midi.Keys)
        if (key.Tick <= tick && (!found || key.Tick >= found->Tick))
            found = &key;
    return found ? SongKey::FromKeySignature(found->Sharps, found->Minor) : std::string();
}

} // namespace

int main(int argc, char** argv) {
    const std::optional<Options> options = ParseOptions(argc, argv);
    if (!options) {
        std::cerr << USAGE;
        return 2;
    }
    auto fail = [&](const std::string& problem) {
        std::cerr << "purrvale_chart: song " << options->Song << ": " << problem << "\n";
        return 1;
    };

    const auto bytes = ReadBytes(options->MidiPath);
    if (!bytes)
        return fail("cannot read " + options->MidiPath);
    std::string error;
    const std::optional<MidiFile> midi = ParseMidi(*bytes, error);
    if (!midi)
        return fail(options->MidiPath + ": " + error);

    const auto first = std::find_if(midi->Notes.begin(), midi->Notes.end(), [&](const MidiNote& note) {
        return note.Channel + 1 == options->Channel;
    });
    if (first == midi->Notes.end()) {
        return fail("channel " + std::to_string(options->Channel) + " of the score has no notes");
    }
    const TempoMap tempo(midi->TicksPerQuarter, midi->Tempos);
    // The tempo in force where the playable line begins sets the fall speed.
    const double bpm = tempo.BeatsPerMinuteAt(first->StartTick);
    if (options->Tempo && std::abs(*options->Tempo - bpm) > TEMPO_TOLERANCE) {
        return fail("the score plays at " + Bpm(bpm) + " but the song list says " + Bpm(*options->Tempo));
    }

    const std::vector<TimedNote> notes = ChannelNotes(*midi, tempo, options->Channel);
    SongMusicDataModel chart = BuildChart(options->Name, notes, DurationNoteForTempo(bpm));
    chart.Key = KeyAt(*midi, first->StartTick);
    const std::string text = Engine::ToJson(chart, true) + "\n";

    const std::optional<double> audioSeconds = OggSeconds(options->AudioPath, error);
    if (!audioSeconds)
        return fail(error);
    const std::vector<std::string> problems = CheckChart(text, *audioSeconds);
    for (const std::string& problem : problems)
        fail(problem);
    if (!problems.empty())
        return 1;

    if (!WriteIfChanged(options->OutPath, text))
        return fail("cannot write " + options->OutPath);
    return 0;
}
