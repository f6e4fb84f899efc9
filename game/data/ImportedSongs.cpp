/*
 * Keeps the player's imported songs as one folder per song on disk, with an in-memory index built
 * by scanning those folders. Lookups load the index on first use and again when the data folder
 * changes. An import is prepared in a work folder, then Add gives it an id, writes its info file
 * and renames it into place. Add and Remove change the disk first and then rescan, so the index
 * follows what the folders hold. A folder counts as a song when its name, info file, chart and
 * audio file agree.
 */
#include "game/data/ImportedSongs.h"

#include <algorithm>
#include <fstream>
#include <random>
#include <sstream>
#include <system_error>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "game/core/ScriptLocalization.h"

namespace Quillfen::Purrvale {
namespace {

std::optional<std::string> ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return std::move(text).str();
}

// The flush is part of the result because a full disk may show only when buffered bytes are
// written out.
bool WriteText(const std::filesystem::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    return static_cast<bool>(out << text) && static_cast<bool>(out.flush());
}

// A song folder's name is its id in decimal, nothing else.
std::optional<int> FolderID(const std::filesystem::path& folder) {
    const std::string name = folder.filename().string();
    // Ten digits are enough for any int, and the limit keeps std::stoll from throwing on a longer
    // run of digits.
    if (name.empty() || name.size() > 10 || !std::all_of(name.begin(), name.end(), ::isdigit))
        return std::nullopt;
    const long long id = std::stoll(name);
    // Clamped before the cast so that a large number cannot wrap into the valid range: 9999999999
    // is tested as LAST_ID + 1, not as its low 32 bits.
    if (!ImportedSongs::IsImportedID(static_cast<int>(std::min<long long>(id, ImportedSongs::LAST_ID + 1LL))))
        return std::nullopt;
    return static_cast<int>(id);
}

// The substitute artist name is looked up when the library is read and stays in the entry until
// the next reload.
SongDataModel EntryFor(const ImportedSongDataModel& info) {
    SongDataModel song;
    song.ID = info.ID;
    song.Name = info.Name;
    song.Author = info.Author.empty() ? ScriptLocalization::UNKNOWN_ARTIST() : info.Author;
    song.SongNameDownload = "imported_" + std::to_string(info.ID);
    return song;
}

} // namespace

ImportedSongs& ImportedSongs::Instance() {
    static ImportedSongs library;
    return library;
}

std::filesystem::path ImportedSongs::Folder() {
    return Engine::DataFolder::Path() / FOLDER;
}

std::filesystem::path ImportedSongs::SongFolder(int id) {
    return Folder() / std::to_string(id);
}

void ImportedSongs::EnsureLoaded() {
    if (!m_loaded || m_loadedFrom != Engine::DataFolder::Path())
        Reload();
}

void ImportedSongs::Reload() {
    // Songs handed out by Find are moved to m_retired rather than destroyed, so those pointers
    // outlive the reload. Pointers from Info and FindBySourceKey point into m_entries and do not.
    for (Entry& entry : m_entries)
        m_retired.push_back(std::move(entry.Song));
    m_entries.clear();
    m_songs.clear();
    // Set before the scan, so a missing library folder counts as loaded and empty instead of being
    // looked for on every call.
    m_loaded = true;
    m_loadedFrom = Engine::DataFolder::Path();
    std::error_code error;
    std::filesystem::directory_iterator folders(Folder(), error);
    if (error)
        return; // no library yet
    for (const auto& item : folders) {
        const std::optional<int> id = FolderID(item.path());
        if (!id || !item.is_directory(error))
            continue;
        const std::optional<std::string> text = ReadText(item.path() / INFO_FILE);
        ImportedSongDataModel info;
        std::string why;
        if (!text || !Engine::FromJson(*text, info, &why) || info.ID != *id ||
            !std::filesystem::exists(item.path() / CHART_FILE, error) ||
            !std::filesystem::exists(item.path() / AUDIO_FILE, error)) {
            Engine::Log::Warn("imported song folder " + item.path().string() + " is incomplete; passed over");
            continue;
        }
        // Braced initialisers run left to right, so EntryFor reads info before it is moved from.
        m_entries.push_back({std::make_shared<SongDataModel>(EntryFor(info)), std::move(info)});
    }
    // Directory order is unspecified; sorting gives the list a stable order by id.
    std::sort(m_entries.begin(), m_entries.end(),
              [](const Entry& a, const Entry& b) { return a.Info.ID < b.Info.ID; });
    for (const Entry& entry : m_entries)
        m_songs.push_back(*entry.Song);
}

const std::vector<SongDataModel>& ImportedSongs::Songs() {
    EnsureLoaded();
    return m_songs;
}

