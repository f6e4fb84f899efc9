#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/records/ImportedSongDataModel.h"
#include "game/records/SongDataModel.h"

namespace Quillfen::Purrvale {

// The player's library of imported songs, in the data folder: one folder per song, named by
// its id, holding the chart (chart.json), the audio as Ogg Vorbis (audio.ogg) and what the
// song list shows of it (song.json). Ids come from a range of their own, so they never clash
// with the catalogue's; the song list shows these songs under their own heading, and they
// play, preview and keep stars like any song.
//
// A song enters whole: the importer writes it into a folder from NewWorkFolder and Add moves
// that folder into place in one rename. A folder that does not read as a song (a crash in the
// middle of a move, a file edited by hand) is passed over and left alone. Main thread only,
// but for NewWorkFolder.
class ImportedSongs {
  public:
    static constexpr int FIRST_ID = 900000001;
    static constexpr int LAST_ID = 999999999;
    static constexpr const char* FOLDER = "Imported";
    static constexpr const char* CHART_FILE = "chart.json";
    static constexpr const char* AUDIO_FILE = "audio.ogg";
    static constexpr const char* INFO_FILE = "song.json";
    static constexpr const char* WORK_PREFIX = ".work-";
    // Posted (no payload) by whoever changed the library, so a song list on screen shows it.
    static constexpr const char* EVENT_LIBRARY_CHANGED = "on_imported_songs_changed";

    static constexpr bool IsImportedID(int id) { return id >= FIRST_ID && id <= LAST_ID; }

    // The library of the data folder in use; read again when the data folder changes.
    static ImportedSongs& Instance();

    static std::filesystem::path Folder();
    static std::filesystem::path SongFolder(int id);
    static std::filesystem::path AudioFile(int id) { return SongFolder(id) / AUDIO_FILE; }
    static std::filesystem::path ChartFile(int id) { return SongFolder(id) / CHART_FILE; }

    // The songs, oldest first, as song-list entries.
    const std::vector<SongDataModel>& Songs();
    // The entry with that id; null when there is none. Entries of songs removed since stay
    // valid for the life of the process.
    const SongDataModel* Find(int id);
    const ImportedSongDataModel* Info(int id);
    // The song imported before from the same source, if any.
    const ImportedSongDataModel* FindBySourceKey(const std::string& key);

    // An empty folder beside the songs of the library folder `library` (Folder()) for an
    // import to write into; empty on failure. Any thread: it touches no state of the library.
    static std::filesystem::path NewWorkFolder(const std::filesystem::path& library, std::string& error);
    // Moves a filled work folder into the library as the song `info` describes. An info
    // whose SourceKey matches a song already here replaces that song and keeps its id;
    // otherwise the song gets the next free id. Returns the id, or nothing with `error` said.
    std::optional<int> Add(const std::filesystem::path& workFolder, ImportedSongDataModel info,
                           std::string& error);
    // Deletes the song's folder. False, with `error` said, when it cannot.
    bool Remove(int id, std::string& error);
    // Reads the folder again.
    void Reload();

  private:
    struct Entry {
        std::shared_ptr<SongDataModel> Song;
        ImportedSongDataModel Info;
    };
    void EnsureLoaded();
    int NextID() const;

    std::filesystem::path m_loadedFrom;
    bool m_loaded = false;
    std::vector<Entry> m_entries;
    std::vector<SongDataModel> m_songs;
    // Entries handed out before a reload, kept so callers' pointers stay valid.
    std::vector<std::shared_ptr<SongDataModel>> m_retired;
};

} // namespace Quillfen::Purrvale
