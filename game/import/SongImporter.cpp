/*
 * Turns the files and folders the player points at into songs waiting in work folders, then moves
 * those into the library. Prepare gets its sources from FindSources and takes them one at a time
 * through PrepareOne, which reads the chart, picks a difficulty and decodes the audio, and Store,
 * which checks, converts and writes. A result ends up with either an error or the work folder its
 * song waits in. Commit or Discard has to follow Prepare, since nothing else here removes a filled
 * work folder.
 */
#include "game/import/SongImporter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <system_error>

#include "engine/core/Json.h"
#include "game/data/ImportedSongs.h"
#include "game/import/AutoCharter.h"
#include "game/import/ImportAudio.h"
#include "game/records/OsuChartReader.h"
#include "game/records/SongFolderReader.h"
#include "game/records/StepChartReader.h"
#include "game/records/TextFields.h"

namespace Quillfen::Purrvale {
namespace {

using Kind = SongImporter::SourceKind;

// Written in lower case with the dot, as Extension returns them; an entry in capitals would match
// no file.
const std::set<std::string> AUDIO_EXTENSIONS = {".ogg", ".wav", ".flac", ".mp3", ".oga"};

std::string Lower(std::string text) {
    // tolower is undefined for negative values other than EOF, so each character is taken as
    // unsigned; a byte above 127 would be negative where char is signed.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string Extension(const std::filesystem::path& file) {
    return Lower(file.extension().string());
}

// Reads a source file whole, refusing one over the size limit.
std::optional<std::string> ReadSource(const std::filesystem::path& file, std::uintmax_t limit,
                                      std::string& error) {
    std::error_code failure;
    const std::uintmax_t size = std::filesystem::file_size(file, failure);
    if (failure) {
        error = "it cannot be read";
        return std::nullopt;
    }
    // The size is checked before the file is opened, so an oversized one costs no memory; a file
    // of exactly the limit passes. The shift turns bytes into megabytes for the message: 4194304
    // >> 20 is 4.
    if (size > limit) {
        error = "it is larger than " + std::to_string(limit >> 20) + " MB";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // A failed open shows here, as it leaves the stream in a failed state. An empty file passes
    // and gives an empty string, which is left to the chart readers to judge.
    if (!in && !in.eof()) {
        error = "it cannot be read";
        return std::nullopt;
    }
    return std::move(text).str();
}

std::string Hex(std::size_t value) {
    // Padded with zeros to 16 digits, so 255 becomes 00000000000000ff.
    char text[32];
    std::snprintf(text, sizeof text, "%016zx", value);
    return text;
}

std::string Progress(std::string_view what, const std::filesystem::path& file) {
    return std::string(what) + " " + file.filename().string();
}

void Report(const SongImporter::Options& options, double fraction, const std::string& what) {
    // Calling an empty std::function throws, so an absent callback is skipped.
    if (options.OnProgress)
        options.OnProgress(fraction, what);
}

bool IsAudio(const std::filesystem::path& file) {
    return AUDIO_EXTENSIONS.contains(Extension(file));
}

// The audio files a folder's charts name, so they are not auto-charted as well.
void AddNamedAudio(const std::filesystem::path& chartFile, Kind kind,
                   std::set<std::filesystem::path>& named) {
    std::string error;
    const std::optional<std::string> text = ReadSource(chartFile, SongImporter::MAX_CHART_BYTES, error);
    // A chart that cannot be read names no audio and raises no refusal here. FindSources has
    // already listed it, so PrepareOne reads it again and reports the fault.
    if (!text)
        return;
    const SourceRead read = kind == Kind::Osu ? OsuChartReader::Read(*text) : StepChartReader::Read(*text);
    for (const SourceChart& chart : read.Charts) {
        const std::filesystem::path audio =
            SongImporter::AudioInFolder(chartFile.parent_path(), chart.AudioName, error);
        // Normalized the same way as the files scanFolder compares it with, so "./a.ogg" in a
        // chart matches a.ogg in the folder. Names that AudioInFolder refuses are passed over.
        if (!audio.empty())
            named.insert(audio.lexically_normal());
    }
}

} // namespace

// Store saves these names in Song.SourceFormat, so they are data as well as text. The one for
// StepMania covers two formats, which Store tells apart by the file's extension.
std::string_view SongImporter::KindName(SourceKind kind) {
    switch (kind) {
    case SourceKind::SongFolder:
        return "song folder";
    case SourceKind::Osu:
        return "osu";
    case SourceKind::StepMania:
        return "sm";
    case SourceKind::Audio:
        return "audio";
    }
    return "audio";
}

std::filesystem::path SongImporter::AudioInFolder(const std::filesystem::path& folder, std::string_view name,
                                                  std::string& error) {
    std::string relative(Trim(name));
    // A name written with backslashes, such as "audio\a.ogg", then splits into folder and file on
    // every platform, and a "..\" is recognized as a parent step below.
    std::replace(relative.begin(), relative.end(), '\\', '/');
    if (relative.empty()) {
        error = "it names no audio file";
        return {};
    }
    const std::filesystem::path path(relative);
    // The name is judged by its text first: an absolute path, a drive or a leading slash is
    // refused, and so is any ".." part, even in "x/../a.ogg", which would end up inside the
    // folder.
    bool leaves = path.is_absolute() || path.has_root_name() || relative.front() == '/';
    for (const auto& part : path)
        leaves = leaves || part == "..";
    if (leaves) {
        error = "its audio \"" + relative + "\" lies outside the song's folder; refused";
        return {};
    }
    // A link inside the folder may still point out of it.
    std::error_code failure;
    // weakly_canonical resolves links in the part of the path that exists and accepts a missing
    // tail, so a file that is not there gets through here and fails later, in decoding.
    const std::filesystem::path base = std::filesystem::weakly_canonical(folder, failure);
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(folder / path, failure);
    if (failure) {
        error = "its audio \"" + relative + "\" cannot be found";
        return {};
    }
    // Compared part by part, not as text: with the base /songs/a, the file /songs/ab/x.ogg fails
    // at "ab" although the strings share a prefix. The file counts as inside only when every part
    // of the base was matched.
    const auto [baseEnd, unused] = std::mismatch(base.begin(), base.end(), resolved.begin(), resolved.end());
    (void)unused;
    if (baseEnd != base.end()) {
        error = "its audio \"" + relative + "\" lies outside the song's folder; refused";
        return {};
    }
    return folder / path;
}

const SourceChart* SongImporter::PickChart(const std::vector<SourceChart>& charts,
                                           std::string_view difficulty) {
    // The result points into the caller's vector, which must stay unchanged while it is used. With
    // 120, 300 and 300 notes and no name given, the third chart wins; an empty list gives null
    // either way.
    const SourceChart* picked = nullptr;
    for (const SourceChart& chart : charts) {
        if (!difficulty.empty()) {
            if (EqualsIgnoreCase(chart.Difficulty, difficulty))
                return &chart;
            continue;
        }
        // Of two as busy, the later: song folders and simfiles list the harder after.
        if (!picked || chart.Notes.size() >= picked->Notes.size())
            picked = &chart;
    }
    return picked;
}

std::vector<SongImporter::Source> SongImporter::FindSources(const std::vector<std::filesystem::path>& paths,
                                                            std::vector<Result>& refused) {
    std::vector<Source> found;
    std::set<std::filesystem::path> seen;
    auto add = [&](const std::filesystem::path& path, Kind kind) {
        // The set holds normalized paths, so "a.ogg" and "./a.ogg" count once, and a folder given
        // together with a file in it yields that file once.
        if (seen.insert(path.lexically_normal()).second)
            found.push_back({path, kind});
    };
    // One folder's files: its charts, then the audio none of them names.
    auto scanFolder = [&](const std::filesystem::path& folder,
                          const std::vector<std::filesystem::path>& files) {
        std::set<std::filesystem::path> named;
        // Collected before the charts are added, because a .sm sorts ahead of the .ssc of the same
        // name and would be taken before its partner was seen.
        std::set<std::string> sscStems;
        for (const auto& file : files)
            if (Extension(file) == ".ssc")
                sscStems.insert(file.stem().string());
        for (const auto& file : files) {
            const std::string extension = Extension(file);
            if (extension == ".osu") {
                add(file, Kind::Osu);
                AddNamedAudio(file, Kind::Osu, named);
            } else if (extension == ".ssc" ||
                       (extension == ".sm" && !sscStems.contains(file.stem().string()))) {
                add(file, Kind::StepMania);
                AddNamedAudio(file, Kind::StepMania, named);
            }
        }
        (void)folder;
        // Runs after the chart loop, when the set of named audio is complete. In a folder where
        // a.osu names a.ogg and b.ogg lies beside them, a.ogg is skipped and b.ogg becomes a song
        // of its own.
        for (const auto& file : files)
            if (IsAudio(file) && !named.contains(file.lexically_normal()))
                add(file, Kind::Audio);
    };
    std::function<void(const std::filesystem::path&)> walk = [&](const std::filesystem::path& folder) {
        std::error_code failure;
        // A song folder is taken as a unit: its charts and stems are not listed separately, and
        // folders below it are not searched.
        if (std::filesystem::exists(folder / SongFolderReader::INI_FILE, failure)) {
            add(folder, Kind::SongFolder);
            return;
        }
        std::vector<std::filesystem::path> files;
        std::vector<std::filesystem::path> folders;
        for (std::filesystem::directory_iterator it(folder, failure), end; !failure && it != end;
             it.increment(failure)) {
            // Links are not followed, so a folder that links to itself cannot hold the search.
            if (it->is_symlink(failure))
                continue;
            if (it->is_directory(failure))
                folders.push_back(it->path());
            else if (it->is_regular_file(failure))
                files.push_back(it->path());
        }
        // directory_iterator promises no order, so both lists are sorted to give the same results
        // on each run. A folder's own files come before those of its subfolders.
        std::sort(files.begin(), files.end());
        std::sort(folders.begin(), folders.end());
        scanFolder(folder, files);
        for (const auto& child : folders)
            walk(child);
    };
    for (const std::filesystem::path& path : paths) {
        std::error_code failure;
        const std::size_t before = found.size();
        // These queries follow links, so a path the player names may itself be a link, while links
        // met inside a folder are skipped.
        if (std::filesystem::is_directory(path, failure)) {
            walk(path);
        } else if (std::filesystem::is_regular_file(path, failure)) {
            const std::string extension = Extension(path);
            // The ini file stands for its whole folder. A chart or audio file named directly is
            // taken as it is, without scanFolder's rules, so a .sm is imported even with its .ssc
            // alongside.
            if (path.filename() == SongFolderReader::INI_FILE)
                add(path.parent_path(), Kind::SongFolder);
            else if (extension == ".osu")
                add(path, Kind::Osu);
            else if (extension == ".sm" || extension == ".ssc")
                add(path, Kind::StepMania);
            else if (IsAudio(path))
                add(path, Kind::Audio);
        } else {
            refused.push_back({path, Kind::Audio, path.string() + ": no such file or folder", {}, {}});
            continue;
        }
        if (found.size() == before)
            refused.push_back({path, Kind::Audio, path.string() + ": nothing here to import", {}, {}});
    }
    return found;
}

std::vector<SongImporter::Result> SongImporter::Import(const std::vector<std::filesystem::path>& paths,
                                                       const Options& options) {
    std::vector<Result> results = Prepare(paths, options, ImportedSongs::Folder());
    Commit(results);
    return results;
}

std::vector<SongImporter::Result> SongImporter::Prepare(const std::vector<std::filesystem::path>& paths,
                                                        const Options& options,
                                                        const std::filesystem::path& library) {
    std::vector<Result> results;
    // Refusals from the search go straight into the results, so they stand ahead of the songs.
    const std::vector<Source> sources = FindSources(paths, results);
    for (std::size_t i = 0; i < sources.size(); ++i) {
        if (options.Cancelled && options.Cancelled())
            break;
        // The copy keeps the player's choices but gets its own callback, which maps one song's 0…1
        // onto its slice: with 4 songs, the second at 0.5 reports (1 + 0.5) / 4 = 0.375. The clamp
        // keeps a song from running into the next one's slice.
        Options one = options;
        // Each song's share of the whole bar.
        one.OnProgress = [&options, i, count = sources.size()](double fraction, std::string_view what) {
            if (options.OnProgress)
                options.OnProgress((static_cast<double>(i) + std::clamp(fraction, 0.0, 1.0)) / count, what);
        };
        results.push_back(PrepareOne(sources[i], one, library));
    }
    // Reached after a cancel too, so the bar ends at 1 in both cases.
    Report(options, 1.0, "done");
    return results;
}

void SongImporter::Commit(std::vector<Result>& results) {
    ImportedSongs& library = ImportedSongs::Instance();
    for (Result& result : results) {
        // Passes over refused results and those whose folder an earlier Commit or Discard has
        // cleared, so a repeated call leaves them as they are.
        if (!result.Ok() || result.WorkFolder.empty())
            continue;
        std::string error;
        const std::optional<int> id = library.Add(result.WorkFolder, result.Song, error);
        if (id) {
            result.Song.ID = *id;
        } else {
            std::error_code ignored;
            std::filesystem::remove_all(result.WorkFolder, ignored);
            result.Error = error;
        }
        // Cleared on success as well: the folder no longer belongs to the result, and a later
        // Discard must not try to delete it.
        result.WorkFolder.clear();
    }
}

void SongImporter::Discard(std::vector<Result>& results) {
    // The errors are left alone, so a result without one still reads as Ok afterwards. A caller
    // that goes on to show the results has to set them itself, as ImportJob::Finish does.
    for (Result& result : results) {
        std::error_code ignored;
        if (!result.WorkFolder.empty())
            std::filesystem::remove_all(result.WorkFolder, ignored);
        result.WorkFolder.clear();
    }
}

SongImporter::Result SongImporter::PrepareOne(const Source& source, const Options& options,
                                              const std::filesystem::path& library) {
    Result result{source.Path, source.Kind, {}, {}, {}};
    auto refuse = [&](const std::filesystem::path& file, const std::string& why) {
        result.Error = file.string() + ": " + why;
        return result;
    };
    Report(options, 0.0, Progress("reading", source.Path));
    std::string error;
    std::vector<SourceChart> charts;
    std::filesystem::path chartFile = source.Path;
    std::string keyText;
    std::optional<ImportAudio> audio;

    if (source.Kind == SourceKind::Audio) {
        audio = ImportAudio::Decode(source.Path, error);
        if (!audio) {
            result.Error = error;
            return result;
        }
        Report(options, 0.3, Progress("charting", source.Path));
        SourceChart chart = AutoCharter::Chart(*audio);
        chart.Title = source.Path.stem().string();
        charts.push_back(std::move(chart));
        // Audio has no chart text to build a key from, so the file name and sample count serve.
        // The count covers all channels: 5 s of stereo at 48000 Hz gives 480000.
        keyText = source.Path.filename().string() + ":" + std::to_string(audio->Samples.size());
    } else if (source.Kind == SourceKind::SongFolder) {
        SongFolderReader::Folder folder = SongFolderReader::Read(source.Path);
        if (!folder.Ok())
            return refuse(folder.ErrorFile, folder.Error);
        charts = std::move(folder.Charts);
        chartFile = source.Path / SongFolderReader::MIDI_FILE;
        keyText = folder.KeyText;
        // The song and its stems, mixed into one track.
        for (const std::filesystem::path& stem : folder.AudioFiles) {
            std::optional<ImportAudio> part = ImportAudio::Decode(stem, error);
            if (!part) {
                result.Error = error;
                return result;
            }
            // The first stem becomes the track and sets the sample rate and channel count the
            // others must share, since MixIn refuses a mismatch. One bad stem refuses the whole
            // song.
            if (!audio)
                audio = std::move(part);
            else if (!audio->MixIn(*part, error))
                return refuse(stem, error);
        }
    } else {
        // Only the text is read at this point. The audio waits until a chart is picked, because
        // each chart carries its own audio name, and a wrong difficulty is then refused before the
        // costly decoding.
        const std::optional<std::string> text = ReadSource(source.Path, MAX_CHART_BYTES, error);
        if (!text)
            return refuse(source.Path, error);
        SourceRead read =
            source.Kind == SourceKind::Osu ? OsuChartReader::Read(*text) : StepChartReader::Read(*text);
        if (!read.Ok())
            return refuse(source.Path, read.Error);
        charts = std::move(read.Charts);
        keyText = *text;
    }

    // A density name picks the density of a source that has no difficulties of its own.
    Options chosen = options;
    std::string difficulty = options.Difficulty;
    // For plain audio the name is spent on the density and then cleared; left in place, it would
    // make PickChart look for a difficulty of that name. A name that is no density leaves the one
    // from the options.
    if (source.Kind == SourceKind::Audio && !difficulty.empty()) {
        if (const auto density = DensityFromName(difficulty))
            chosen.Density = *density;
        difficulty.clear();
    }
    const SourceChart* chart = PickChart(charts, difficulty);
    if (!chart) {
        std::string names;
        for (const SourceChart& each : charts)
            names += (names.empty() ? "" : ", ") + each.Difficulty;
        return refuse(chartFile, "it has no difficulty \"" + difficulty + "\" (it has " + names + ")");
    }
    if (!audio) {
        const std::filesystem::path audioFile =
            AudioInFolder(source.Path.parent_path(), chart->AudioName, error);
        if (audioFile.empty())
            return refuse(source.Path, error);
        Report(options, 0.1, Progress("decoding", audioFile));
        audio = ImportAudio::Decode(audioFile, error);
        if (!audio) {
            result.Error = error;
            return result;
        }
    }
    // Joins the source's hash, the difficulty and the density with colons, so one beatmap imported
    // at two difficulties gets two different keys.
    const std::string sourceKey = Hex(std::hash<std::string>{}(keyText)) + ":" + chart->Difficulty + ":" +
                                  std::string(DensityName(chosen.Density));
    // The chart points into the local vector, which outlives this call. The audio is moved because
    // a long song's samples can take hundreds of megabytes, and a copy would double that.
    return Store(source, chartFile, *chart, std::move(*audio), chosen, sourceKey, library);
}

SongImporter::Result SongImporter::Store(const Source& source, const std::filesystem::path& chartFile,
                                         const SourceChart& chart, ImportAudio audio, const Options& options,
                                         std::string sourceKey, const std::filesystem::path& library) {
    Result result{source.Path, source.Kind, {}, {}, {}};
    auto refuse = [&](const std::string& why) {
        result.Error = chartFile.string() + ": " + why;
        return result;
    };
    const double audioSeconds = audio.Seconds();
    if (chart.Notes.empty())
        return refuse("the chart has no notes");
    const double last =
        std::max_element(chart.Notes.begin(), chart.Notes.end(), [](const TimedNote& a, const TimedNote& b) {
            return a.Start < b.Start;
        })->Start;
    char text[128];
    if (chart.LongestPauseSeconds > audioSeconds) {
        std::snprintf(text, sizeof text, "a stop of %.3f s is longer than the song (%.3f s)",
                      chart.LongestPauseSeconds, audioSeconds);
        return refuse(text);
    }
    // Starts are compared, not ends, because a hold that runs past the audio is only shortened
    // below. Against 180 s of audio, a note at 180.04 s passes and one at 180.06 s is refused.
    if (last > audioSeconds + AUDIO_END_SLACK_SECONDS) {
        std::snprintf(text, sizeof text, "a note at %.3f s comes after the audio ends at %.3f s", last,
                      audioSeconds);
        return refuse(text);
    }
    // Notes before the audio starts cannot be heard; they go.
    std::vector<TimedNote> notes;
    for (TimedNote note : chart.Notes) {
        if (note.Start < 0.0)
            continue;
        // A hold from 178 s to 182 s in a 180 s song ends at 180 s.
        note.End = std::min(note.End, audioSeconds);
        notes.push_back(note);
    }
    std::vector<std::string> warnings = chart.Warnings;
    if (notes.size() < chart.Notes.size())
        warnings.push_back(std::to_string(chart.Notes.size() - notes.size()) +
                           " notes before the audio starts left out");
    // Asked again, since dropping the early notes can empty a chart that had some, and front and
    // back below need at least one note.
    if (notes.empty())
        return refuse("the chart has no notes inside the audio");
    const float durationNote = DurationNoteForSong(chart.Tempos, notes.front().Start, notes.back().Start);
    const std::string title = chart.Title.empty() ? source.Path.stem().string() : chart.Title;
    const SongMusicDataModel converted = ConvertNotes(title, notes, durationNote, options.Density);
    // An empty answer means the chart is playable. This is the last check before the work folder
    // is made, so a refusal up to here has no files to clean up.
    if (const std::string why = CheckImportedChart(converted); !why.empty())
        return refuse("the converted chart cannot be played: " + why);

    ImportedSongDataModel& song = result.Song;
    song.Name = title;
    // An unnamed artist stays empty, so the song list can say so in the player's language.
    song.Author = chart.Artist;
    song.SourceFormat = std::string(KindName(source.Kind));
    if (source.Kind == SourceKind::StepMania)
        song.SourceFormat = Extension(source.Path) == ".ssc" ? "ssc" : "sm";
    song.SourceFile = source.Path.filename().string();
    song.Difficulty = chart.Difficulty;
    song.Density = std::string(DensityName(options.Density));
    song.SourceKey = std::move(sourceKey);
    song.Events = static_cast<int>(converted.eventList.size());
    song.LengthSeconds = static_cast<float>(audioSeconds);
    // A source that names no preview (or one past its end), and auto-charted audio, preview
    // their busiest stretch.
    song.PreviewSeconds =
        static_cast<float>(chart.PreviewSeconds >= 0.0 && chart.PreviewSeconds < audioSeconds
                               ? chart.PreviewSeconds
                               : BusiestStretchStart(notes, audioSeconds));
    song.Warnings = std::move(warnings);

    std::string error;
    const std::filesystem::path work = ImportedSongs::NewWorkFolder(library, error);
    if (work.empty()) {
        result.Error = error;
        return result;
    }
    // Once the work folder exists, a failure has to leave through here so that the folder goes
    // too. The result already holds the song's data by then, but its error keeps Commit from
    // taking it.
    auto abandon = [&](const std::string& why) {
        std::error_code ignored;
        std::filesystem::remove_all(work, ignored);
        result.Error = why;
        return result;
    };
    {
        std::ofstream out(work / ImportedSongs::CHART_FILE, std::ios::binary);
        // The flush forces buffered text out, so a full disk shows here as an error; left to the
        // stream's destructor, it would go unnoticed.
        if (!(out << Engine::ToJson(converted, true) << "\n") || !out.flush())
            return abandon("cannot write " + (work / ImportedSongs::CHART_FILE).string());
    }
    Report(options, 0.6, Progress("encoding", source.Path));
    const std::string encoding = Progress("encoding", source.Path);
    // Encoding moves the bar from 0.6 to 0.95: half written reports 0.6 + 0.35 * 0.5 = 0.775. The
    // label is built once, outside, because this may be called many times.
    auto encoded = [&](double share) { Report(options, 0.6 + 0.35 * share, encoding); };
    if (!audio.WriteOggVorbis(work / ImportedSongs::AUDIO_FILE, error, encoded))
        return abandon(error);
    // Set last, when both files are written: a work folder in the result is what tells Commit and
    // Discard that a song is waiting.
    result.WorkFolder = work;
    Report(options, 1.0, Progress("prepared", source.Path));
    return result;
}

} // namespace Quillfen::Purrvale
