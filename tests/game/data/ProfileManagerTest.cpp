/*
 * Runs the player profile through launches, changes and saves, comparing what ProfileManager holds
 * in memory with what has reached its file. Launch resets the engine, records events and tracking,
 * and initializes the manager; the tests then change the profile and decode the file separately.
 * The scene decides whether a change is written at once or waits, so many tests load scenes as
 * part of their setup. Other tests put damaged, partial or unreadable files in place before a
 * launch. The last two check the date functions alone, without the fixture.
 */
#include <any>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/io/SaveKeyCache.h"
#include "game/core/EventDispatcher.h"
#include "game/data/ProfileManager.h"
#include "game/records/LocalDateTime.h"
#include "tests/game/data/PlayerDataTest.h"
#include "tests/support/base/FileFaults.h"
#include "tests/support/base/TestFiles.h"

using namespace Quillfen;
using namespace Quillfen::Purrvale;
namespace fs = std::filesystem;

namespace {

// Both scenes lie outside gameplay, where each change is written at once. Loading RESULT_SCENE
// from ProfileManager::MAIN_GAME_SCENE is how a test leaves a song.
constexpr int START_SCENE = 0;
constexpr int RESULT_SCENE = 4;
constexpr int FIRST_SONG = 100001;

using TestSupport::ReadFile;

// Each test begins after one settled launch on an empty folder, so a new profile is already on
// disk. Tests that need another starting point write a file and launch again.
class ProfileManagerTest : public PlayerDataTest {
  protected:
    void SetUp() override {
        PlayerDataTest::SetUp();
        Launch();
    }

    // A new launch with the profile file as it is on disk; events and tracking are recorded.
    // `settle` waits for the file's first save or read; the achievements' start is counted.
    void Launch(bool settle = true) {
        // The reset comes first, so that the Instance calls below begin a new launch instead of
        // going on with the profile of the last one.
        Engine::FrameLoop::Reset();
        for (int index : {START_SCENE, ProfileManager::MAIN_GAME_SCENE, RESULT_SCENE})
            Engine::SceneManager::Register(index, {"Scene" + std::to_string(index), {}, {}});
        // A launch starts outside gameplay; with the main game scene loaded, the changes a test
        // makes to prepare its profile could wait instead of reaching the file.
        Engine::SceneManager::LoadScene(START_SCENE);
        // The fixture outlives a relaunch within a test, so records of the launch before must go.
        Events.clear();
        Tracked.clear();
        auto* bus = EventDispatcher::Instance();
        // Listening starts before Initialize. The exact event lists the tests expect therefore
        // also show that making a new profile raises none of these events.
        bus->RegisterListener(QFEventID::CoinChanged,
                              [this](const std::any&) { Events.push_back("CoinChanged"); });
        // The key is captured by value because the loop variable is gone by the time an event
        // arrives.
        for (const char* key : {ProfileManager::EVENT_UPDATE_FREE_SKIP, ProfileManager::EVENT_STAR_COLLECTED})
            bus->RegisterListener(std::string_view(key),
                                  [this, key](const std::any&) { Events.push_back(key); });
        Profile = ProfileManager::Instance();
        // A call becomes one line of currency, value, source and level, such as "earn coin 50
        // result 1", so a test can compare the whole sequence at once.
        Profile->Tracking.LogEarn = [this](std::string_view currency, int value, std::string_view source,
                                           int level) {
            Tracked.push_back("earn " + std::string(currency) + " " + std::to_string(value) + " " +
                              std::string(source) + " " + std::to_string(level));
        };
        Profile->Tracking.LogSpend = [this](std::string_view currency, int value, std::string_view item,
                                            int level) {
            Tracked.push_back("spend " + std::string(currency) + " " + std::to_string(value) + " " +
                              std::string(item) + " " + std::to_string(level));
        };
        AchievementStarts = 0;
        // Set before Initialize, since taking the profile in is what runs it. It reads the coins
        // at that moment, which shows whether the achievements started on the saved profile or on
        // an empty one.
        Profile->SetAchievementInitializer([this] {
            ++AchievementStarts;
            AchievementsSawCoins = Profile->Coin();
        });
        Profile->Initialize();
        if (settle)
            SettleFirstSave();
    }

