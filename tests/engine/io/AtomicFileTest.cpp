/*
 * Checks that replacing a file through a temporary one either succeeds whole or leaves the old
 * state as it was. Each test works in its own folder, sets up what stands at the target or at the
 * temporary path, writes, then looks at the contents and the kind of what is left.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "engine/io/AtomicFile.h"
#include "tests/support/base/TempFolder.h"
#include "tests/support/base/TestFiles.h"

using namespace Engine;
using namespace TestSupport;

namespace {

class AtomicFileTest : public ::testing::Test {
  protected:
    TempFolder folder;
    std::filesystem::path In(const char* name) const { return folder.Path() / name; }
};

TEST_F(AtomicFileTest, OnlyARegularFileIsReplacedAndWhatElseIsThereIsLeftAlone) {
    const auto outside = In("outside.txt");
    WriteFile(outside, "keep me");
    const auto link = In("link");
    std::filesystem::create_symlink(outside, link);
    const auto pipe = In("pipe");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const auto dir = In("dir");
    std::filesystem::create_directory(dir);

    for (const auto& target : {link, pipe, dir}) {
        std::string refusal;
        EXPECT_FALSE(AtomicFile::CanReplace(target, refusal)) << target;
        EXPECT_NE(refusal.find(target.string()), std::string::npos);
        // Opening a FIFO for writing blocks while nobody reads it, so the refusal has to come
        // before the target is opened, or the test would hang here.
        EXPECT_FALSE(AtomicFile::Write(target, "new")) << target;
        // The writer reports success, so a false result has to come from the check of the target.
        EXPECT_FALSE(AtomicFile::WriteWith(target, [](const std::filesystem::path&) { return true; }))
            << target;
    }
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_TRUE(std::filesystem::is_fifo(pipe));
    EXPECT_TRUE(std::filesystem::is_directory(dir));
    EXPECT_EQ(ReadFile(outside), "keep me");

    const auto plain = In("plain.txt");
    WriteFile(plain, "old");
    EXPECT_TRUE(AtomicFile::Write(plain, "new"));
    EXPECT_EQ(ReadFile(plain), "new");
}

// A link planted where the temporary file goes would otherwise make the write land in the
// link's target.
TEST_F(AtomicFileTest, ALinkInPlaceOfTheTemporaryFileIsNotWrittenThrough) {
    const auto outside = In("outside.txt");
    WriteFile(outside, "keep me");
    const auto target = In("report.json");
    std::filesystem::create_symlink(outside, AtomicFile::TempPath(target));

    EXPECT_TRUE(AtomicFile::Write(target, "report"));
    EXPECT_EQ(ReadFile(target), "report");
    EXPECT_EQ(ReadFile(outside), "keep me");
    // symlink_status looks at the link itself; plain exists() would follow it and report on
    // outside.txt.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(AtomicFile::TempPath(target))));
}

TEST_F(AtomicFileTest, AWriterThatFailsLeavesTheOldFileAndNoTemporaryFile) {
    const auto target = In("shot.png");
    WriteFile(target, "old");
    EXPECT_FALSE(AtomicFile::WriteWith(target, [](const std::filesystem::path& temp) {
        // The half-written content goes to the temporary path; returning false must discard it
        // before it reaches the target.
        WriteFile(temp, "half");
        return false;
    }));
    EXPECT_EQ(ReadFile(target), "old");
    EXPECT_FALSE(std::filesystem::exists(AtomicFile::TempPath(target)));

    EXPECT_TRUE(AtomicFile::WriteWith(target, [](const std::filesystem::path& temp) {
        WriteFile(temp, "image");
        return true;
    }));
    EXPECT_EQ(ReadFile(target), "image");
}

} // namespace
