#include "tests/game/startup/LoadingSceneTest.h"

#include <gtest/gtest.h>

#include "game/data/QFGameConfig.h"
#include "game/data/QFPrefsDefine.h"

using namespace Quillfen;
using namespace Quillfen::Purrvale;

namespace {

constexpr const char* PERCENT = "Canvas/Loading/Percent";
constexpr const char* BAR = "Canvas/Loading/BarFill";
constexpr const char* ICON = "Canvas/Loading/Icon";
constexpr const char* FAILED = "Canvas/Failed";
constexpr const char* MESSAGE = "Canvas/Failed/Board/Message";

TEST_F(LoadingSceneTest, TheFirstLoadingSceneOfARunLastsTwoSecondsLongerThanTheNext) {
    Games->PlaySongWithMode(Games->GetSongData(SHIPPED_ID), MusicGameID::Mewtune);
    Game->StepFrames(1);
    ASSERT_EQ(ActiveScene(), LOADING);
    const double first = SecondsUntilGameplay();
    EXPECT_GE(first, 2.4);
    EXPECT_LT(first, 2.6);
    EXPECT_EQ(Count(QFEventID::LoadSongSuccess), 1);

    Games->PlaySongWithMode(Games->GetSongData(100002), MusicGameID::Mewtune);
    Game->StepFrames(1);
    ASSERT_EQ(ActiveScene(), LOADING);
    const double next = SecondsUntilGameplay();
    EXPECT_GE(next, 0.4);
    EXPECT_LT(next, 0.6);
    EXPECT_EQ(Games->CurrentSong->ID, 100002);
}

TEST_F(LoadingSceneTest, TheBarFollowsTheDownloadAndNeverGoesBack) {
    // A loading step that leaves the download to the test.
    QFSceneManager::Instance()->LoadScene(SceneID::MainGame, [] {}, true);
    Game->StepFrames(2);
    ASSERT_EQ(ActiveScene(), LOADING);
    EXPECT_EQ(TextOf(PERCENT), "30%");

    Sound->OnDownloadProgress(0.5f);
    Game->StepFrames(1);
    EXPECT_EQ(TextOf(PERCENT), "65%");
    Game->StepSeconds(0.25);
    EXPECT_NEAR(FillOf(BAR), 0.65f, 1e-4f);
    EXPECT_NEAR(Find(ICON)->LocalPosition().x, (0.65f - 0.5f) * 680.0f, 0.01f);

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
    Host.Serve("MewtuneMusic/au_clair_de_la_lune.ogg", ContentHost::File::Error(503));
    Games->PlaySongWithMode(Games->GetSongData(HOSTED_ID), MusicGameID::Mewtune);
    ASSERT_TRUE(StepUntilEvent(QFEventID::LoadSongFailed));
    Game->StepFrames(1);
    EXPECT_TRUE(IsShown(FAILED));
    EXPECT_FALSE(IsShown("Canvas/Loading"));
    EXPECT_NE(TextOf(MESSAGE).find("download"), std::string::npos) << TextOf(MESSAGE);
    Game->StepSeconds(3.0);
    EXPECT_EQ(ActiveScene(), LOADING);

    // Reload runs the scene and its song load again.
    Host.Withdraw("MewtuneMusic/au_clair_de_la_lune.ogg");
    ASSERT_TRUE(Game->TapNode("Canvas/Failed/Board/BtnReload"));
    Game->StepFrames(1);
    EXPECT_FALSE(IsShown(FAILED));
    EXPECT_GT(SecondsUntilGameplay(), 0.0);
    EXPECT_EQ(Count(QFEventID::LoadSongSuccess), 1);
    EXPECT_EQ(Host.Requests("MewtuneMusic/au_clair_de_la_lune.ogg"), 2);
}

TEST_F(LoadingSceneTest, ABrokenChartCannotBePlayedAndBackStartsTheLastSongThatLoaded) {
    Host.Serve("MewtuneMusic/au_clair_de_la_lune.json", R"({"DurationNote": 0.5, "eventList": []})");
    // The last song that loaded has been withdrawn from the catalogue since.
    QFPrefsDefine::SetLastSongIDLoaded(MusicGameID::Mewtune, 4242);
    Games->PlaySongWithMode(Games->GetSongData(HOSTED_ID), MusicGameID::Mewtune);
    ASSERT_TRUE(StepUntilEvent(QFEventID::LoadSongFailed));
    Game->StepFrames(1);
    EXPECT_TRUE(IsShown(FAILED));
    EXPECT_NE(TextOf(MESSAGE).find("cannot be played"), std::string::npos) << TextOf(MESSAGE);

    ASSERT_TRUE(Game->TapNode("Canvas/Failed/Board/BtnBack"));
    EXPECT_GT(SecondsUntilGameplay(), 0.0);
    EXPECT_EQ(Games->CurrentSong->ID, QFGameConfig::Instance()->FirstSongID);
}

TEST_F(LoadingSceneTest, ASongStartWithNoSongShowsTheFailureView) {
    Games->PlaySongWithMode(nullptr, MusicGameID::Mewtune);
    Game->StepFrames(2);
    EXPECT_TRUE(IsShown(FAILED));
    EXPECT_NE(TextOf(MESSAGE).find("cannot be played"), std::string::npos) << TextOf(MESSAGE);
}

} // namespace
