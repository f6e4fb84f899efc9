/*
 * Records whole runs of the game played by the bot, plays the replay files back, and checks that
 * the outcome matches and that playback leaves the player's data unchanged. Record runs a game and
 * keeps its report and a copy of its data folder; PlayBack starts a second game from that copy,
 * optionally with an edited replay, and lists the data files that differ afterwards. Other tests
 * hand the game altered or broken replay files, which it must refuse with a usage error, or start
 * playback from the result screen within one running game.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/Json.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/io/PrefsStore.h"
#include "engine/io/WholeFile.h"
#include "game/data/GameManager.h"
#include "game/data/ProfileManager.h"
#include "game/data/QFPrefsDefine.h"
#include "game/data/ReplayStore.h"
#include "game/gameplay/MT_UIPopUpContinue.h"
#include "tests/support/GameHarness.h"
#include "tests/support/base/TempFolder.h"

using namespace Quillfen;
using namespace Quillfen::Purrvale;
namespace fs = std::filesystem;

namespace {

// Every data file under a folder, by its path inside it, with its bytes. A database's "-shm"
// file is left out: it is the shared-memory index SQLite rebuilds whenever the database is
// opened, not data.
std::map<std::string, std::string> FilesIn(const fs::path& folder) {
    // Keys are paths relative to the folder, so maps taken from two different folders can be
    // compared directly. A file that cannot be read fails the test but still gets an entry.
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file() || entry.path().string().ends_with("-shm"))
            continue;
        std::string bytes;
        std::string error;
        EXPECT_TRUE(Engine::WholeFile::Read(entry.path(), bytes, error)) << error;
        files[fs::relative(entry.path(), folder).string()] = bytes;
    }
    return files;
}

// The limit is in game time, summed from the frame step, so a slow machine does not shorten it. A
// failed ASSERT leaves just this function; the caller carries on.
void StepUntilStopped(GameHarness& game, double seconds = 240) {
    for (double t = 0; t < seconds && !game.App().Stopped(); t += game.Dt())
        game.StepFrames(1);
    ASSERT_TRUE(game.App().Stopped()) << "the run did not end by itself";
}

// Gives -1 when no scene is active, so callers can compare build indexes without a null check.
int ActiveScene() {
    const Engine::Scene* scene = Engine::SceneManager::ActiveScene();
    return scene ? scene->BuildIndex() : -1;
}

// A run of the player's, recorded: its report, and its data folder as the run left it.
struct Recorded {
    // ReplayFile points inside Data, so the path is good for as long as this object keeps its
    // temporary folder.
    RunReport Report;
    TestSupport::TempFolder Data;
    fs::path ReplayFile;
};

// Plays a song with the bot (and the script, if any) to the result screen; the data folder
// is copied out while the game still runs.
void Record(Recorded& out, const std::function<void(CommandLineOptions&)>& options,
            Application::StartupStep boot = nullptr) {
    {
        // The harness lives in its own block, so it is gone, and the copy made, before the replay
        // folder is listed below. The report is taken inside the block while the game still
        // exists. Seed 1 differs from the seed used for playback.
        GameHarness game({.Seed = 1,
                          .Game = true,
                          .Options = options,
                          .Boot = std::move(boot),
                          .AfterClose = [&](const fs::path& folder) {
                              fs::copy(folder, out.Data.Path(), fs::copy_options::recursive);
                          }});
        StepUntilStopped(game);
        out.Report = game.Report();
    }
    const std::vector<fs::path> replays = [&] {
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(out.Data.Path() / ReplayDataModel::FOLDER))
            files.push_back(entry.path());
        return files;
    }();
    // The ASSERT protects front() from an empty list, and it is also why the result goes out
    // through a reference: gtest's fatal assertions need a function returning void.
    ASSERT_EQ(replays.size(), 1u) << "one run, one replay";
    out.ReplayFile = replays.front();
}

// Plays the replay back headless in a data folder that starts as the recording left it;
// `replay` may be edited first. Returns the report and the exit code of the finished run.
struct PlayedBack {
    // Outcome of one playback. Changed stays empty when the replay left the data folder as it
    // found it.
    RunReport Report;
    int Code = 0;
    std::string Error;
    // The data files the replay changed, made or removed.
    std::vector<std::string> Changed;
};
PlayedBack PlayBack(const Recorded& recorded, const std::function<void(Engine::Json&)>& edit = {}) {
    TestSupport::TempFolder files;
    fs::path file = recorded.ReplayFile;
    // The edit works on a parsed copy written to a temporary folder, so the recorded file stays
    // intact and one recording can serve several edits. That folder outlives the game that reads
    // from it.
    if (edit) {
        std::string text;
        std::string error;
        EXPECT_TRUE(Engine::WholeFile::Read(file, text, error));
        Engine::Json json = *Engine::ParseJson(text);
        edit(json);
        file = files.Write("edited.replay.json", Engine::DumpJson(json));
    }
    // The baseline is the recording's folder, which the game never opens: it runs in a copy, and
    // `after` is read from that copy.
    const auto before = FilesIn(recorded.Data.Path());
    std::map<std::string, std::string> after;
    PlayedBack out;
    {
        GameHarness game({.Seed = 7,
                          .Game = true,
                          .Options = [&](CommandLineOptions& o) { o.Replay = file.string(); },
                          .PrepareData =
                              [&](const fs::path& folder) {
                                  // Puts the recording's data in place before play. Overwriting is
                                  // allowed because the harness's folder may already hold files of
                                  // the same name, which would otherwise make the copy throw.
                                  fs::copy(recorded.Data.Path(), folder,
                                           fs::copy_options::recursive |
                                               fs::copy_options::overwrite_existing);
                              },
                          .AfterClose = [&](const fs::path& folder) { after = FilesIn(folder); }});
        StepUntilStopped(game);
        // Finish gives the exit code, which for a refused replay is the sign that nothing was
        // played.
        out.Code = game.App().Finish();
        out.Error = game.App().Error();
        out.Report = game.Report();
    }
    // Two passes are needed: this one finds files that are new or differ in their bytes, the next
    // finds files that disappeared. A name can land in the list once at most, since the second
    // pass takes just the names missing from `after`.
    for (const auto& [name, bytes] : after)
        if (!before.contains(name) || before.at(name) != bytes)
            out.Changed.push_back(name);
    for (const auto& [name, bytes] : before)
        if (!after.contains(name))
            out.Changed.push_back(name);
    return out;
}

// Compares the song and the outcome field by field. The list of scenes visited is left out, so a
// test that cares about it checks it separately.
void ExpectSameRun(const RunReport& played, const RunReport& recorded) {
    EXPECT_EQ(played.SongId, recorded.SongId);
    EXPECT_EQ(played.Score, recorded.Score);
    EXPECT_EQ(played.Misses, recorded.Misses);
    EXPECT_EQ(played.Stars, recorded.Stars);
    EXPECT_EQ(played.GroupsLeftPlay, recorded.GroupsLeftPlay);
    EXPECT_EQ(played.Ended, recorded.Ended);
}

// The parameter is the song id, so each song is recorded and replayed as a test of its own.
class ReplayOfAutoplay : public testing::TestWithParam<int> {};

TEST_P(ReplayOfAutoplay, ReproducesTheRunAndLeavesEveryDataFileAsItWas) {
    Recorded recorded;
    Record(recorded, [](CommandLineOptions& o) {
        o.Offline = true;
        o.Song = GetParam();
        o.Autoplay = true;
    });
    // A recording that did not reach a win stops the test here, before a playback that would only
    // reproduce the wrong run.
    ASSERT_EQ(recorded.Report.Ended, RunReport::ENDED_WON);
    const PlayedBack played = PlayBack(recorded);
    EXPECT_EQ(played.Code, ExitCode::OK) << played.Error;
    ExpectSameRun(played.Report, recorded.Report);
    // The replay started the song in another seed's world: only the recording decided.
    EXPECT_EQ(played.Report.Scenes, (std::vector<int>{1, 3, 1, 4}));
    EXPECT_EQ(played.Changed, std::vector<std::string>{}) << "the replay saved or logged something";
}

INSTANTIATE_TEST_SUITE_P(ShippedSongs, ReplayOfAutoplay, testing::Values(100001, 100002));

TEST(ReplayTest, ARunWithAMissAndAPaidContinueReplaysToTheSameEnd) {
    Recorded recorded;
    Record(
        recorded,
        [](CommandLineOptions& o) {
            o.Offline = true;
            o.Song = 100001;
            o.Autoplay = true;
            o.Script = (fs::path(PURRVALE_TEST_DATA_DIR).parent_path() / "game" / "gameplay" /
                        "ContinueWithCoins.script.json")
                           .string();
        },
        [](Application&, std::string&) {
            // Sets up the profile before play: three preference flags, and coins equal to the
            // default price of one continue, so the run can pay for it.
            Engine::PrefsStore::Instance().SetInt(QFPrefsDefine::FIRST_END_GAME_MEW_TUNE, 1);
            Engine::PrefsStore::Instance().SetInt(QFPrefsDefine::MT_CHANGED_SKIN, 1);
            Engine::PrefsStore::Instance().SetInt(QFPrefsDefine::MT_IS_TRIED_THEME, 1);
            ProfileManager::Instance()->CurrencyCoinEarn(Mewtune::MT_UIPopUpContinue::DEFAULT_CONTINUE_PRICE,
                                                         "test");
            return true;
        });
    // One miss together with a win shows that the script caused the miss and the run went on after
    // it. Without this check the replay could match a run that never used the continue.
    ASSERT_EQ(recorded.Report.Misses, 1);
    ASSERT_EQ(recorded.Report.Ended, RunReport::ENDED_WON);
    // The profile now holds what the result paid, not the price: the replay pays from the
    // coins the run had.
    const PlayedBack played = PlayBack(recorded);
    EXPECT_EQ(played.Code, ExitCode::OK) << played.Error;
    ExpectSameRun(played.Report, recorded.Report);
    EXPECT_EQ(played.Changed, std::vector<std::string>{});
}

TEST(ReplayTest, AReplayOfAnotherChartOrVersionIsRefusedWithExitCode2AndPlaysNothing) {
    Recorded recorded;
    Record(recorded, [](CommandLineOptions& o) {
        o.Offline = true;
        o.Song = 100002;
        o.Autoplay = true;
    });
    struct Case {
        const char* Field;
        const char* Value;
        const char* Message;
    };
    // Each case changes one field and leaves the rest of the replay valid, so the expected message
    // can be tied to that field.
    for (const Case& c : {Case{"chart_hash", "00000000deadbeef", "recorded with a different chart"},
                          Case{"game_version", "1.9", "recorded with a different version of the game"}}) {
        SCOPED_TRACE(c.Field);
        const PlayedBack played = PlayBack(recorded, [&](Engine::Json& json) { json[c.Field] = c.Value; });
        EXPECT_EQ(played.Code, ExitCode::USAGE);
        EXPECT_NE(played.Error.find(c.Message), std::string::npos) << played.Error;
        // No score and no groups gone by show that the refusal came before any play, not partway
        // through.
        EXPECT_EQ(played.Report.Score, 0);
        EXPECT_EQ(played.Report.GroupsLeftPlay, 0);
        EXPECT_EQ(played.Changed, std::vector<std::string>{});
    }
}

TEST(ReplayTest, ATruncatedOrGarbageReplayFileIsRefusedBeforeTheRunStarts) {
    TestSupport::TempFolder files;
    ReplayDataModel replay;
    // One version and one step are enough to produce a well-formed text, which is then cut in half
    // for the first case.
    replay.GameVersion = "2.0";
    replay.Steps = {{1, 0.1}};
    const std::string valid = replay.ToText();
    for (const std::string& bytes :
         {valid.substr(0, valid.size() / 2), std::string("\x7f\x45LF\x02\x01", 6)}) {
        // The Application is built directly here, without the harness, so the test resets the
        // frame loop itself before each one and again after the last, leaving no state for the
        // next test.
        Engine::FrameLoop::Reset();
        CommandLineOptions options;
        options.Headless = true;
        options.DataDir = files.Path() / "data";
        options.Replay = files.Write("broken.replay.json", bytes).string();
        Application app(options);
        // No frame is stepped: the refusal has to come from Start itself.
        EXPECT_EQ(app.Start(), ExitCode::USAGE);
        EXPECT_NE(app.Error().find("damaged or cut short"), std::string::npos) << app.Error();
    }
    Engine::FrameLoop::Reset();
}

// Watch on the result screen plays the run just played, and comes back to the same result
// without paying it twice.
TEST(ReplayTest, WatchReplaysTheRunJustPlayedAndReturnsToItsResultPayingNothing) {
    GameHarness game({.Seed = 3, .Game = true, .Options = [](CommandLineOptions& o) {
                          o.Offline = true;
                          o.Song = 100002;
                          o.Autoplay = true;
                      }});
    StepUntilStopped(game);
    // Kept as a copy, because the same game goes on to produce a second report during the replay.
    const RunReport played = game.Report();
    // Gives the result screen time to finish its own work, so that whatever it pays or saves is
    // already in the snapshot and cannot be mistaken for an effect of watching.
    game.StepSeconds(3);
    const auto saved = FilesIn(game.DataFolder());
    const int coins = ProfileManager::Instance()->Coin();
    ASSERT_TRUE(game.TapNode("Canvas/BtnWatch"));
    bool sawRun = false;
    // The result screen, scene 4, is already active when the loop begins, so waiting for it alone
    // would end at once. The loop first has to see the run, scene 3, and then the return.
    for (double t = 0; t < 240 && !(sawRun && ActiveScene() == 4); t += game.Dt()) {
        game.StepFrames(1);
        sawRun = sawRun || ActiveScene() == 3;
    }
    ASSERT_TRUE(sawRun);
    ASSERT_EQ(ActiveScene(), 4) << "the replay did not come back to the result screen";
    // Waits as long as before the snapshot, so a late payment or save would be caught by the
    // checks below.
    game.StepSeconds(3);
    ExpectSameRun(game.Report(), played);
    EXPECT_EQ(ProfileManager::Instance()->Coin(), coins);
    EXPECT_EQ(FilesIn(game.DataFolder()), saved) << "watching saved or logged something";
    // The run can be watched again.
    EXPECT_TRUE(game.TapNode("Canvas/BtnWatch"));
}

} // namespace
