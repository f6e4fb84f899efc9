/*
 * Checks how counters unlock goals, how rewards are claimed and what survives a restart, using
 * small JSON data files written for each test. WriteData puts the counters and goals into the
 * test's folder and points the resource root there; Launch then resets the frame loop and loads
 * the profile, which loads the goals. Calling Launch again within a test stands for a restart,
 * with the saved profile and preferences carried over. Unlock signals are gathered in Unlocked, in
 * the order they arrive.
 */
#include <gtest/gtest.h>

#include <any>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/io/PrefsStore.h"
#include "engine/io/Resources.h"
#include "game/core/EventDispatcher.h"
#include "game/core/QFEventID.h"
#include "game/data/ProfileManager.h"
#include "game/data/QFPrefsDefine.h"
#include "game/records/AchievementID.h"
#include "game/services/achievements/AchievementManager.h"
#include "tests/game/data/PlayerDataTest.h"

using namespace Quillfen;
using namespace Quillfen::Purrvale;

namespace {

// Counters and goals of the test's own: two goals share "play_song 5", one also needs a
// star, a daily pair shares "daily_play_song 2", and one goal names a missing counter.
constexpr const char* PROPERTIES = R"({"ListProperty": [
    {"ID": "play_song", "CurrentValue": 0, "InitValue": 0, "Tag": 1},
    {"ID": "get_star", "CurrentValue": 0, "InitValue": 0, "Tag": 1},
    {"ID": "daily_play_song", "CurrentValue": 0, "InitValue": 0, "Tag": 0}]})";

// The id doubles as the title. conditions is pasted into a JSON array as it stands, so several of
// them must already be joined by commas. Reward type 1 pays coins.
std::string Goal(const std::string& id, int tag, const std::string& conditions, int coins) {
    return R"({"ID": ")" + id + R"(", "Title": ")" + id + R"(", "Tag": )" + std::to_string(tag) +
           R"(, "ListConditions": [)" + conditions + R"(], "ListReward": [{"Type": 1, "Value": )" +
           std::to_string(coins) + "}]}";
}

// target is the counter value at which the condition is met; solo limits which goals hear about
// it, as the solo-use test shows.
std::string Condition(const std::string& property, int target, bool solo = false) {
    return R"({"PropertyID": ")" + property + R"(", "TargetValue": )" + std::to_string(target) +
           R"(, "IsSoloUse": )" + (solo ? "true" : "false") + "}";
}

class AchievementManagerTest : public PlayerDataTest {
  protected:
    void SetUp() override {
        PlayerDataTest::SetUp();
        WriteData(PROPERTIES,
                  {Goal("play5", 1, Condition("play_song", 5), 40),
                   Goal("play5_star", 1, Condition("play_song", 5) + "," + Condition("get_star", 1), 60),
                   Goal("daily2", 0, Condition("daily_play_song", 2), 10),
                   Goal("daily2_again", 0, Condition("daily_play_song", 2), 15),
                   Goal("ghost", 1, Condition("no_such_counter", 1), 99),
                   Goal("zero", 1, Condition("play_song", 0), 99)});
        // A last reset on the same date as Launch's default time, so a plain launch does not start
        // the daily goals over.
        Engine::PrefsStore::Instance().SetString(QFPrefsDefine::DAILY_ACHIEVEMENTS, "2026-12-30 10:00:00");
    }
    void TearDown() override {
        // The root is global, so it goes back to the real assets before the base class clears up.
        Engine::Resources::SetRoot(PURRVALE_ASSETS_DIR);
        PlayerDataTest::TearDown();
    }

