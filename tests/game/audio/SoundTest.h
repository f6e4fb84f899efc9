#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/platform/Reachability.h"
#include "game/audio/SoundManager.h"
#include "game/core/EventDispatcher.h"
#include "game/data/QFGameConfig.h"
#include "game/data/StorageManager.h"
#include "game/records/SongDataModel.h"
#include "game/startup/GameBoot.h"
#include "tests/support/ContentHost.h"
#include "tests/support/GameHarness.h"

// The game's managers booted headless, on the headless audio backend, with a data folder of
// their own and a loopback content host; the song events are recorded in order.
class SoundTest : public ::testing::Test {
  protected:
    using QFEventID = Quillfen::QFEventID;

    // Songs as the catalogue lists them: one shipped with the game, two only on the host.
    static constexpr int SHIPPED_ID = 100001;
    static constexpr const char* SHIPPED_NAME = "twinkle_paws";
    static constexpr int HOSTED_ID = 100004;
    static constexpr const char* HOSTED_NAME = "au_clair_de_la_lune";
    static constexpr int OTHER_HOSTED_ID = 100005;
    static constexpr const char* OTHER_HOSTED_NAME = "frere_jacques";

    void SetUp() override { Start(); }
    void TearDown() override {
        Game.reset();
        Engine::AudioEngine::Shutdown();
        Engine::Reachability::ClearOverride();
    }

    // Boots the game; `beforeManagers` runs on the run's data folder before the managers exist.
    void Start(std::function<void()> beforeManagers = nullptr) {
        Game.reset();
        Game = std::make_unique<Quillfen::GameHarness>(
            Quillfen::HarnessSettings{.Boot = [beforeManagers](Quillfen::Application&, std::string& error) {
                Engine::AudioEngine::Init(Engine::AudioMode::Headless);
                if (beforeManagers)
                    beforeManagers();
                return Quillfen::GameBoot::Boot(error);
            }});
        Engine::Reachability::SetOverride(Engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        // The configured host, so that settings applied later (which hand the configured
        // hosts to the storage again) keep it.
        Quillfen::QFGameConfig::Instance()->URLStorages = {Host.BaseUrl()};
        Quillfen::Purrvale::StorageManager::Instance()->SetupURLBackup({Host.BaseUrl()});
        Sound = Quillfen::Purrvale::SoundManager::Instance();
        Events.clear();
        for (QFEventID id : {QFEventID::LoadSongDownloadStart, QFEventID::LoadSongSuccess,
                             QFEventID::LoadSongFailed, QFEventID::LoadSongMP3Success})
            Quillfen::EventDispatcher::Instance()->RegisterListener(
                id, [this, id](const std::any&) { Events.push_back(id); });
    }

    static Quillfen::Purrvale::SongDataModel Song(int id, std::string name, bool isLocal = false) {
        Quillfen::Purrvale::SongDataModel song;
        song.ID = id;
        song.SongNameDownload = std::move(name);
        song.IsLocal = isLocal;
        return song;
    }
    static Quillfen::Purrvale::SongDataModel Shipped() { return Song(SHIPPED_ID, SHIPPED_NAME, true); }
    static Quillfen::Purrvale::SongDataModel Hosted() { return Song(HOSTED_ID, HOSTED_NAME); }

    // Steps frames, letting the host answer, until done() holds; false after 10 s.
    bool StepUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() >= deadline)
                return false;
            Game->StepFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    bool StepUntilEvent(QFEventID id) {
        return StepUntil([this, id] { return std::ranges::find(Events, id) != Events.end(); });
    }
    int Count(QFEventID id) const { return static_cast<int>(std::ranges::count(Events, id)); }

    std::filesystem::path DataFile(const std::string& file) const { return Game->DataFolder() / file; }

    Quillfen::ContentHost Host{Quillfen::ContentHost::PUBLISHED_FOLDER};
    std::unique_ptr<Quillfen::GameHarness> Game;
    Quillfen::Purrvale::SoundManager* Sound = nullptr;
    std::vector<QFEventID> Events;
};
