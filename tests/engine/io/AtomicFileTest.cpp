#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "engine/io/AtomicFile.h"
#include "tests/engine/io/ScratchFolder.h"

using namespace Engine;

namespace {

class AtomicFileTest : public ::testing::Test {
  protected:
    ScratchFolder folder;
    std::filesystem::path In(const char* name) const { return folder.Path() / name; }
};

TEST_F(AtomicFileTest, OnlyARegularFileIsReplacedAndWhatElseIsThereIsLeftAlone) {
    const auto outside = In("outside.txt");
    ScratchFolder::Write(outside, "keep me");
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
        EXPECT_FALSE(AtomicFile::Write(target, "new")) << target;
        EXPECT_FALSE(AtomicFile::WriteWith(target, [](const std::filesystem::path&) { return true; }))
            << target;
    }
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_TRUE(std::filesystem::is_fifo(pipe));
    EXPECT_TRUE(std::filesystem::is_directory(dir));
    EXPECT_EQ(ScratchFolder::Read(outside), "keep me");

    const auto plain = In("plain.txt");
    ScratchFolder::Write(plain, "old");
    EXPECT_TRUE(AtomicFile::Write(plain, "new"));
    EXPECT_EQ(ScratchFolder::Read(plain), "new");
}

// A link planted where the temporary file goes would otherwise make the write land in the
// link's target.
TEST_F(AtomicFileTest, ALinkInPlaceOfTheTemporaryFileIsNotWrittenThrough) {
    const auto outside = In("outside.txt");
    ScratchFolder::Write(outside, "keep me");
    const auto target = In("report.json");
    std::filesystem::create_symlink(outside, AtomicFile::TempPath(target));

    EXPECT_TRUE(AtomicFile::Write(target, "report"));
    EXPECT_EQ(ScratchFolder::Read(target), "report");
    EXPECT_EQ(ScratchFolder::Read(outside), "keep me");
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(AtomicFile::TempPath(target))));
}

TEST_F(AtomicFileTest, AWriterThatFailsLeavesTheOldFileAndNoTemporaryFile) {
    const auto target = In("shot.png");
    ScratchFolder::Write(target, "old");
    EXPECT_FALSE(AtomicFile::WriteWith(target, [](const std::filesystem::path& temp) {
        ScratchFolder::Write(temp, "half");
        return false;
    }));
    EXPECT_EQ(ScratchFolder::Read(target), "old");
    EXPECT_FALSE(std::filesystem::exists(AtomicFile::TempPath(target)));

    EXPECT_TRUE(AtomicFile::WriteWith(target, [](const std::filesystem::path& temp) {
        ScratchFolder::Write(temp, "image");
        return true;
    }));
    EXPECT_EQ(ScratchFolder::Read(target), "image");
}

} // namespace