    // A new profile is saved by the first frame after its file's key is derived, which a
    // worker does; until then the file is as the last launch left it.
    static void SettleFirstSave() {
        // The frame has to come after this wait: one stepped while the key is still being derived
        // would leave the new profile unsaved.
        while (Engine::SaveFile::SaveWouldWait(QFGameConfig::SaveSetting()))
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        Frame();
    }

    // Puts a profile file in place, as an earlier launch would have left it.
    void LaunchWithProfile(std::string_view text) {
        // The file must be in place before the launch that reads it. A failed ASSERT_TRUE leaves
        // only this helper, so the launch is skipped but the calling test goes on.
        ASSERT_TRUE(SaveText(ProfileManager::USER_DATA, text));
        Launch();
    }

    // Decodes the file itself and does not ask Profile, so a test can tell what was written from
    // what is only held in memory. Gives nothing when the file is missing or does not read as a
    // record.
    static std::optional<UserDataModel> SavedProfile() {
        return Saved<UserDataModel>(ProfileManager::USER_DATA);
    }
    // Uses the same name and settings as the save, so a test can write or compare raw bytes at the
    // very place the profile is read from.
    fs::path ProfileFile() const {
        return Engine::SaveFile::PathOf(ProfileManager::USER_DATA, QFGameConfig::SaveSetting());
    }
    // Recognizes a kept file by its name, USER_DATA followed by ".bad-" and any ending. Only the
    // top level of the folder is searched, and the order of the result is not fixed.
    std::vector<fs::path> FilesSetAside() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(Folder.Path()))
            if (entry.path().filename().string().starts_with(std::string(ProfileManager::USER_DATA) +
                                                             ".bad-"))
                found.push_back(entry.path());
        return found;
    }

    ProfileManager* Profile = nullptr;
    int AchievementStarts = 0;
    // Coins seen by the latest achievements start. It is -1 before the first one, which a new
    // profile with 0 coins cannot give. Launch resets AchievementStarts but not this, so the two
    // are read together.
    int AchievementsSawCoins = -1;
    std::vector<std::string> Events;
    std::vector<std::string> Tracked;
};

TEST_F(ProfileManagerTest, AFirstLaunchMakesAndSavesANewProfile) {
    EXPECT_EQ(Profile->Coin(), 0);
    EXPECT_EQ(Profile->StarCollected(), 0);
    EXPECT_EQ(Profile->FreeSkipAds(), 0);
    EXPECT_EQ(Profile->Level(), 1);
    EXPECT_EQ(Profile->MT_TrialThemeID(), -1);
    EXPECT_TRUE(Profile->UserData().ListMusicData.empty());
    EXPECT_TRUE(Profile->ListViewedCatSkin().empty());
    EXPECT_EQ(Profile->CountDayPlayGame(), 0);

    auto saved = SavedProfile();
    ASSERT_TRUE(saved);
    // Only the date is compared, since the test cannot know the time of day at which the profile
    // was made.
    EXPECT_EQ(LocalDateTime::ParseDate(saved->FirstTimePlayGame), LocalDateTime::Today());
    EXPECT_TRUE(FilesSetAside().empty());
}

TEST_F(ProfileManagerTest, TheProfileIsLoadedByTheNextLaunch) {
    Profile->CurrencyCoinEarn(120, "test");
    Profile->Music_TakeStar(MusicGameID::Mewtune, FIRST_SONG, 2);
    Profile->UnlockMewtuneSkin(3);
    // Copied, not held by reference, because the launch below replaces the profile it comes from.
    const std::string created = Profile->UserData().FirstTimePlayGame;

    Launch();
    EXPECT_EQ(Profile->Coin(), 120);
    EXPECT_EQ(Profile->Music_GetStarTaked(MusicGameID::Mewtune, FIRST_SONG), 2);
    EXPECT_EQ(Profile->CurrentMewtuneSkin(), 3);
    EXPECT_EQ(Profile->UserData().FirstTimePlayGame, created);
    Profile->Initialize();
    EXPECT_EQ(Profile->Coin(), 120) << "a second Initialize does not load again";
}

