/*
 * Reads a song folder made of an ini file, a MIDI file and audio files into charts, one per
 * difficulty that has notes. The ini file comes first because its delay shifts the times taken
 * from the MIDI file. One MIDI track is then chosen, its ticks are turned into seconds through the
 * tempo map, and its notes are split by key range. Audio is looked up last, and a failure at any
 * of these stages returns a result that names the file and the reason and carries no charts.
 */
#include "game/records/SongFolderReader.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <system_error>

#include "game/records/MidiFile.h"
#include "game/records/TempoMap.h"
#include "game/records/TextFields.h"

namespace Quillfen::Purrvale {
namespace {

// The note ranges of the four difficulties, lowest key first: five frets each.
struct DifficultyRange {
    // Copied into the chart as its difficulty. Both bounds below are inclusive.
    const char* Name;
    int Low;
    int High;
};
constexpr std::array<DifficultyRange, 4> RANGES = {{
    {"Easy", 60, 64},
    {"Medium", 72, 76},
    {"Hard", 84, 88},
    {"Expert", 96, 100},
}};

// The names tried for each part of the song's audio, in the order they are mixed.
constexpr std::array<const char*, 5> AUDIO_EXTENSIONS = {".ogg", ".opus", ".mp3", ".wav", ".flac"};

// Asks for the size before opening the file, so an oversized one is refused without being loaded.
// The messages start with "it" because the caller reports the file separately.
std::optional<std::string> ReadLimited(const std::filesystem::path& file, std::uintmax_t limit,
                                       std::string& error) {
    std::error_code failure;
    const std::uintmax_t size = std::filesystem::file_size(file, failure);
    if (failure) {
        error = "it is missing or cannot be read";
        return std::nullopt;
    }
    if (size > limit) {
        error = "it is larger than " + std::to_string(limit >> 10) + " KB";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    return bytes;
}

// The parameter is unsigned because tolower is undefined for negative values, which bytes above
// 127 would be as a signed char. Under the default C locale only ASCII letters change.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Null for keys in the gaps between ranges, such as 65.
const DifficultyRange* RangeOf(int key) {
    for (const DifficultyRange& range : RANGES)
        if (key >= range.Low && key <= range.High)
            return &range;
    return nullptr;
}

} // namespace

SongFolderReader::Folder SongFolderReader::Read(const std::filesystem::path& folder) {
    Folder result;
    // Charts are cleared because the audio check can fail after they have been built.
    auto fail = [&](const std::filesystem::path& file, std::string why) {
        result.ErrorFile = file;
        result.Error = std::move(why);
        result.Charts.clear();
        return result;
    };
    std::string error;
    const std::filesystem::path iniFile = folder / INI_FILE;
    const std::optional<std::string> ini = ReadLimited(iniFile, MAX_INI_BYTES, error);
    if (!ini)
        return fail(iniFile, error);

    // Serves as the template: title, artist, preview and tempos are filled in once and copied into
    // each difficulty's chart.
    SourceChart song;
    double delaySeconds = 0.0;
    bool inSong = false;
    bool sawSong = false;
    TextLines lines(*ini);
    std::string_view line;
    while (lines.Next(line)) {
        line = Trim(line);
        if (line.empty() || line.front() == ';' || line.front() == '#')
            continue;
        if (line.front() == '[') {
            // For "[Song]" the bracket is at 5, so four characters from 1 are taken: "Song".
            // Without a closing bracket the length becomes huge and substr takes the rest of the
            // line.
            inSong = EqualsIgnoreCase(Trim(line.substr(1, line.find(']') - 1)), "song");
            sawSong = sawSong || inSong;
            continue;
        }
        // Splits at the first equals sign, so a title may contain others.
        const std::size_t equals = line.find('=');
        if (!inSong || equals == std::string_view::npos)
            continue;
        const std::string key = Lower(std::string(Trim(line.substr(0, equals))));
        const std::string_view value = Trim(line.substr(equals + 1));
        if (key == "name")
            song.Title = std::string(value);
        else if (key == "artist")
            song.Artist = std::string(value);
        else if (key == "delay") {
            // Milliseconds: 1500 becomes 1.5 seconds. Text that is not a number leaves the delay
            // as it was, and a negative delay is accepted.
            if (const auto ms = ParseNumber(value))
                delaySeconds = *ms / 1000.0;
        } else if (key == "preview_start_time") {
            if (const auto ms = ParseNumber(value); ms && *ms >= 0)
                song.PreviewSeconds = *ms / 1000.0;
        }
    }
    if (!sawSong)
        return fail(iniFile, "it has no [song] section");

    const std::filesystem::path midiFile = folder / MIDI_FILE;
    const std::optional<std::string> midiBytes = ReadLimited(midiFile, MAX_MIDI_BYTES, error);
    if (!midiBytes)
        return fail(midiFile, error);
    const auto* data = reinterpret_cast<const std::uint8_t*>(midiBytes->data());
    const std::optional<MidiFile> midi = ParseMidi({data, midiBytes->size()}, error);
    if (!midi)
        return fail(midiFile, error);

    // The chart track: the one named as the lead part, else (older files name none) the
    // first that holds notes in the difficulty ranges.
    std::map<int, std::size_t> notesInRange; // track → count
    for (const MidiNote& note : midi->Notes)
        if (RangeOf(note.Key))
            ++notesInRange[note.Track];
    if (notesInRange.empty())
        return fail(midiFile, "no track holds notes in the difficulty ranges 60-64, 72-76, 84-88 or 96-100");
    // The map is ordered by track number, so this is the lowest track with playable notes. A named
    // lead part replaces it below, but only if it has such notes too.
    int chartTrack = notesInRange.begin()->first;
    for (const auto& [track, count] : notesInRange) {
        (void)count;
        // A track may lie beyond the list of names; it then counts as unnamed.
        const std::string name = track < static_cast<int>(midi->TrackNames.size())
                                     ? Lower(midi->TrackNames[track])
                                     : std::string();
        if (name == "part guitar" || name == "t1 gems") {
            chartTrack = track;
            break;
        }
    }

    const TempoMap tempo(midi->TicksPerQuarter, midi->Tempos);
    // The file gives microseconds per quarter note, so 500000 becomes 120 beats per minute.
    for (const TempoChange& change : midi->Tempos)
        song.Tempos.push_back(
            {tempo.Seconds(change.Tick) + delaySeconds, 60e6 / change.MicrosecondsPerQuarter});
    // Makes sure a tempo applies from the first tick, which falls at the delay and not at zero,
    // even if the file sets its first tempo later or not at all.
    if (song.Tempos.empty() || song.Tempos.front().Start > delaySeconds)
        song.Tempos.insert(song.Tempos.begin(), TempoSpan{delaySeconds, tempo.BeatsPerMinuteAt(0)});
    for (const DifficultyRange& range : RANGES) {
        SourceChart chart = song;
        chart.Difficulty = range.Name;
        for (const MidiNote& note : midi->Notes) {
            if (note.Track != chartTrack || note.Key < range.Low || note.Key > range.High)
                continue;
            chart.Notes.push_back({tempo.Seconds(note.StartTick) + delaySeconds,
                                   tempo.Seconds(note.EndTick) + delaySeconds, 1.0});
        }
        // Difficulties without notes are left out. At least one chart remains, since the chosen
        // track was counted as having notes in some range.
        if (!chart.Notes.empty())
            result.Charts.push_back(std::move(chart));
    }

    // The song and its stems: one file each of song, guitar and rhythm, and every drums part.
    std::vector<std::string> stems = {"song", "guitar", "rhythm", "drums"};
    for (int part = 1; part <= 4; ++part)
        stems.push_back("drums_" + std::to_string(part));
    for (const std::string& stem : stems) {
        // The first extension found wins, so song.ogg hides song.mp3.
        for (const char* extension : AUDIO_EXTENSIONS) {
            std::error_code failure;
            const std::filesystem::path file = folder / (stem + extension);
            // The first test follows links, so links need the second one to be left out.
            if (std::filesystem::is_regular_file(file, failure) &&
                !std::filesystem::is_symlink(file, failure)) {
                result.AudioFiles.push_back(file);
                break;
            }
        }
    }
    if (result.AudioFiles.empty())
        return fail(folder / "song.ogg",
                    "the song folder has no audio (song.ogg, guitar.ogg, rhythm.ogg or drums.ogg)");
    // Covers the ini and MIDI bytes but not the audio, so swapping a sound file leaves this text
    // unchanged.
    result.KeyText = *ini + *midiBytes;
    return result;
}

} // namespace Quillfen::Purrvale