    // May be called again in a test to replace the data of SetUp; the new files count from the
    // next Launch.
    void WriteData(const std::string& properties, const std::vector<std::string>& goals) {
        const auto folder = Folder.Path() / "assets" / "Database";
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "AchievementProperty.json") << properties;
        std::string list;
        // Commas go between goals and not before the first, since JSON allows no stray comma.
        for (const std::string& goal : goals)
            list += (list.empty() ? "" : ",") + goal;
        std::ofstream(folder / "Achievement.json") << R"({"ListAchievements": [)" + list + "]}";
        // The game's own save settings, so the profile is saved as in the game.
        std::filesystem::create_directories(Folder.Path() / "assets" / "Data");
        // Overwriting is needed because a second WriteData in the same test finds the copy already
        // there.
        std::filesystem::copy_file(std::filesystem::path(PURRVALE_ASSETS_DIR) / "Data" /
                                       "SaveFileSettings.json",
                                   Folder.Path() / "assets" / "Data" / "SaveFileSettings.json",
                                   std::filesystem::copy_options::overwrite_existing);
        Engine::Resources::SetRoot(Folder.Path() / "assets");
    }

    // A launch on the given local date: the profile loads, and with it the goals.
    AchievementManager* Launch(std::string now = "2026-12-30 12:00:00") {
        Engine::FrameLoop::Reset();
        // Drops the ids of the previous launch, so the list holds what this launch unlocks.
        Unlocked.clear();
        AchievementManager* manager = AchievementManager::Instance();
        // The clock and the listener have to be in place before Initialize, because loading the
        // profile already compares dates and can unlock goals.
        manager->Now = [now] { return now; };
        manager->OnAchievementUnlocked.Connect([this](Achievement& a) { Unlocked.push_back(a.ID()); });
        ProfileManager::Instance()->Initialize();
        return manager;
    }

    std::vector<std::string> Unlocked;
};

// play5 and play5_star share the condition "play_song 5". At 5 it is met for both, but play5_star
// still waits for its star: with 5/5 and 0/1 its progress is 0.5. The star then unlocks it without
// play_song having to move again.
TEST_F(AchievementManagerTest, SharedConditionsUnlockEveryGoalThatUsesThemOnce) {
    AchievementManager* manager = Launch();
    for (int i = 0; i < 4; ++i)
        manager->LogAchievement(AchievementID::PLAY_SONG);
    EXPECT_TRUE(Unlocked.empty());
    EXPECT_FLOAT_EQ(manager->GetAchievementProgress("play5"), 0.8f);
    EXPECT_EQ(manager->GetAchievementProgressString("play5"), "4/5");

    manager->LogAchievement(AchievementID::PLAY_SONG); // 4 → 5
    EXPECT_EQ(Unlocked, (std::vector<std::string>{"play5"}));
    EXPECT_FLOAT_EQ(manager->GetAchievementProgress("play5_star"), 0.5f);
    manager->LogAchievement(AchievementID::PLAY_SONG); // 5 → 6 raises nothing new
    EXPECT_EQ(Unlocked.size(), 1u);
    // The counter stands at 6, but the text is capped at the target.
    EXPECT_EQ(manager->GetAchievementProgressString("play5"), "5/5");

    manager->LogAchievement(AchievementID::GET_STAR);
    EXPECT_EQ(Unlocked, (std::vector<std::string>{"play5", "play5_star"}));
    // False while an unlocked goal waits to be claimed, here play5 and play5_star. No daily goal
    // is unlocked, so nothing waits under that tag and the answer is true.
    EXPECT_FALSE(manager->IsAchievementCompletedHasClaimed());
    EXPECT_TRUE(manager->IsAchievementCompletedHasClaimed(AchievementTag::Daily));
}

// "first" registers "play_song 2" for itself alone, so reaching 2 is not passed on to the other
// two. "second_with_star" still unlocks, because the star makes it look at all its conditions and
// play_song is already at 2. "second" has no other condition to wake it and stays locked.
TEST_F(AchievementManagerTest, ASoloUseConditionTellsOnlyTheFirstGoalThatRegisteredIt) {
    WriteData(PROPERTIES,
              {Goal("first", 1, Condition("play_song", 2, true), 1),
               Goal("second", 1, Condition("play_song", 2), 1),
               Goal("second_with_star", 1, Condition("play_song", 2) + "," + Condition("get_star", 1), 1)});
    AchievementManager* manager = Launch();
    manager->LogAchievement(AchievementID::PLAY_SONG, 2);
    EXPECT_EQ(Unlocked, (std::vector<std::string>{"first"}));
    manager->LogAchievement(AchievementID::GET_STAR);
    EXPECT_EQ(Unlocked, (std::vector<std::string>{"first", "second_with_star"}));
    EXPECT_FALSE(manager->GetAchievement("second")->IsUnlocked());
}