// A returning player's file names a key this process has not derived: the read runs on a
// worker, so start-up goes on; the first use of the profile takes the read in, and a change
// made then lands on the saved profile, not on an empty one, without a second derivation.
TEST_F(ProfileManagerTest, AReturningProfileIsReadOnAWorkerAndTakenInAtFirstUse) {
    // These changes are made outside gameplay, so they are on disk before the next launch begins.
    Profile->CurrencyCoinEarn(120, "test");
    Profile->Music_TakeStar(MusicGameID::Mewtune, FIRST_SONG, 2);

    // Without this the key from the first launch would still be cached and the read would not have
    // to wait for a worker. The count is taken after clearing, so the difference further down
    // covers this launch alone.
    Engine::SaveKeyCache::Clear();
    const auto derivations = Engine::SaveKeyCache::DerivationCount();
    Launch(false);
    EXPECT_FALSE(Profile->IsInitialized()) << "the read is still the worker's";
    EXPECT_EQ(AchievementStarts, 0);

    // This is the first use of the profile and has to finish the read before adding: 120 + 5 =
    // 125. Applied to an empty profile it would leave 5 in memory and in the file.
    Profile->CurrencyCoinEarn(5, "test");
    EXPECT_TRUE(Profile->IsInitialized());
    EXPECT_EQ(AchievementStarts, 1);
    // 120 and not 125: the achievements start while the read is taken in, before the earning that
    // triggered it is added.
    EXPECT_EQ(AchievementsSawCoins, 120) << "the achievements start on the saved profile";
    EXPECT_EQ(Profile->Coin(), 125);
    auto saved = SavedProfile();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->Coin, 125);
    EXPECT_EQ(Profile->Music_GetStarTaked(MusicGameID::Mewtune, FIRST_SONG), 2);
    // The launch's read, the save made by the earning and the test's own read all share the one
    // derived key.
    EXPECT_EQ(Engine::SaveKeyCache::DerivationCount() - derivations, 1u);
    EXPECT_TRUE(FilesSetAside().empty());
}

// Untouched, the read is taken in by the frames: once it is done, or after a bounded number
// of frames (then waiting for it), so the profile is never in limbo for long.
TEST_F(ProfileManagerTest, AReturningProfileReadIsTakenInWithinABoundedNumberOfFrames) {
    Profile->CurrencyCoinEarn(7, "test");
    Engine::SaveKeyCache::Clear();
    // Launched without settling, so that the frames stepped below are the only ones this launch
    // gets.
    Launch(false);
    // Ten frames is the limit being checked. IsInitialized only asks and does not finish the read,
    // so it is the frames that take it in; the loop stops early once that has happened.
    for (int frame = 0; frame < 10 && !Profile->IsInitialized(); ++frame)
        Frame();
    EXPECT_TRUE(Profile->IsInitialized());
    EXPECT_EQ(AchievementStarts, 1);
    EXPECT_EQ(AchievementsSawCoins, 7);
}

