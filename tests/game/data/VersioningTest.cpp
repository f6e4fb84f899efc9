/*
 * Checks which song catalogue start-up uses and when it replaces it with a download. The location
 * picks a variant, versions decide between shipped and saved data, and a host may then offer
 * something newer. In Version(a, b) the first number ranks the game data and the second names the
 * catalogue version it asks for. Tests ship or save files, launch a manager, and compare the live
 * song IDs with what was saved and requested.
 */
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "game/data/GameConfig.h"
#include "game/data/QFGameConfig.h"
#include "tests/game/data/GameDataTest.h"
#include "tests/support/ContentHost.h"
#include "tests/support/FramePump.h"

using namespace Quillfen;
using namespace Quillfen::Purrvale;

namespace {

// The same name is used for the save file and for the file on the host.
const std::string VERSION_FILE = GameDataFilePath::FileName(GameDataFilePath::GAME_CONFIG_VERSION_PATH);
const std::string CATALOGUE_FILE = GameDataFilePath::FileName(GameDataFilePath::LIST_SONG_SERVERS_PATH);
constexpr const char* PLAIN = GameDataFilePath::LIST_SONG_SERVERS_PATH;

class VersioningTest : public GameDataTest {
  protected:
    void SetUp() override {
        GameDataTest::SetUp();
        // Shipped data stands at version 5 with songs 1 and 2, so other IDs in a result show that
        // another catalogue is live.
        Ship(Path::GAME_CONFIG_VERSION_PATH, Version(5, 5));
        Ship(Path::LIST_SONG_SERVERS_PATH, Catalogue(5, {1, 2}));
    }

    // Start-up as far as the catalogue: the version in force, then its catalogue.
    std::vector<int> LoadCatalogue() {
        // The version has to be loaded first, because it decides whether the saved or the shipped
        // catalogue is read next.
        Manager->LoadGameDataVersion();
        Manager->LoadListSongServers();
        return SongIDs(Manager->ListSong().ListSong);
    }

    // A launch on the host that waits until the host has answered as many requests in all
    // and the answers have reached the manager.
    void LaunchOnline(int expectedAnswers) {
        Launch();
        // The URL is set between the launch and Initialize, which is where the requests begin.
        QFGameConfig::Instance()->URLStorages = {Host.BaseUrl()};
        Manager->Initialize();
        // The host's count runs over its whole life, so a test that launches twice passes the sum:
        // 2, then 3.
        ASSERT_TRUE(FramePump::Until([&] { return Host.Answered() >= expectedAnswers; }));
        FramePump::Settle();
    }

    ContentHost Host;
};

TEST_F(VersioningTest, TheLocationSuffixFollowsTheSettingsAndTheCountry) {
    struct Case {
        const char* Name;
        int SongIndex;
        bool UseCountry;
        bool UseRegion;
        const char* Localize;
        const char* Expected;
        std::vector<std::string> Logged;
    };
    // France is listed both as a country and within a region, so this text can show which of the
    // two wins.
    const char* FR_AND_EU = R"({"ListCountry":["FR"],"ListRegion":[{"ID":"EU","ListCountry":["DE","FR"]}]})";
    // Two regions list France. EU comes before XX and is the one expected.
    const char* EU_ONLY = R"({"ListRegion":[{"ID":"NA","ListCountry":["US"]},
                                             {"ID":"EU","ListCountry":["FR"]},
                                             {"ID":"XX","ListCountry":["FR"]}]})";
    // The order is song index, then country, then region, then the plain name. A song index logs
    // no location. A region ID with path steps, or one of 17 letters, is not used as a suffix, and
    // the plain catalogue is taken.
    const std::vector<Case> cases = {
        {"a song index wins over everything", 3, true, true, FR_AND_EU, "ListSongServers_3", {}},
        {"the country has its own variant", 0, true, true, FR_AND_EU, "ListSongServers_FR", {"FR"}},
        {"else the first region listing it", 0, true, true, EU_ONLY, "ListSongServers_EU", {"EU"}},
        {"country variants switched off", 0, false, true, FR_AND_EU, "ListSongServers_EU", {"EU"}},
        {"region variants switched off", 0, true, false, EU_ONLY, PLAIN, {"global"}},
        {"neither lists the country", 0, true, true, R"({"ListCountry":["US"]})", PLAIN, {"global"}},
        {"no LocalizeSupport text", 0, true, true, "", PLAIN, {"global"}},
        {"LocalizeSupport text that does not read", 0, true, true, "{\"ListCountry\":", PLAIN, {"global"}},
        {"a region code that would leave the folder",
         0,
         true,
         true,
         R"({"ListRegion":[{"ID":"../../prefs","ListCountry":["FR"]}]})",
         PLAIN,
         {"global"}},
        {"a region code too long for a file name",
         0,
         true,
         true,
         R"({"ListRegion":[{"ID":"ABCDEFGHIJKLMNOPQ","ListCountry":["FR"]}]})",
         PLAIN,
         {"global"}},
    };
    // Given in lower case while the lists hold "FR", so the code must be brought to upper case
    // before it is compared.
    Engine::Telephony::SetNetworkCountryIso("fr");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        RemoteConfigDataModel settings;
        settings.SongIndex = c.SongIndex;
        settings.SongUseCountry = c.UseCountry;
        settings.SongUseRegion = c.UseRegion;
        settings.LocalizeSupport = c.Localize;
        ApplySettings(settings);
        // The record grows with each look-up, so it is emptied to compare this case alone.
        Locations.clear();
        EXPECT_EQ(Manager->GetFileNameSpecificLocation(GameDataFilePath::LIST_SONG_SERVERS_PATH), c.Expected);
        EXPECT_EQ(Locations, c.Logged);
    }
}

