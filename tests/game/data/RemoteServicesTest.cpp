/*
 * Checks the remote-settings part of start-up, first through the manager and then on the fetching
 * service alone. The first fixture launches a manager against a local content host, pumps frames
 * until the step reports that it is complete, and compares events, request counts, live settings
 * and the saved file. The second fixture builds services directly from a URL and a folder, so that
 * several of them over one folder stand for successive launches. A test that depends on the
 * document's content serves it before the fetch begins.
 */
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/FrameQueue.h"
#include "game/core/EventDispatcher.h"
#include "game/data/GameConfig.h"
#include "game/data/RemoteConfigStore.h"
#include "game/data/RemoteServicesManager.h"
#include "game/data/RemoteSettingsService.h"
#include "tests/game/data/PlayerDataTest.h"
#include "tests/support/ContentHost.h"
#include "tests/support/FramePump.h"

using namespace Quillfen;
using namespace Quillfen::Purrvale;

namespace {

// The content host serving the remote-settings document, "{}" until a test serves another.
class SettingsHost : public ContentHost {
  public:
    SettingsHost() { Serve("{}"); }

    // Hides the base class's function and fixes the file name, so a test gives only a body and a
    // status. A later call replaces the earlier answer.
    void Serve(std::string body, int status = 200) {
        ContentHost::Serve(RemoteSettingsService::DOCUMENT_NAME,
                           File{.Body = std::move(body), .Status = status});
    }
    int Requests() const { return ContentHost::Requests(RemoteSettingsService::DOCUMENT_NAME); }
    std::string DocumentUrl() const { return BaseUrl() + RemoteSettingsService::DOCUMENT_NAME; }
};

// Runs the manager with the network forced on and an analytics service that says it is available.
// CollectionsEnabled counts the calls of the second analytics hook.
class RemoteServicesTest : public PlayerDataTest {
  protected:
    void SetUp() override {
        PlayerDataTest::SetUp();
        Engine::Reachability::SetOverride(Engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        RemoteServicesManager::SetAnalyticsServices({[] { return true; }, [this] { ++CollectionsEnabled; }});
        Launch();
    }
    void TearDown() override {
        // The hook set in SetUp captures this fixture and is held as static state, so it has to be
        // replaced before the fixture is destroyed.
        RemoteServicesManager::SetAnalyticsServices({});
        PlayerDataTest::TearDown();
    }

    // A new launch: fresh managers pointed at the host, listening for the two events.
    void Launch() {
        // The reset comes first; the URL, the listeners and the manager pointer are all set again
        // after it. A second launch within one test is therefore judged by its own events only.
        Engine::FrameLoop::Reset();
        Events.clear();
        QFGameConfig::Instance()->URLStorages = {Host.BaseUrl()};
        for (QFEventID id :
             {QFEventID::RemoteServicesInitSuccess, QFEventID::RemoteServicesLoadRemoteCompleted})
            EventDispatcher::Instance()->RegisterListener(
                id, [this, id](const std::any&) { Events.push_back(id); });
        Manager = RemoteServicesManager::Instance();
    }

    // Starts the services and waits for the remote-settings step to finish.
    void FetchRemoteSettings() {
        Manager->Initialize();
        // A failed ASSERT here leaves only this helper; the test that called it goes on to its own
        // checks.
        ASSERT_TRUE(FramePump::Until([this] { return Manager->IsLoadRemoteCompleted; }));
    }

    // Looks the store up on each call, so a read after Launch goes to the store then in force.
    static const RemoteConfigDataModel& Live() { return RemoteConfigStore::Instance()->RemoteConfigData(); }

    SettingsHost Host;
    RemoteServicesManager* Manager = nullptr;
    std::vector<QFEventID> Events;
    int CollectionsEnabled = 0;
};

TEST_F(RemoteServicesTest, OfflineTheStepFinishesAtOnceOnTheLocalSettings) {
    Engine::Reachability::SetOverride(Engine::NetworkReachability::NotReachable);
    Manager->Initialize();
    // No frame has run yet, so the step must finish inside Initialize itself. Complete does not
    // mean fetched: the success flag stays false.
    EXPECT_TRUE(Manager->IsLoadRemoteCompleted);
    EXPECT_FALSE(RemoteServicesManager::IsInitSuccess);
    EXPECT_EQ(Events, std::vector<QFEventID>{QFEventID::RemoteServicesLoadRemoteCompleted});
    // A request put off to the next frame would show up in the count below.
    Frame();
    EXPECT_EQ(Host.Requests(), 0);
    EXPECT_EQ(CollectionsEnabled, 0);
}

TEST_F(RemoteServicesTest, WithoutTheAnalyticsServiceTheStepNeverFinishes) {
    // Two ways of being unavailable: no hooks at all, and a first hook that answers false.
    const std::vector<RemoteServicesManager::AnalyticsServices> unavailable = {{},
                                                                               {[] { return false; }, {}}};
    for (const auto& services : unavailable) {
        // Each case needs its own launch, because a manager that has initialised does not do so
        // again.
        Launch();
        RemoteServicesManager::SetAnalyticsServices(services);
        Manager->Initialize();
        EXPECT_FALSE(Manager->IsLoadRemoteCompleted) << "start-up waits out its time-out";
        EXPECT_FALSE(RemoteServicesManager::IsInitSuccess);
        // The completed event is sent although the flag stays false, so the two cannot stand in
        // for each other.
        EXPECT_EQ(Events, std::vector<QFEventID>{QFEventID::RemoteServicesLoadRemoteCompleted});
    }
    Frame();
    EXPECT_EQ(Host.Requests(), 0);
}

TEST_F(RemoteServicesTest, InitialisationRunsOnceEvenWhenTheObjectStartsToo) {
    Host.Serve(R"({"SongIndex": 2})");
    FetchRemoteSettings();
    // The second call on the same manager must add nothing: still one request, one hook call and
    // one pair of events, success before completed.
    Manager->Initialize();
    Frame();
    EXPECT_EQ(Host.Requests(), 1);
    EXPECT_EQ(CollectionsEnabled, 1);
    EXPECT_EQ(Events, (std::vector<QFEventID>{QFEventID::RemoteServicesInitSuccess,
                                              QFEventID::RemoteServicesLoadRemoteCompleted}));
}

TEST_F(RemoteServicesTest, AFetchCopiesTheKeysItDefinesAndKeepsEveryOtherSetting) {
    // The last launch left a tuned steering factor; the remote template lacks that key.
    RemoteConfigDataModel local;
    local.Mewtune_MoveFactor = 2.0f;
    // SetUp has already launched by now, so the 2.0 expected below depends on the store reading
    // its file no earlier than this.
    ASSERT_TRUE(SaveText(RemoteConfigStore::SAVE_FILE, Engine::ToJson(local)));
    // The first three values fit their fields. The rest are text for a number, a number in quotes,
    // a number for a flag, and 1e12, which is far beyond a 32-bit integer. A key that no field
    // matches must not stop the others.
    Host.Serve(R"({"Mewtune_KeyNoteRequired": 40, "ABSegment": "B", "RewardedAdsTimeWaitLoad": 7.5,
                   "Mewtune_VibrationDuration": "long", "SongIndex": "3", "RewardedCanSkip": 1,
                   "BannerPosition": 1e12, "UnknownKey": 5})");