// Which changes are written while a song is being played, and which wait.
TEST_F(ProfileManagerTest, DuringGameplayOnlyForcedChangesAreWritten) {
    // Apply makes one change, Forced tells whether the file must differ straight after it during
    // gameplay, and Name labels a failure.
    struct Change {
        const char* Name;
        std::function<void(ProfileManager&)> Apply;
        bool Forced;
    };
    // The cases run in order on one profile, so later ones rely on earlier ones: 10 coins are
    // earned before 5 are spent, and 2 free skips before 1 is used. The unforced changes stand
    // last; placed earlier, they would be carried along by the next forced save, and a difference
    // in the file would no longer prove that case's own change was written.
    const std::vector<Change> changes = {
        {"CurrencyCoinEarn", [](ProfileManager& p) { p.CurrencyCoinEarn(10, "test"); }, true},
        {"CurrencyCoinSpend", [](ProfileManager& p) { p.CurrencyCoinSpend(5, "item"); }, true},
        {"CurrencyFreeskipEarn", [](ProfileManager& p) { p.CurrencyFreeskipEarn(2, "test"); }, true},
        {"CurrencyFreeskipSpend", [](ProfileManager& p) { p.CurrencyFreeskipSpend(1, "item"); }, true},
        {"StarCollected", [](ProfileManager& p) { p.SetStarCollected(9); }, true},
        {"CurrentMewtuneSkin", [](ProfileManager& p) { p.SetCurrentMewtuneSkin(2); }, true},
        {"CurrentMewtuneTheme", [](ProfileManager& p) { p.SetCurrentMewtuneTheme(2); }, true},
        {"ListMewtuneSkinUnlocked", [](ProfileManager& p) { p.SetListMewtuneSkinUnlocked("1,2"); }, true},
        {"ListMewtuneThemeUnlocked", [](ProfileManager& p) { p.SetListMewtuneThemeUnlocked("5"); }, true},
        {"ListViewedCatSkin",
         [](ProfileManager& p) {
             // A ViewedAds entry gives the id first and then the view count, here id 3 with a
             // count of 1.
             p.SetListViewedCatSkin({{3, 1}});
         },
         true},
        {"ListViewedCatTheme",
         [](ProfileManager& p) {
             p.SetListViewedCatTheme({{4, 2}});
         },
         true},
        {"MT_PlaySoungCount", [](ProfileManager& p) { p.SetMT_PlaySoungCount(1); }, true},
        {"MT_TrialThemeID", [](ProfileManager& p) { p.SetMT_TrialThemeID(6); }, true},
        {"IsRated", [](ProfileManager& p) { p.SetIsRated(true); }, false},
        {"MT_NoteCount", [](ProfileManager& p) { p.SetMT_NoteCount(7); }, false},
        {"MT_KeyCollected", [](ProfileManager& p) { p.SetMT_KeyCollected(2); }, false},
        {"MT_RewardTimes", [](ProfileManager& p) { p.SetMT_RewardTimes(1); }, false},
        {"Music_TakeStar", [](ProfileManager& p) { p.Music_TakeStar(MusicGameID::Mewtune, FIRST_SONG, 1); },
         false},
        {"Music_TakeHighscore",
         [](ProfileManager& p) { p.Music_TakeHighscore(MusicGameID::Mewtune, FIRST_SONG, 300); }, false},
    };
    Engine::SceneManager::LoadScene(ProfileManager::MAIN_GAME_SCENE);
    for (const Change& change : changes) {
        SCOPED_TRACE(change.Name);
        // The decrypted text is compared, not the raw bytes, so the check is about the content of
        // the record and not about how it was encrypted.
        const auto before = SavedText(ProfileManager::USER_DATA);
        change.Apply(*Profile);
        EXPECT_EQ(SavedText(ProfileManager::USER_DATA) != before, change.Forced);
    }
}

TEST_F(ProfileManagerTest, ADeferredChangeIsWrittenByTheNextForcedSave) {
    Engine::SceneManager::LoadScene(ProfileManager::MAIN_GAME_SCENE);
    Profile->SetMT_KeyCollected(2);
    // The profile already holds 2, but the file still has the value from the first launch.
    EXPECT_EQ(SavedProfile()->MT_KeyCollected, 0);

    // A save writes the whole record, so the forced one for the coins takes the waiting key count
    // with it.
    Profile->CurrencyCoinEarn(50, "test");
    EXPECT_EQ(SavedProfile()->MT_KeyCollected, 2);
    EXPECT_EQ(SavedProfile()->Coin, 50);
}

TEST_F(ProfileManagerTest, ADeferredChangeIsWrittenWhenGameplayIsLeft) {
    Engine::SceneManager::LoadScene(ProfileManager::MAIN_GAME_SCENE);
    Profile->SetMT_NoteCount(7);
    // Loading the main game scene again is not leaving it, so the note count goes on waiting.
    Engine::SceneManager::LoadScene(ProfileManager::MAIN_GAME_SCENE);
    EXPECT_EQ(SavedProfile()->MT_NoteCount, 0) << "a replay stays in gameplay";

    // The test steps no frame before checking, so the waiting change must be on disk by the time
    // LoadScene returns.
    Engine::SceneManager::LoadScene(RESULT_SCENE);
    EXPECT_EQ(SavedProfile()->MT_NoteCount, 7);
    Profile->SetMT_NoteCount(8);
    EXPECT_EQ(SavedProfile()->MT_NoteCount, 8) << "outside gameplay nothing waits";
}