// Data mistakes never unlock a goal by accident nor divide by zero.
TEST_F(AchievementManagerTest, AMissingCounterOrATargetOfZeroKeepsItsGoalLocked) {
    AchievementManager* manager = Launch();
    manager->LogAchievement(AchievementID::PLAY_SONG, 10);
    // Logging to a counter that is not in the data does not create it, as the value of -1 below
    // confirms.
    manager->LogAchievement("no_such_counter", 10);
    for (const char* id : {"ghost", "zero"}) {
        EXPECT_FALSE(manager->GetAchievement(id)->IsUnlocked()) << id;
        EXPECT_EQ(manager->GetAchievementProgress(id), 0.0f) << id;
        // No value at all, rather than a text such as "0/0".
        EXPECT_EQ(manager->GetAchievementProgressString(id), std::nullopt) << id;
    }
    EXPECT_EQ(manager->GetPropertyValue("no_such_counter"), -1);
    // An unknown goal id reads as no progress instead of failing.
    EXPECT_EQ(manager->GetAchievementProgress("not_a_goal"), 0.0f);
}

// Counters and claim flags are stored, but the unlocked state is not: it is worked out again from
// the counters. The unlock signal therefore fires once more on each launch, and a listener must
// not take it for a new achievement.
TEST_F(AchievementManagerTest, CountersAndClaimsComeBackAfterARestartAndUnlocksAreRecomputed) {
    AchievementManager* manager = Launch();
    manager->LogAchievement(AchievementID::PLAY_SONG, 5, true);
    manager->ClaimAchievement(manager->GetAchievement("play5")->Data());

    manager = Launch("2026-12-30 18:00:00");
    EXPECT_EQ(manager->GetPropertyValue(AchievementID::PLAY_SONG), 5);
    EXPECT_EQ(Unlocked, (std::vector<std::string>{"play5"})) << "unlocked again during the restore";
    EXPECT_TRUE(manager->GetAchievement("play5")->Data().IsClaimed);
    // The one unlocked goal is claimed; goals that are still locked do not count against the
    // answer.
    EXPECT_TRUE(manager->IsAchievementCompletedHasClaimed());
}

TEST_F(AchievementManagerTest, AFirstLaunchKeepsTheDataFileCountersAndStartsTheDailyClock) {
    // Removes the date SetUp stored, which is what makes this a first launch.
    Engine::PrefsStore::Instance().DeleteKey(QFPrefsDefine::DAILY_ACHIEVEMENTS);
    WriteData(R"({"ListProperty": [{"ID": "play_song", "CurrentValue": 3, "InitValue": 0, "Tag": 1}]})",
              {Goal("play5", 1, Condition("play_song", 5), 40)});
    AchievementManager* manager = Launch("2027-01-02 09:00:00");
    // The data file's CurrentValue of 3 is kept; a daily reset or a fall back to InitValue would
    // give 0.
    EXPECT_EQ(manager->GetPropertyValue(AchievementID::PLAY_SONG), 3);
    EXPECT_EQ(Engine::PrefsStore::Instance().GetString(QFPrefsDefine::DAILY_ACHIEVEMENTS),
              "2027-01-02 09:00:00");
}

