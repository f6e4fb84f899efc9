/*
 * Keeps several keyed texts per save file and changes one at a time by rewriting the file. Save
 * resolves the name, then under one mutex reads the present entries, replaces a single one,
 * encodes the map and hands the bytes to AtomicFile. Read and Load use the same ReadEntries but
 * take no lock. The status it returns decides whether Save may replace what is on disk, so its
 * cases must stay distinct. The functions about preparing and waiting only consult or warm the key
 * cache, for callers that cannot afford a key derivation.
 */
#include "engine/io/SaveFile.h"

#include <cerrno>
#include <mutex>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/core/SafeName.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/BrokenFile.h"
#include "engine/io/SaveContainer.h"
#include "engine/io/SaveKeyCache.h"

namespace Engine {
namespace {

// Serialises the read-modify-write of Save against other saves and deletes in this process.
std::mutex g_writeMutex;

// Names may come from downloaded data, so one that does not print is logged by its length
// only and cannot forge log lines; a long one is shortened.
std::string Describe(std::string_view name) {
    constexpr std::size_t SHOWN = 64;
    // The whole name is scanned before any shortening, so the cut below falls between ASCII
    // characters. A three-byte name with a line break in the middle is logged as "(3 bytes,
    // unprintable)".
    for (char c : name)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f)
            return "(" + std::to_string(name.size()) + " bytes, unprintable)";
    if (name.size() > SHOWN)
        return "\"" + std::string(name.substr(0, SHOWN)) + "...\"";
    return "\"" + std::string(name) + "\"";
}

// Validation comes before the path is built, and the functions that read, write or delete entries
// get their path from here. Each refusal is logged here, so callers just return.
std::optional<std::filesystem::path> Resolve(std::string_view name, const SaveSettings& settings) {
    if (!SaveFile::IsValidName(name)) {
        Log::Warn("save file name refused: " + Describe(name));
        return std::nullopt;
    }
    if (settings.Directory.empty()) {
        Log::Warn("save file " + Describe(name) + ": no save folder is set");
        return std::nullopt;
    }
    return SaveFile::PathOf(name, settings);
}

// Reads the whole file: Missing when there is none, Unavailable when the system would not
// let it be read (permission, I/O error), Damaged when what is there is not a save of these
// settings (not a regular file, too long, a bad header, checksum or password).
SaveFileStatus ReadEntries(const std::filesystem::path& path, const SaveSettings& settings,
                           SaveEntries& entries) {
    std::error_code error;
    // Does not follow a symbolic link, so a link in place of the file is seen as one and counts as
    // not a regular file.
    const auto status = std::filesystem::symlink_status(path, error);
    // A missing file may be reported as an error as well, so that one code passes on to the exists
    // test. Other errors say nothing about whether a file is there.
    if (error && error != std::errc::no_such_file_or_directory)
        return SaveFileStatus::Unavailable;
    if (!std::filesystem::exists(status))
        return SaveFileStatus::Missing;
    if (!std::filesystem::is_regular_file(status))
        return SaveFileStatus::Damaged;
    // The file can change between the status check and this call: O_NOFOLLOW makes the open fail
    // if a link has taken its place, and a file removed meanwhile gives ENOENT, which counts as
    // Missing.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? SaveFileStatus::Missing : SaveFileStatus::Unavailable;
    std::string bytes;
    constexpr std::size_t LIMIT = SaveContainer::HEADER_BYTES + SaveContainer::MAX_BODY_BYTES;
    char chunk[16384];
    SaveFileStatus result = SaveFileStatus::Ok;
    // One read may return less than asked for, so only a result of 0 ends the file. Errors leave
    // by break, not return, so that the descriptor is closed below.
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            result = SaveFileStatus::Unavailable;
            break;
        }
        if (got == 0)
            break;
        // Tested before appending, so bytes never grows past the largest file Decode accepts, 54 +
        // 67108864 bytes, however long the file is.
        if (bytes.size() + static_cast<std::size_t>(got) > LIMIT) {
            result = SaveFileStatus::Damaged;
            break;
        }
        bytes.append(chunk, static_cast<std::size_t>(got));
    }
    ::close(fd);
    if (result != SaveFileStatus::Ok)
        return result;
    auto decoded = SaveContainer::Decode(bytes, settings);
    if (!decoded)
        return SaveFileStatus::Damaged;
    // The caller's map is touched only on success. Save depends on this: after Missing or Damaged
    // it carries on with an empty map.
    entries = std::move(*decoded);
    return SaveFileStatus::Ok;
}

} // namespace

// Applies the same conditions as SaveContainer::Encode, so no key is derived for settings that
// could not be used to write. For plain files it does nothing.
void SaveFile::PrepareToSave(const SaveSettings& settings) {
    if (settings.Encryption == SaveEncryption::Aes && !settings.Password.empty() &&
        SaveSettings::IsValidIterations(settings.Iterations))
        SaveKeyCache::PrepareWriteKey(settings.Password, settings.Iterations);
}

// False means only that no derivation for this password and round count is running. Without an
// earlier PrepareToSave, the save may still have to derive the key on the calling thread.
bool SaveFile::SaveWouldWait(const SaveSettings& settings) {
    return settings.Encryption == SaveEncryption::Aes &&
           !SaveKeyCache::WriteKeyReady(settings.Password, settings.Iterations);
}

