/*
 * Replaces a file so that readers find either the old content or the complete new one. Both
 * writers fill a temporary file beside the target, flush it to disk and rename it over the target,
 * in that order: renaming before the flush could leave a truncated file after a crash. A failure
 * before the rename leaves the target as it was.
 */
#include "engine/io/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

#include "engine/core/Log.h"

namespace Engine {
namespace {

// One write may take only part of the data, so the loop drops what was written and goes on with
// the rest; a call interrupted by a signal is repeated.
bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        ssize_t written = ::write(fd, data.data(), data.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

// The rename itself is only durable once the folder's entry is on disk too.
void SyncFolder(const std::filesystem::path& folder) {
    // A bare file name has an empty parent path, which means the current folder.
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

void Warn(const std::filesystem::path& target, const char* step, int error) {
    Log::Warn("could not write " + target.string() + " (" + step + ": " + std::strerror(error) + ")");
}

// Makes the folder and clears the way for a fresh temporary file: one a crash left behind is
// removed, and so is anything else placed there, so the file is always created anew and
// never opened through a link.
bool Prepare(const std::filesystem::path& target, const std::filesystem::path& temp) {
    std::string refusal;
    if (!AtomicFile::CanReplace(target, refusal)) {
        Log::Warn("could not write " + refusal);
        return false;
    }
    const std::filesystem::path folder = target.parent_path();
    std::error_code error;
    if (!folder.empty())
        std::filesystem::create_directories(folder, error);
    if (error) {
        Warn(target, "create folder", error.value());
        return false;
    }
    // A missing temporary file is the normal case, so ENOENT is not a failure.
    if (::unlink(temp.c_str()) != 0 && errno != ENOENT) {
        Warn(target, "clear temporary file", errno);
        return false;
    }
    return true;
}

// Renames the written temporary file over the target and makes the rename durable.
bool Commit(const std::filesystem::path& target, const std::filesystem::path& temp) {
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        // Kept because the unlink below may overwrite errno before the warning is made.
        const int savedErrno = errno;
        ::unlink(temp.c_str());
        Warn(target, "rename", savedErrno);
        return false;
    }
    SyncFolder(target.parent_path());
    return true;
}

} // namespace

bool AtomicFile::CanReplace(const std::filesystem::path& target, std::string& refusal) {
    std::error_code error;
    // Looks at the link itself rather than what it points to; otherwise a link to a regular file
    // would pass as one. A target that doesn't exist yet may be written.
    const std::filesystem::file_status status = std::filesystem::symlink_status(target, error);
    if (!std::filesystem::exists(status) || std::filesystem::is_regular_file(status))
        return true;
    refusal =
        target.string() + (std::filesystem::is_symlink(status)
                               ? " is a symbolic link; it is not replaced"
                               : " is not a regular file (a folder, a device or a pipe); it is not replaced");
    return false;
}

// The callback gets a path and does its own writing, and must leave a file there when it returns
// true. It should have closed or flushed its own stream by then, since buffered data would miss
// the flush below.
bool AtomicFile::WriteWith(const std::filesystem::path& target,
                           const std::function<bool(const std::filesystem::path& temp)>& fill) {
    const std::filesystem::path temp = TempPath(target);
    if (!Prepare(target, temp))
        return false;
    if (!fill(temp)) {
        ::unlink(temp.c_str());
        Log::Warn("could not write " + target.string());
        return false;
    }
    // The file is reopened just to flush it: fsync works on the file's data, whichever descriptor
    // wrote it.
    int fd = ::open(temp.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    const bool flushed = fd >= 0 && ::fsync(fd) == 0;
    const int savedErrno = errno;
    if (fd >= 0)
        ::close(fd);
    if (!flushed) {
        ::unlink(temp.c_str());
        Warn(target, "flush", savedErrno);
        return false;
    }
    return Commit(target, temp);
}

// "saves/a.dat" gives "saves/.a.dat.tmp". Staying in the target's folder keeps the rename within
// one file system, where it is atomic. The name is fixed per target, so two writers of the same
// target must not overlap.
std::filesystem::path AtomicFile::TempPath(const std::filesystem::path& target) {
    return target.parent_path() / ("." + target.filename().string() + ".tmp");
}

bool AtomicFile::Write(const std::filesystem::path& target, std::string_view data) {
    const std::filesystem::path temp = TempPath(target);
    if (!Prepare(target, temp))
        return false;
    // O_EXCL makes the open fail if anything has appeared at that path since Prepare cleared it.
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        Warn(target, "open", errno);
        return false;
    }
    const char* failedStep = nullptr;
    if (!WriteAll(fd, data))
        failedStep = "write";
    else if (::fsync(fd) != 0)
        failedStep = "flush";
    int savedErrno = errno;
    // Close can report a late write error, so it counts as a failure too, but an earlier step's
    // error is the one kept for the warning.
    if (::close(fd) != 0 && !failedStep) {
        failedStep = "close";
        savedErrno = errno;
    }
    if (failedStep) {
        ::unlink(temp.c_str());
        Warn(target, failedStep, savedErrno);
        return false;
    }
    return Commit(target, temp);
}

} // namespace Engine
