/*
 * Checks the preference store against real database files in a scratch folder: reopening, sudden
 * process death, awkward keys, a corrupt file and storage that cannot be used. PrefsStore is
 * reached through static calls, so the tests share one current store per process. A typical test
 * writes through the reference that Open returns, calls Open again on the same folder and compares
 * what comes back from disk. The fixture closes the store after each test, so an open database
 * does not carry over into the next one.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "engine/io/PrefsStore.h"
#include "tests/support/base/FileFaults.h"
#include "tests/support/base/TempFolder.h"
#include "tests/support/base/TestFiles.h"

using namespace Engine;
using namespace TestSupport;

namespace {

class PrefsStoreTest : public ::testing::Test {
  protected:
    // TearDown runs before the fixture's members are destroyed, so the database is closed before
    // the folder object goes away.
    void TearDown() override { PrefsStore::Close(); }
    std::filesystem::path DatabaseFile() const { return folder.Path() / PrefsStore::FILE_NAME; }
    TempFolder folder;
};

TEST_F(PrefsStoreTest, ValuesSurviveAReopenAndReadByTheirType) {
    PrefsStore& store = PrefsStore::Open(folder.Path());
    ASSERT_TRUE(store.IsPersistent());
    EXPECT_EQ(store.GetInt("sound_status", 1), 1);
    EXPECT_EQ(store.GetString("daily_achievements", "none"), "none");

    EXPECT_TRUE(store.SetInt("sound_status", 0));
    EXPECT_TRUE(store.SetInt("last_song_idMewtune", -100005));
    EXPECT_TRUE(store.SetString("daily_achievements", "12/24/2026 08:00:00"));
    EXPECT_TRUE(store.SetInt("replaced", 7));
    EXPECT_TRUE(store.SetString("replaced", "now text"));
    EXPECT_TRUE(store.SetInt("gone", 3));
    EXPECT_TRUE(store.DeleteKey("gone"));

    // There is no Close before this, so Open also has to cope with a store already open on the
    // same folder.
    PrefsStore& reopened = PrefsStore::Open(folder.Path());
    EXPECT_EQ(reopened.GetInt("sound_status", 1), 0);
    EXPECT_EQ(reopened.GetInt("last_song_idMewtune", 0), -100005);
    EXPECT_EQ(reopened.GetString("daily_achievements"), "12/24/2026 08:00:00");
    // A key holds one value; reading it as the other type gives the caller's default.
    EXPECT_EQ(reopened.GetString("replaced"), "now text");
    // This key held 7 before the text was set, so getting -1 shows that the text took the number's
    // place and was not stored beside it.
    EXPECT_EQ(reopened.GetInt("replaced", -1), -1);
    EXPECT_EQ(reopened.GetString("sound_status", "default"), "default");
    EXPECT_FALSE(reopened.HasKey("gone"));
    EXPECT_EQ(reopened.GetInt("gone", 9), 9);

    EXPECT_TRUE(reopened.DeleteAll());
    EXPECT_FALSE(PrefsStore::Open(folder.Path()).HasKey("sound_status"));
}

// A set must be on disk the moment it returns: the game writes flags and never flushes.
TEST_F(PrefsStoreTest, ASetSurvivesTheProcessDyingRightAfterIt) {
    struct Ending {
        const char* Name;
        bool Kill;
    };
    // Neither ending runs destructors or exit handlers, so a store that saved its values only on
    // the way out would lose them here.
    for (Ending ending : {Ending{"SIGKILL", true}, Ending{"_exit", false}}) {
        SCOPED_TRACE(ending.Name);
        // An SQLite connection must not be carried across a fork. On the second pass the store
        // reopened at the end of the first is still open until this call.
        PrefsStore::Close();
        std::filesystem::remove_all(folder.Path() / ending.Name);
        const std::filesystem::path data = folder.Path() / ending.Name;

        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            PrefsStore& store = PrefsStore::Open(data);
            bool stored =
                store.SetInt("first_time_join_game", 1) && store.SetString("daily_achievements", "today");
            if (ending.Kill)
                raise(SIGKILL);
            // The child is a copy of the whole test process. It leaves with _exit so that it
            // neither runs the remaining tests nor flushes output buffers inherited from the
            // parent.
            _exit(stored ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_EQ(WIFSIGNALED(status), ending.Kill);
        // A failed set makes the child exit with 1, which fails this check in the _exit run. In
        // the SIGKILL run both sides are false, and only the reads below show whether the sets
        // worked.
        EXPECT_EQ(WIFEXITED(status) && WEXITSTATUS(status) == 0, !ending.Kill);

        PrefsStore& reopened = PrefsStore::Open(data);
        EXPECT_EQ(reopened.GetInt("first_time_join_game", 0), 1);
        EXPECT_EQ(reopened.GetString("daily_achievements"), "today");
    }
}

TEST_F(PrefsStoreTest, KeysAndValuesAreStoredLiterally) {
    // Quotes would break SQL built by joining strings, and % and _ are LIKE wildcards. The
    // explicit length 10 keeps the bytes after the zero byte; with "nul" also in the list, a key
    // cut at that byte would collide with it.
    const std::vector<std::string> keys = {
        "'; DROP TABLE prefs; --",
        "\" OR 1=1 --",
        "%",
        "_",
        "",
        "key with spaces and 'quotes'",
        std::string("nul\0inside", 10),
        "nul",
        "play_song_with_order_100001",
        "caf\xc3\xa9 \xf0\x9f\x90\xb1",
    };
    PrefsStore& store = PrefsStore::Open(folder.Path());
    ASSERT_TRUE(store.SetInt("canary", 42));
    for (size_t i = 0; i < keys.size(); ++i) {
        ASSERT_TRUE(store.SetString(keys[i], keys[i] + "=" + std::to_string(i))) << i;
        // No key with an added x was ever stored, so a lookup that matched by prefix or pattern
        // would show up here.
        EXPECT_FALSE(store.HasKey(keys[i] + "x")) << i;
    }

    PrefsStore& reopened = PrefsStore::Open(folder.Path());
    for (size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(reopened.GetString(keys[i]), keys[i] + "=" + std::to_string(i)) << i;
    EXPECT_EQ(reopened.GetInt("canary", 0), 42);
    // Taken as a pattern, % would match every key. The survival of "_" and the canary shows that
    // just the one key was deleted.
    EXPECT_TRUE(reopened.DeleteKey("%"));
    EXPECT_TRUE(reopened.HasKey("_"));
    EXPECT_EQ(reopened.GetInt("canary", 0), 42);
}

TEST_F(PrefsStoreTest, ABrokenDatabaseIsSetAsideAndAFreshStoreStarts) {
    const std::string garbage = "this is not a database, it is a cat walking on the keyboard";
    WriteFile(DatabaseFile(), garbage);

    PrefsStore& store = PrefsStore::Open(folder.Path());
    EXPECT_TRUE(store.IsPersistent());
    EXPECT_EQ(store.GetInt("sound_status", 1), 1);
    EXPECT_TRUE(store.SetInt("sound_status", 0));

    const auto aside = EntriesStartingWith(folder.Path(), "prefs.sqlite.bad-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadFile(aside[0]), garbage);
    EXPECT_EQ(PrefsStore::Open(folder.Path()).GetInt("sound_status", 1), 0);
}

TEST_F(PrefsStoreTest, AnUnusableFolderKeepsValuesInMemoryForTheRun) {
    // A regular file stands where the folder should be, so no database can be created beneath it.
    const std::filesystem::path notAFolder = folder.Path() / "file";
    WriteFile(notAFolder, "x");

    PrefsStore& store = PrefsStore::Open(notAFolder);
    EXPECT_FALSE(store.IsPersistent());
    EXPECT_TRUE(store.SetInt("music_status", 0));
    EXPECT_EQ(store.GetInt("music_status", 1), 0);
    EXPECT_EQ(ReadFile(notAFolder), "x");

    PrefsStore::Close();
    // After Close the in-memory values are gone: the result is the default 1, not the 0 stored
    // above.
    EXPECT_FALSE(PrefsStore::Instance().IsPersistent());
    EXPECT_EQ(PrefsStore::Instance().GetInt("music_status", 1), 1);
}

// A healthy store on a disk that is full, or behind a permission the process lacks, is no
// broken store: it is not set aside, and nothing of this run replaces it.
TEST_F(PrefsStoreTest, AHealthyStoreThatCannotBeUsedIsLeftAsItIs) {
    {
        PrefsStore& store = PrefsStore::Open(folder.Path());
        ASSERT_TRUE(store.SetInt("user_ads_consent", 1));
        ASSERT_TRUE(store.SetString("last_song_id", "100005"));
        PrefsStore::Close();
    }
    // A full disk: the write-ahead files cannot be made.
    std::filesystem::remove(DatabaseFile().string() + "-wal");
    std::filesystem::remove(DatabaseFile().string() + "-shm");
    FileFaults::WithFullDisk([&] {
        PrefsStore& store = PrefsStore::Open(folder.Path());
        // The result is left unchecked, because what matters is that the final reopen does not
        // find this 0.
        store.SetInt("user_ads_consent", 0);
        PrefsStore::Close();
    });
    // No access to the file at all.
    EXPECT_TRUE(FileFaults::AsUserWithoutAccess(DatabaseFile(), [&] {
        PrefsStore& store = PrefsStore::Open(folder.Path());
        const bool inMemory = !store.IsPersistent() && store.SetInt("user_ads_consent", 0);
        PrefsStore::Close();
        return inMemory;
    }));

    EXPECT_TRUE(EntriesStartingWith(folder.Path(), "prefs.sqlite.bad-").empty());
    PrefsStore& store = PrefsStore::Open(folder.Path());
    EXPECT_TRUE(store.IsPersistent());
    // The three outcomes can be told apart: 1 is the original value, 0 would be a write leaked
    // from one of the failing runs, and -1 would mean the key was lost.
    EXPECT_EQ(store.GetInt("user_ads_consent", -1), 1);
    EXPECT_EQ(store.GetString("last_song_id"), "100005");
}

} // namespace
