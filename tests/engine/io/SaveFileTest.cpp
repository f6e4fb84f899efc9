/*
 * Checks save files from writing to recovery, in both encrypted and plain mode. SaveSettings
 * chooses the mode, password, folder and round count; SaveFile stores several keyed texts in one
 * named file; SaveKeyCache holds the derived keys for the whole process. Many tests save, change
 * the bytes on disk and load again, expecting no value rather than a wrong one. Others clear the
 * key cache to stand in for a new process, and count derivations to prove that a key is shared
 * between reads, writes and threads.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/io/AtomicFile.h"
#include "engine/io/SaveContainer.h"
#include "engine/io/SaveFile.h"
#include "engine/io/SaveKeyCache.h"
#include "tests/support/base/FileFaults.h"
#include "tests/support/base/TempFolder.h"
#include "tests/support/base/TestFiles.h"

using namespace Engine;
using namespace TestSupport;

namespace {

// The log test searches the captured output for this exact text, so it should stay distinctive
// enough not to occur there by chance.
constexpr const char* PASSWORD = "correct horse battery staple";

class SaveFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Keys left by an earlier test would otherwise change how many derivations the next one
        // sees.
        SaveKeyCache::Clear();
        aes.Encryption = SaveEncryption::Aes;
        aes.Password = PASSWORD;
        aes.Directory = folder.Path() / "saves";
        // The lowest accepted round count keeps derivation cheap. Tests that must catch a
        // derivation in progress raise it.
        aes.Iterations = SaveSettings::MIN_ITERATIONS;
        // Copied after the folder is set, so both modes use the same directory and one mode can be
        // tried on the other's files.
        plain = aes;
        plain.Encryption = SaveEncryption::None;
        plain.Password.clear();
    }
    std::filesystem::path PathOf(const char* name) const { return SaveFile::PathOf(name, aes); }

    TempFolder folder;
    SaveSettings aes;
    SaveSettings plain;
};

// Each record carries the length of the text so far, so the records differ: Coin is 0, then 26,
// then 53. The final cut gives exactly the requested size and may split the last record, so the
// result need not be valid JSON.
std::string LargeText(size_t size) {
    std::string text;
    while (text.size() < size)
        text += "{\"Coin\":" + std::to_string(text.size()) + ",\"Name\":\"Mochi\"},";
    text.resize(size);
    return text;
}

TEST_F(SaveFileTest, TextRoundTripsByteForByteInBothModes) {
    // The empty text must come back as an empty value, not as a missing one. The length 16 takes
    // in the last literal's own terminating zero, so that text begins and ends with a zero byte.
    const std::vector<std::string> texts = {"", "{\"Coin\":100}", LargeText(50 * 1024),
                                            std::string("\0\xff\xfe not utf-8 \x80", 16)};
    for (const SaveSettings* settings : {&aes, &plain}) {
        for (size_t i = 0; i < texts.size(); ++i) {
            SCOPED_TRACE(testing::Message() << (settings == &aes ? "aes " : "plain ") << i);
            ASSERT_TRUE(SaveFile::Save("user_data", SaveFile::DEFAULT_KEY, texts[i], *settings));
            EXPECT_TRUE(SaveFile::Exists("user_data", *settings));
            EXPECT_EQ(SaveFile::Load("user_data", SaveFile::DEFAULT_KEY, *settings), texts[i]);
        }
    }
}

TEST_F(SaveFileTest, KeysOfOneFileAreKeptApart) {
    ASSERT_TRUE(SaveFile::Save("RemoteConfigData", "MyData", "first", aes));
    // A save under a second key has to keep what the file already holds, so it cannot simply write
    // a new file with one entry.
    ASSERT_TRUE(SaveFile::Save("RemoteConfigData", "Other", "second", aes));
    ASSERT_TRUE(SaveFile::Save("RemoteConfigData", "MyData", "replaced", aes));
    EXPECT_EQ(SaveFile::Load("RemoteConfigData", "MyData", aes), "replaced");
    EXPECT_EQ(SaveFile::Load("RemoteConfigData", "Other", aes), "second");
    EXPECT_EQ(SaveFile::Load("RemoteConfigData", "Missing", aes), std::nullopt);
    // A missing file gives the same empty result as a missing key, and the next check shows that
    // the failed load did not create the file.
    EXPECT_EQ(SaveFile::Load("user_data", "MyData", aes), std::nullopt);
    EXPECT_FALSE(SaveFile::Exists("user_data", aes));
}

TEST_F(SaveFileTest, EncryptedFilesHideTheTextAndUseAFreshNoncePerWrite) {
    const std::string text = "{\"Coin\":123456,\"Name\":\"Mochi\"}";
    ASSERT_TRUE(SaveFile::Save("user_data", "MyData", text, aes));
    const std::string first = ReadFile(PathOf("user_data"));
    ASSERT_TRUE(SaveFile::Save("user_data", "MyData", text, aes));
    const std::string second = ReadFile(PathOf("user_data"));

    EXPECT_EQ(first.find("Mochi"), std::string::npos);
    // Equal texts give files of equal size, so the same offsets can be compared in both.
    ASSERT_EQ(first.size(), second.size());
    // The nonce is the 12 bytes from offset 26, directly after the salt. Text and key are the same
    // in both saves, so the nonce is what makes the encrypted bodies differ.
    EXPECT_NE(first.substr(26, 12), second.substr(26, 12)) << "nonce reused";
    EXPECT_NE(first.substr(SaveContainer::HEADER_BYTES), second.substr(SaveContainer::HEADER_BYTES));

    ASSERT_TRUE(SaveFile::Save("plain_data", "MyData", text, plain));
    // The plain file does contain the name, which shows that the search used on the encrypted file
    // is able to find it.
    EXPECT_NE(ReadFile(SaveFile::PathOf("plain_data", plain)).find("Mochi"), std::string::npos);
}

// The key is derived once per process: after the first load or save, saves on the main
// thread cost no derivation, and a new process derives once for the file it finds.
TEST_F(SaveFileTest, KeyDerivationRunsOncePerProcessAndSalt) {
    // Only differences are compared, so the test does not depend on where the counter stands after
    // earlier tests.
    const auto start = SaveKeyCache::DerivationCount();
    ASSERT_TRUE(SaveFile::Save("user_data", "MyData", "a", aes));
    // A new file takes over the salt already in use. With a salt of its own it would need another
    // key and a second derivation.
    ASSERT_TRUE(SaveFile::Save("RemoteConfigData", "MyData", "b", aes));
    ASSERT_TRUE(SaveFile::Load("user_data", "MyData", aes));
    EXPECT_EQ(SaveKeyCache::DerivationCount() - start, 1u);

    SaveKeyCache::Clear();
    const auto restart = SaveKeyCache::DerivationCount();
    // With the cache empty, the key is derived from the salt stored in the file. The saves that
    // follow, one of them to a new file, go on using that key, so the count stays at one.
    EXPECT_EQ(SaveFile::Load("user_data", "MyData", aes), "a");
    ASSERT_TRUE(SaveFile::Save("user_data", "MyData", "c", aes));
    ASSERT_TRUE(SaveFile::Save("GameConfigVersion.json", "MyData", "d", aes));
    EXPECT_EQ(SaveKeyCache::DerivationCount() - restart, 1u);
}

// Start-up hands the first derivation to a worker: saves made meanwhile wait for that key
// rather than deriving another, and read back; a prepared key is derived once.
TEST_F(SaveFileTest, AWriteKeyPreparedOnAWorkerIsTheOneSavesUse) {
    // The derivation must still be running when SaveWouldWait is asked below; with far fewer
    // rounds it could finish first and the check would fail.
    aes.Iterations = 200000;
    const auto start = SaveKeyCache::DerivationCount();
    SaveFile::PrepareToSave(aes);
    // The second request must join the pending derivation; the count of 1 further down would
    // otherwise be 2.
    SaveFile::PrepareToSave(aes);
    EXPECT_TRUE(SaveFile::SaveWouldWait(aes)) << "a real derivation takes a while";
    EXPECT_FALSE(SaveFile::SaveWouldWait(plain));
    ASSERT_TRUE(SaveFile::Save("user_data", "MyData", "a", aes));
    // The save above returned only once the key was there, so nothing is left to wait for.
    EXPECT_FALSE(SaveFile::SaveWouldWait(aes));
    ASSERT_TRUE(SaveFile::Save("RemoteConfigData", "MyData", "b", aes));
    EXPECT_EQ(SaveKeyCache::DerivationCount() - start, 1u);
    EXPECT_EQ(SaveFile::Load("user_data", "MyData", aes), "a");
    EXPECT_EQ(SaveFile::Load("RemoteConfigData", "MyData", aes), "b");

    // Forgetting the keys waits for a worker still deriving.
    aes.Iterations = 100000;
    // The changed round count calls for a new key, so a worker is deriving again when Clear is
    // called.
    SaveFile::PrepareToSave(aes);
    SaveKeyCache::Clear();
    // The answer is false although the keys were just forgotten: SaveWouldWait tells of a
    // derivation under way, not of one still to be started.
    EXPECT_FALSE(SaveFile::SaveWouldWait(aes));
}

// Whether a read would first derive a key: only for an encrypted save whose salt this
// process has no key for; anything else reads at once (and fails at once when it is no save).
TEST_F(SaveFileTest, AReadWaitsOnlyForAKeyNotDerivedYet) {
    ASSERT_TRUE(SaveFile::Save("user_data", "MyData", "a", aes));
    ASSERT_TRUE(SaveFile::Save("plain_data", "MyData", "b", plain));
    // Long enough to hold a header but without the right first bytes, while the next file starts
    // correctly and stops at byte 20, in the middle of the salt.
    WriteFile(PathOf("foreign"), std::string(200, 'x'));
    WriteFile(PathOf("short"), ReadFile(PathOf("user_data")).substr(0, 20));
    EXPECT_FALSE(SaveFile::ReadWouldWait("user_data", aes)) << "this process wrote it";

    SaveKeyCache::Clear();
    // The answer depends on the settings as well as the file: user_data waits under aes, but not
    // under plain, which needs no key.
    const struct {
        const char* Name;
        const SaveSettings* Settings;
        bool Waits;
    } cases[] = {{"user_data", &aes, true},    {"missing", &aes, false}, {"plain_data", &plain, false},
                 {"user_data", &plain, false}, {"foreign", &aes, false}, {"short", &aes, false},
                 {"../user_data", &aes, false}};
    for (const auto& c : cases)
        EXPECT_EQ(SaveFile::ReadWouldWait(c.Name, *c.Settings), c.Waits) << c.Name;

    EXPECT_EQ(SaveFile::Load("user_data", "MyData", aes), "a");
    EXPECT_FALSE(SaveFile::ReadWouldWait("user_data", aes));
}

// A read deriving its key on a worker holds no lock that others need meanwhile; writes wait
// for it and take its salt, and a second reader of the same file waits for the same
// derivation rather than repeating it.
TEST_F(SaveFileTest, AKeyDerivedForReadingIsSharedAndWritesWaitForIt) {
    aes.Iterations = 200000;
    ASSERT_TRUE(SaveFile::Save("user_data", "MyData", "a", aes));
    // The salt starts at offset 10, after 4 bytes of magic, one of version, one of mode and 4 of
    // rounds.
    const std::string salt = ReadFile(PathOf("user_data")).substr(10, SaveKeyCache::SALT_BYTES);
    SaveKeyCache::Clear();
    const auto start = SaveKeyCache::DerivationCount();

    std::thread reader([&] { EXPECT_EQ(SaveFile::Load("user_data", "MyData", aes), "a"); });
    // This spins until the reader has begun. It relies on the counter rising when a derivation
    // starts, since the next check needs it to be still running.
    while (SaveKeyCache::DerivationCount() == start)
        std::this_thread::yield();
    EXPECT_TRUE(SaveFile::SaveWouldWait(aes)) << "asked at once, while the worker derives";
    // A second reader of the same file arrives here while the first is deriving, and must wait for
    // that key instead of starting again.
    EXPECT_EQ(SaveFile::Load("user_data", "MyData", aes), "a");
    ASSERT_TRUE(SaveFile::Save("RemoteConfigData", "MyData", "b", aes));
    reader.join();

    EXPECT_EQ(SaveKeyCache::DerivationCount() - start, 1u);
    // The newly written file carries the salt of the file that was read, which is why a single key
    // serves both.
    EXPECT_EQ(ReadFile(PathOf("RemoteConfigData")).substr(10, SaveKeyCache::SALT_BYTES), salt);
}

TEST_F(SaveFileTest, AWrongPasswordOrTheOtherModeReadsAsMissing) {
    ASSERT_TRUE(SaveFile::Save("user_data", "MyData", "secret", aes));
    ASSERT_TRUE(SaveFile::Save("plain_data", "MyData", "open", plain));

    SaveSettings wrong = aes;
    // One letter longer than the real password, so a comparison by prefix would accept it.
    wrong.Password = "correct horse battery stapler";
    EXPECT_EQ(SaveFile::Load("user_data", "MyData", wrong), std::nullopt);
    EXPECT_EQ(SaveFile::Load("user_data", "MyData", plain), std::nullopt);
    // A plain file put in place of an encrypted one must not be accepted as genuine.
    EXPECT_EQ(SaveFile::Load("plain_data", "MyData", aes), std::nullopt);
}

TEST_F(SaveFileTest, AFlippedBitAnywhereFailsTheLoad) {
    struct Case {
        const char* Field;
        size_t Offset;
    };
    // Each offset falls inside the field it is named for: salt is bytes 10 to 25, nonce 26 to 37,
    // tag 38 to 53, and the body starts at 54. SIZE_MAX stands for the last byte, whose position
    // depends on the file's size.
    const Case cases[] = {{"magic", 0},  {"version", 4}, {"mode", 5},  {"rounds", 6}, {"salt", 12},
                          {"nonce", 30}, {"tag", 40},    {"body", 54}, {"body", 60},  {"last", SIZE_MAX}};
    for (const SaveSettings* settings : {&aes, &plain}) {
        ASSERT_TRUE(SaveFile::Save("user_data", "MyData", "{\"Coin\":100,\"StarCollected\":3}", *settings));
        const auto file = SaveFile::PathOf("user_data", *settings);
        const std::string original = ReadFile(file);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << (settings == &aes ? "aes " : "plain ") << c.Field);
            // Bits 0 and 7 are the lowest and highest of the byte, so the masks are 0x01 and 0x80.
            for (int bit : {0, 7}) {
                std::string damaged = original;
                damaged[c.Offset == SIZE_MAX ? damaged.size() - 1 : c.Offset] ^= char(1 << bit);
                WriteFile(file, damaged);
                EXPECT_EQ(SaveFile::Load("user_data", "MyData", *settings), std::nullopt) << "bit " << bit;
            }
        }
        WriteFile(file, original);
        // With the original bytes back the load works again, so the failures above came from the
        // flipped bits and not from the settings or the file.
        EXPECT_TRUE(SaveFile::Load("user_data", "MyData", *settings));
    }
}

TEST_F(SaveFileTest, TruncatedExtendedAndForeignFilesFailTheLoad) {
    ASSERT_TRUE(SaveFile::Save("user_data", "MyData", LargeText(1000), aes));
    const auto file = PathOf("user_data");
    const std::string original = ReadFile(file);
    // The cuts fall around the end of the header: one byte short of it, and exactly at it, where
    // the header is whole but the body is gone. An extra byte must fail just like a missing one,
    // and the last entry has the right length but holds only zeros.
    const std::vector<std::string> broken = {
        "",
        original.substr(0, 10),
        original.substr(0, SaveContainer::HEADER_BYTES - 1),
        original.substr(0, SaveContainer::HEADER_BYTES),
        original.substr(0, original.size() - 1),
        original + "x",
        "{\"Coin\":999999}",
        std::string(original.size(), '\0'),
    };
    for (size_t i = 0; i < broken.size(); ++i) {
        WriteFile(file, broken[i]);
        EXPECT_EQ(SaveFile::Load("user_data", "MyData", aes), std::nullopt) << i;
    }
}

TEST_F(SaveFileTest, ACrashBeforeTheRenameLeavesTheOldFileWhole) {
    ASSERT_TRUE(SaveFile::Save("user_data", "MyData", "old", aes));
    const auto file = PathOf("user_data");
    // The new version was half written to the temporary file when the process died.
    WriteFile(AtomicFile::TempPath(file), ReadFile(file).substr(0, 40));

    // Loading goes by the real file name, so the half-written temporary file has no effect on it.
    EXPECT_EQ(SaveFile::Load("user_data", "MyData", aes), "old");
    // The leftover must not block the next save, and once that save is done no temporary file may
    // remain.
    ASSERT_TRUE(SaveFile::Save("user_data", "MyData", "new", aes));
    EXPECT_EQ(SaveFile::Load("user_data", "MyData", aes), "new");
    EXPECT_FALSE(std::filesystem::exists(AtomicFile::TempPath(file)));
}

TEST_F(SaveFileTest, AnUnreadableFileIsSetAsideBeforeItIsReplaced) {
    ASSERT_TRUE(SaveFile::Save("user_data", "MyData", "progress", aes));
    SaveSettings other = aes;
    other.Password = "a new password";

    // With another password the existing file cannot be decrypted. The save still succeeds, but
    // must first move the old bytes to a .bad- name, because they may be someone's progress.
    ASSERT_TRUE(SaveFile::Save("user_data", "MyData", "fresh", other));
    EXPECT_EQ(SaveFile::Load("user_data", "MyData", other), "fresh");

    const auto aside = EntriesStartingWith(aes.Directory, "user_data.bad-");
    ASSERT_EQ(aside.size(), 1u);
    // Renamed to an ordinary save name, the old file opens with the old password. This shows that
    // its bytes are intact and that the contents are not tied to the file's name.
    std::filesystem::rename(aside[0], PathOf("recovered"));
    EXPECT_EQ(SaveFile::Load("recovered", "MyData", aes), "progress");
}

// Damage is set aside; a file the system only would not hand over may be whole, so it
// is neither set aside nor replaced, and the read says which it was.
TEST_F(SaveFileTest, AFileThatCannotBeReadIsLeftAsItIsAndNotReplaced) {
    // Saved straight into the scratch folder, the one folder the other user is let into.
    SaveSettings here = aes;
    here.Directory = folder.Path();
    ASSERT_TRUE(SaveFile::Save("user_data", "MyData", "progress", here));
    const auto file = SaveFile::PathOf("user_data", here);
    const std::string bytes = ReadFile(file);

    EXPECT_TRUE(FileFaults::AsUserWithoutAccess(file, [&] {
        // All three must hold: the status says the file could not be read, no text is returned,
        // and a save is refused. Saving would mean replacing a file whose other keys could not be
        // carried over.
        const SaveFileRead read = SaveFile::Read("user_data", "MyData", here);
        return read.Status == SaveFileStatus::Unavailable && !read.Text &&
               !SaveFile::Save("user_data", "MyData", "fresh", here);
    }));

    EXPECT_TRUE(EntriesStartingWith(here.Directory, "user_data.bad-").empty());
    EXPECT_EQ(ReadFile(file), bytes);
    const SaveFileRead read = SaveFile::Read("user_data", "MyData", here);
    EXPECT_EQ(read.Status, SaveFileStatus::Ok);
    EXPECT_EQ(read.Text, "progress");

    WriteFile(file, "not a save");
    // These bytes can be read but are no save, so the status is Damaged rather than Unavailable.
    EXPECT_EQ(SaveFile::Read("user_data", "MyData", here).Status, SaveFileStatus::Damaged);
    EXPECT_EQ(SaveFile::Read("absent", "MyData", here).Status, SaveFileStatus::Missing);
}

TEST_F(SaveFileTest, NamesThatCouldLeaveTheFolderAreRefused) {
    // Some names, such as those with a space, a colon or a newline, would stay in the folder and
    // are refused all the same. The length 5 keeps the zero byte inside its name, and 256 letters
    // is one more than the 255 bytes common file systems allow.
    const std::vector<std::string> refused = {
        "",
        "..",
        ".",
        "../user_data",
        "a/../../b",
        "/etc/passwd",
        "a\\b",
        "..\\x",
        "C:\\x",
        ".hidden",
        "a//b",
        "a/",
        "sub/.",
        "name\n",
        "sp ace",
        "a:b",
        std::string("nul\0x", 5),
        std::string(256, 'a'),
    };
    for (const std::string& name : refused) {
        SCOPED_TRACE(testing::PrintToString(name));
        EXPECT_FALSE(SaveFile::Save(name, "MyData", "x", aes));
        EXPECT_EQ(SaveFile::Load(name, "MyData", aes), std::nullopt);
        EXPECT_FALSE(SaveFile::Exists(name, aes));
        // False here means the name was refused; deleting a valid name that has no file returns
        // true.
        EXPECT_FALSE(SaveFile::Delete(name, aes));
    }
    // No valid save has been made yet, so even the saves folder must not exist: a name is refused
    // before anything is created. This check therefore has to come before the accepted names
    // below.
    EXPECT_FALSE(std::filesystem::exists(aes.Directory));
    // The empty prefix matches every entry, so this asks whether the scratch folder is completely
    // empty.
    EXPECT_TRUE(EntriesStartingWith(folder.Path(), "").empty());

    for (const char* name :
         {"user_data", "GameConfigVersion.json", "Music/ListSongServers_FR.json", "a-b_c.1"}) {
        SCOPED_TRACE(name);
        // The name with a slash needs its subfolder created by the save. Storing the name as the
        // text shows that each file returns its own contents.
        ASSERT_TRUE(SaveFile::Save(name, "MyData", name, aes));
        EXPECT_EQ(SaveFile::Load(name, "MyData", aes), name);
    }
}

TEST_F(SaveFileTest, DeleteRemovesTheFileAndItsLeftovers) {
    ASSERT_TRUE(SaveFile::Save("debug_data", "MyData", "x", aes));
    WriteFile(AtomicFile::TempPath(PathOf("debug_data")), "half");
    EXPECT_TRUE(SaveFile::Delete("debug_data", aes));
    EXPECT_FALSE(SaveFile::Exists("debug_data", aes));
    EXPECT_FALSE(std::filesystem::exists(AtomicFile::TempPath(PathOf("debug_data"))));
    // The file is already gone, and deleting it again still counts as success.
    EXPECT_TRUE(SaveFile::Delete("debug_data", aes));
}

TEST_F(SaveFileTest, SettingsThatCannotProtectTheFileWriteNothing) {
    // Aes mode without a password must be refused and not fall back to writing the text in the
    // clear.
    SaveSettings noPassword = aes;
    noPassword.Password.clear();
    SaveSettings noFolder = aes;
    noFolder.Directory.clear();
    for (const SaveSettings* settings : {&noPassword, &noFolder}) {
        EXPECT_FALSE(SaveFile::Save("user_data", "MyData", "x", *settings));
        // Asked with the good settings, so that the check looks in the real saves folder.
        EXPECT_FALSE(SaveFile::Exists("user_data", aes));
    }
}

TEST_F(SaveFileTest, ConcurrentSavesToOneFileKeepEveryKey) {
    std::vector<std::thread> writers;
    // Four threads add ten keys each to the same file. Each save reads the file, adds its key and
    // writes it back, so two that overlapped without a lock would drop one of the 40 keys.
    for (int t = 0; t < 4; ++t)
        writers.emplace_back([this, t] {
            for (int i = 0; i < 10; ++i)
                SaveFile::Save("user_data", std::to_string(t) + "-" + std::to_string(i), "v", aes);
        });
    for (auto& writer : writers)
        writer.join();
    for (int t = 0; t < 4; ++t)
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(SaveFile::Load("user_data", std::to_string(t) + "-" + std::to_string(i), aes), "v");
}

TEST_F(SaveFileTest, ThePasswordNeverReachesTheLog) {
    testing::internal::CaptureStderr();
    // The steps from here on pass through places likely to log: loading a damaged file, replacing
    // it, a refused name, and a config that holds the password but asks for too few rounds.
    ASSERT_TRUE(SaveFile::Save("user_data", "MyData", "x", aes));
    WriteFile(PathOf("user_data"), "garbage");
    SaveFile::Load("user_data", "MyData", aes);
    SaveFile::Save("user_data", "MyData", "y", aes);
    SaveFile::Save("../escape", "MyData", "y", aes);
    const auto config = folder.Path() / "save.json";
    WriteFile(config,
              std::string("{\"Encryption\":\"Aes\",\"Password\":\"") + PASSWORD + "\",\"Iterations\":5}");
    SaveSettings::FromConfigFile(config, aes.Directory);
    const std::string log = testing::internal::GetCapturedStderr();
    // Without this, an empty log would let the password check below pass without proving anything.
    EXPECT_FALSE(log.empty());
    EXPECT_EQ(log.find(PASSWORD), std::string::npos) << log;
}

TEST_F(SaveFileTest, ConfigFileGivesTheSettingsOrNothing) {
    struct Case {
        const char* Text;
        bool Valid;
        SaveEncryption Encryption;
        std::uint32_t Iterations;
    };
    // An absent Iterations takes the default, while one that is too low or not a number rejects
    // the whole file. Mode None needs no password. The mode and rounds given in the invalid rows
    // are placeholders that are never compared, since the loop moves on first.
    const Case cases[] = {
        {R"({"Encryption":"Aes","Password":"p4ss"})", true, SaveEncryption::Aes,
         SaveSettings::DEFAULT_ITERATIONS},
        {R"({"Encryption":"Aes","Password":"p4ss","Iterations":5000})", true, SaveEncryption::Aes, 5000},
        {R"({"Encryption":"None"})", true, SaveEncryption::None, SaveSettings::DEFAULT_ITERATIONS},
        {R"({"Encryption":"Aes"})", false, {}, 0},
        {R"({"Encryption":"Aes","Password":""})", false, {}, 0},
        {R"({"Encryption":"Rot13","Password":"p4ss"})", false, {}, 0},
        {R"({"Encryption":"Aes","Password":"p4ss","Iterations":10})", false, {}, 0},
        {R"({"Encryption":"Aes","Password":"p4ss","Iterations":"many"})", false, {}, 0},
        {R"({"Encryption":"Aes","Password":7})", false, {}, 0},
        {R"(["Aes"])", false, {}, 0},
        {"not json", false, {}, 0},
    };
    const auto file = folder.Path() / "SaveSettings.json";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        WriteFile(file, c.Text);
        auto settings = SaveSettings::FromConfigFile(file, aes.Directory);
        ASSERT_EQ(settings.has_value(), c.Valid);
        if (!settings)
            continue;
        EXPECT_EQ(settings->Encryption, c.Encryption);
        EXPECT_EQ(settings->Iterations, c.Iterations);
        // The folder comes from the caller's argument, as the config texts do not mention one.
        EXPECT_EQ(settings->Directory, aes.Directory);
    }
    EXPECT_FALSE(SaveSettings::FromConfigFile(folder.Path() / "missing.json", aes.Directory));
}

} // namespace
