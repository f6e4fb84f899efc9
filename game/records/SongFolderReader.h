#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "game/records/SourceChart.h"

namespace Quillfen::Purrvale {

// Reads a song folder: song.ini (title, artist, delay, preview), notes.mid (one chart per
// difficulty of its chart track) and the audio files to mix.
class SongFolderReader {
  public:
    static constexpr const char* INI_FILE = "song.ini";
    static constexpr const char* MIDI_FILE = "notes.mid";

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
