#include "engine/io/SaveFile.h"

#include <fstream>
#include <mutex>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/SafeName.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/BrokenFile.h"
#include "engine/io/SaveContainer.h"

namespace Engine {
namespace {

// Serialises the read-modify-write of Save against other saves and deletes in this process.
std::mutex g_writeMutex;

// Names may come from downloaded data, so one that does not print is logged by its length
// only and cannot forge log lines; a long one is shortened.
std::string Describe(std::string_view name) {
    constexpr std::size_t SHOWN = 64;
    for (char c : name)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f)
            return "(" + std::to_string(name.size()) + " bytes, unprintable)";
    if (name.size() > SHOWN)
        return "\"" + std::string(name.substr(0, SHOWN)) + "...\"";
    return "\"" + std::string(name) + "\"";
}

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

enum class ReadResult { Missing, Unreadable, Ok };

ReadResult Read(const std::filesystem::path& path, const SaveSettings& settings, SaveEntries& entries) {
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (!std::filesystem::exists(status))
        return ReadResult::Missing;
    if (!std::filesystem::is_regular_file(status))
        return ReadResult::Unreadable;
    const auto size = std::filesystem::file_size(path, error);
    if (error || size > SaveContainer::HEADER_BYTES + SaveContainer::MAX_BODY_BYTES)
        return ReadResult::Unreadable;

    std::ifstream in(path, std::ios::binary);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size())) || in.peek() != EOF)
        return ReadResult::Unreadable;
    auto decoded = SaveContainer::Decode(bytes, settings);
    if (!decoded)
        return ReadResult::Unreadable;
    entries = std::move(*decoded);
    return ReadResult::Ok;
}

} // namespace

bool SaveFile::IsValidName(std::string_view name) {
    return IsSafeRelativeName(name);
}

std::filesystem::path SaveFile::PathOf(std::string_view name, const SaveSettings& settings) {
    return settings.Directory / std::filesystem::path(name);
}

bool SaveFile::Save(std::string_view name, std::string_view key, std::string_view text,
                    const SaveSettings& settings) {
    auto path = Resolve(name, settings);
    if (!path)
        return false;

    std::lock_guard lock(g_writeMutex);
    SaveEntries entries;
    if (Read(*path, settings, entries) == ReadResult::Unreadable) {
        auto aside = BrokenFile::SetAside(*path);
        if (!aside) {
            Log::Error("save file " + Describe(name) +
                       " cannot be read and cannot be set aside; not replaced");
            return false;
        }
        Log::Error("save file " + Describe(name) + " could not be read; kept as " + aside->string());
    }
    entries.insert_or_assign(std::string(key), std::string(text));

    auto bytes = SaveContainer::Encode(entries, settings);
    if (!bytes) {
        Log::Error("save file " + Describe(name) + " could not be encoded with the save settings");
        return false;
    }
    return AtomicFile::Write(*path, *bytes);
}

std::optional<std::string> SaveFile::Load(std::string_view name, std::string_view key,
                                          const SaveSettings& settings) {
    auto path = Resolve(name, settings);
    if (!path)
        return std::nullopt;
    SaveEntries entries;
    const ReadResult result = Read(*path, settings, entries);
    if (result == ReadResult::Unreadable)
        Log::Warn("save file " + Describe(name) + " could not be read");
    if (result != ReadResult::Ok)
        return std::nullopt;
    auto found = entries.find(key);
    if (found == entries.end())
        return std::nullopt;
    return std::move(found->second);
}

bool SaveFile::Exists(std::string_view name, const SaveSettings& settings) {
    auto path = Resolve(name, settings);
    std::error_code error;
    return path && std::filesystem::is_regular_file(*path, error);
}

bool SaveFile::Delete(std::string_view name, const SaveSettings& settings) {
    auto path = Resolve(name, settings);
    if (!path)
        return false;
    std::lock_guard lock(g_writeMutex);
    std::error_code error;
    std::filesystem::remove(AtomicFile::TempPath(*path), error);
    std::filesystem::remove(*path, error);
    return !error;
}

} // namespace Engine
