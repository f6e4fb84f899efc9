#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "game/records/SourceChart.h"

namespace Quillfen::Purrvale {

// Reads a song folder: song.ini ([song] name, artist, and the optional delay and
// preview_start_time in milliseconds; a positive delay plays the notes that much later),
// notes.mid, and the audio to mix: song.ogg with any guitar, rhythm and drums stems. The
// chart track of notes.mid is the one named PART GUITAR, else (older files name none) the
// first holding notes in the difficulty ranges 60-64, 72-76, 84-88 and 96-100, which give
// the charts Easy, Medium, Hard and Expert. Lanes in the source say only which notes sound
// together.
class SongFolderReader {
  public:
    static constexpr const char* INI_FILE = "song.ini";
    static constexpr const char* MIDI_FILE = "notes.mid";
    static constexpr std::uintmax_t MAX_INI_BYTES = 64u << 10;
    static constexpr std::uintmax_t MAX_MIDI_BYTES = 4u << 20;

    struct Folder {
        std::vector<SourceChart> Charts;
        // The song's audio and its stems, to be mixed into one track.
        std::vector<std::filesystem::path> AudioFiles;
        // What identifies the song's chart, for importing it again.
        std::string KeyText;
        std::string Error;
        // The file the error is about.
        std::filesystem::path ErrorFile;
        bool Ok() const { return Error.empty(); }
    };

    static Folder Read(const std::filesystem::path& folder);
};

} // namespace Quillfen::Purrvale
