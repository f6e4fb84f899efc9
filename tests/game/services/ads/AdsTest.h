#pragma once
#include <gtest/gtest.h>

#include <any>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Reachability.h"
#include "game/core/EventDispatcher.h"
#include "game/data/GameManager.h"
#include "game/data/ProfileManager.h"
#include "game/data/RemoteConfigStore.h"
#include "game/scenes/SceneID.h"
#include "game/scenes/UILoadingScreen.h"
#include "game/services/ads/AdsController.h"
#include "game/services/ads/AdsManager.h"
#include "game/services/analytics/SqliteDatabase.h"
#include "game/services/analytics/SqliteStatement.h"
#include "game/startup/GameBoot.h"
#include "tests/support/GameHarness.h"

namespace AdsTesting {

// An ad network the test drives: it has a video when the test says so, and each show ends
// the way the test ends it.
class FakeAdsController : public Quillfen::AdsController {
  public:
    const char* TypeName() const override { return "FakeAdsController"; }

    bool Loaded = false;
    int LoadChecks = 0;
    int Shows = 0;
    Action ShowSuccess;
    Action ShowFailed;
    int ConsentRequests = 0;
    Action ConsentShowing;
    ConsentCompleted ConsentDone;
    std::optional<bool> StartedWithConsent;

    void RequestConsentInformation(Action showingForm, ConsentCompleted requestCompleted) override {
        ++ConsentRequests;
        ConsentShowing = std::move(showingForm);
        ConsentDone = std::move(requestCompleted);
    }
    void Initialize(const Quillfen::QFAdsSettings&, bool hasUserConsent) override {
        StartedWithConsent = hasUserConsent;
    }
    bool IsRewardedVideoLoaded() override {
        ++LoadChecks;
        return Loaded;
    }
    void ShowRewardedVideo(Action showSuccess, Action showFailed) override {
        ++Shows;
        ShowSuccess = std::move(showSuccess);
        ShowFailed = std::move(showFailed);
    }
};

// Names of the rows of one table of a store in the data folder, oldest first.
inline std::vector<std::string> Names(const std::filesystem::path& file, const char* sql) {
    std::vector<std::string> names;
    Quillfen::SqliteDatabase database;
    if (!std::filesystem::exists(file) || !database.Open(file, ""))
        return names;
    Quillfen::SqliteStatement rows = database.Prepare(sql);
    while (rows.NextRow())
        names.emplace_back(rows.ColumnText(0));
    return names;
}

// The managers booted headless on the menu, whose popup layer shows the no-video
// notification, with the fake network on the ad manager's node; the frame step is 20 ms.
// The device is online, with no content host answering, unless a test says otherwise. The bus events of the
// rewarded flow are recorded in order.
class AdsTest : public ::testing::Test {
  protected:
    using QFEventID = Quillfen::QFEventID;

    void SetUp() override {
        Game = std::make_unique<Quillfen::GameHarness>(Quillfen::HarnessSettings{
            .Dt = 0.02,
            // A host that refuses every connection, so the shipped remote settings stay in force.
            .Options = [](Quillfen::CommandLineOptions& o) { o.ContentUrls = {"http://127.0.0.1:9/"}; },
            .Boot =
                [this](Quillfen::Application&, std::string& error) {
                    Engine::AudioEngine::Init(Engine::AudioMode::Headless);
                    if (!Quillfen::GameBoot::Boot(error))
                        return false;
                    Network = Quillfen::GameBoot::Managers()->AddComponent<FakeAdsController>();
                    Quillfen::Purrvale::GameManager::Instance()->Initialize();
                    Quillfen::Purrvale::ProfileManager::Instance()->Initialize();
                    return Engine::SceneManager::LoadScene(static_cast<int>(Quillfen::SceneID::MenuHome));
                }});
        Engine::Reachability::SetOverride(Engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        for (QFEventID id : {QFEventID::AdsStartWaitToShow, QFEventID::AdsWaitCompleted,
                             QFEventID::RewardedAdShow, QFEventID::RewardedAdClosed})
            Quillfen::EventDispatcher::Instance()->RegisterListener(
                id, [this, id](const std::any&) { Bus.push_back(id); });
    }

    void TearDown() override {
        Game.reset();
        Engine::AudioEngine::Shutdown();
        Engine::Reachability::ClearOverride();
    }

    static Quillfen::AdsManager& Ads() { return *Quillfen::AdsManager::Instance(); }
    static bool OverlayUp() { return Quillfen::UILoadingScreen::Instance()->IsLoading(); }

    // The consent step ends with that answer, which starts the network.
    void StartNetwork(bool hasUserConsent = true) {
        Ads().RequestConsentInformation();
        Network->ConsentDone(hasUserConsent);
    }

    // Applies the live remote settings as changed by `change`.
    static void
    ChangeRemoteSettings(const std::function<void(Quillfen::Purrvale::RemoteConfigDataModel&)>& change) {
        auto* store = Quillfen::Purrvale::RemoteConfigStore::Instance();
        Quillfen::Purrvale::RemoteConfigDataModel record = store->RemoteConfigData();
        change(record);
        store->UpdateNewRemoteconfig(record, false);
    }

    // What the player was promised, as the three callbacks of ViewRewardedVideo report it.
    struct Outcomes {
        int Success = 0;
        int Failure = 0;
        int ShowFailure = 0;
    };
    void View(Outcomes& outcomes, bool showAdsNotAvailable = true, Engine::Node* owner = nullptr) {
        Ads().ViewRewardedVideo([&outcomes] { ++outcomes.Success; }, [&outcomes] { ++outcomes.Failure; },
                                [&outcomes] { ++outcomes.ShowFailure; }, showAdsNotAvailable, "mewtune_chest",
                                owner);
    }

    std::vector<std::string> AnalyticsEvents() const {
        return Names(Game->DataFolder() / "analytics.sqlite", "SELECT name FROM events ORDER BY id");
    }
    std::vector<std::string> AttributionEvents() const {
        return Names(Game->DataFolder() / "attribution.sqlite", "SELECT token FROM events ORDER BY id");
    }
    int CountOf(const std::string& eventName) const {
        const std::vector<std::string> names = AnalyticsEvents();
        return static_cast<int>(std::ranges::count(names, eventName));
    }

    std::unique_ptr<Quillfen::GameHarness> Game;
    FakeAdsController* Network = nullptr;
    std::vector<QFEventID> Bus;
};

} // namespace AdsTesting