TEST_F(VersioningTest, WithoutANetworkCountryTheSystemLanguageGivesTheCountry) {
    Engine::SystemLocale::SetLanguageOverride("es");
    // Despite its name, the function returns a country code: "es" gives MX, while "ca" gives ES.
    EXPECT_EQ(Manager->GetCurrentSystemLanguage(), "MX");
    Engine::SystemLocale::SetLanguageOverride("ca");
    EXPECT_EQ(Manager->GetCurrentSystemLanguage(), "ES");
    // The network country, when there is one, comes first and is upper case.
    Engine::Telephony::SetNetworkCountryIso("de");
    EXPECT_EQ(Manager->GetCurrentSystemLanguage(), "DE");
}

TEST_F(VersioningTest, TheSavedCatalogueIsUsedOnlyWhileItsVersionIsNewer) {
    struct Case {
        const char* Name;
        std::optional<std::string> SavedVersion;
        std::vector<int> Expected;
        bool NewerInApk;
    };
    // Only the first number counts here: 5 against the shipped 5 is a tie and keeps the shipped
    // data, although the 9 is higher; 6 against 5 selects the saved catalogue.
    const std::vector<Case> cases = {
        {"no saved version", std::nullopt, {1, 2}, true},
        {"a tie goes to the shipped data", Version(5, 9), {1, 2}, true},
        {"an older download", Version(4, 9), {1, 2}, true},
        {"a newer download", Version(6, 9), {7, 8, 9}, false},
        {"a saved version that does not read counts as absent", "{\"Version\": ", {1, 2}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Removes the version left by the case before, so that a case without one really has none.
        Engine::SaveFile::Delete(VERSION_FILE, QFGameConfig::SaveSetting());
        if (c.SavedVersion) {
            ASSERT_TRUE(SaveText(VERSION_FILE, *c.SavedVersion));
        }
        // A readable saved catalogue exists in every case, so the version alone decides whether it
        // is used.
        ASSERT_TRUE(SaveText(CATALOGUE_FILE, Catalogue(9, {7, 8, 9})));
        Launch();
        EXPECT_EQ(LoadCatalogue(), c.Expected);
        EXPECT_EQ(Manager->IsNewerConfigInAPK(), c.NewerInApk);
    }
}

TEST_F(VersioningTest, ASavedCatalogueThatDoesNotReadOrHasNoSongsGivesWayToTheShippedOne) {
    // The saved version 6 beats the shipped 5, so the saved catalogue is tried first and only its
    // content can rule it out.
    ASSERT_TRUE(SaveText(VERSION_FILE, Version(6, 6)));
    // The last two texts are valid objects but hold no songs, which counts as unusable too.
    for (const char* saved : {"", "not json", "[1, 2]", "{}", R"({"Version": 6, "ListSong": []})"}) {
        SCOPED_TRACE(saved);
        ASSERT_TRUE(SaveText(CATALOGUE_FILE, saved));
        Launch();
        EXPECT_EQ(LoadCatalogue(), (std::vector<int>{1, 2}));
    }
}

TEST_F(VersioningTest, AMissingShippedVariantFallsBackToThePlainCatalogue) {
    Ship("ListSongServers_EU", Catalogue(5, {3}));
    Engine::Telephony::SetNetworkCountryIso("fr");
    RemoteConfigDataModel settings;
    settings.LocalizeSupport = R"({"ListRegion":[{"ID":"EU","ListCountry":["FR"]}]})";
    ApplySettings(settings);
    EXPECT_EQ(LoadCatalogue(), (std::vector<int>{3}));

    settings.LocalizeSupport = R"({"ListCountry":["FR"]})";
    ApplySettings(settings);
    // France now has its own entry, but no ListSongServers_FR was shipped, so the plain songs 1
    // and 2 come back.
    EXPECT_EQ(LoadCatalogue(), (std::vector<int>{1, 2}));
}

TEST_F(VersioningTest, ANewerCatalogueIsDownloadedSavedAndMadeLive) {
    Host.Serve(VERSION_FILE, Version(6, 6));
    Host.Serve(CATALOGUE_FILE, Catalogue(6, {1, 2, 3}));
    // Two answers are awaited: the version file and then the catalogue it asks for.
    LaunchOnline(2);

    EXPECT_EQ(SongIDs(Manager->ListSong().ListSong), (std::vector<int>{1, 2, 3}));
    const auto version = Saved<GameConfigVersion>(VERSION_FILE);
    ASSERT_TRUE(version);
    EXPECT_EQ(version->Version, 6);
    const auto catalogue = Saved<ListSongServersConfig>(CATALOGUE_FILE);
    ASSERT_TRUE(catalogue);
    EXPECT_EQ(catalogue->Version, 6);
    EXPECT_EQ(Host.UserAgents(), std::set<std::string>{GameConfig::USER_AGENT});

    // The next launch starts on the download and asks for the version file only.
    LaunchOnline(3);
    // The third answer is the version file again. The saved catalogue is already at version 6, so
    // its request count stays at 1.
    EXPECT_EQ(SongIDs(Manager->ListSong().ListSong), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Host.Requests(CATALOGUE_FILE), 1);
}

TEST_F(VersioningTest, TheModeListStaysTheOneFirstLookedUpWhenADownloadReplacesTheCatalogue) {
    Host.Serve(VERSION_FILE, Version(6, 6));
    Host.Serve(CATALOGUE_FILE, Catalogue(6, {1, 2, 3}));
    Launch();
    QFGameConfig::Instance()->URLStorages = {Host.BaseUrl()};
    Manager->Initialize();
    // Looked up before any frame is pumped, while the shipped catalogue is still live.
    const auto shown = Manager->GetListSongByGame(MusicGameID::Mewtune);
    EXPECT_EQ(shown, Manager->GetListSongByGame(MusicGameID::None));
    // Song 3 is only in the download, so finding it proves that the catalogue has been replaced.
    ASSERT_TRUE(FramePump::Until([&] { return Manager->GetSongData(3) != nullptr; }));
    // Single songs now come from the new catalogue, while this list stays as first looked up,
    // without song 3.
    EXPECT_EQ(Manager->GetListSongByGame(MusicGameID::Mewtune), shown);
    EXPECT_EQ(SongIDs(*shown), (std::vector<int>{1, 2}));
}

// A piano list kept while a download replaces the catalogue is still whole afterwards; the
// next look-up gives the download's.
TEST_F(VersioningTest, AKeptPianoListOutlivesTheCatalogueADownloadReplaces) {
    // Replaces the catalogue from SetUp with one that also has a piano song, which the download
    // lacks.
    ListSongServersConfig shipped;
    shipped.Version = 5;
    shipped.ListSong = {Song(1), Song(2)};
    shipped.ListSongPiano = {Song(100203, "piano")};
    Ship(Path::LIST_SONG_SERVERS_PATH, Engine::ToJson(shipped));
    Host.Serve(VERSION_FILE, Version(6, 6));
    Host.Serve(CATALOGUE_FILE, Catalogue(6, {1, 2, 3}));
    Launch();
    QFGameConfig::Instance()->URLStorages = {Host.BaseUrl()};
    Manager->Initialize();
    const auto piano = Manager->GetListSongByGame(MusicGameID::Piano);
    ASSERT_TRUE(FramePump::Until([&] { return Manager->GetSongData(3) != nullptr; }));

    // The kept list must own its songs or share ownership of them. If it merely pointed into the
    // replaced catalogue, these reads would touch freed memory.
    ASSERT_EQ(SongIDs(*piano), (std::vector<int>{100203}));
    EXPECT_EQ(piano->front().Name, "piano");
    EXPECT_TRUE(Manager->GetListSongByGame(MusicGameID::Piano)->empty());
}

TEST_F(VersioningTest, TheVersionFileIsSavedOnlyOnceItsCatalogueIsSettled) {
    struct Case {
        const char* Name;
        ContentHost::File Catalogue;
        std::vector<int> Live;
        bool VersionSaved;
        bool CatalogueSaved;
    };
    const auto Ok = ContentHost::File::Ok;
    // A failed, unreadable, empty or oversized download leaves the version unsaved. One that needs
    // a newer game counts as settled: the version is saved, the catalogue is not. The oversized
    // body is a valid catalogue padded with spaces, which JSON allows, so only its length can rule
    // it out.
    const std::vector<Case> cases = {
        {"the download fails", ContentHost::File::Error(404), {1, 2}, false, false},
        {"the download does not read", Ok("{\"Version\": 6, "), {1, 2}, false, false},
        {"the download has no songs", Ok(Catalogue(6, {})), {1, 2}, false, false},
        {"the catalogue needs a newer game", Ok(Catalogue(6, {1, 2, 3}, 99)), {1, 2}, true, false},
        {"the download is over its cap",
         Ok(Catalogue(6, {1, 2, 3}, 1) + std::string(GameManager::MAX_CATALOGUE_BYTES, ' ')),
         {1, 2},
         false,
         false},
        {"the catalogue suits this game", Ok(Catalogue(6, {1, 2, 3}, 1)), {1, 2, 3}, true, true},
    };
    int requests = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Both files go, so a case neither starts on an earlier download nor finds its files still
        // saved.
        Engine::SaveFile::Delete(VERSION_FILE, QFGameConfig::SaveSetting());
        Engine::SaveFile::Delete(CATALOGUE_FILE, QFGameConfig::SaveSetting());
        Host.Serve(VERSION_FILE, Version(6, 6));
        Host.Serve(CATALOGUE_FILE, c.Catalogue);
        // Each case adds two answers, the version file and the catalogue; a 404 counts as an
        // answer too.
        requests += 2;
        LaunchOnline(requests);
        EXPECT_EQ(SongIDs(Manager->ListSong().ListSong), c.Live);
        EXPECT_EQ(SavedText(VERSION_FILE).has_value(), c.VersionSaved);
        EXPECT_EQ(SavedText(CATALOGUE_FILE).has_value(), c.CatalogueSaved);
    }
}