// The calendar date decides, not the time passed: two seconds across midnight reset the goals,
// while almost 14 hours within one day do not. A last reset that cannot be read counts as an old
// day, and one that lies in the future leaves everything alone.
TEST_F(AchievementManagerTest, ANewCalendarDayStartsTheDailyGoalsOver) {
    struct Case {
        const char* LastReset;
        const char* Now;
        bool Resets;
    };
    const Case cases[] = {
        {"2026-12-30 10:00:00", "2026-12-30 23:59:59", false},
        {"2026-12-30 23:59:59", "2026-12-31 00:00:01", true},
        {"2026-12-31 22:00:00", "2027-01-01 08:00:00", true},
        {"12/31/2026 22:00:00", "2027-01-01 08:00:00", true},  // a date that does not read
        {"2027-01-05 10:00:00", "2027-01-02 08:00:00", false}, // the clock went back
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.LastReset) + " → " + c.Now);
        AchievementManager* manager = Launch();
        manager->SetPropertyValue(AchievementID::DAILY_PLAY_SONG, 2);
        manager->SetPropertyValue(AchievementID::PLAY_SONG, 5);
        manager->ClaimAchievement(manager->GetAchievement("daily2")->Data());
        // Written after the first launch, which may store a date of its own, and before the
        // second, which is the one being tested.
        Engine::PrefsStore::Instance().SetString(QFPrefsDefine::DAILY_ACHIEVEMENTS, c.LastReset);

        manager = Launch(c.Now);
        const Achievement* daily = manager->GetAchievement("daily2");
        // A reset has three effects: the counter returns to 0, the goal locks again and its claim
        // is cleared, so it can be earned anew.
        EXPECT_EQ(manager->GetPropertyValue(AchievementID::DAILY_PLAY_SONG), c.Resets ? 0 : 2);
        EXPECT_EQ(daily->IsUnlocked(), !c.Resets);
        EXPECT_EQ(daily->Data().IsClaimed, !c.Resets);
        EXPECT_TRUE(manager->GetAchievement("play5")->IsUnlocked()) << "one-time goals keep theirs";
        EXPECT_EQ(manager->GetPropertyValue(AchievementID::PLAY_SONG), 5);
        // The stored date moves only with a reset; otherwise it stays exactly as it was, even if
        // it is later than now.
        EXPECT_EQ(Engine::PrefsStore::Instance().GetString(QFPrefsDefine::DAILY_ACHIEVEMENTS),
                  c.Resets ? c.Now : c.LastReset);
    }
}

TEST_F(AchievementManagerTest, AGoalIsClaimedOnceOnlyWhenUnlockedWithItsRewardInTheSameSave) {
    AchievementManager* manager = Launch();
    // Counts the status event, which goes out for a claim that succeeds and for no other.
    int posted = 0;
    EventDispatcher::Instance()->RegisterListener(QFEventID::AchievementDisplayStatus,
                                                  [&](const std::any&) { ++posted; });
    ProfileManager* profile = ProfileManager::Instance();
    const int coins = profile->Coin();

    manager->ClaimAchievement(manager->GetAchievement("play5")->Data());
    EXPECT_EQ(profile->Coin(), coins) << "a locked goal pays nothing";
    EXPECT_EQ(posted, 0);

    manager->LogAchievement(AchievementID::PLAY_SONG, 5);
    manager->ClaimAchievement(manager->GetAchievement("play5")->Data());
    // The second claim must change nothing: the coins rise by 40 and not 80, and one event is
    // posted.
    manager->ClaimAchievement(manager->GetAchievement("play5")->Data());
    EXPECT_EQ(profile->Coin(), coins + 40);
    EXPECT_EQ(posted, 1);

    // The saved profile has both the flag and the coins, with no other save after the claim.
    auto saved = Saved<UserDataModel>(ProfileManager::USER_DATA);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->Coin, coins + 40);
    // The flag sits inside a JSON text that is itself a field of the saved profile, so it is
    // searched for as text. Finding it beside the new coin total shows that a restart cannot bring
    // back one without the other.
    EXPECT_NE(saved->AchievementUserValue.find(R"({"ID":"play5","IsClaimed":true)"), std::string::npos)
        << saved->AchievementUserValue;
}

TEST_F(AchievementManagerTest, BrokenDataFilesOrSavedCountersGiveNoGoalsOrZeroCounters) {
    // Valid JSON with no goals in it, paired below with counters that do not parse at all.
    ProfileManager::Instance()->SetAchievementUserValue(R"({"ListAchievements": []})");
    ProfileManager::Instance()->SetAchievementPropertiesValue("{not json");
    AchievementManager* manager = Launch();
    // The counter still exists, because the data file defines it; only its saved value is lost.
    EXPECT_EQ(manager->GetPropertyValue(AchievementID::PLAY_SONG), 0);

    WriteData("<html>", {"{broken"});
    manager = Launch();
    EXPECT_TRUE(manager->GetAchievementData().empty());
    // With the data file itself unreadable there is no counter, which gives -1 and not 0.
    EXPECT_EQ(manager->GetPropertyValue(AchievementID::PLAY_SONG), -1);
    // Has no check after it: the call just has to return when nothing was loaded.
    manager->LogAchievement(AchievementID::PLAY_SONG, 1, true);
}

} // namespace
