#include "engine/platform/UrlOpener.h"

#include <fcntl.h>
#include <linux/close_range.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <string>

#include "engine/core/Log.h"

namespace Engine {
namespace {

bool StartsWithIgnoreCase(std::string_view text, std::string_view lowerPrefix) {
    return text.size() >= lowerPrefix.size() &&
           std::equal(lowerPrefix.begin(), lowerPrefix.end(), text.begin(),
                      [](char p, char c) { return std::tolower(static_cast<unsigned char>(c)) == p; });
}

// Runs in the forked grandchild: only calls that are safe after fork. On an exec failure the
// errno goes up the report pipe; on success the pipe closes with the exec.
[[noreturn]] void ExecOpener(char* const argv[], int reportFd) {
    setsid(); // the browser must outlive the game and ignore its terminal's signals
    close_range(3, ~0U, CLOSE_RANGE_CLOEXEC); // keep the game's files and sockets to itself
    execvp(argv[0], argv);
    int error = errno;
    [[maybe_unused]] ssize_t written = write(reportFd, &error, sizeof error);
    _exit(127);
}

bool Failed(const char* reason) {
    Log::Warn(std::string("cannot start ") + UrlOpener::OPENER + ": " + reason);
    return false;
}

} // namespace

bool UrlOpener::IsOpenable(std::string_view url) {
    std::string_view rest;
    for (std::string_view scheme : {"http://", "https://"})
        if (StartsWithIgnoreCase(url, scheme))
            rest = url.substr(scheme.size());
    if (rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#')
        return false;
    return std::all_of(url.begin(), url.end(), [](char c) { return c > ' ' && c < 0x7F; });
}

bool UrlOpener::Open(std::string_view url) {
    if (!IsOpenable(url)) {
        Log::Warn("refused to open a link that is not a plain http(s) URL");
        return false;
    }
    std::string opener = OPENER, argument(url);
    char* const argv[] = {opener.data(), argument.data(), nullptr};

    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0)
        return Failed(std::strerror(errno));
    // Fork twice so the opener is adopted by init and never left as a zombie of the game.
    const pid_t child = fork();
    if (child == 0) {
        close(report[0]);
        const pid_t grandchild = fork();
        if (grandchild == 0)
            ExecOpener(argv, report[1]);
        _exit(grandchild < 0 ? 1 : 0);
    }
    const int forkError = errno;
    close(report[1]);
    if (child < 0) {
        close(report[0]);
        return Failed(std::strerror(forkError));
    }

    int status = 0;
    pid_t waited;
    while ((waited = waitpid(child, &status, 0)) < 0 && errno == EINTR) {
    }
    int execError = 0;
    ssize_t got;
    while ((got = read(report[0], &execError, sizeof execError)) < 0 && errno == EINTR) {
    }
    close(report[0]);
    if (got > 0)
        return Failed(std::strerror(execError));
    // ECHILD means SIGCHLD is ignored and the child was reaped for us; the pipe has told all.
    if (waited == child && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
        return Failed("fork failed");
    return true;
}

} // namespace Engine
