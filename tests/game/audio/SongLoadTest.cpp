/*
 * Drives song loading from the request to a finished or failed load, with files in a data folder
 * and a content host on the loopback interface. A test hands a song record to Sound, steps the
 * game until a load event arrives, then compares the events posted, the requests the host counted
 * and the files left on disk. Events and request counts add up over a test: a test that looks at
 * one load alone clears Events first, while request counts are read as totals. The parameterized
 * part at the end replaces one of a song's two files with a broken answer, then withdraws it and
 * loads again.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "engine/io/Resources.h"
#include "engine/io/TextAsset.h"
#include "game/data/QFPrefsDefine.h"
#include "game/data/StorageManager.h"
#include "game/records/ChartLoader.h"
#include "tests/game/audio/SoundTest.h"

using namespace Quillfen;
using namespace Quillfen::Purrvale;

namespace {

using Failure = SoundManager::LoadFailure;

// The names built here serve twice: as the key under which the host counts requests and, through
// DataFile, as the place of the downloaded copy. Both sides use the same folder layout, so one
// string fits both.
class SongLoadTest : public SoundTest {
  protected:
    // The folder comes without a trailing slash and the extension with its dot, as in
    // "MewtuneMusic/twinkle_paws.ogg". There is no leading slash, because the host counts the path
    // without it.
    static std::string HostFile(const std::string& folder, const std::string& name, const char* extension) {
        return folder + "/" + name + extension;
    }
    static std::string Audio(const std::string& name,
                             const std::string& folder = SoundManager::MEWTUNE_MUSIC_PATH) {
        return HostFile(folder, name, SoundManager::SONG_EXTENSION);
    }
    static std::string Chart(const std::string& name,
                             const std::string& folder = SoundManager::MEWTUNE_MUSIC_PATH) {
        return HostFile(folder, name, SoundManager::SONG_DATA_EXTENSION);
    }
    void LoadMewtune(const SongDataModel& song) { Sound->LoadSongMode(MusicGameID::Mewtune, &song); }
    // The loaded chart and the one a chart file's text reads as, written out for comparing.
    std::string LoadedChart() const { return Engine::ToJson(Sound->SongMusicData); }
    // Text that yields no chart is written out as a default record, so it would compare equal to a
    // loaded chart that is also empty. A test that relies on equality needs another sign that the
    // chart has content, such as the eventList check for the shipped song.
    static std::string ChartOfText(const std::string& text) {
        return Engine::ToJson(ChartLoader::Load(text).Chart.value_or(SongMusicDataModel{}));
    }
};

TEST_F(SongLoadTest, AShippedSongLoadsAtOnceWithoutTheHost) {
    // Seeded with a different id, so finding SHIPPED_ID below proves that the load wrote it.
    QFPrefsDefine::SetLastSongIDLoaded(MusicGameID::Mewtune, HOSTED_ID);
    const SongDataModel song = Shipped();
    LoadMewtune(song);
    // No frame is stepped before this check: both events must have been posted inside the load
    // call.
    EXPECT_EQ(Events, (std::vector{QFEventID::LoadSongMP3Success, QFEventID::LoadSongSuccess}));
    EXPECT_EQ(LoadedChart(),
              ChartOfText(Engine::Resources::Load<Engine::TextAsset>("MewtuneMusic/twinkle_paws")->Text));
    EXPECT_FALSE(Sound->SongMusicData.eventList.empty());
    EXPECT_GT(Sound->SoundLength, 10.0f);
    EXPECT_EQ(Sound->CurrentSongLoaded(), SHIPPED_ID);
    EXPECT_EQ(QFPrefsDefine::GetLastSongIDLoaded(MusicGameID::Mewtune), SHIPPED_ID);
    // Neither count can be negative, so a sum of 0 means that neither file was asked for.
    EXPECT_EQ(Host.Requests(Audio(SHIPPED_NAME)) + Host.Requests(Chart(SHIPPED_NAME)), 0);
}

TEST_F(SongLoadTest, TheSongAlreadyInThePlayerIsRewoundAndLoadedAgainAtOnce) {
    const SongDataModel song = Shipped();
    LoadMewtune(song);
    // Moves the position well away from the start; without this the final check for 0 would hold
    // even if nothing had been rewound.
    Sound->PlaySong(3.0f);
    Game->StepFrames(30);
    Events.clear();

    LoadMewtune(song);
    EXPECT_EQ(Events, (std::vector{QFEventID::LoadSongMP3Success, QFEventID::LoadSongSuccess}));
    // These frames would move a song that was still running, so a position of 0 after them shows
    // that the reload also left it waiting.
    Game->StepFrames(30);
    EXPECT_EQ(Sound->GetCurrentSongTime(), 0.0f);
}

TEST_F(SongLoadTest, TwoLoadsOfAnUndownloadedSongShareOneDownload) {
    const SongDataModel song = Hosted();
    LoadMewtune(song);
    // Asked for while the first download is pending. It must join that download: a second one
    // would show up below as two requests or a repeated event.
    LoadMewtune(song);
    EXPECT_TRUE(Sound->IsDownloadSong(HOSTED_ID));
    // -1 stands for no song loaded; the id is not reported while the download is still under way.
    EXPECT_EQ(Sound->CurrentSongLoaded(), -1);
    ASSERT_TRUE(StepUntilEvent(QFEventID::LoadSongSuccess));
    // Leaves time for a late duplicate event or request to turn up before the totals are compared.
    Game->StepFrames(10);

    EXPECT_EQ(Host.Requests(Audio(HOSTED_NAME)), 1);
    EXPECT_EQ(Count(QFEventID::LoadSongDownloadStart), 1);
    EXPECT_EQ(Count(QFEventID::LoadSongMP3Success), 1);
    EXPECT_EQ(Count(QFEventID::LoadSongSuccess), 1);
    EXPECT_FALSE(Sound->IsDownloadSong(HOSTED_ID));
    EXPECT_EQ(LoadedChart(), ChartOfText(ContentHost::Published(Chart(HOSTED_NAME))));
    EXPECT_EQ(Sound->CurrentSongLoaded(), HOSTED_ID);
    EXPECT_TRUE(std::filesystem::exists(DataFile(Audio(HOSTED_NAME))));
    EXPECT_TRUE(std::filesystem::exists(DataFile(Chart(HOSTED_NAME))));

    // Downloaded once, the song loads from the data folder from then on.
    const SongDataModel other = Shipped();
    // Puts another song in the player, so the next load of the hosted song has to open its files
    // again and cannot merely rewind what is already there.
    LoadMewtune(other);
    Events.clear();
    LoadMewtune(song);
    // The list has no LoadSongDownloadStart, and the host's count stays at 1: both files came from
    // disk.
    EXPECT_EQ(Events, (std::vector{QFEventID::LoadSongMP3Success, QFEventID::LoadSongSuccess}));
    EXPECT_EQ(Host.Requests(Audio(HOSTED_NAME)), 1);
}

TEST_F(SongLoadTest, DownloadedAudioIsReadyBeforeTheChartArrives) {
    // copy_file does not create missing folders, so the song folder has to exist before the audio
    // is placed in it.
    std::filesystem::create_directories(DataFile(SoundManager::MEWTUNE_MUSIC_PATH));
    std::filesystem::copy_file(ContentHost::PUBLISHED_FOLDER / Audio(HOSTED_NAME),
                               DataFile(Audio(HOSTED_NAME)));
    const SongDataModel song = Hosted();
    // The parse counter keeps running across loads, so only the difference from this reading is
    // meaningful.
    const std::uint64_t parsedBefore = ChartLoader::ParseCount();
    LoadMewtune(song);
    // The audio is on disk and is reported within the call, while success has to wait for the
    // chart from the host.
    EXPECT_EQ(Events, std::vector{QFEventID::LoadSongMP3Success});
    ASSERT_TRUE(StepUntilEvent(QFEventID::LoadSongSuccess));
    // The downloaded chart is read once.
    EXPECT_EQ(ChartLoader::ParseCount() - parsedBefore, 1u);
    EXPECT_EQ(Events, (std::vector{QFEventID::LoadSongMP3Success, QFEventID::LoadSongSuccess}));
    EXPECT_EQ(Host.Requests(Audio(HOSTED_NAME)), 0);
    EXPECT_EQ(Host.Requests(Chart(HOSTED_NAME)), 1);
}

// LoadSong and LoadSongMode keep the same song under different folders. The second load therefore
// downloads again although the id is the same, which gives one audio request per folder.
TEST_F(SongLoadTest, ThePlainLoadAndTheModeLoadKeepTheirOwnFolders) {
    const SongDataModel song = Hosted();
    Sound->LoadSong(&song);
    ASSERT_TRUE(StepUntilEvent(QFEventID::LoadSongSuccess));
    Events.clear();
    LoadMewtune(song);
    ASSERT_TRUE(StepUntilEvent(QFEventID::LoadSongSuccess));

    for (const std::string folder : {SoundManager::MUSIC_PATH, SoundManager::MEWTUNE_MUSIC_PATH}) {
        SCOPED_TRACE(folder);
        EXPECT_EQ(Host.Requests(Audio(HOSTED_NAME, folder)), 1);
        EXPECT_TRUE(std::filesystem::exists(DataFile(Audio(HOSTED_NAME, folder))));
        EXPECT_TRUE(std::filesystem::exists(DataFile(Chart(HOSTED_NAME, folder))));
    }
}

TEST_F(SongLoadTest, ADownloadThatANewerRequestReplacedOnlyKeepsItsFile) {
    const SongDataModel hosted = Hosted();
    const SongDataModel shipped = Shipped();
    LoadMewtune(hosted);
    LoadMewtune(shipped);
    const std::string shippedChart = LoadedChart();
    // The download start belongs to the hosted song, the other two events to the shipped one,
    // which loads at once while that download goes on.
    EXPECT_EQ(Events, (std::vector{QFEventID::LoadSongDownloadStart, QFEventID::LoadSongMP3Success,
                                   QFEventID::LoadSongSuccess}));
    Events.clear();
    Sound->PlaySong(0.0f);

    // Waiting for the flag alone would not show that the chart was fetched too, so the chart's
    // request count is part of the condition.
    ASSERT_TRUE(StepUntil(
        [&] { return !Sound->IsDownloadSong(HOSTED_ID) && Host.Requests(Chart(HOSTED_NAME)) == 1; }));
    Game->StepFrames(30);
    EXPECT_TRUE(Events.empty());
    EXPECT_EQ(Sound->CurrentSongLoaded(), SHIPPED_ID);
    // Had the finished download reloaded or rewound the player, the position would not have
    // advanced this far since PlaySong(0).
    EXPECT_GT(Sound->GetCurrentSongTime(), 0.4f);
    EXPECT_EQ(LoadedChart(), shippedChart);
    EXPECT_TRUE(std::filesystem::exists(DataFile(Audio(HOSTED_NAME))));
}

TEST_F(SongLoadTest, ASongWithoutUsableFilesFailsAtOnce) {
    struct Case {
        const char* Name;
        // Empty stands for a song missing from the catalogue and is passed on as a null pointer.
        std::optional<SongDataModel> Song;
    };
    // Joined to its folder, the last name gives "MewtuneMusic/../../prefs": the first ".." cancels
    // the song folder and the second climbs above the folder that holds it.
    const Case cases[] = {
        {"no catalogue entry", std::nullopt},
        {"no file name", Song(HOSTED_ID, "")},
        {"a name leaving the folder", Song(HOSTED_ID, "../../prefs")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Events.clear();
        Sound->LoadSongMode(MusicGameID::Mewtune, c.Song ? &*c.Song : nullptr);
        Game->StepFrames(5);
        // Comparing the whole list after five frames also rules out a download start and a
        // repeated failure.
        EXPECT_EQ(Events, std::vector{QFEventID::LoadSongFailed});
        EXPECT_EQ(Sound->LastLoadFailure(), Failure::Unplayable);
    }
}

TEST_F(SongLoadTest, WithTheFirstHostDownTheChartAndAudioComeFromTheNext) {
    // Configured too, so settings applied while the song loads hand the same hosts back.
    const std::vector<std::string> hosts{ContentHost::ClosedUrl(), Host.BaseUrl()};
    Quillfen::QFGameConfig::Instance()->URLStorages = hosts;
    Quillfen::Purrvale::StorageManager::Instance()->SetupURLBackup(hosts);
    const SongDataModel song = Hosted();
    LoadMewtune(song);
    ASSERT_TRUE(StepUntilEvent(QFEventID::LoadSongSuccess));
    // The counts belong to the second host alone, so 1 shows that the audio was served there and
    // not asked for twice.
    EXPECT_EQ(Host.Requests(Audio(HOSTED_NAME)), 1);
    EXPECT_EQ(Host.Requests(Chart(HOSTED_NAME)), 1);
}

TEST_F(SongLoadTest, AKeptChartOverTheByteCapIsDeletedUnreadAndDownloadedAgain) {
    const SongDataModel song = Hosted();
    LoadMewtune(song);
    ASSERT_TRUE(StepUntilEvent(QFEventID::LoadSongSuccess));
    const std::filesystem::path chart = DataFile(Chart(HOSTED_NAME));
    // Grows the kept chart to one byte over the limit, the smallest size that must be refused.
    std::filesystem::resize_file(chart, ChartLoader::MAX_BYTES + 1);

    Events.clear();
    const std::uint64_t parsedBefore = ChartLoader::ParseCount();
    LoadMewtune(song);
    ASSERT_TRUE(StepUntilEvent(QFEventID::LoadSongFailed));
    EXPECT_EQ(Sound->LastLoadFailure(), Failure::Unplayable);
    // An unchanged counter shows that the size was judged before any parsing.
    EXPECT_EQ(ChartLoader::ParseCount(), parsedBefore);
    // Deleting the file is what makes the next request go back to the host; left in place, it
    // would fail every later load the same way.
    EXPECT_FALSE(std::filesystem::exists(chart));

    Events.clear();
    LoadMewtune(song);
    ASSERT_TRUE(StepUntilEvent(QFEventID::LoadSongSuccess));
    // One request comes from the first load and one from the last; the failed load in between
    // asked for nothing.
    EXPECT_EQ(Host.Requests(Chart(HOSTED_NAME)), 2);
}

// A song whose host serves something else than its published file.
struct BrokenFile {
    // Used as the suffix of the generated test's name, so it has to be unique and made of letters,
    // digits or underscores.
    const char* Name;
    // Chooses which of the two files is replaced; the other is still served as published.
    bool IsAudio;
    int Status;
    std::string Body;
    // Download when the transfer itself failed, Unplayable when a body arrived but could not be
    // used as a song.
    Failure Expected;
};

class BrokenDownloadTest : public SongLoadTest, public ::testing::WithParamInterface<BrokenFile> {};

TEST_P(BrokenDownloadTest, FailsTheLoadAndKeepsNoBrokenFile) {
    const BrokenFile& broken = GetParam();
    const std::string file = broken.IsAudio ? Audio(HOSTED_NAME) : Chart(HOSTED_NAME);
    Host.Serve(file, ContentHost::File{.Body = broken.Body, .Status = broken.Status});
    // The load must leave this id alone, so it is set to something other than the song being
    // loaded.
    QFPrefsDefine::SetLastSongIDLoaded(MusicGameID::Mewtune, SHIPPED_ID);
    const SongDataModel song = Hosted();
    LoadMewtune(song);
    ASSERT_TRUE(StepUntilEvent(QFEventID::LoadSongFailed));
    // The failure can be posted while the song's other file is still on its way, so the checks
    // wait until the download is over.
    ASSERT_TRUE(StepUntil([&] { return !Sound->IsDownloadSong(HOSTED_ID); }));
    Game->StepFrames(30);
    // A song that did not load whole is not one to go back to.
    EXPECT_EQ(QFPrefsDefine::GetLastSongIDLoaded(MusicGameID::Mewtune), SHIPPED_ID);

    EXPECT_EQ(Count(QFEventID::LoadSongFailed), 1);
    EXPECT_EQ(Count(QFEventID::LoadSongSuccess), 0);
    EXPECT_EQ(Sound->LastLoadFailure(), broken.Expected);
    // A broken file left here would be taken for a finished download and block the retry below.
    EXPECT_FALSE(std::filesystem::exists(DataFile(file)));

    // Fixed on the host, the next request downloads the file again and loads the song.
    Host.Withdraw(file);
    Events.clear();
    LoadMewtune(song);
    ASSERT_TRUE(StepUntilEvent(QFEventID::LoadSongSuccess));
    EXPECT_EQ(Count(QFEventID::LoadSongFailed), 0);
    // One request got the broken answer and one the published file.
    EXPECT_EQ(Host.Requests(file), 2);
}

// Served with status 200, so a check of the status alone would let it through as audio or as a
// chart.
const std::string ERROR_PAGE = "<html><body><h1>Service unavailable</h1></body></html>";

// The two 404 cases and the chart over the cap expect Download, since no complete body is handed
// on; the rest arrive with status 200 and expect Unplayable. The last chart has a valid event from
// 1 to 1.2 but a DurationNote of 0, so that value alone is to blame. The closing lambda turns Name
// into the test's suffix.
INSTANTIATE_TEST_SUITE_P(
    SongLoad, BrokenDownloadTest,
    ::testing::Values(
        BrokenFile{"AudioMissingOnTheHost", true, 404, "", Failure::Download},
        BrokenFile{"AudioAnErrorPage", true, 200, ERROR_PAGE, Failure::Unplayable},
        BrokenFile{"AudioEmpty", true, 200, "", Failure::Unplayable},
        BrokenFile{"AudioCutInItsHeaders", true, 200,
                   ContentHost::Published("MewtuneMusic/au_clair_de_la_lune.ogg").substr(0, 100),
                   Failure::Unplayable},
        // Decodes, but ends half-way through its chart.
        BrokenFile{"AudioCutShort", true, 200,
                   ContentHost::Published("MewtuneMusic/au_clair_de_la_lune.ogg").substr(0, 750000),
                   Failure::Unplayable},
        BrokenFile{"ChartMissingOnTheHost", false, 404, "", Failure::Download},
        // Refused by the download's own cap: the body is never read past it.
        BrokenFile{"ChartOverTheByteCap", false, 200, std::string(ChartLoader::MAX_BYTES + 1, ' '),
                   Failure::Download},
        BrokenFile{"ChartNotJson", false, 200, ERROR_PAGE, Failure::Unplayable},
        BrokenFile{"ChartWithoutEvents", false, 200, R"({"DurationNote": 0.5, "eventList": []})",
                   Failure::Unplayable},
        BrokenFile{"ChartWithoutTileLength", false, 200,
                   R"({"DurationNote": 0, "eventList": [{"StartTime": 1, "EndTime": 1.2}]})",
                   Failure::Unplayable}),
    [](const ::testing::TestParamInfo<BrokenFile>& info) { return std::string(info.param.Name); });

} // namespace