// A purchase is one save: nothing of it reaches the file until the batch ends, then all of it
// at once; batches nest, and one that changed nothing writes nothing.
TEST_F(ProfileManagerTest, ChangesInASaveBatchAreWrittenTogetherWhenItEnds) {
    // The earning is saved at once, so the snapshot below already holds the 600 coins and any
    // later difference comes from the purchase.
    Profile->CurrencyCoinEarn(600, "test");
    const auto before = SavedText(ProfileManager::USER_DATA);
    {
        // The batch lasts as long as this object, so it needs a name: an unnamed result would be
        // destroyed at the end of the statement, and the changes below would be saved one by one.
        const ProfileManager::SaveBatch purchase = Profile->BatchSaves();
        Profile->CurrencyCoinSpend(500, "item");
        {
            // Ends at the next closing brace while the outer batch is still open, so its end must
            // not write.
            const ProfileManager::SaveBatch inner = Profile->BatchSaves();
            Profile->SetListMewtuneSkinUnlocked("0,1,4");
        }
        EXPECT_EQ(SavedText(ProfileManager::USER_DATA), before) << "the inner batch leaves it to the outer";
        Profile->SetCurrentMewtuneSkin(4);
        EXPECT_EQ(SavedText(ProfileManager::USER_DATA), before);
    }
    // With both batches closed the file holds the three changes together, with 600 - 500 = 100
    // coins.
    const UserDataModel saved = *SavedProfile();
    EXPECT_EQ(saved.Coin, 100);
    EXPECT_EQ(saved.ListMewtuneSkinUnlocked, "0,1,4");
    EXPECT_EQ(saved.CurrentMewtuneSkin, 4);

    const auto after = SavedText(ProfileManager::USER_DATA);
    { const ProfileManager::SaveBatch nothing = Profile->BatchSaves(); }
    EXPECT_EQ(SavedText(ProfileManager::USER_DATA), after);

    // Changes that can wait during a song still wait when batched.
    Engine::SceneManager::LoadScene(ProfileManager::MAIN_GAME_SCENE);
    {
        // The end of a batch does not turn its changes into forced ones. The key count would be
        // written at once outside gameplay, but here the file keeps 0.
        const ProfileManager::SaveBatch batch = Profile->BatchSaves();
        Profile->SetMT_KeyCollected(2);
    }
    EXPECT_EQ(SavedProfile()->MT_KeyCollected, 0);
}

TEST_F(ProfileManagerTest, CurrencyChangesRaiseTheirEventAndAreTracked) {
    // A level of 0, or none given as in the free skip calls, is tracked as 1, while the 4 passed
    // with the spending is kept.
    Profile->CurrencyCoinEarn(50, "result", 0);
    Profile->CurrencyCoinSpend(20, "skin_3", 4);
    Profile->CurrencyFreeskipEarn(2, "chest");
    Profile->CurrencyFreeskipSpend(1, "continue");
    EXPECT_EQ(Profile->Coin(), 30);
    EXPECT_EQ(Profile->FreeSkipAds(), 1);
    // Spending raises the same event as earning, so two changes to each currency give two equal
    // entries.
    EXPECT_EQ(Events,
              (std::vector<std::string>{"CoinChanged", "CoinChanged", "UpdateFreeSkip", "UpdateFreeSkip"}));
    EXPECT_EQ(Tracked, (std::vector<std::string>{"earn coin 50 result 1", "spend coin 20 skin_3 4",
                                                 "earn skipads 2 chest 1", "spend skipads 1 continue 1"}));
}

TEST_F(ProfileManagerTest, SettingTheStarBalanceRaisesItsEventOnlyOnAChange) {
    Profile->SetStarCollected(4);
    Profile->SetStarCollected(4);
    // Two calls but one event: the second sets the balance to the 4 it already has.
    EXPECT_EQ(Events, std::vector<std::string>{"User_StarCollected"});
    EXPECT_EQ(SavedProfile()->StarCollected, 4);
}

