/*
 * Checks how assets are found by a path without extension, cached, shared and released. The
 * requested type selects the loader and the extensions tried, and a loaded object stays in the
 * cache at least as long as someone holds it. Each test points the static root at a scratch assets
 * folder, writes files there and loads them back; TearDown restores the configured assets
 * directory. Since the cache is static as well, the order of loads, resets and UnloadUnused calls
 * decides the expected counts.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/io/BytesAsset.h"
#include "engine/io/Prefab.h"
#include "engine/io/Resources.h"
#include "engine/io/TextAsset.h"
#include "tests/support/base/TempFolder.h"
#include "tests/support/base/TestFiles.h"

using namespace Engine;
using namespace TestSupport;

namespace {

// A kind another engine part would add, read from its own extension.
struct Glyph {
    // The loader registered in the last test stores the file's byte count here.
    std::size_t Size = 0;
};

class ResourcesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The root is a subfolder of the scratch folder, which leaves room for a file beside it
        // that lies outside the root.
        m_assets = m_scratch.Path() / "assets";
        Resources::SetRoot(m_assets);
    }
    void TearDown() override { Resources::SetRoot(PURRVALE_ASSETS_DIR); }

    void Write(const std::string& relative, std::string_view bytes) const {
        std::filesystem::path file = m_assets / relative;
        std::filesystem::create_directories(file.parent_path());
        WriteFile(file, bytes);
    }

    TempFolder m_scratch;
    std::filesystem::path m_assets;
};

TEST_F(ResourcesTest, LoadsEachKindByPathWithoutExtension) {
    Write("Data/Config.json", R"({"a": 1})");
    Write("Notes/Readme.txt", "plain");
    // Both files match the path "Both"; the .json one must win because it is tried before .txt.
    Write("Both.json", "from json");
    Write("Both.txt", "from txt");
    // The length 6 keeps the bytes after the embedded zero; handled as a C string, the data would
    // end after two.
    const std::string audio("Og\0gS\xff", 6);
    // Only .bytes is the kind's extension here, so .ogg remains part of the path passed to Load.
    Write("Music/song_01.ogg.bytes", audio);

    auto config = Resources::Load<TextAsset>("Data/Config");
    auto readme = Resources::Load<TextAsset>("Notes/Readme");
    ASSERT_TRUE(config && readme);
    EXPECT_EQ(config->Text, R"({"a": 1})");
    EXPECT_EQ(readme->Text, "plain");
    EXPECT_EQ(Resources::Load<TextAsset>("Both")->Text, "from json");

    auto song = Resources::Load<BytesAsset>("Music/song_01.ogg");
    ASSERT_NE(song, nullptr);
    EXPECT_EQ(std::string(song->Bytes->begin(), song->Bytes->end()), audio);
    // The extension belongs to the kind: text is not read from a bytes file.
    EXPECT_EQ(Resources::Load<TextAsset>("Music/song_01.ogg"), nullptr);
}

TEST_F(ResourcesTest, LoadedResourcesAreSharedUntilNothingHoldsThem) {
    Write("Text.txt", "first");
    auto held = Resources::Load<TextAsset>("Text");
    // This compares shared pointers, so it demands the very same object and not merely equal text.
    EXPECT_EQ(Resources::Load<TextAsset>("Text"), held);

    Write("Text.txt", "second");
    EXPECT_EQ(Resources::UnloadUnused(), 0u);
    EXPECT_EQ(Resources::Load<TextAsset>("Text")->Text, "first") << "a held resource stays cached";

    // A shared byte buffer outlives its asset.
    Write("Clip.bytes", "abc");
    // The temporary asset pointer is gone when this statement ends; just the buffer is still held.
    auto bytes = Resources::Load<BytesAsset>("Clip")->Bytes;

    held.reset();
    // The two are Text, released by the reset, and Clip, whose asset nobody holds even though its
    // buffer is still in use.
    EXPECT_EQ(Resources::UnloadUnused(), 2u);
    EXPECT_EQ(Resources::CachedCount(), 0u);
    EXPECT_EQ(Resources::Load<TextAsset>("Text")->Text, "second");
    EXPECT_EQ(bytes->size(), 3u);
}

TEST_F(ResourcesTest, UnloadUnusedReleasesWhatOnlyReleasedResourcesHeld) {
    Write("Inner.prefab.json", R"({"name": "Inner"})");
    Write("Outer.prefab.json", R"({"children": [{"prefab": "Inner"}]})");
    auto outer = Resources::Load<Prefab>("Outer");
    ASSERT_NE(outer, nullptr);
    // One Load call gives two entries because Outer brings in Inner. The exact count also needs
    // the cache to be empty when the test starts.
    EXPECT_EQ(Resources::CachedCount(), 2u);
    EXPECT_EQ(Resources::UnloadUnused(), 0u) << "the outer prefab holds the inner one";
    outer.reset();
    // Inner becomes free only once Outer is dropped. A single pass that looked at Inner first
    // would release one, so a result of 2 needs the release to follow through.
    EXPECT_EQ(Resources::UnloadUnused(), 2u);
}

TEST_F(ResourcesTest, AMissingResourceIsNullAndLoggedOnce) {
    std::string error;
    testing::internal::CaptureStderr();
    EXPECT_EQ(Resources::Load<TextAsset>("Data/Nothing", &error), nullptr);
    EXPECT_EQ(Resources::Load<TextAsset>("Data/Nothing"), nullptr);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(error, "no text 'Data/Nothing' (looked for Data/Nothing.json, Data/Nothing.txt)");
    EXPECT_NE(log.find(error), std::string::npos);
    // The first and last occurrence are at the same position, so two failed loads left the message
    // in the log exactly once.
    EXPECT_EQ(log.find(error), log.rfind(error)) << log;

    Write("Data/Nothing.txt", "now here");
    EXPECT_NE(Resources::Load<TextAsset>("Data/Nothing"), nullptr) << "a miss is not remembered";
}

TEST_F(ResourcesTest, PathsThatCouldLeaveTheAssetsFolderAreRefused) {
    // Every refused path would find a file if it were followed.
    WriteFile(m_scratch.Path() / "secret.txt", "outside");
    Write("Dir/a.txt", "inside");
    // Besides climbing and absolute paths, the list holds backslashes, a drive letter and other
    // spellings of Dir/a, which are refused even though they stay inside the folder.
    const std::string refused[] = {
        "../secret", "Dir/../../secret", "..",     (m_scratch.Path() / "secret").string(),
        "Dir\\a",    "C:Dir/a",          "",       "Dir//a",
        "./Dir/a",   "Dir/./a",          "Dir/a/",
    };
    for (const std::string& path : refused) {
        SCOPED_TRACE(path);
        std::string error;
        EXPECT_FALSE(Resources::CheckPath(path));
        EXPECT_EQ(Resources::Load<TextAsset>(path, &error), nullptr);
        EXPECT_NE(error.find("refused"), std::string::npos) << error;
    }
    EXPECT_TRUE(Resources::CheckPath("Dir/a"));
    // Dots within a name are allowed, unlike segments that are nothing but "." or "..".
    EXPECT_TRUE(Resources::CheckPath("Music/song.v2.ogg"));
}

TEST_F(ResourcesTest, OtherPartsAddKindsOfTheirOwn) {
    std::string error;
    // This has to run before the registration below, while the kind still has no loader.
    EXPECT_EQ(Resources::Load<Glyph>("Fonts/Round", &error), nullptr);
    EXPECT_NE(error.find("no loader"), std::string::npos) << error;

    // A loader reports failure by returning null and putting the reason in its last argument. Load
    // then adds the kind and the path in front, giving "glyph 'Fonts/Empty': empty glyph".
    Resources::RegisterLoader<Glyph>("glyph", {".glyph"},
                                     [](const std::filesystem::path& file, std::string_view,
                                        std::string& why) -> std::shared_ptr<const Glyph> {
                                         auto size = std::filesystem::file_size(file);
                                         if (size == 0) {
                                             why = "empty glyph";
                                             return nullptr;
                                         }
                                         return std::make_shared<Glyph>(Glyph{size});
                                     });
    Write("Fonts/Round.glyph", "12345");
    Write("Fonts/Empty.glyph", "");
    auto glyph = Resources::Load<Glyph>("Fonts/Round");
    ASSERT_NE(glyph, nullptr);
    EXPECT_EQ(glyph->Size, 5u);
    EXPECT_EQ(Resources::Load<Glyph>("Fonts/Empty", &error), nullptr);
    EXPECT_EQ(error, "glyph 'Fonts/Empty': empty glyph");
}

} // namespace
