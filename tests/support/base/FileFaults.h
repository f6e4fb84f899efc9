#pragma once
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>

// Faults a player's disk can have, made on demand: a disk with no room left, and files the
// process may not touch. Header-only, so engine tests can use it without the game harness.
namespace FileFaults {

// Runs `body` while no file may grow (as on a full disk: every write that would extend a
// file fails), then lifts the limit again.
inline void WithFullDisk(const std::function<void()>& body) {
    rlimit previous{};
    getrlimit(RLIMIT_FSIZE, &previous);
    // Growing past the limit would otherwise end the process instead of failing the write.
    auto* oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit none = previous;
    none.rlim_cur = 0;
    setrlimit(RLIMIT_FSIZE, &none);
    body();
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, oldHandler);
}

// Runs `body` in a child process that may not read or write `file` but may change its
// folder (so whatever the code does instead, such as renaming the file aside, would work):
// the file is closed to everyone but its owner, and the child is not its owner (root may
// read anything, so root's child drops to "nobody"; another user's child runs with the file
// closed to the owner too). Returns body's result; false if the child failed. Permissions
// are restored.
inline bool AsUserWithoutAccess(const std::filesystem::path& file, const std::function<bool()>& body) {
    namespace fs = std::filesystem;
    const fs::path folder = file.parent_path();
    const fs::perms fileBefore = fs::status(file).permissions();
    const fs::perms folderBefore = fs::status(folder).permissions();
    fs::permissions(file, geteuid() == 0 ? fs::perms::owner_read | fs::perms::owner_write : fs::perms::none);
    fs::permissions(folder, fs::perms::all);
    const pid_t child = fork();
    if (child == 0) {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(2);
        _exit(body() ? 0 : 1);
    }
    int status = 0;
    const bool ran = child > 0 && waitpid(child, &status, 0) == child;
    fs::permissions(file, fileBefore);
    fs::permissions(folder, folderBefore);
    return ran && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace FileFaults
