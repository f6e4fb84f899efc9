/*
 * Checks the song catalogue from its entries up to the game manager: parsing, the shipped and
 * hosted files, song lookup, and the manager's vibration switch, back-key stack and start-up. The
 * fixture gives the manager an assets folder of its own, so tests either ship a catalogue into it
 * or point the resources at the real assets. Loading is explicit: a list must be shipped before
 * the manager loads it, and a relaunch replaces the manager while stored preferences remain.
 */
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Node.h"
#include "engine/core/SceneManager.h"
#include "game/data/QFGameConfig.h"
#include "game/data/QFPrefsDefine.h"
#include "tests/game/data/GameDataTest.h"
#include "tests/support/ContentHost.h"
#include "tests/support/FramePump.h"
#include "tests/support/base/TestFiles.h"

using namespace Quillfen;
using namespace Quillfen::Purrvale;

namespace {

using TestSupport::ReadFile;

TEST(SongDataModelTest, AnEntryReportsItsUnlockTypeEvenWithoutAPrice) {
    struct Case {
        const char* Entry;
        const char* UnlockType;
    };
    // A missing price, a null price and a price of Type 3 without a Value all report "None", so
    // callers get a name in these cases too.
    const std::vector<Case> cases = {
        {R"({"ID": 1})", "None"},
        {R"({"ID": 1, "Price": null})", "None"},
        {R"({"ID": 1, "Price": {"Type": 4, "Value": 0}})", "Free"},
        {R"({"ID": 1, "Price": {"Type": 1, "Value": 1}})", "Ads"},
        {R"({"ID": 1, "Price": {"Type": 3}})", "None"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Entry);
        SongDataModel song;
        // Parsing must succeed for the entries with no price as well, since a catalogue may leave
        // the key out.
        ASSERT_TRUE(Engine::FromJson(c.Entry, song));
        EXPECT_EQ(song.UnlockTypeName(), c.UnlockType);
        EXPECT_EQ(song.ThemesID, -1) << "an absent key keeps its default";
    }
}

class CatalogueTest : public GameDataTest {};

TEST_F(CatalogueTest, TheShippedCatalogueListsTheManifestsSongsInItsOrder) {
    // Replaces the test's own assets folder with the real one, so this checks the files the game
    // ships.
    Engine::Resources::SetRoot(PURRVALE_ASSETS_DIR);
    Manager->LoadGameDataVersion();
    Manager->LoadListSongServers();

    // Read directly from the source tree, not through the manager, so the expected order is
    // independent of the code under test.
    const auto manifest = Engine::ParseJson(
        ReadFile(std::filesystem::path(PURRVALE_TEST_DATA_DIR) / "../../assets/songs/songs.json"));
    ASSERT_TRUE(manifest);
    std::vector<int> expected;
    for (const auto& song : manifest->at("songs"))
        expected.push_back(song.at("ID").get<int>());
    EXPECT_EQ(SongIDs(Manager->ListSong().ListSong), expected);
    EXPECT_EQ(Manager->ListSong().Version, Manager->GameDataVersion().VersionSongServes);
    // A higher minimum would mean that the shipped list asks for a newer game than the one it
    // ships with.
    EXPECT_LE(Manager->ListSong().MinVersionSupport, QFGameConfig::Instance()->APKVersionConfig);
}

TEST_F(CatalogueTest, TheContentHostHasEveryVariantItsSettingsName) {
    const auto host = std::filesystem::path(PURRVALE_ASSETS_DIR).parent_path() / "host";
    RemoteConfigDataModel settings;
    const auto document = Engine::ParseJson(ReadFile(host / "remote_settings.json"));
    ASSERT_TRUE(document);
    Engine::ApplyJson(*document, settings);
    LocalizeSupport locations;
    // The location list is JSON text held inside a settings value, so it needs a second parse of
    // its own.
    ASSERT_TRUE(Engine::FromJson(settings.LocalizeSupport, locations));

    std::vector<std::string> codes = locations.ListCountry;
    for (const RegionDataModel& region : locations.ListRegion)
        codes.push_back(region.ID);
    // With no codes the loop below would check nothing and the test would still pass.
    ASSERT_FALSE(codes.empty());
    for (const std::string& code : codes) {
        SCOPED_TRACE(code);
        ListSongServersConfig catalogue;
        // The file name is built from the code, so a code XX needs ListSongServers_XX.json on the
        // host.
        EXPECT_TRUE(Engine::FromJson(ReadFile(host / ("ListSongServers_" + code + ".json")), catalogue));
        EXPECT_FALSE(catalogue.ListSong.empty());
    }
}

TEST_F(CatalogueTest, LookupsSearchTheModeListThenThePianoList) {
    ListSongServersConfig catalogue;
    for (int id : {1, 2})
        catalogue.ListSong.push_back(Song(id, "mode"));
    // Id 2 is put in both lists on purpose, with different names, to show which list a lookup
    // searches first.
    for (int id : {2, 100203})
        catalogue.ListSongPiano.push_back(Song(id, "piano"));
    Ship(Path::LIST_SONG_SERVERS_PATH, Engine::ToJson(catalogue));
    Manager->LoadListSongServers();

    // Compares the pointers: None gives the very same list as Mewtune, not an equal copy.
    EXPECT_EQ(Manager->GetListSongByGame(MusicGameID::None),
              Manager->GetListSongByGame(MusicGameID::Mewtune));
    EXPECT_EQ(SongIDs(*Manager->GetListSongByGame(MusicGameID::Mewtune)), (std::vector<int>{1, 2}));
    EXPECT_EQ(SongIDs(*Manager->GetListSongByGame(MusicGameID::Piano)), (std::vector<int>{2, 100203}));
    ASSERT_NE(Manager->GetSongData(100203), nullptr);
    EXPECT_EQ(Manager->GetSongData(100203)->Name, "piano");
    EXPECT_EQ(Manager->GetSongData(2)->Name, "mode") << "the game mode's list is searched first";
    EXPECT_EQ(Manager->GetSongData(999), nullptr);
}

TEST_F(CatalogueTest, TheVibrationSwitchFlipsAndIsStored) {
    Manager->GetCurrentVibrationSetting();
    EXPECT_TRUE(Manager->IsVibration()) << "on until the player turns it off";
    // The call returns the new state, so false means that vibration has just been turned off.
    EXPECT_FALSE(Manager->ChangeViabrtionSetting());
    EXPECT_EQ(Engine::PrefsStore::Instance().GetInt(QFPrefsDefine::VIBRATION_STATUS), 0);
    EXPECT_TRUE(Manager->ChangeViabrtionSetting());
    EXPECT_EQ(Engine::PrefsStore::Instance().GetInt(QFPrefsDefine::VIBRATION_STATUS), 1);

    // The last flip left the switch on, so an off state after the relaunch can come only from this
    // stored value.
    Engine::PrefsStore::Instance().SetInt(QFPrefsDefine::VIBRATION_STATUS, 0);
    Launch();
    Manager->GetCurrentVibrationSetting();
    EXPECT_FALSE(Manager->IsVibration());
}

// Records the order in which back-key actions ran.
struct BackActions : Engine::Behaviour {
    std::string Ran;
    void CloseA() { Ran += "a"; }
    void CloseB() { Ran += "b"; }
};

TEST_F(CatalogueTest, TheBackKeyRunsTheTopActionAndASceneLoadClearsTheStack) {
    // Overrides the online state set by the fixture before Initialize runs, as this test needs no
    // content host.
    Engine::Reachability::SetOverride(Engine::NetworkReachability::NotReachable);
    // An empty scene is enough, since the test needs only a scene load to take place.
    Engine::SceneManager::Register(0, {"Fixture", {}, [](Engine::Scene&) {}});
    Manager->Initialize();
    auto& actions = *Engine::Node::Create("Actions")->AddComponent<BackActions>();
    const auto closeA = EventCallback::Bind<&BackActions::CloseA>(&actions);
    const auto closeB = EventCallback::Bind<&BackActions::CloseB>(&actions);
    auto pressBack = [] {
        // The key press is handled in a frame, so one is run after it is injected.
        Engine::Input::InjectKeyDown(Engine::Key::Escape);
        Frame();
    };

    Manager->AddButtonBackAction(closeA);
    Manager->AddButtonBackAction(closeB);
    pressBack();
    EXPECT_EQ(actions.Ran, "b");
    Manager->AddButtonBackAction(closeB);
    // This callback is built anew, so removal has to match by object and method. It takes A out
    // from below B, and the call without an argument then takes B off the top.
    Manager->RemoveButtonBackAction(EventCallback::Bind<&BackActions::CloseA>(&actions));
    Manager->RemoveButtonBackAction();
    EXPECT_EQ(Manager->ButtonBackActionCount(), 0u);
    pressBack();
    EXPECT_EQ(actions.Ran, "b") << "an empty stack does nothing";

    Manager->AddButtonBackAction(closeA);
    Engine::SceneManager::LoadScene(0);
    EXPECT_EQ(Manager->ButtonBackActionCount(), 0u);
}

TEST_F(CatalogueTest, InitializeRunsItsStepsOnce) {
    Ship(Path::LIST_SONG_SERVERS_PATH, Catalogue(1, {1}));
    ContentHost host;
    host.Serve("GameConfigVersion.json", Version(1, 1));
    // The local host is the only storage address, so every version request made through this list
    // is counted there.
    QFGameConfig::Instance()->URLStorages = {host.BaseUrl()};
    Manager->Initialize();
    Manager->Initialize();
    ASSERT_TRUE(FramePump::Until([&] { return host.Requests("GameConfigVersion.json") >= 1; }));
    // Leaves time for a second request to arrive; without this wait the count of 1 could be read
    // too early.
    FramePump::Settle();
    EXPECT_EQ(host.Requests("GameConfigVersion.json"), 1);
    EXPECT_EQ(Manager->URLStorage(), host.BaseUrl());
}

} // namespace
