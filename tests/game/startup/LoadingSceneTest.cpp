/*
 * Drives the loading scene from a song request to gameplay or to the failure view, checking its
 * timing, bar, messages and buttons. Most tests start a song through Games, one passes its own
 * loading step and reports progress by hand; all then step frames and read the interface by node
 * path. Host decides how the song files are answered, so a special reply is set before the song
 * starts and withdrawn before a reload that should succeed. SecondsUntilGameplay gives -1 on
 * timeout, which the bounds placed on it reject.
 */
#include "tests/game/startup/LoadingSceneTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/io/AtomicFile.h"
#include "engine/platform/Localization.h"
#include "game/core/ScriptLocalization.h"
#include "game/data/QFGameConfig.h"
#include "game/data/QFPrefsDefine.h"
#include "game/startup/LoadingBar.h"

using namespace Quillfen;
using namespace Quillfen::Purrvale;
using namespace std::chrono_literals;

namespace {

constexpr const char* PERCENT = "Canvas/Loading/Percent";
constexpr const char* BAR = "Canvas/Loading/BarFill";
constexpr const char* ICON = "Canvas/Loading/Icon";
constexpr const char* FAILED = "Canvas/Failed";
constexpr const char* MESSAGE = "Canvas/Failed/Board/Message";
constexpr const char* RELOAD = "Canvas/Failed/Board/BtnReload";
// Lies under Canvas/Loading, so hiding that parent hides the button too: IsShown asks for the
// whole hierarchy to be active.
constexpr const char* CANCEL = "Canvas/Loading/BtnCancel";
// Serves both as the host's key for the song and, through DataFile, as its place on disk.
constexpr const char* HOSTED_AUDIO = "MewtuneMusic/au_clair_de_la_lune.ogg";

TEST_F(LoadingSceneTest, TheFirstLoadingSceneOfARunLastsTwoSecondsLongerThanTheNext) {
    Games->PlaySongWithMode(Games->GetSongData(SHIPPED_ID), MusicGameID::Mewtune);
    Game->StepFrames(1);
    ASSERT_EQ(ActiveScene(), LOADING);
    const double first = SecondsUntilGameplay();
    // With the bounds of 0.4 to 0.6 for the next song, the gap between the two loads is held to
    // 1.8 to 2.2 seconds.
    EXPECT_GE(first, 2.4);
    EXPECT_LT(first, 2.6);
    EXPECT_EQ(Count(QFEventID::LoadSongSuccess), 1);

    Games->PlaySongWithMode(Games->GetSongData(100002), MusicGameID::Mewtune);
    Game->StepFrames(1);
    // The first song left gameplay active. Were it still active here, SecondsUntilGameplay would
    // return 0 at once and measure nothing.
    ASSERT_EQ(ActiveScene(), LOADING);
    const double next = SecondsUntilGameplay();
    EXPECT_GE(next, 0.4);
    EXPECT_LT(next, 0.6);
    EXPECT_EQ(Games->CurrentSong->ID, 100002);
}

TEST_F(LoadingSceneTest, TheBarReadsWhatItShowsAndIsFullWhenTheSceneComesIn) {
    // A shipped song loads at once and a later one downloads: either way each frame's
    // label gives the bar's own fill, and the scene comes in under a full bar.
    for (int song : {SHIPPED_ID, HOSTED_ID}) {
        SCOPED_TRACE(song);
        Games->PlaySongWithMode(Games->GetSongData(song), MusicGameID::Mewtune);
        Game->StepFrames(1);
        ASSERT_EQ(ActiveScene(), LOADING);
        float lastFill = 0.0f;
        std::string lastText;
        for (int frame = 0; frame < 600 && ActiveScene() == LOADING; ++frame) {
            // Read before the step, so what outlives the loop belongs to the last frame before
            // gameplay. FillOf and TextOf need the node to exist, so they are called only while
            // the loading scene is active.
            lastFill = FillOf(BAR);
            lastText = TextOf(PERCENT);
            ASSERT_EQ(lastText, std::to_string(LoadingBar::Percent(lastFill)) + "%") << "frame " << frame;
            Game->StepFrames(1);
        }
        ASSERT_EQ(ActiveScene(), GAMEPLAY);
        EXPECT_EQ(lastText, "100%");
        EXPECT_FLOAT_EQ(lastFill, 1.0f);
    }
}

TEST_F(LoadingSceneTest, TheBarFollowsTheDownloadAndNeverGoesBack) {
    // A loading step that leaves the download to the test.
    QFSceneManager::Instance()->LoadScene(
        SceneID::MainGame, [] {}, true);
    Game->StepFrames(2);
    ASSERT_EQ(ActiveScene(), LOADING);
    // With no progress reported the bar stands at 0.3, and the download fills the other 0.7:
    // progress 0.5 gives 0.3 + 0.7 * 0.5 = 0.65, and 1.0 gives a full bar.
    EXPECT_EQ(TextOf(PERCENT), "30%");

    Sound->OnDownloadProgress(0.5f);
    Game->StepFrames(1);
    EXPECT_EQ(TextOf(PERCENT), "65%");
    Game->StepSeconds(0.25);
    EXPECT_NEAR(FillOf(BAR), 0.65f, 1e-4f);
    // The icon rides the end of the fill on a 680-unit bar centred on zero: at 0.65 it sits at
    // 0.15 * 680 = 102.
    EXPECT_NEAR(Find(ICON)->LocalPosition().x, (0.65f - 0.5f) * 680.0f, 0.01f);

    // Taken as it is, this report would pull the bar back to 0.3 + 0.7 * 0.3 = 0.51.
    Sound->OnDownloadProgress(0.3f);
    Game->StepSeconds(0.25);
    EXPECT_EQ(TextOf(PERCENT), "65%");
    EXPECT_NEAR(FillOf(BAR), 0.65f, 1e-4f);

    Sound->OnDownloadProgress(1.0f);
    Game->StepSeconds(0.25);
    EXPECT_EQ(TextOf(PERCENT), "100%");
    // The step never reported the song loaded, so the scene waits.
    Game->StepSeconds(3.0);
    EXPECT_EQ(ActiveScene(), LOADING);
}

TEST_F(LoadingSceneTest, AFailedDownloadShowsTheFailureViewUntilReload) {
    Host.Serve(HOSTED_AUDIO, ContentHost::File::Error(503));
    Games->PlaySongWithMode(Games->GetSongData(HOSTED_ID), MusicGameID::Mewtune);
    ASSERT_TRUE(StepUntilEvent(QFEventID::LoadSongFailed));
    Game->StepFrames(1);
    EXPECT_TRUE(IsShown(FAILED));
    EXPECT_FALSE(IsShown("Canvas/Loading"));
    EXPECT_EQ(TextOf(MESSAGE), ScriptLocalization::SONG_DOWNLOAD_FAILED());
    // Longer than the 2.6 seconds allowed for a first load above, so a scene change still pending
    // would show by now.
    Game->StepSeconds(3.0);
    EXPECT_EQ(ActiveScene(), LOADING);

    // Reload runs the scene and its song load again.
    Host.Withdraw(HOSTED_AUDIO);
    ASSERT_TRUE(Game->TapNode(RELOAD));
    Game->StepFrames(1);
    EXPECT_FALSE(IsShown(FAILED));
    // Above zero means gameplay came in after at least one more frame; it would be 0 if it were
    // active already.
    EXPECT_GT(SecondsUntilGameplay(), 0.0);
    EXPECT_EQ(Count(QFEventID::LoadSongSuccess), 1);
    // One request from the failed load and one from the reload, so neither load retries by itself.
    EXPECT_EQ(Host.Requests(HOSTED_AUDIO), 2);
}

TEST_F(LoadingSceneTest, ABrokenChartCannotBePlayedAndBackStartsTheLastSongThatLoaded) {
    // The chart arrives but has no events, so the message must be the one for an unplayable song,
    // not for a failed download.
    Host.Serve("MewtuneMusic/au_clair_de_la_lune.json", R"({"DurationNote": 0.5, "eventList": []})");
    // The last song that loaded has been withdrawn from the catalogue since.
    QFPrefsDefine::SetLastSongIDLoaded(MusicGameID::Mewtune, 4242);
    Games->PlaySongWithMode(Games->GetSongData(HOSTED_ID), MusicGameID::Mewtune);
    ASSERT_TRUE(StepUntilEvent(QFEventID::LoadSongFailed));
    Game->StepFrames(1);
    EXPECT_TRUE(IsShown(FAILED));
    EXPECT_EQ(TextOf(MESSAGE), ScriptLocalization::SONG_CANNOT_PLAY());

    ASSERT_TRUE(Game->TapNode("Canvas/Failed/Board/BtnBack"));
    EXPECT_GT(SecondsUntilGameplay(), 0.0);
    // Song 4242 is not in the catalogue, so Back falls through to the configured first song.
    EXPECT_EQ(Games->CurrentSong->ID, QFGameConfig::Instance()->FirstSongID);
}

TEST_F(LoadingSceneTest, ASongStartWithNoSongShowsTheFailureViewInThePlayersLanguage) {
    Engine::Localization::SetCurrentLanguage("de");
    Games->PlaySongWithMode(nullptr, MusicGameID::Mewtune);
    Game->StepFrames(2);
    EXPECT_TRUE(IsShown(FAILED));
    EXPECT_EQ(TextOf(MESSAGE), ScriptLocalization::Get("SONG_CANNOT_PLAY", "de"));
    EXPECT_EQ(TextOf("Canvas/Failed/Board/BtnReload/Label"), ScriptLocalization::Get("RETRY", "de"));
    EXPECT_EQ(TextOf("Canvas/Failed/Board/BtnBack/Label"), ScriptLocalization::Get("BACK", "de"));
    EXPECT_EQ(TextOf("Canvas/Loading/BtnCancel/Label"), ScriptLocalization::Get("CANCEL", "de"));
    // Guards the checks above: if the German lookup gave English words, they would pass on an
    // untranslated screen.
    EXPECT_NE(ScriptLocalization::Get("RETRY", "de"), ScriptLocalization::Get("RETRY", "en"));
    // The checks above do not end the test when they fail, so this still runs and German is not
    // left set for a later test.
    Engine::Localization::SetCurrentLanguage({});
}

TEST_F(LoadingSceneTest, CancelStopsTheSongDownloadLeavingNoFileAndShowsTheFailureView) {
    // Sent slowly enough that the download still runs when the player taps cancel.
    Host.Serve(HOSTED_AUDIO, ContentHost::File::Slow(ContentHost::Published(HOSTED_AUDIO), 16 * 1024, 10ms));
    Games->PlaySongWithMode(Games->GetSongData(HOSTED_ID), MusicGameID::Mewtune);
    // No frame has been stepped yet; IsShown also gives false for a node that does not exist.
    EXPECT_FALSE(IsShown(CANCEL)) << "nothing downloads yet";
    // The player taps cancel once it shows, with part of the song on its way.
    ASSERT_TRUE(StepUntil([this] { return Sound->CurrentDownloadProcess > 0.0f && IsShown(CANCEL); }));
    ASSERT_TRUE(Game->TapNode(CANCEL));

    ASSERT_TRUE(StepUntilEvent(QFEventID::LoadSongFailed));
    Game->StepFrames(1);
    EXPECT_LT(Sound->CurrentDownloadProcess, 1.0f) << "the download stopped before its end";
    EXPECT_FALSE(Sound->IsDownloadSong(HOSTED_ID));
    EXPECT_TRUE(IsShown(FAILED));
    EXPECT_FALSE(IsShown(CANCEL));
    EXPECT_EQ(TextOf(MESSAGE), ScriptLocalization::SONG_DOWNLOAD_CANCELLED());
    EXPECT_FALSE(std::filesystem::exists(DataFile(HOSTED_AUDIO)));
    // Part of the song could also lie under the temporary path, so both places must be empty.
    EXPECT_FALSE(std::filesystem::exists(Engine::AtomicFile::TempPath(DataFile(HOSTED_AUDIO))));
    Game->StepSeconds(3.0);
    EXPECT_EQ(ActiveScene(), LOADING);
    // Has to come before the reload, whose success would raise the count.
    EXPECT_EQ(Count(QFEventID::LoadSongSuccess), 0);

    // Nothing of the stopped download stays in the way of the next one.
    Host.Withdraw(HOSTED_AUDIO);
    ASSERT_TRUE(Game->TapNode(RELOAD));
    EXPECT_GT(SecondsUntilGameplay(), 0.0);
    // The second request shows that the reload fetched the song from the host again instead of
    // using anything the cancelled download had received.
    EXPECT_EQ(Host.Requests(HOSTED_AUDIO), 2);
}

} // namespace