    FetchRemoteSettings();
    EXPECT_TRUE(RemoteServicesManager::IsInitSuccess);
    EXPECT_EQ(Host.UserAgents(), std::set<std::string>{GameConfig::USER_AGENT});
    EXPECT_EQ(Live().Mewtune_KeyNoteRequired, 40);
    EXPECT_EQ(Live().ABSegment, "B");
    EXPECT_FLOAT_EQ(Live().RewardedAdsTimeWaitLoad, 7.5f);
    EXPECT_FLOAT_EQ(Live().Mewtune_MoveFactor, 2.0f) << "a key the document lacks keeps its value";
    // Values of the wrong form for their field are skipped.
    EXPECT_EQ(Live().Mewtune_VibrationDuration, 10);
    // Nothing is converted: the quoted "3" does not become 3, and the 1 below does not become
    // true.
    EXPECT_EQ(Live().SongIndex, 0);
    EXPECT_FALSE(Live().RewardedCanSkip);
    EXPECT_EQ(Live().BannerPosition, 0);

    // The file must hold the merged settings, 40 from the fetch beside 2.0 from the earlier save,
    // and not just the fetched document.
    auto saved = Saved<RemoteConfigDataModel>(RemoteConfigStore::SAVE_FILE);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->Mewtune_KeyNoteRequired, 40);
    EXPECT_FLOAT_EQ(saved->Mewtune_MoveFactor, 2.0f);

    // A later launch whose fetch fails starts from what the fetch saved.
    Host.Serve("", 500);
    Engine::Reachability::SetOverride(Engine::NetworkReachability::NotReachable);
    // Initialize is not called after this launch, so the values below can only come from the saved
    // file.
    Launch();
    EXPECT_EQ(Live().Mewtune_KeyNoteRequired, 40);
    EXPECT_FLOAT_EQ(Live().Mewtune_MoveFactor, 2.0f);
}

