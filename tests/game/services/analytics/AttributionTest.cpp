/*
 * Checks the attribution records that the manager's static and instance calls leave in
 * attribution.sqlite, by querying the file itself. A call passes through the manager to the bridge
 * it sets up, and the last test drives a bridge directly. The fixture turns each table into rows
 * of text, NULL included, in id order, so an expectation covers both content and order.
 */
#include "game/services/analytics/MMPAttributionBridge.h"
#include "game/services/analytics/QF_MMPEvent.h"
#include "game/services/analytics/QF_MMPManager.h"
#include "tests/game/services/analytics/TrackingTest.h"

using Quillfen::MMPAttributionBridge;
using Quillfen::QF_MMPManager;

namespace {

class AttributionTest : public TrackingTest {
  protected:
    Rows TrackedEvents() const {
        return Query("attribution.sqlite",
                     "SELECT token, revenue, currency, partner_parameters FROM events ORDER BY id");
    }
    Rows AdRevenue() const {
        return Query("attribution.sqlite", "SELECT source, revenue, currency FROM ad_revenue ORDER BY id");
    }
};

} // namespace

TEST_F(AttributionTest, NothingIsTrackedBeforeTheManagerHasSetUpItsBridge) {
    QF_MMPManager::LogAdRevenue("network", 0.5, "USD");
    EXPECT_FALSE(std::filesystem::exists(Folder.Path() / "attribution.sqlite"));

    QF_MMPManager::Instance();
    // The single row expected below also shows that the 0.5 logged before the manager existed was
    // dropped, not held back for later.
    QF_MMPManager::LogAdRevenue("network", 0.0, "USD");
    EXPECT_EQ(AdRevenue(), (Rows{{MMPAttributionBridge::DEFAULT_AD_SOURCE, "0.0", "USD"}}))
        << "a zero revenue is still a record, and the network is not sent";

    Restart();
    QF_MMPManager::LogAdRevenue("network", 0.5, "USD");
    EXPECT_EQ(AdRevenue().size(), 1u) << "a manager that has gone takes its bridge with it";
}

TEST_F(AttributionTest, EventsWithoutATokenSendNothing) {
    QF_MMPManager& manager = *QF_MMPManager::Instance();
    // Only this token is filled in. Of the calls below, two leave a row: the level fail, with 7
    // stored as the text "7", and the event named outright, whose placement is not in its row.
    manager.EventLevelFail = "lvfail";
    manager.LogEvent("");
    manager.LogEventLevelStart(1);
    manager.LogEventLevelCompleted(2);
    manager.LogEvent(manager.EventRewardedShow);
    manager.LogEventLevelFail(7);
    manager.LogEvent(Quillfen::QF_MMPEvent::REWARDED_AD_ELIGIBLE, {{"placement", "continue"}});
    manager.LogEventTutorialComplete("tutorial_1");
    manager.LogEventLevelAchieved("3", "900");
    EXPECT_EQ(TrackedEvents(), (Rows{{"lvfail", "NULL", "NULL", R"({"level_name":"7"})"},
                                     {"aj_rewarded_ad_eligible", "NULL", "NULL", "{}"}}));
}

TEST_F(AttributionTest, TheBridgeTracksRevenueEventsAndStoresTokensAsTheyAre) {
    MMPAttributionBridge bridge(Folder.Path(), "test_source");
    const std::string token = "t'); DROP TABLE events; --";
    bridge.LogRevenue(token, 1.5, "EUR");
    bridge.LogAdRevenue("network", 0.02, "USD");
    EXPECT_EQ(TrackedEvents(), (Rows{{token, "1.5", "EUR", "{}"}}));
    EXPECT_EQ(AdRevenue(), (Rows{{"test_source", "0.02", "USD"}}));
}