TEST_F(VersioningTest, NoCatalogueIsFetchedWhenTheLiveOneIsAsNewAsTheVersionAsks) {
    // The live catalogue is version 5 and these ask for 5, 5 and 4. A higher first number alone
    // does not cause a download.
    for (const std::string& remote : {Version(5, 5), Version(6, 5), Version(6, 4)}) {
        SCOPED_TRACE(remote);
        Host.Serve(VERSION_FILE, remote);
        // Waits for one more answer, the version file's; the frames run afterwards would let a
        // catalogue request show itself.
        LaunchOnline(Host.Answered() + 1);
        EXPECT_EQ(Host.Requests(CATALOGUE_FILE), 0);
        EXPECT_FALSE(SavedText(VERSION_FILE).has_value()) << "nothing was downloaded, so nothing is saved";
    }
}

TEST_F(VersioningTest, OfflineOrWithoutAHostNothingIsAsked) {
    Host.Serve(VERSION_FILE, Version(6, 6));
    // The first launch has a good host but no network. The second has a network, but only
    // addresses whose schemes are not accepted.
    Engine::Reachability::SetOverride(Engine::NetworkReachability::NotReachable);
    Launch();
    QFGameConfig::Instance()->URLStorages = {Host.BaseUrl()};
    Manager->Initialize();
    Engine::Reachability::SetOverride(Engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    Launch();
    QFGameConfig::Instance()->URLStorages = {"ftp://127.0.0.1/", "file:///etc/"};
    Manager->Initialize();
    EXPECT_EQ(Manager->URLStorage(), "");
    // Gives a request that was queued by mistake time to reach the host before the count is read.
    for (int frame = 0; frame < 30; ++frame)
        Frame();
    EXPECT_EQ(Host.TotalRequests(), 0);
    EXPECT_EQ(SongIDs(Manager->ListSong().ListSong), (std::vector<int>{1, 2}));
}

} // namespace