TEST_F(ProfileManagerTest, StarsAddTheImprovementOnEachSongAndMode) {
    Profile->Music_TakeStar(MusicGameID::Mewtune, FIRST_SONG, 2);
    EXPECT_EQ(Profile->StarCollected(), 2);
    // Only the gain over the song's best is added: going from 2 to 3 stars makes the balance 2 + 1
    // = 3, not 2 + 3 = 5.
    Profile->Music_TakeStar(MusicGameID::Mewtune, FIRST_SONG, 3);
    EXPECT_EQ(Profile->StarCollected(), 3);
    EXPECT_EQ(Profile->Music_GetStarTaked(MusicGameID::Mewtune, FIRST_SONG), 3);

    // A result that does not beat the best gives nothing and takes nothing back.
    for (int star : {3, 1, 0, -2})
        Profile->Music_TakeStar(MusicGameID::Mewtune, FIRST_SONG, star);
    EXPECT_EQ(Profile->StarCollected(), 3);
    EXPECT_EQ(Profile->Music_GetStarTaked(MusicGameID::Mewtune, FIRST_SONG), 3);
    // The two events belong to the two improvements; the four results that did not beat the best
    // raised none.
    EXPECT_EQ(Events, (std::vector<std::string>{"User_StarCollected", "User_StarCollected"}));

    // The same song in another mode has its own best, starting at 0, so this star counts in full
    // and the balance goes from 3 to 4.
    Profile->Music_TakeStar(MusicGameID::Piano, FIRST_SONG, 1);
    EXPECT_EQ(Profile->StarCollected(), 4);
    // Asking about a song that was never played gives 0.
    EXPECT_EQ(Profile->Music_GetStarTaked(MusicGameID::Mewtune, 100002), 0);
}

TEST_F(ProfileManagerTest, AHighScoreIsKeptOnlyWhenBeatenInTheSongsEntry) {
    Profile->Music_TakeStar(MusicGameID::Mewtune, FIRST_SONG, 2);
    for (int score : {500, 400, 600})
        Profile->Music_TakeHighscore(MusicGameID::Mewtune, FIRST_SONG, score);
    // 500 is kept as the first score, 400 is ignored and 600 replaces it.
    EXPECT_EQ(Profile->Music_GetHighscoreTaked(MusicGameID::Mewtune, FIRST_SONG), 600);
    EXPECT_EQ(Profile->Music_GetStarTaked(MusicGameID::Mewtune, FIRST_SONG), 2);
    // The stars made the entry and the scores were put into the same one, leaving its 2 stars as
    // they were.
    EXPECT_EQ(Profile->UserData().ListMusicData.size(), 1u) << "one entry per song and mode";
    EXPECT_EQ(Profile->Music_GetHighscoreTaked(MusicGameID::Piano, FIRST_SONG), 0);
}

TEST_F(ProfileManagerTest, UnlockingSkinsAndThemes) {
    // Owned is the list before the unlock and Id the one unlocked; the other two are the list and
    // the applied id expected in the file. Theme picks which of the two parallel sets of methods
    // is used.
    struct Case {
        bool Theme;
        std::string Owned;
        int Id;
        std::string OwnedAfter;
        int AppliedAfter;
    };
    // Differs from every Id in the table, so an applied value of 1 afterwards can only mean that
    // the unlock left it alone.
    constexpr int APPLIED = 1;
    // A new id is appended and applied in one step: "1,2" with 4 becomes "1,2,4" with 4 applied.
    // In an empty list it stands alone, without a leading comma.
    const std::vector<Case> cases = {
        {false, "1,2", 4, "1,2,4", 4},
        {false, "1,2", 2, "1,2", APPLIED}, // an owned skin changes nothing, as a theme
        {false, "", 3, "3", 3},
        {true, "1,2", 5, "1,2,5", 5},
        {true, "1,2", 2, "1,2", APPLIED}, // an owned theme changes nothing, not even the applied one
        {true, "1,,x,2", 3, "1,2,3", 3},  // pieces that are no numbers are dropped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.Theme ? "theme " : "skin ") + c.Owned + " + " + std::to_string(c.Id));
        if (c.Theme) {
            // The cases share one profile, so the applied id and the owned list are both set again
            // before each unlock; otherwise the outcome of the case before would leak in.
            Profile->SetCurrentMewtuneTheme(APPLIED);
            Profile->SetListMewtuneThemeUnlocked(c.Owned);
            Profile->UnlockMewtuneTheme(c.Id);
        } else {
            Profile->SetCurrentMewtuneSkin(APPLIED);
            Profile->SetListMewtuneSkinUnlocked(c.Owned);
            Profile->UnlockMewtuneSkin(c.Id);
        }
        const UserDataModel saved = *SavedProfile();
        EXPECT_EQ(c.Theme ? saved.ListMewtuneThemeUnlocked : saved.ListMewtuneSkinUnlocked, c.OwnedAfter);
        EXPECT_EQ(c.Theme ? saved.CurrentMewtuneTheme : saved.CurrentMewtuneSkin, c.AppliedAfter);
    }
}