// The range test comes first, so an id outside the imported range is answered without loading the
// library.
const SongDataModel* ImportedSongs::Find(int id) {
    if (!IsImportedID(id))
        return nullptr;
    EnsureLoaded();
    for (const Entry& entry : m_entries)
        if (entry.Info.ID == id)
            return entry.Song.get();
    return nullptr;
}

const ImportedSongDataModel* ImportedSongs::Info(int id) {
    EnsureLoaded();
    for (const Entry& entry : m_entries)
        if (entry.Info.ID == id)
            return &entry.Info;
    return nullptr;
}

// An empty key matches nothing; otherwise two songs without a source key would be taken for the
// same song and one would replace the other.
const ImportedSongDataModel* ImportedSongs::FindBySourceKey(const std::string& key) {
    EnsureLoaded();
    for (const Entry& entry : m_entries)
        if (!key.empty() && entry.Info.SourceKey == key)
            return &entry.Info;
    return nullptr;
}

// One past the highest id in use, so gaps are not filled: ids FIRST_ID and FIRST_ID + 2 give
// FIRST_ID + 3, and an empty library gives FIRST_ID. The result can be LAST_ID + 1, which Add
// refuses.
int ImportedSongs::NextID() const {
    int last = FIRST_ID - 1;
    for (const Entry& entry : m_entries)
        last = std::max(last, entry.Info.ID);
    // Folders passed over as incomplete still hold their id, so it is not reused.
    std::error_code error;
    for (std::filesystem::directory_iterator it(Folder(), error), end; !error && it != end;
         it.increment(error))
        if (const std::optional<int> id = FolderID(it->path()))
            last = std::max(last, *id);
    return last + 1;
}

std::filesystem::path ImportedSongs::NewWorkFolder(const std::filesystem::path& library, std::string& error) {
    std::error_code failure;
    std::filesystem::create_directories(library, failure);
    std::random_device random;
    for (int attempt = 0; attempt < 16; ++attempt) {
        const std::filesystem::path folder = library / (std::string(WORK_PREFIX) + std::to_string(random()));
        // False without an error means that the name is taken, so another random number is tried.
        // An empty path is returned after 16 failures.
        if (std::filesystem::create_directory(folder, failure))
            return folder;
    }
    error = "cannot make a folder in " + library.string() + (failure ? ": " + failure.message() : "");
    return {};
}

// The work folder must already hold the chart and audio files, or the reload passes the song over.
// It must also be on the library's file system, since a rename does not copy across.
std::optional<int> ImportedSongs::Add(const std::filesystem::path& workFolder, ImportedSongDataModel info,
                                      std::string& error) {
    EnsureLoaded();
    const ImportedSongDataModel* earlier = FindBySourceKey(info.SourceKey);
    // A repeated import takes over the earlier song's id, so whatever remembers the song by id
    // finds the new version.
    info.ID = earlier ? earlier->ID : NextID();
    if (info.ID > LAST_ID) {
        error = "the library has no song ids left";
        return std::nullopt;
    }
    if (!WriteText(workFolder / INFO_FILE, Engine::ToJson(info, true) + "\n")) {
        error = "cannot write " + (workFolder / INFO_FILE).string();
        return std::nullopt;
    }
    const std::filesystem::path target = SongFolder(info.ID);
    std::error_code failure;
    std::filesystem::path old;
    if (earlier) {
        // The earlier song steps aside first, so the new one moves in whole or not at all.
        old = workFolder.string() + ".old";
        std::filesystem::rename(target, old, failure);
        if (failure) {
            error = "cannot replace " + target.string() + ": " + failure.message();
            return std::nullopt;
        }
    }
    std::filesystem::rename(workFolder, target, failure);
    if (failure) {
        error = "cannot move the song into " + target.string() + ": " + failure.message();
        // Puts the earlier song back. The error text is built before this because the call
        // overwrites failure.
        if (!old.empty())
            std::filesystem::rename(old, target, failure);
        return std::nullopt;
    }
    // A failed clean-up does not fail the import: the new song is in place, and a leftover name
    // ending in ".old" is not all digits, so the scan ignores it.
    if (!old.empty())
        std::filesystem::remove_all(old, failure);
    Reload();
    return info.ID;
}

bool ImportedSongs::Remove(int id, std::string& error) {
    EnsureLoaded();
    if (!Find(id)) {
        error = "there is no imported song " + std::to_string(id);
        return false;
    }
    std::error_code failure;
    std::filesystem::remove_all(SongFolder(id), failure);
    if (failure) {
        error = "cannot remove " + SongFolder(id).string() + ": " + failure.message();
        return false;
    }
    Reload();
    return true;
}

} // namespace Quillfen::Purrvale
