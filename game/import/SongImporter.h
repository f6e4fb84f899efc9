#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "game/records/ImportRules.h"
#include "game/records/ImportedSongDataModel.h"
#include "game/records/SourceChart.h"

namespace Quillfen::Purrvale {

struct ImportAudio;

// Brings the player's own music into the library of imported songs (ImportedSongs): song
// folders (song.ini + notes.mid + audio), .osu beatmaps, .sm/.ssc simfiles, and plain audio
// (OGG, WAV, FLAC, MP3), which is charted from its onsets.
//
// Each song is checked whole before anything is kept: its chart must read and have notes,
// its audio must lie inside the chart's folder and decode, its notes must end before the audio
// does, and the converted chart must pass the playability check. It is then written into a
// work folder and moved into the library in one step, so a refused or failed import leaves
// nothing behind. Every refusal names the file at fault.
//
// The slow part (reading, decoding, charting, encoding) is Prepare, which touches nothing
// shared and may run on a worker thread; Commit then moves the prepared songs into the
// library on the main thread. Import does both in turn.
class SongImporter {
  public:
    // Chart text larger than this is not read: the busiest real charts are well under 1 MB.
    static constexpr std::uintmax_t MAX_CHART_BYTES = 4u << 20;
    // How far past the end of the audio a note may start, for rounding in the source.
    static constexpr double AUDIO_END_SLACK_SECONDS = 0.05;

    enum class SourceKind { SongFolder, Osu, StepMania, Audio };

    struct Options {
        // The source's difficulty to import, by its name (any case); empty: the one with the
        // most notes. For plain audio, which has no difficulties, a density name here sets the
        // density.
        std::string Difficulty;
        ChartDensity Density = ChartDensity::Normal;
        // Progress of the whole import, 0…1, with what is being done (a verb, a space and the
        // file's name, as "decoding a.ogg"; "done" at the end); may be empty. Called on the
        // thread that prepares.
        std::function<void(double, std::string_view)> OnProgress;
        // Asked before each song; true stops the import there (the songs not yet begun are
        // left out of the results). May be empty.
        std::function<bool()> Cancelled;
    };

    // One line of the import's report.
    struct Result {
        std::filesystem::path Source;
        SourceKind Kind = SourceKind::Audio;
        // Empty when the song is in the library.
        std::string Error;
        // The song as the library keeps it (ID set) when it was imported.
        ImportedSongDataModel Song;
        // A prepared song not yet committed: the filled work folder it waits in.
        std::filesystem::path WorkFolder;
        bool Ok() const { return Error.empty(); }
    };

    struct Source {
        std::filesystem::path Path;
        SourceKind Kind;
    };

    // The importable things at these paths, folders searched all the way down: a folder with
    // a song.ini is one song; .osu, .sm and .ssc files are charts (an .ssc hides the .sm of
    // the same name); audio files that no chart in their folder names are auto-charted.
    // Paths that do not exist or hold nothing importable come back as refusals.
    static std::vector<Source> FindSources(const std::vector<std::filesystem::path>& paths,
                                           std::vector<Result>& refused);

    // Imports everything FindSources finds, one result per song in the order found.
    // Main thread (it commits).
    static std::vector<Result> Import(const std::vector<std::filesystem::path>& paths,
                                      const Options& options);
    // The import up to the library's door: every song that passes is written into its own work
    // folder under `library` (ImportedSongs::Folder() of the main thread) and its result holds
    // that folder. Any thread.
    static std::vector<Result> Prepare(const std::vector<std::filesystem::path>& paths,
                                       const Options& options, const std::filesystem::path& library);
    static Result PrepareOne(const Source& source, const Options& options,
                             const std::filesystem::path& library);
    // Moves the prepared songs into the library, giving each its id; one that cannot move is
    // refused and its work folder deleted. Main thread.
    static void Commit(std::vector<Result>& results);
    // Deletes the work folders of prepared songs that will not be committed.
    static void Discard(std::vector<Result>& results);

    static std::string_view KindName(SourceKind kind);

    // The audio file a chart names, resolved inside the chart's folder; empty, with `error`
    // said, for a name that is empty, absolute or leads out of the folder (through ".." or a
    // link).
    static std::filesystem::path AudioInFolder(const std::filesystem::path& folder, std::string_view name,
                                               std::string& error);
    // Of a source's charts, the one whose difficulty is named (any case), else, without a
    // name, the one with the most notes (of equal ones the later); null when the name
    // matches none.
    static const SourceChart* PickChart(const std::vector<SourceChart>& charts, std::string_view difficulty);

    // Turns a read chart and its decoded audio into a song prepared in a work folder under
    // `library`; a refusal names chartFile.
    static Result Store(const Source& source, const std::filesystem::path& chartFile,
                        const SourceChart& chart, ImportAudio audio, const Options& options,
                        std::string sourceKey, const std::filesystem::path& library);
};

} // namespace Quillfen::Purrvale
