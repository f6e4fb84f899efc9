#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "engine/platform/UrlOpener.h"
#include "tests/support/base/TempFolder.h"

using Engine::UrlOpener;

namespace {

TEST(UrlOpener, OpensOnlyPlainHttpLinks) {
    struct Case {
        const char* url;
        bool openable;
    };
    const Case cases[] = {
        {"https://store.example.test/app?id=42", true},
        {"http://example.test", true},
        {"HTTPS://Example.test/", true},
        {"https://example.test/a;b$(id)`id`|x&y", true}, // shell characters are harmless without a shell
        {"https://", false},
        {"https:///path", false},
        {"https://?q", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.test", false},
        {"-https://example.test", false},
        {"example.test", false},
        {"", false},
        {"https://example.test/a b", false},
        {"https://example.test/\n--new-window", false},
        {"https://exämple.test", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UrlOpener::IsOpenable(c.url), c.openable) << c.url;
}

TEST(UrlOpener, RefusedLinkStartsNothing) {
    EXPECT_FALSE(UrlOpener::Open("file:///etc/passwd"));
}

// Runs the opener tests against a stand-in xdg-open found first on PATH.
class UrlOpenerLaunch : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* path = std::getenv("PATH");
        m_oldPath = path ? path : "";
        setenv("PATH", m_temp.Path().c_str(), 1);
    }
    void TearDown() override { setenv("PATH", m_oldPath.c_str(), 1); }

    // The stand-in writes its argument count and then each argument on a line to a FIFO,
    // so the test reads exactly what the opener received, without sleeping.
    std::filesystem::path InstallRecordingOpener() {
        const auto fifo = m_temp.Path() / "arguments";
        EXPECT_EQ(mkfifo(fifo.c_str(), 0600), 0);
        const auto script = m_temp.Write(UrlOpener::OPENER, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" +
                                                                fifo.string() + "'\n");
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        return fifo;
    }

    // Everything written to the FIFO until its writer closes it; gives up after 10 s so a
    // broken opener fails the test instead of hanging it.
    static std::string ReadAll(const std::filesystem::path& fifo) {
        const int fd = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
        std::string text;
        pollfd wait{fd, POLLIN, 0};
        while (fd >= 0 && poll(&wait, 1, 10000) > 0) {
            char buffer[256];
            const ssize_t got = read(fd, buffer, sizeof buffer);
            if (got > 0)
                text.append(buffer, static_cast<std::size_t>(got));
            else if (got == 0 || errno != EAGAIN)
                break;
        }
        if (fd >= 0)
            close(fd);
        return text;
    }

    TestSupport::TempFolder m_temp;
    std::string m_oldPath;
};

TEST_F(UrlOpenerLaunch, UrlArrivesAsOneArgumentWithNothingExpanded) {
    const auto fifo = InstallRecordingOpener();
    const std::string url = "https://example.test/a;b?q=$(id)&r=`id`|x'y\"*";
    ASSERT_TRUE(UrlOpener::Open(url));
    EXPECT_EQ(ReadAll(fifo), "1\n" + url + "\n");
}

TEST_F(UrlOpenerLaunch, MissingOpenerIsReported) {
    EXPECT_FALSE(UrlOpener::Open("https://example.test"));
}

} // namespace
