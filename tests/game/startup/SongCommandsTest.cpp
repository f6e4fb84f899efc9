/*
 * Checks the song commands of the command line: listing the catalogue, starting a song, refusing
 * an unknown id, and listening to a song or to the sound events. The listing is called directly
 * and read back as text. Tests that need a running game use GameHarness, while those that check an
 * exit code build the Application themselves and reset the frame loop before and after, so that no
 * state passes between tests.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "app/Application.h"
#include "app/GameStartup.h"
#include "app/SongCommands.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/SceneManager.h"
#include "game/audio/SoundManager.h"
#include "game/data/GameManager.h"
#include "game/scenes/SceneID.h"
#include "tests/support/ContentHost.h"
#include "tests/support/GameHarness.h"
#include "tests/support/base/TempFolder.h"

namespace Quillfen {
namespace {

constexpr int GAMEPLAY = static_cast<int>(SceneID::MainGame);

// Registers an empty scene under the gameplay id, so a started song has somewhere to arrive
// without the real play field. Returning true lets the boot go on.
bool RegisterGameplay(Application&, std::string&) {
    Engine::SceneManager::Register(GAMEPLAY, {"Gameplay", {}, [](Engine::Scene&) {}});
    return true;
}

TEST(SongCommandsTest, TheCatalogueIsListedWithWhatIsKnownOfEachSong) {
    TestSupport::TempFolder data;
    // A song downloaded earlier is known on this device.
    std::filesystem::create_directories(data.Path() / "MewtuneMusic");
    // Both files are copied, the audio and its chart, as a finished download would leave them.
    for (const char* extension : {".ogg", ".json"})
        std::filesystem::copy_file(ContentHost::PUBLISHED_FOLDER /
                                       ("MewtuneMusic/frere_jacques" + std::string(extension)),
                                   data.Path() / ("MewtuneMusic/frere_jacques" + std::string(extension)));
    CommandLineOptions options;
    options.DataDir = data.Path();
    std::ostringstream out, err;
    ASSERT_EQ(SongCommands::ListSongs(options, out, err), ExitCode::OK) << err.str();

    std::istringstream lines(out.str());
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line, "id\tname\tauthor\tfiles\tlength\tevents");
    std::vector<std::string> rows;
    while (std::getline(lines, line))
        rows.push_back(line);
    // The header was read off above, so these are songs alone, and rows[3] is the fourth song.
    EXPECT_EQ(rows.size(), 23u);
    // rfind from position 0 tests only the start of the row, which leaves the length and event
    // count free to change.
    EXPECT_EQ(rows[0].rfind("100001\tTwinkle Paws\tTraditional\tshipped\t", 0), 0u) << rows[0];
    // A song not on this device has no files to measure, so both columns hold a dash.
    EXPECT_EQ(rows[3], "100004\tAu Clair de la Lune\tTraditional\tdownload\t-\t-");
    EXPECT_EQ(rows[4].rfind("100005\tFrère Jacques\tTraditional\tdownloaded\t", 0), 0u) << rows[4];
    // The colon can only come from the length, which shows that the downloaded files were read.
    EXPECT_NE(rows[4].find(':'), std::string::npos) << rows[4];
    // Nothing was downloaded for the list.
    EXPECT_FALSE(std::filesystem::exists(data.Path() / "MewtuneMusic/au_clair_de_la_lune.ogg"));
}

TEST(SongCommandsTest, ASongFromTheCommandLineStartsThroughTheLoadingScene) {
    GameHarness game(
        {.Game = true, .Options = [](CommandLineOptions& o) { o.Song = 100002; }, .Boot = RegisterGameplay});
    game.StepSeconds(3.0);
    // The whole list is compared, so an extra scene on the way would fail too.
    EXPECT_EQ(game.Report().Scenes, (std::vector<int>{static_cast<int>(SceneID::LoadingScene), GAMEPLAY}));
    EXPECT_EQ(Purrvale::GameManager::Instance()->CurrentSong->ID, 100002);
}

TEST(SongCommandsTest, ASongTheCatalogueDoesNotHaveIsRefusedByItsId) {
    Engine::FrameLoop::Reset();
    TestSupport::TempFolder data;
    CommandLineOptions options;
    options.Headless = true;
    options.DataDir = data.Path();
    options.Song = 4242;
    Application app(options);
    GameStartup::AddTo(app);
    // Start is enough here: the song is refused before any frame has to run.
    EXPECT_EQ(app.Start(), ExitCode::RUN_FAILED);
    EXPECT_NE(app.Error().find("4242"), std::string::npos) << app.Error();
    Engine::FrameLoop::Reset();
}

TEST(SongCommandsTest, ListeningPlaysTheSongThroughTheSongPlayer) {
    GameHarness game({.Game = true, .Options = [](CommandLineOptions& o) { o.Listen = 100003; }});
    game.StepSeconds(1.0);
    EXPECT_TRUE(Purrvale::SoundManager::Instance()->IsPlayingSong(100003));
    // After one second of frames the song may stand anywhere from 0.95 to 1.05.
    EXPECT_NEAR(Purrvale::SoundManager::Instance()->GetCurrentSongTime(), 1.0f, 0.05f);
}

TEST(SongCommandsTest, EverySoundEventIsPlayedInTurnAndTheRunEnds) {
    Engine::FrameLoop::Reset();
    TestSupport::TempFolder data;
    CommandLineOptions options;
    options.Headless = true;
    options.DataDir = data.Path();
    options.ListenSfx = true;
    Application app(options);
    GameStartup::AddTo(app);
    ::testing::internal::CaptureStdout();
    // Run returns by itself once the last event has played. Output is captured around this call
    // alone, as the list of events goes to stdout.
    const int code = app.Run();
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(code, ExitCode::OK) << app.Error();
    EXPECT_NE(out.find("1/"), std::string::npos);
    EXPECT_NE(out.find(Purrvale::SoundManager::BUTTON_SOUND), std::string::npos);
    // Every event took its time: more than a frame each.
    EXPECT_GT(app.Report().Frames, 40 * 10);
    Engine::FrameLoop::Reset();
}

} // namespace
} // namespace Quillfen
