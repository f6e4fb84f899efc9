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
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

void Warn(const std::filesystem::path& target, const char* step, int error) {
    Log::Warn("could not write " + target.string() + " (" + step + ": " + std::strerror(error) + ")");
}

} // namespace

std::filesystem::path AtomicFile::TempPath(const std::filesystem::path& target) {
    return target.parent_path() / ("." + target.filename().string() + ".tmp");
}

bool AtomicFile::Write(const std::filesystem::path& target, std::string_view data) {
    const std::filesystem::path folder = target.parent_path();
    std::error_code error;
    if (!folder.empty())
        std::filesystem::create_directories(folder, error);
    if (error) {
        Warn(target, "create folder", error.value());
        return false;
    }

    const std::filesystem::path temp = TempPath(target);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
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
    if (::close(fd) != 0 && !failedStep) {
        failedStep = "close";
        savedErrno = errno;
    }
    if (!failedStep && ::rename(temp.c_str(), target.c_str()) != 0) {
        failedStep = "rename";
        savedErrno = errno;
    }
    if (failedStep) {
        ::unlink(temp.c_str());
        Warn(target, failedStep, savedErrno);
        return false;
    }
    SyncFolder(folder);
    return true;
}

} // namespace Engine