TEST_F(ProfileManagerTest, ViewedAdsListsReadBackAndAnUnreadableOneIsEmpty) {
    Profile->SetListViewedCatSkin({{3, 1}, {5, 2}});
    // The list is kept as JSON text inside a string field of the profile, so it is parsed
    // separately from the record around it.
    EXPECT_EQ(SavedProfile()->ListViewedCatSkin, R"([{"id":3,"viewedCount":1},{"id":5,"viewedCount":2}])");
    EXPECT_EQ(Profile->ListViewedCatSkin(), (std::vector<ViewedAds>{{3, 1}, {5, 2}}));

    // Two ways for the inner text to fail: "oops" is no JSON at all, and the theme text is valid
    // JSON but an object where a list is needed. The outer profile reads normally in both.
    LaunchWithProfile(R"({"ListViewedCatSkin": "oops", "ListViewedCatTheme": "{\"id\":1}"})");
    EXPECT_TRUE(Profile->ListViewedCatSkin().empty());
    EXPECT_TRUE(Profile->ListViewedCatTheme().empty());
}

TEST_F(ProfileManagerTest, AProfileFileThatIsNoProfileIsKeptAsideAndReplaced) {
    struct Case {
        const char* Name;
        std::function<void(const fs::path&)> Write;
    };
    // The cases break at different depths. The first bytes are no save file; the other two are
    // written through SaveText, so they decrypt properly and fail only as JSON or as a record.
    const std::vector<Case> cases = {
        {"not a save file",
         [](const fs::path& file) { std::ofstream(file, std::ios::binary) << "garbage bytes"; }},
        {"not JSON", [](const fs::path&) { SaveText(ProfileManager::USER_DATA, "{{{"); }},
        {"not an object", [](const fs::path&) { SaveText(ProfileManager::USER_DATA, "[1, 2]"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Removes what earlier cases left, so the single file counted below belongs to this case.
        for (const fs::path& old : FilesSetAside())
            fs::remove(old);
        c.Write(ProfileFile());
        // Taken before the launch, which puts a new profile at this path. The kept copy must match
        // these bytes exactly.
        const std::string brokenBytes = ReadFile(ProfileFile());
        Launch();

        EXPECT_EQ(Profile->Coin(), 0);
        ASSERT_TRUE(SavedProfile()) << "a new profile is saved in its place";
        const auto aside = FilesSetAside();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadFile(aside.front()), brokenBytes);
    }
}

// A profile the system will not hand over (no access, an I/O error) may be whole: the run
// plays on a fresh profile in memory and never replaces or sets aside the saved one.
TEST_F(ProfileManagerTest, AProfileThatCannotBeReadIsNeverReplacedByANewOne) {
    LaunchWithProfile(R"({"Coin": 120, "MT_KeyCollected": 2})");
    // Raw bytes are compared afterwards, so even a rewrite that decoded to the same values could
    // show up as a change.
    const std::string bytes = ReadFile(ProfileFile());

    // The checks made without access are folded into the returned bool. The run must start with 0
    // coins, not the saved 120, and reach 50 after the earning, which shows that the fresh profile
    // is usable.
    EXPECT_TRUE(FileFaults::AsUserWithoutAccess(ProfileFile(), [this] {
        Launch();
        const bool fresh = Profile->Coin() == 0;
        Profile->CurrencyCoinEarn(50, "result");
        // The earning already asks for a save, and this asks for one directly; neither may touch
        // the file.
        Profile->SaveLocalUserData(true);
        return fresh && Profile->Coin() == 50;
    }));

    EXPECT_TRUE(FilesSetAside().empty());
    EXPECT_EQ(ReadFile(ProfileFile()), bytes);
    // With access back, an ordinary launch finds the saved values, and the 50 coins earned
    // meanwhile are not among them.
    Launch();
    EXPECT_EQ(Profile->Coin(), 120);
    EXPECT_EQ(Profile->MT_KeyCollected(), 2);
}

TEST_F(ProfileManagerTest, AProfilePartlyReadKeepsWhatReadsAndSetsTheFileAside) {
    // The star balance is text where a number is needed. That field alone falls back to 0, while
    // the fields before and after it are read.
    LaunchWithProfile(R"({"Coin": 120, "StarCollected": "many", "MT_KeyCollected": 2})");
    EXPECT_EQ(Profile->Coin(), 120);
    EXPECT_EQ(Profile->StarCollected(), 0);
    EXPECT_EQ(Profile->MT_KeyCollected(), 2);
    // The values that did read are already back in a file at the usual path, beside the one set
    // aside.
    EXPECT_EQ(SavedProfile()->Coin, 120);
    ASSERT_EQ(FilesSetAside().size(), 1u) << "the value that did not read survives in the old file";
}

TEST_F(ProfileManagerTest, DaysPlayedCountCalendarDaysSinceTheProfileWasMade) {
    using namespace std::chrono;
    // The step back is made on sys_days, which counts days and so crosses month and year ends;
    // year_month_day has no arithmetic on days.
    const sys_days yesterday = sys_days(LocalDateTime::Today()) - days(1);
    const year_month_day date(yesterday);
    char text[32];
    // The last second of yesterday must count as one day even when only minutes have passed, so
    // calendar dates are compared and not elapsed hours.
    std::snprintf(text, sizeof text, "%04d-%02u-%02u 23:59:59", int(date.year()), unsigned(date.month()),
                  unsigned(date.day()));
    LaunchWithProfile(std::string(R"({"FirstTimePlayGame": ")") + text + "\"}");
    EXPECT_EQ(Profile->CountDayPlayGame(), 1);

    LaunchWithProfile(R"({"FirstTimePlayGame": "sometime"})");
    EXPECT_EQ(Profile->CountDayPlayGame(), 0);
    EXPECT_EQ(LocalDateTime::ParseDate(Profile->UserData().FirstTimePlayGame), LocalDateTime::Today())
        << "an unreadable creation time restarts from now";
    // The launch has settled and stepped a frame, yet the file still has the old text: the new
    // creation time is only in memory.
    EXPECT_EQ(SavedProfile()->FirstTimePlayGame, "sometime") << "the reset is not saved by itself";
}

TEST(LocalDateTimeTest, DaysBetweenDatesCountAcrossMonthAndYearEnds) {
    using namespace std::chrono;
    struct Case {
        const char* Created;
        year_month_day Today;
        int Days;
    };
    // The time of day is ignored, so 22:15 on 31 December to 1 January is 1 day. From 28 February
    // to 1 March is 2 days in 2024, which has a 29th, and 1 in 2023. A creation date after today
    // gives a negative count, not 0.
    const std::vector<Case> cases = {
        {"2023-12-31 22:15:00", 2024y / 1 / 1, 1},
        {"2023-12-31", 2024y / 1 / 1, 1},
        {"2024-02-28 08:00:00", 2024y / 3 / 1, 2}, // a leap year
        {"2023-02-28 08:00:00", 2023y / 3 / 1, 1},
        {"2023-01-01 00:00:00", 2024y / 1 / 1, 365},
        {"2024-05-05 10:00:00", 2024y / 5 / 5, 0},
        {"2024-05-06 10:00:00", 2024y / 5 / 5, -1}, // the clock was set back
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Created);
        auto created = LocalDateTime::ParseDate(c.Created);
        ASSERT_TRUE(created);
        EXPECT_EQ(LocalDateTime::DaysBetween(*created, c.Today), c.Days);
    }
}

// The accepted form is strict: a date with two-digit month and day, alone or followed by one blank
// and a full time. The texts depart from it by a "T" separator, a day that does not exist, hour
// 24, missing seconds or stray blanks.
TEST(LocalDateTimeTest, TextsThatNameNoDateDoNotParse) {
    for (const char* text :
         {"", "31/12/2023", "2023-12-31T10:00:00", "2023-02-30 10:00:00", "2023-12-31 24:00:00",
          "2023-12-31 10:00", "2023-1-31", " 2023-12-31", "2023-12-31 10:00:00 "})
        EXPECT_FALSE(LocalDateTime::ParseDate(text)) << text;
    EXPECT_TRUE(LocalDateTime::ParseDate(LocalDateTime::Now()));
}

} // namespace
