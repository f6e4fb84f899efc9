/*
 * Checks how the data folder is chosen and created. The parameterized cases call
 * DataFolder::Resolve with plain strings, so they do not depend on the real environment, while the
 * other tests go through SetOverride and Path and touch the disk. The override is shared static
 * state, so those tests end by setting it back to empty.
 */
#include <gtest/gtest.h>

#include "engine/platform/DataFolder.h"
#include "tests/support/base/TempFolder.h"

using Engine::DataFolder;

namespace {

// One set of inputs and the path they must give. A null pointer stands for an unset variable,
// which must act like an empty one.
struct ResolveCase {
    const char* override;
    const char* xdgDataHome;
    const char* home;
    const char* expected;
};

class DataFolderResolve : public ::testing::TestWithParam<ResolveCase> {};

TEST_P(DataFolderResolve, PicksTheFirstUsableLocation) {
    const ResolveCase& c = GetParam();
    EXPECT_EQ(DataFolder::Resolve(c.override, c.xdgDataHome, c.home), std::filesystem::path(c.expected));
}

// The rows go down the order of preference: the override as it is, then the XDG folder and the
// home folder with their suffixes, and last a relative folder name.
INSTANTIATE_TEST_SUITE_P(
    Cases, DataFolderResolve,
    ::testing::Values(ResolveCase{"/saves", "/xdg", "/home/kit", "/saves"},
                      ResolveCase{"", "/xdg", "/home/kit", "/xdg/purrvale"},
                      ResolveCase{"", nullptr, "/home/kit", "/home/kit/.local/share/purrvale"},
                      ResolveCase{"", "", "/home/kit", "/home/kit/.local/share/purrvale"},
                      // Relative data homes are invalid by the XDG rules.
                      ResolveCase{"", "relative/xdg", "/home/kit", "/home/kit/.local/share/purrvale"},
                      ResolveCase{"", nullptr, nullptr, "purrvale-data"},
                      ResolveCase{"", nullptr, "", "purrvale-data"}));

TEST(DataFolder, PathCreatesTheOverrideFolderAndFollowsChanges) {
    TestSupport::TempFolder temp;
    // Neither level exists yet, so the parent has to be created as well.
    DataFolder::SetOverride(temp.Path() / "a" / "b");
    EXPECT_EQ(DataFolder::Path(), temp.Path() / "a" / "b");
    EXPECT_TRUE(std::filesystem::is_directory(temp.Path() / "a" / "b"));

    // A second override must replace the first, which shows that the earlier path is not kept.
    DataFolder::SetOverride(temp.Path() / "c");
    EXPECT_EQ(DataFolder::Path(), temp.Path() / "c");
    EXPECT_TRUE(std::filesystem::is_directory(temp.Path() / "c"));
    DataFolder::SetOverride({});
}

TEST(DataFolder, FolderThatCannotBeCreatedIsStillReturned) {
    TestSupport::TempFolder temp;
    // The parent of "saves" is a regular file, so creating the directory fails whatever rights the
    // test runs with.
    const auto blocked = temp.Write("file", "x") / "saves";
    DataFolder::SetOverride(blocked);
    EXPECT_EQ(DataFolder::Path(), blocked);
    EXPECT_FALSE(std::filesystem::exists(blocked));
    DataFolder::SetOverride({});
}

} // namespace