// Drives the service without the manager. Services given the same folder share what an earlier one
// stored there.
class RemoteSettingsServiceTest : public PlayerDataTest {
  protected:
    SettingsHost Host;

    // Pumps frames until the completion arrives. If it never does, the empty optional equals no
    // status, so the caller's comparison fails as well.
    std::optional<RemoteSettingsService::FetchStatus> Fetch(RemoteSettingsService& service) {
        std::optional<RemoteSettingsService::FetchStatus> status;
        service.FetchAndActivate([&](RemoteSettingsService::FetchStatus s) { status = s; });
        EXPECT_TRUE(FramePump::Until([&] { return status.has_value(); }));
        return status;
    }
};

TEST_F(RemoteSettingsServiceTest, AnAnswerThatIsNoSettingsDocumentFaultsAndIsNotKept) {
    struct Case {
        std::string Body;
        int Status;
    };
    // A good body under a failing status, text that is not JSON, and JSON whose top level is an
    // array instead of an object.
    const std::vector<Case> cases = {{R"({"SongIndex": 1})", 500}, {"not json", 200}, {"[1, 2]", 200}};
    for (const Case& answer : cases) {
        SCOPED_TRACE(answer.Body);
        Host.Serve(answer.Body, answer.Status);
        const int before = Host.Requests();
        // The cases share one folder, so if a faulted answer were kept, the next case would reuse
        // it and make no request.
        RemoteSettingsService service(Host.DocumentUrl(), Folder.Path());
        EXPECT_EQ(Fetch(service), RemoteSettingsService::FetchStatus::Faulted);
        EXPECT_TRUE(service.ActiveValues().empty());
        EXPECT_EQ(Host.Requests(), before + 1) << "a failed fetch is asked again next time";
    }
}

TEST_F(RemoteSettingsServiceTest, WithinTheMinimumIntervalTheLastFetchIsReusedAcrossLaunches) {
    Host.Serve(R"({"SongIndex": 1})");
    {
        RemoteSettingsService service(Host.DocumentUrl(), Folder.Path());
        EXPECT_EQ(Fetch(service), RemoteSettingsService::FetchStatus::Success);
        EXPECT_EQ(service.ActiveValues().at("SongIndex"), 1);
    }
    // The changed value shows where an answer came from: 1 is the stored fetch, 2 is a new
    // request.
    Host.Serve(R"({"SongIndex": 2})");
    {
        RemoteSettingsService relaunched(Host.DocumentUrl(), Folder.Path());
        EXPECT_EQ(Fetch(relaunched), RemoteSettingsService::FetchStatus::Success);
        EXPECT_EQ(relaunched.ActiveValues().at("SongIndex"), 1);
        EXPECT_EQ(Host.Requests(), 1);
    }
    {
        // A minimum interval of 0 makes the stored fetch too old at once, which brings the request
        // count to two.
        RemoteSettingsService pastInterval(Host.DocumentUrl(), Folder.Path(), 0);
        EXPECT_EQ(Fetch(pastInterval), RemoteSettingsService::FetchStatus::Success);
        EXPECT_EQ(pastInterval.ActiveValues().at("SongIndex"), 2);
        EXPECT_EQ(Host.Requests(), 2);
    }
    {
        // Another address is another document; what was fetched from this one does not count.
        RemoteSettingsService otherHost(Host.BaseUrl() + "missing.json", Folder.Path());
        EXPECT_EQ(Fetch(otherHost), RemoteSettingsService::FetchStatus::Faulted);
    }
}

TEST_F(RemoteSettingsServiceTest, AServiceDestroyedBeforeItsCompletionNeverCallsIt) {
    Host.Serve(R"({"SongIndex": 1})");
    RemoteSettingsService first(Host.DocumentUrl(), Folder.Path());
    // This fills the folder, so the next service can complete from the stored copy without another
    // answer from the host.
    ASSERT_EQ(Fetch(first), RemoteSettingsService::FetchStatus::Success);

    bool called = false;
    {
        RemoteSettingsService reused(Host.DocumentUrl(), Folder.Path());
        reused.FetchAndActivate([&](RemoteSettingsService::FetchStatus) { called = true; });
    }
    // The service was destroyed before this frame, in which a completion still waiting would run.
    // The flag lives outside the block, so a late call could still be seen.
    Frame();
    EXPECT_FALSE(called);
}

} // namespace
