/*
 * Saves runs as numbered files and reads them back. The folder itself is the only index: Save
 * lists it, takes the next number, writes the file and then deletes the oldest ones, so no counter
 * has to be kept elsewhere. Files whose names do not fit the pattern are neither counted nor
 * deleted. Load checks the size before reading and parsing, and puts the reason for a failure in
 * the error text.
 */
#include "game/data/ReplayStore.h"

#include <algorithm>
#include <cstdio>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/WholeFile.h"
#include "engine/platform/DataFolder.h"

namespace Quillfen::Purrvale {
namespace {

namespace fs = std::filesystem;

// The number a replay file is named by, or -1 for any other file.
long long FileNumber(const fs::path& file) {
    const std::string name = file.filename().string();
    const std::string_view extension = ReplayDataModel::EXTENSION;
    if (name.size() <= extension.size() || !name.ends_with(extension))
        return -1;
    const std::string digits = name.substr(0, name.size() - extension.size());
    // Twelve digits fit easily in a long long, so stoll cannot overflow. The digit test matters as
    // well, because stoll would accept a sign or ignore trailing text.
    if (digits.empty() || digits.size() > 12 || !std::all_of(digits.begin(), digits.end(), ::isdigit))
        return -1;
    return std::stoll(digits);
}

// The replay files, oldest first.
std::vector<std::pair<long long, fs::path>> Files(const fs::path& folder) {
    std::vector<std::pair<long long, fs::path>> files;
    std::error_code ec;
    // A folder that cannot be opened gives an empty list, and an error on the way ends the walk
    // with the files found so far.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (const long long number = FileNumber(it->path()); number >= 0 && it->is_regular_file(ec))
            files.emplace_back(number, it->path());
    }
    // Pairs compare by number first, so 1000000 comes after 999999, though as text it would sort
    // before it.
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

fs::path ReplayStore::Folder() {
    return Engine::DataFolder::Path() / ReplayDataModel::FOLDER;
}

fs::path ReplayStore::Save(const ReplayDataModel& replay) {
    const fs::path folder = Folder();
    std::error_code ec;
    fs::create_directories(folder, ec);
    auto files = Files(folder);
    // Built on the highest number, not the file count, so gaps do no harm: with 000004 and 000009
    // present the next is 000010.
    const long long next = files.empty() ? 1 : files.back().first + 1;
    char name[32];
    std::snprintf(name, sizeof name, "%06lld", next);
    const fs::path file = folder / (std::string(name) + ReplayDataModel::EXTENSION);
    // Returning here skips the pruning, so a failed write costs no older replay.
    if (!Engine::AtomicFile::Write(file, replay.ToText())) {
        Engine::Log::Error("replay: cannot write " + file.string());
        return {};
    }
    files.emplace_back(next, file);
    const std::size_t kept = static_cast<std::size_t>(ReplayDataModel::MAX_KEPT);
    // Written as a sum because files.size() - kept would wrap around while fewer files exist. If
    // 20 were kept and 22 existed, indexes 0 and 1 would go. A file that cannot be removed is
    // passed over, and the next Save tries it again.
    for (std::size_t i = 0; i + kept < files.size(); ++i)
        fs::remove(files[i].second, ec);
    return file;
}

std::optional<ReplayDataModel> ReplayStore::Load(const fs::path& file, std::string& error) {
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(file, ec);
    // When the size cannot be read, the code goes on to the read below, which then supplies the
    // error.
    if (!ec && size > ReplayDataModel::MAX_FILE_BYTES) {
        error = file.string() + ": too big to be a replay";
        return std::nullopt;
    }
    std::string text;
    if (!Engine::WholeFile::Read(file, text, error))
        return std::nullopt;
    std::optional<ReplayDataModel> replay = ReplayDataModel::Parse(text, error);
    if (!replay)
        error = file.string() + ": " + error;
    return replay;
}

} // namespace Quillfen::Purrvale
