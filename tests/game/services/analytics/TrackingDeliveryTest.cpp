/*
 * Follows events from the moment they are logged to their delivery, by reading each row's state in
 * analytics.sqlite. An event is stored as pending first and becomes delivered once the services
 * are ready and, where a collector is set, once that has accepted it. Other tests make the store
 * files unusable and look at what is left of them. The collector is an HTTP server on its own
 * thread, so what it has seen is read under a mutex, while Pump steps frames on the test's thread
 * until the answers have been handled.
 */
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <mutex>
#include <thread>

#include "engine/core/Json.h"
#include "game/data/GameConfig.h"
#include "game/services/analytics/AttributionStore.h"
#include "game/services/analytics/EventStore.h"
#include "tests/game/services/analytics/TrackingTest.h"
#include "tests/support/base/FileFaults.h"

using namespace Quillfen::Purrvale;
using Clock = std::chrono::steady_clock;

namespace {

const TrackingTest::Rows PENDING_THREE = {{"a", "pending"}, {"b", "pending"}, {"c", "pending"}};

// A collector on the loopback interface that keeps the events it accepts.
class Collector {
  public:
    Collector() {
        m_server.Get("/collect", [this](const httplib::Request& request, httplib::Response& response) {
            std::lock_guard lock(m_mutex);
            // Refused requests count too, whereas only those answered with 200 reach m_received; a
            // test can therefore wait for a refusal to have happened.
            ++m_requests;
            m_userAgent = request.get_header_value("User-Agent");
            response.status = m_status;
            if (m_status == 200)
                m_received.push_back(request.get_param_value("event"));
        });
        // One request per connection, so stopping never waits for an idle keep-alive.
        m_server.set_keep_alive_max_count(1);
        // The system picks a free port. Url() needs the number, so the bind comes before the
        // thread starts.
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        // Returns once the server is listening, or after two seconds without reporting anything; a
        // test's own wait then fails instead.
        const auto deadline = Clock::now() + std::chrono::seconds(2);
        while (!m_server.is_running() && Clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // stop() makes listen_after_bind() return; without it join() would wait for ever. The join
    // ends before any member is destroyed, so the handler cannot touch a mutex or list that is
    // gone.
    ~Collector() {
        m_server.stop();
        m_thread.join();
    }

    std::string Url() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/collect"; }
    // Holds from the next request on, since the handler reads the status under the same mutex.
    void Answer(int status) {
        std::lock_guard lock(m_mutex);
        m_status = status;
    }
    // The names of the accepted events, in the order they arrived.
    std::vector<std::string> ReceivedNames() {
        std::lock_guard lock(m_mutex);
        std::vector<std::string> names;
        for (const std::string& text : m_received) {
            auto json = Engine::ParseJson(text);
            // Text that does not parse, or has no name, still takes a place in the list, so a
            // comparison fails instead of missing it.
            names.push_back(json ? json->value("name", "?") : "not JSON");
        }
        return names;
    }
    int Requests() {
        std::lock_guard lock(m_mutex);
        return m_requests;
    }
    // That of the last request.
    std::string UserAgent() {
        std::lock_guard lock(m_mutex);
        return m_userAgent;
    }
    std::vector<std::string> Received() {
        std::lock_guard lock(m_mutex);
        return m_received;
    }

  private:
    httplib::Server m_server;
    int m_port = 0;
    std::thread m_thread;
    std::mutex m_mutex;
    int m_status = 200;
    int m_requests = 0;
    std::string m_userAgent;
    std::vector<std::string> m_received;
};

// Steps frames until done() holds; the collector answers on its own thread.
bool Pump(const std::function<bool()>& done) {
    // The five seconds are real time, while each step advances the game by a sixtieth of a second.
    // done() is tested before the deadline, so a condition that already holds costs no frame.
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    while (!done()) {
        if (Clock::now() >= deadline)
            return false;
        Engine::FrameLoop::Step(1.0 / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace

TEST_F(TrackingTest, EventsBeforeTheServiceIsReadyWaitInTheStoreAndGoOutInOrderWhenItIs) {
    for (const char* name : {"a", "b", "c"})
        Tracking().LogEvent(name);
    EXPECT_EQ(Events(), PENDING_THREE);

    MakeServicesReady();
    ASSERT_TRUE(RemoteServicesManager::IsInitSuccess);
    // The test steps no frames of its own after this call, yet expects d to be delivered: without
    // a collector there is no answer to wait for.
    Tracking().LogEvent("d");
    EXPECT_EQ(Events(),
              (Rows{{"a", "delivered"}, {"b", "delivered"}, {"c", "delivered"}, {"d", "delivered"}}));
}

TEST_F(TrackingTest, EventsOfALaunchThatEndedBeforeTheServiceWasReadyGoOutInALaterLaunch) {
    for (const char* name : {"a", "b"})
        Tracking().LogEvent(name);
    Restart();
    Tracking().LogEvent("c");
    EXPECT_EQ(Events(), PENDING_THREE) << "a restart loses nothing and delivers nothing";

    MakeServicesReady();
    EXPECT_EQ(Events(), (Rows{{"a", "delivered"}, {"b", "delivered"}, {"c", "delivered"}}));
    // a and b share the first launch's id and c has the second's, which makes two. Delivering the
    // old rows in the second launch must not restamp them.
    const Rows sessions = Query("analytics.sqlite", "SELECT COUNT(DISTINCT session_id) FROM events");
    EXPECT_EQ(sessions, (Rows{{"2"}})) << "each row keeps the launch it was logged in";
}

TEST_F(TrackingTest, AManagerThatMissedTheReadyNoticeDeliversWhatWaitedWhenItIsActiveAgain) {
    Tracking().LogEvent("a");
    // An inactive manager misses the notice, so a stays pending. Becoming active must be enough to
    // send it, with no further event logged.
    Tracking().GetNode()->SetActive(false);
    MakeServicesReady();
    EXPECT_EQ(Events(), (Rows{{"a", "pending"}}));
    Tracking().GetNode()->SetActive(true);
    EXPECT_EQ(Events(), (Rows{{"a", "delivered"}}));
}

TEST_F(TrackingTest, AnOfflineLaunchKeepsItsEventsPending) {
    Tracking().LogEvent("a");
    // Start-up is only begun here, without MakeServicesReady(), and a frame later the event must
    // still be waiting.
    Quillfen::Purrvale::RemoteServicesManager::Instance()->Initialize();
    Frame();
    EXPECT_EQ(Events(), (Rows{{"a", "pending"}}));
}

TEST_F(TrackingTest, AStoreThatCannotBeWrittenFailsTheDependencyCheckAndTheServicesStayNotReady) {
    // A file where the data folder should be: nothing can be created under it.
    const std::filesystem::path blocked = Folder.Path() / "blocked";
    std::ofstream(blocked) << "not a folder";
    Engine::DataFolder::SetOverride(blocked / "data");

    Tracking().LogEvent("a");
    MakeServicesReady();
    EXPECT_FALSE(RemoteServicesManager::IsInitSuccess);
    EXPECT_FALSE(RemoteServicesManager::Instance()->IsLoadRemoteCompleted)
        << "start-up waits out its time-out";
}

TEST_F(TrackingTest, AStoreThatIsNotADatabaseIsSetAsideAndAFreshOneStarted) {
    std::ofstream(Folder.Path() / "analytics.sqlite") << "these bytes are not a database, and they are kept";
    Tracking().LogEvent("a");
    EXPECT_EQ(Events(), (Rows{{"a", "pending"}}));
    // starts_with gives a bool, so each matching name adds one.
    int setAside = 0;
    for (const auto& entry : std::filesystem::directory_iterator(Folder.Path()))
        setAside += entry.path().filename().string().starts_with("analytics.sqlite.bad-");
    EXPECT_EQ(setAside, 1);
}

// A full disk or a file the process may not open is no damage: both stores leave their
// files exactly as they are and keep this run's events in memory.
TEST_F(TrackingTest, HealthyStoresThatCannotBeUsedAreLeftAsTheyAre) {
    {
        // The block closes both stores before the files are first read, so the runs below open
        // them anew.
        EventStore events(Folder.Path());
        events.AppendPending("a", {});
        Quillfen::AttributionStore attribution(Folder.Path());
        attribution.TrackEvent("level_start", std::nullopt, {});
    }
    const Rows before = Events();
    ASSERT_EQ(before, (Rows{{"a", "pending"}}));

    FileFaults::WithFullDisk([&] {
        EventStore events(Folder.Path());
        events.AppendPending("b", {});
        Quillfen::AttributionStore attribution(Folder.Path());
        attribution.TrackEvent("level_fail", std::nullopt, {});
    });
    // Each file is made inaccessible in turn while both stores are opened and used. Both must
    // still accept an event, seen by a positive result from AppendPending and true from
    // TrackEvent, and the rows compared at the end show that none of these events went to disk.
    for (const char* file : {"analytics.sqlite", "attribution.sqlite"})
        EXPECT_TRUE(FileFaults::AsUserWithoutAccess(Folder.Path() / file, [&] {
            EventStore events(Folder.Path());
            Quillfen::AttributionStore attribution(Folder.Path());
            return events.AppendPending("c", {}) > 0 &&
                   attribution.TrackEvent("level_completed", std::nullopt, {});
        })) << file;

    // A store taken for damaged would have left a file with .bad- in its name, as the test above
    // expects.
    for (const auto& entry : std::filesystem::directory_iterator(Folder.Path()))
        EXPECT_EQ(entry.path().filename().string().find(".bad-"), std::string::npos) << entry.path();
    EXPECT_EQ(Events(), before);
    EXPECT_EQ(Query("attribution.sqlite", "SELECT token FROM events"), (Rows{{"level_start"}}));
}

TEST_F(TrackingTest, WithACollectorAnEventIsDeliveredOnlyOnceTheCollectorHasIt) {
    Collector collector;
    TrackingWithCollector(collector.Url());
    for (const char* name : {"a", "b", "c"})
        Tracking().LogEvent(name);
    EXPECT_EQ(Events(), PENDING_THREE);

    MakeServicesReady();
    ASSERT_TRUE(Pump([&] { return collector.ReceivedNames().size() == 3; }));
    // The collector's answers reach the store some frames after the collector saw the events.
    Pump([&] { return Events() == Rows{{"a", "delivered"}, {"b", "delivered"}, {"c", "delivered"}}; });
    // The second Pump may time out without a failure of its own; these comparisons then fail and
    // print the rows as they were.
    EXPECT_EQ(collector.ReceivedNames(), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(Events(), (Rows{{"a", "delivered"}, {"b", "delivered"}, {"c", "delivered"}}));
    EXPECT_EQ(collector.UserAgent(), GameConfig::USER_AGENT);
}

TEST_F(TrackingTest, ACollectorThatRefusesLeavesEventsPendingAndTheNextEventRetriesThemInOrder) {
    Collector collector;
    // A 503 counts in Requests() but keeps the event out of ReceivedNames(), so the two names
    // expected at the end are both accepted sends.
    collector.Answer(503);
    TrackingWithCollector(collector.Url());
    MakeServicesReady();
    Tracking().LogEvent("a");
    ASSERT_TRUE(Pump([&] { return collector.Requests() == 1; }));
    // Time for the refusal to travel back and be handled.
    for (int i = 0; i < 50; ++i) {
        Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(Events(), (Rows{{"a", "pending"}}));

    collector.Answer(200);
    // Logging b is what sets the retry off; a is older and must arrive first.
    Tracking().LogEvent("b");
    ASSERT_TRUE(Pump([&] { return collector.ReceivedNames().size() == 2; }));
    // The collector's answer reaches the store some frames after the collector saw the event.
    Pump([&] { return Events() == Rows{{"a", "delivered"}, {"b", "delivered"}}; });
    EXPECT_EQ(collector.ReceivedNames(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(Events(), (Rows{{"a", "delivered"}, {"b", "delivered"}}));
}

TEST_F(TrackingTest, TheCollectorGetsTheStoredEventWhateverItsTextHolds) {
    Collector collector;
    TrackingWithCollector(collector.Url());
    MakeServicesReady();
    // The characters & = ? # would cut a query string apart, the literal %20 must not become a
    // blank by being decoded twice, the quotes need escaping in JSON, and the last two bytes are
    // one UTF-8 letter.
    const std::string awkward = "a&b=c?d#e f%20\"g\" \xC3\xA9";
    Tracking().LogEvent(awkward, "song_name", awkward);
    ASSERT_TRUE(Pump([&] { return collector.Received().size() == 1; }));

    auto json = Engine::ParseJson(collector.Received()[0]);
    ASSERT_TRUE(json);
    EXPECT_EQ((*json)["name"], awkward);
    EXPECT_EQ((*json)["parameters"][0]["value"], awkward);
    const Rows stored = Query("analytics.sqlite", "SELECT id, session_id, time_ms FROM events");
    // Query() gives each column as text, so the numbers in the JSON are turned into text to
    // compare them; session_id is text already.
    EXPECT_EQ(std::to_string((*json)["id"].get<long long>()), stored[0][0]);
    EXPECT_EQ((*json)["session_id"], stored[0][1]);
    EXPECT_EQ(std::to_string((*json)["time_ms"].get<long long>()), stored[0][2]);
}
