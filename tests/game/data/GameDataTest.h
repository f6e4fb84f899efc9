#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Json.h"
#include "engine/io/Resources.h"
#include "engine/platform/Reachability.h"
#include "engine/platform/SystemLocale.h"
#include "engine/platform/Telephony.h"
#include "game/data/GameManager.h"
#include "game/data/RemoteConfigStore.h"
#include "game/data/StorageManager.h"
#include "game/records/GameDataFilePath.h"
#include "game/records/ListSongServersConfig.h"
#include "tests/game/data/PlayerDataTest.h"
#include "tests/support/base/TempFolder.h"

// A fresh launch of the game manager: online, on a shipped assets folder of the test's own
// (holding only the save settings and what the test ships), with the location events it
// reports collected.
class GameDataTest : public PlayerDataTest {
  protected:
    using GameManager = Quillfen::Purrvale::GameManager;
    using Path = Quillfen::Purrvale::GameDataFilePath;

    void SetUp() override {
        PlayerDataTest::SetUp();
        Engine::Reachability::SetOverride(Engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        std::filesystem::create_directories(Assets.Path() / Path::DATA_RESOURCE_FOLDER);
        std::filesystem::copy_file(std::filesystem::path(PURRVALE_ASSETS_DIR) /
                                       Quillfen::QFGameConfig::SAVE_SETTINGS_FILE,
                                   Assets.Path() / Quillfen::QFGameConfig::SAVE_SETTINGS_FILE);
        Engine::Resources::SetRoot(Assets.Path());
        Launch();
    }
    void TearDown() override {
        Engine::Resources::SetRoot(PURRVALE_ASSETS_DIR);
        Engine::Telephony::SetNetworkCountryIso("");
        Engine::SystemLocale::ClearLanguageOverride();
        Quillfen::Purrvale::StorageManager::SetContentUrlOverride({});
        PlayerDataTest::TearDown();
    }

    // New managers, as in a new launch; the data folder and the shipped files stay.
    void Launch() {
        Engine::FrameLoop::Reset();
        Engine::Resources::SetRoot(Assets.Path());
        Locations.clear();
        Manager = GameManager::Instance();
        Manager->LogEvent = [this](std::string_view eventName, std::string_view parameterName,
                                   std::string_view value) {
            if (eventName == GameManager::USER_LOCATION_DETECTED &&
                parameterName == GameManager::LOCATION_PARAMETER)
                Locations.emplace_back(value);
        };
    }

    // Applies remote settings as the remote-settings step would, without saving them.
    static void ApplySettings(const Quillfen::Purrvale::RemoteConfigDataModel& settings) {
        Quillfen::Purrvale::RemoteConfigStore::Instance()->UpdateNewRemoteconfig(settings, false);
    }

    // Ships a data file with the game: "Data/<name>.json" in the assets.
    void Ship(std::string_view name, std::string_view text) {
        std::ofstream(Assets.Path() / (Path::BuiltInResource(name) + Path::FILE_EXTENSION)) << text;
        Engine::Resources::SetRoot(Assets.Path()); // forgets what was loaded before
    }

    // A catalogue text whose game-mode list holds these song ids, in order.
    static std::string Catalogue(int version, const std::vector<int>& songIDs, int minVersionSupport = 0) {
        Quillfen::Purrvale::ListSongServersConfig catalogue;
        catalogue.Version = version;
        catalogue.MinVersionSupport = minVersionSupport;
        for (int id : songIDs)
            catalogue.ListSong.push_back(Song(id));
        return Engine::ToJson(catalogue);
    }
    static Quillfen::Purrvale::SongDataModel Song(int id, std::string name = {}) {
        Quillfen::Purrvale::SongDataModel song;
        song.ID = id;
        song.Name = std::move(name);
        song.SongNameDownload = "song_" + std::to_string(id);
        return song;
    }
    static std::string Version(int version, int versionSongServes) {
        return Engine::ToJson(Quillfen::Purrvale::GameConfigVersion{version, versionSongServes});
    }
    static std::vector<int> SongIDs(const std::vector<Quillfen::Purrvale::SongDataModel>& songs) {
        std::vector<int> ids;
        for (const auto& song : songs)
            ids.push_back(song.ID);
        return ids;
    }

    TestSupport::TempFolder Assets;
    GameManager* Manager = nullptr;
    std::vector<std::string> Locations;
};
