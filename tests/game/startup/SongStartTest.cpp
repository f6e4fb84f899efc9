#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Json.h"
#include "engine/io/PrefsStore.h"
#include "engine/io/Resources.h"
#include "engine/io/TextAsset.h"
#include "game/data/QFGameConfig.h"
#include "game/data/QFPrefsDefine.h"
#include "game/gameplay/GameController.h"
#include "game/records/ChartLoader.h"
#include "tests/game/startup/LoadingSceneTest.h"

using namespace Quillfen;
using namespace Quillfen::Purrvale;

namespace {

using SongStartTest = LoadingSceneTest;

TEST_F(SongStartTest, ASongChosenByThePlayerStopsTheSongAndLoadsItForItsMode) {
    // A song playing from 2 s makes the stop visible: a song time of 0 afterwards cannot be
    // mistaken for one that played on.
    Sound->LoadSongMode(MusicGameID::Mewtune, Games->GetSongData(100002));
    Sound->PlaySong(2.0f);
    // Leaves only the events of the new song for the exact comparison below.
    Events.clear();
    Games->PlaySongWithMode(Games->GetSongData(HOSTED_ID), MusicGameID::Piano);
    EXPECT_EQ(Sound->GetCurrentSongTime(), 0.0f);
    EXPECT_EQ(Games->CurrentSong->ID, HOSTED_ID);
    // The profile's mode keeps the song, whatever mode it was started in.
    EXPECT_EQ(QFPrefsDefine::GetLastSongIDSaved(MusicGameID::Mewtune), HOSTED_ID);
    EXPECT_NE(QFPrefsDefine::GetLastSongIDSaved(MusicGameID::Piano), HOSTED_ID);

    // Carries the load through, so it must come before the checks on the target scene, the events
    // and the file.
    EXPECT_GT(SecondsUntilGameplay(), 0.0);
    EXPECT_EQ(QFSceneManager::Instance()->NewTargetScene, GAMEPLAY);
    EXPECT_EQ(Events, (std::vector{QFEventID::LoadSongDownloadStart, QFEventID::LoadSongMP3Success,
                                   QFEventID::LoadSongSuccess}));
    // The piano mode's folder.
    EXPECT_TRUE(std::filesystem::exists(DataFile("Music/au_clair_de_la_lune.ogg")));
}

TEST_F(SongStartTest, TheNextSongFromTheResultScreenLoadsWhileTheSongPlaysOn) {
    Sound->LoadSongMode(MusicGameID::Mewtune, Games->GetSongData(100002));
    Sound->PlaySong(2.0f);
    Games->PlaySong(HOSTED_ID, "next");
    EXPECT_GT(Sound->GetCurrentSongTime(), 1.9f);
    // The id is already saved before the load has been stepped.
    EXPECT_EQ(Engine::PrefsStore::Instance().GetInt(QFPrefsDefine::LAST_SONG_ID, 0), HOSTED_ID);
    EXPECT_GT(SecondsUntilGameplay(), 0.0);
    EXPECT_EQ(Games->CurrentSong->ID, HOSTED_ID);
    EXPECT_TRUE(std::filesystem::exists(DataFile("Music/au_clair_de_la_lune.ogg")));

    // An id the game mode's list does not have starts nothing.
    Games->PlaySong(4242, "next");
    // Gives a wrongly started load some frames in which to show itself.
    Game->StepFrames(5);
    EXPECT_EQ(ActiveScene(), GAMEPLAY);
    EXPECT_EQ(Games->CurrentSong->ID, HOSTED_ID);
}

TEST_F(SongStartTest, TheLastChosenSongStartsOrTheFirstSongWhenTheCatalogueLostIt) {
    struct Case {
        const char* Name;
        std::optional<int> Remembered;
        int FirstSongID;
        int Started;
    };
    const Case cases[] = {
        {"nothing remembered", std::nullopt, 100001, 100001},
        {"a song of the catalogue", 100003, 100001, 100003},
        {"a stored 0", 0, 100001, 100001},
        {"a song withdrawn since", 4242, 100002, 100002},
        {"and the first song withdrawn too", 4242, 4343, 100001},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Start();
        QFGameConfig::Instance()->FirstSongID = c.FirstSongID;
        if (c.Remembered)
            QFPrefsDefine::SetLastSongIDSaved(MusicGameID::Mewtune, *c.Remembered);
        Games = GameManager::Instance();
        Games->LoadListSongServers();
        Games->PlayLastSongWithMode(MusicGameID::Mewtune);
        ASSERT_TRUE(Games->CurrentSong);
        EXPECT_EQ(Games->CurrentSong->ID, c.Started);
    }
}

// The run of the gameplay scene once it has laid out its chart; null when none comes
// within 10 s of game clock.
Mewtune::GameController* StepUntilRunIsLaidOut(GameHarness& game) {
    for (double t = 0; t < 10.0; t += game.Dt()) {
        game.StepFrames(1);
        const Engine::Scene* scene = Engine::SceneManager::ActiveScene();
        Engine::Node* node = Engine::SceneManager::FindNode("MainGame/GameController");
        auto* run = node ? node->GetComponent<Mewtune::GameController>() : nullptr;
        if (scene && scene->BuildIndex() == static_cast<int>(SceneID::MainGame) && run &&
            !run->ListNoteData().empty())
            return run;
    }
    return nullptr;
}

// The whole start as a player's choice makes it, real gameplay scene included: the song
// load reads the chart and the run lays out that same chart without reading it again.
TEST(SongStartFlowTest, EachSongStartReadsItsChartOnceAndTheRunLaysOutThatChart) {
    const std::uint64_t before = ChartLoader::ParseCount();
    GameHarness game({.Game = true, .Options = [](CommandLineOptions& o) {
                          o.Offline = true;
                          o.Song = 100001;
                      }});
    GameManager* games = GameManager::Instance();
    Mewtune::GameController* run = StepUntilRunIsLaidOut(game);
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(ChartLoader::ParseCount() - before, 1u);
    const std::size_t firstEvents = games->CurrentSongMusicData.eventList.size();
    EXPECT_EQ(run->ListNoteData().size(), firstEvents);
    EXPECT_EQ(games->CurrentSongMusicData.SongName, "Twinkle Paws");

    // The next start, from inside the game, costs one more read.
    games->PlaySongWithMode(games->GetSongData(100003), MusicGameID::Mewtune);
    for (int frame = 0; frame < 600 && Engine::SceneManager::FindNode("MainGame/GameController"); ++frame)
        game.StepFrames(1);
    run = StepUntilRunIsLaidOut(game);
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(ChartLoader::ParseCount() - before, 2u);
    EXPECT_EQ(games->CurrentSongMusicData.SongName, "Purrvale Morning");
    EXPECT_EQ(run->ListNoteData().size(), games->CurrentSongMusicData.eventList.size());

    // And what the run laid out is the shipped chart as it reads.
    const auto shipped = Engine::Resources::Load<Engine::TextAsset>("MewtuneMusic/purrvale_morning");
    ASSERT_TRUE(shipped);
    const ChartLoader::Result read = ChartLoader::Load(shipped->Text);
    ASSERT_TRUE(read.Chart) << read.Error;
    EXPECT_EQ(Engine::ToJson(games->CurrentSongMusicData), Engine::ToJson(*read.Chart));
}

} // namespace