// Returns false wherever a read would finish without deriving a key: plain settings, no password,
// a refused name or a file that does not open. Nothing is logged here; that is left to the read
// itself.
bool SaveFile::ReadWouldWait(std::string_view name, const SaveSettings& settings) {
    if (settings.Encryption != SaveEncryption::Aes || settings.Password.empty() || !IsValidName(name) ||
        settings.Directory.empty())
        return false;
    const int fd = ::open(PathOf(name, settings).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    char header[SaveContainer::HEADER_BYTES];
    std::size_t got = 0;
    // Collects up to 54 bytes over as many reads as it takes. A shorter file leaves got below
    // that, and ReadKeyParameters then refuses it.
    while (got < sizeof header) {
        const ssize_t n = ::read(fd, header + got, sizeof header - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    const auto parameters = SaveContainer::ReadKeyParameters(std::string_view(header, got));
    // Asks with the rounds and salt from the file, as Decode will, since settings.Iterations may
    // differ from them.
    return parameters && !SaveKeyCache::KeyKnown(settings.Password, parameters->Salt, parameters->Iterations);
}

bool SaveFile::IsValidName(std::string_view name) {
    return IsSafeRelativeName(name);
}

std::filesystem::path SaveFile::PathOf(std::string_view name, const SaveSettings& settings) {
    // Joining with an absolute path would drop the folder altogether, so the name must have passed
    // IsValidName first.
    return settings.Directory / std::filesystem::path(name);
}

bool SaveFile::Save(std::string_view name, std::string_view key, std::string_view text,
                    const SaveSettings& settings) {
    auto path = Resolve(name, settings);
    if (!path)
        return false;

    // Held from the read to the write. Otherwise two threads storing keys "a" and "b" in one file
    // could both read the old entries, and the later write would lose the other's key. The mutex
    // is shared by all names, so a key derivation in one save holds up the others.
    std::lock_guard lock(g_writeMutex);
    SaveEntries entries;
    const SaveFileStatus read = ReadEntries(*path, settings, entries);
    if (read == SaveFileStatus::Unavailable) {
        // The file may be whole; only the system would not hand it over. Writing now would
        // replace what could not be read.
        Log::Error("save file " + Describe(name) +
                   " cannot be read (no access or an I/O error); not replaced");
        return false;
    }
    // Has to happen before the write, which would replace the file. This includes a sound file
    // written with another password, so when it cannot be moved aside the save gives up.
    if (read == SaveFileStatus::Damaged) {
        auto aside = BrokenFile::SetAside(*path);
        if (!aside) {
            Log::Error("save file " + Describe(name) +
                       " cannot be read and cannot be set aside; not replaced");
            return false;
        }
        Log::Error("save file " + Describe(name) + " could not be read; kept as " + aside->string());
    }
    entries.insert_or_assign(std::string(key), std::string(text));

    // Writes with settings.Iterations, so a file that was read with another round count moves to
    // the current one.
    auto bytes = SaveContainer::Encode(entries, settings);
    if (!bytes) {
        Log::Error("save file " + Describe(name) + " could not be encoded with the save settings");
        return false;
    }
    return AtomicFile::Write(*path, *bytes);
}

// A refused name reads as Missing. Ok without text means that the file is sound but does not hold
// the key.
SaveFileRead SaveFile::Read(std::string_view name, std::string_view key, const SaveSettings& settings) {
    auto path = Resolve(name, settings);
    if (!path)
        return {SaveFileStatus::Missing, std::nullopt};
    SaveEntries entries;
    const SaveFileStatus status = ReadEntries(*path, settings, entries);
    if (status == SaveFileStatus::Damaged)
        Log::Warn("save file " + Describe(name) + " is damaged or was written with other settings");
    else if (status == SaveFileStatus::Unavailable)
        Log::Warn("save file " + Describe(name) + " cannot be read (no access or an I/O error)");
    if (status != SaveFileStatus::Ok)
        return {status, std::nullopt};
    auto found = entries.find(key);
    if (found == entries.end())
        return {status, std::nullopt};
    return {status, std::move(found->second)};
}

std::optional<std::string> SaveFile::Load(std::string_view name, std::string_view key,
                                          const SaveSettings& settings) {
    return Read(name, key, settings).Text;
}

// Looks at the file type alone, so a damaged file, or one written with other settings, exists too.
// A failed lookup gives false instead of throwing.
bool SaveFile::Exists(std::string_view name, const SaveSettings& settings) {
    auto path = Resolve(name, settings);
    std::error_code error;
    return path && std::filesystem::is_regular_file(*path, error);
}

bool SaveFile::Delete(std::string_view name, const SaveSettings& settings) {
    auto path = Resolve(name, settings);
    if (!path)
        return false;
    // Without the lock, a delete could fall between the read and the write of a Save, which would
    // then bring the old entries back.
    std::lock_guard lock(g_writeMutex);
    std::error_code error;
    // A leftover temporary file goes too, but its outcome is not reported: the second call
    // overwrites error. Removing a file that is not there is no error, so deleting a missing save
    // returns true.
    std::filesystem::remove(AtomicFile::TempPath(*path), error);
    std::filesystem::remove(*path, error);
    return !error;
}

} // namespace Engine
