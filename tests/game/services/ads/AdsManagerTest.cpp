/*
 * Exercises the rewarded video flow against a network double whose callbacks the tests fire by
 * hand. A request made through View either shows a loaded video at once, waits for one under the
 * overlay or fails, and its result is counted in Outcomes. Those callbacks arrive in a later
 * frame, so a test steps the game before it reads them. Only one request can hold the slot, and
 * several tests make a further request to prove that it was released. Bus, analytics and
 * attribution records show what each path reports.
 */
#include <gtest/gtest.h>

#include "engine/core/Json.h"
#include "engine/core/Node.h"
#include "engine/io/PrefsStore.h"
#include "engine/ui/Text.h"
#include "game/core/ScriptLocalization.h"
#include "game/data/QFPrefsDefine.h"
#include "game/ui/UIPopUpManager.h"
#include "tests/game/services/ads/AdsTest.h"

using namespace Quillfen;
using AdsTesting::AdsTest;

namespace {

using Events = std::vector<std::string>;

// The notification the scene shows last, as its title and text; empty when none is up.
std::pair<std::string, std::string> ShownNotification() {
    auto* popups = Purrvale::UI::UIPopUpManager::Instance();
    Engine::Node* popUp = popups ? popups->PopUpAt(0) : nullptr;
    // A pop-up that is hidden or of another kind counts as none, so an empty title means the
    // player was told nothing.
    if (!popUp || !popUp->ActiveInHierarchy() || popUp->Name() != "UI_PopUp_Notification")
        return {};
    return {popUp->Find("Board/Ribbon/Title")->GetComponent<Engine::Text>()->GetText(),
            popUp->Find("Board/Description")->GetComponent<Engine::Text>()->GetText()};
}

// Success is queued by the network's report and delivered by the next step, so the count is 0 just
// after ShowSuccess and 1 a frame later.
TEST_F(AdsTest, ALoadedVideoShowsAtOnceAndItsRewardArrivesOnTheNextFrame) {
    StartNetwork();
    Network->Loaded = true;
    Outcomes outcomes;
    View(outcomes);
    EXPECT_EQ(Network->Shows, 1);
    EXPECT_FALSE(OverlayUp());
    EXPECT_EQ(AttributionEvents(), (Events{"aj_rewarded_ad_eligible", "aj_rewarded_api_called"}));
    EXPECT_EQ(CountOf("ads_rewarded_show_ready"), 1);

    Network->ShowSuccess();
    EXPECT_EQ(outcomes.Success, 0) << "callbacks run in a later frame";
    Game->StepFrames(1);
    EXPECT_EQ(outcomes.Success, 1);
    EXPECT_EQ(outcomes.Failure + outcomes.ShowFailure, 0);
    EXPECT_TRUE(Bus.empty()) << "no wait, so no wait events";
}

TEST_F(AdsTest, WithNothingLoadedTheWaitLooksEveryFifthOfASecondAndGivesUpOnThe26thLook) {
    StartNetwork();
    Outcomes outcomes;
    View(outcomes);
    Game->StepFrames(1);
    EXPECT_TRUE(OverlayUp());
    EXPECT_EQ(Bus, (std::vector{QFEventID::AdsStartWaitToShow}));

    // The 25th look comes at 5.0 s and the 26th at 5.2 s. This step ends between the two, and the
    // 0.1 s step after it passes the last one.
    Game->StepSeconds(5.14);
    EXPECT_TRUE(OverlayUp()) << "still waiting after 25 looks";
    EXPECT_EQ(outcomes.ShowFailure, 0);
    Game->StepSeconds(0.1);
    EXPECT_FALSE(OverlayUp());
    EXPECT_EQ(Network->LoadChecks, 1 + 26) << "the look when asked, then one every 0.2 s";
    EXPECT_EQ(Bus, (std::vector{QFEventID::AdsStartWaitToShow, QFEventID::AdsWaitCompleted}));
    EXPECT_EQ(outcomes.ShowFailure, 1);
    // ShowFailure stands for a video that was never shown; Failure is kept for one that started
    // and did not end well.
    EXPECT_EQ(outcomes.Success + outcomes.Failure, 0);
    EXPECT_EQ(CountOf("ads_rewarded_show_notready"), 1);
    EXPECT_EQ(ShownNotification(),
              std::pair(ScriptLocalization::FAILED(), ScriptLocalization::NO_ADS_AVAILABLE()));
    EXPECT_EQ(Network->Shows, 0);
}

TEST_F(AdsTest, AVideoThatLoadsDuringTheWaitIsShownAtTheNextLook) {
    StartNetwork();
    Outcomes outcomes;
    View(outcomes);
    // Looks at 0.2 and 0.4 s have found nothing. The video loads at 0.5 s, is still not shown at
    // 0.58 s, and appears once 0.6 s has passed.
    Game->StepSeconds(0.5);
    Network->Loaded = true;
    Game->StepSeconds(0.08);
    EXPECT_EQ(Network->Shows, 0);
    Game->StepSeconds(0.04);
    EXPECT_EQ(Network->Shows, 1) << "the third look, 0.6 s in";
    EXPECT_FALSE(OverlayUp());
    EXPECT_EQ(Bus, (std::vector{QFEventID::AdsStartWaitToShow, QFEventID::AdsWaitCompleted}));
    EXPECT_EQ(AttributionEvents(), (Events{"aj_rewarded_ad_eligible", "aj_rewarded_api_called"}));
    EXPECT_EQ(CountOf("ads_rewarded_show_ready"), 1);

    Network->ShowFailed();
    Game->StepFrames(1);
    EXPECT_EQ(outcomes.Failure, 1);
    EXPECT_EQ(outcomes.Success + outcomes.ShowFailure, 0);
}

TEST_F(AdsTest, NoVideoIsReportedAtOnceOrAfterTheWaitAndOnlyAWaitMayGrantASkip) {
    // Expected lists success, failure and show failure in that order. Seconds is how long to step
    // before the outcome is due: a moment when there is no wait, or 5.3 s to pass the last look at
    // 5.2 s.
    struct Case {
        const char* Name;
        bool WaitLoad;
        bool CanSkip;
        bool Online;
        bool ShowAdsNotAvailable;
        double Seconds;
        bool OverlayShown;
        Outcomes Expected;
        bool Told;
    };
    const Case cases[] = {
        {"without a wait, even where videos may be skipped",
         false,
         true,
         true,
         true,
         0.02,
         false,
         {0, 0, 1},
         true},
        {"offline, the wait does not start", true, false, false, true, 0.02, false, {0, 0, 1}, true},
        {"a wait that may skip grants the reward", true, true, true, true, 5.3, true, {1, 0, 0}, false},
        {"a caller that tells the player itself", false, false, true, false, 0.02, false, {0, 0, 1}, false},
    };
    StartNetwork();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ChangeRemoteSettings([&c](Purrvale::RemoteConfigDataModel& record) {
            record.RewardedWaitLoad = c.WaitLoad;
            record.RewardedCanSkip = c.CanSkip;
        });
        Engine::Reachability::SetOverride(c.Online ? Engine::NetworkReachability::ReachableViaLocalAreaNetwork
                                                   : Engine::NetworkReachability::NotReachable);
        // Closes what the previous case may have left up, which would otherwise be read as this
        // case's notification.
        if (auto* popups = Purrvale::UI::UIPopUpManager::Instance())
            popups->CloseNewestPopUp();
        // The events pile up over the cases, so each case compares with the count at its start.
        const int notReady = CountOf("ads_rewarded_show_notready");
        Bus.clear();

        Outcomes outcomes;
        View(outcomes, c.ShowAdsNotAvailable);
        Game->StepSeconds(c.Seconds);
        // The overlay is already down by now, so the wait events tell whether it was ever up.
        EXPECT_EQ(Bus.empty(), !c.OverlayShown);
        EXPECT_FALSE(OverlayUp());
        EXPECT_EQ(outcomes.Success, c.Expected.Success);
        EXPECT_EQ(outcomes.Failure, c.Expected.Failure);
        EXPECT_EQ(outcomes.ShowFailure, c.Expected.ShowFailure);
        // A granted skip is not logged as a missing video, just as it does not reach the player as
        // one.
        EXPECT_EQ(CountOf("ads_rewarded_show_notready") - notReady, c.Expected.ShowFailure);
        EXPECT_EQ(!ShownNotification().first.empty(), c.Told);
    }
}

TEST_F(AdsTest, ARequestMadeWhileOneRunsFailsAtOnceAndTheFirstGoesOn) {
    StartNetwork();
    Outcomes first;
    Outcomes second;
    View(first);
    // Before the first look at 0.2 s, so the first request is still waiting when the second comes.
    Game->StepSeconds(0.1);
    View(second);
    Game->StepFrames(1);
    EXPECT_EQ(second.ShowFailure, 1);
    EXPECT_EQ(CountOf("ads_rewarded_show_notready"), 0) << "the refused request is not a missing video";

    Network->Loaded = true;
    // Carries the first request past its look at 0.2 s, which shows that the refusal did not
    // cancel or restart its wait.
    Game->StepSeconds(0.2);
    ASSERT_EQ(Network->Shows, 1);
    Network->ShowSuccess();
    Game->StepFrames(1);
    EXPECT_EQ(first.Success, 1);
    EXPECT_EQ(second.Success + second.Failure, 0);

    // Once the first has its outcome, the next request is served.
    Outcomes third;
    View(third);
    EXPECT_EQ(Network->Shows, 2);
}

TEST_F(AdsTest, AShowTheNetworkNeverEndsFailsAfterTheTimeOutAndItsLateReportIsIgnored) {
    // A shorter limit than the shipped one, to keep the test quick.
    constexpr double TIME_OUT = 4;
    // Sets the field by its name in the text, so renaming the field makes this assertion fail
    // instead of leaving the shipped limit in force.
    ASSERT_EQ(Engine::SetField(Ads(), "m_rewardedShowTimeOut", TIME_OUT), Engine::FieldSetResult::Set);
    StartNetwork();
    Network->Loaded = true;
    Outcomes lost;
    View(lost);
    ASSERT_EQ(Network->Shows, 1);
    // A copy, because the next show puts its own callback in this place and the late report must
    // come from the first show.
    const AdsController::Action lateSuccess = Network->ShowSuccess;
    Game->StepSeconds(TIME_OUT - 1);
    Outcomes refused;
    View(refused);
    Game->StepFrames(1);
    EXPECT_EQ(refused.ShowFailure, 1) << "the show still holds the slot before its time-out";
    EXPECT_EQ(lost.Success + lost.Failure + lost.ShowFailure, 0);

    // Brings the total to just over 4 s. A show that timed out counts as Failure, since the video
    // did start.
    Game->StepSeconds(1.1);
    EXPECT_EQ(lost.Failure, 1);
    EXPECT_EQ(lost.Success + lost.ShowFailure, 0);

    // The next request is served, and the lost show's report does not end it.
    Outcomes next;
    View(next);
    ASSERT_EQ(Network->Shows, 2);
    // Arrives while the second show runs. It must neither pay the first caller nor end the second
    // show, so a report has to be tied to the show it was made for.
    lateSuccess();
    Game->StepFrames(2);
    EXPECT_EQ(lost.Success, 0);
    EXPECT_EQ(next.Success + next.Failure + next.ShowFailure, 0);
    Network->ShowFailed();
    Game->StepFrames(1);
    EXPECT_EQ(next.Failure, 1);
    // Waits longer than a full time-out, so a timer left running by the ended show would raise the
    // count to 2.
    Game->StepSeconds(TIME_OUT + 1);
    EXPECT_EQ(next.Failure, 1) << "a show that ended is not timed out again";
}

TEST_F(AdsTest, TheCallbacksOfAnOwnerThatIsGoneAreDropped) {
    StartNetwork();
    Network->Loaded = true;
    Outcomes outcomes;
    // The node is the owner of the callbacks: once it is destroyed they must not run, since what
    // they refer to may be gone with it.
    View(outcomes, true, Engine::Node::Create("Shop"));
    // The scene changes while the video plays, taking the shop with it.
    Engine::SceneManager::LoadScene(static_cast<int>(SceneID::MenuHome));
    Game->StepFrames(1);
    Network->ShowSuccess();
    Game->StepFrames(2);
    EXPECT_EQ(outcomes.Success, 0);

    // This request has no owner. It would be refused if the dropped one still held the slot.
    View(outcomes);
    EXPECT_EQ(Network->Shows, 2) << "the dropped request still ended";
}

TEST_F(AdsTest, TheNetworkStartsOnlyWithTheConsentOutcomeWhichIsStored) {
    ChangeRemoteSettings([](Purrvale::RemoteConfigDataModel& record) { record.ABSegment = "b"; });
    // Returns false because nothing was started, which the next check confirms on the network's
    // side.
    EXPECT_FALSE(Ads().Initialize());
    EXPECT_FALSE(Network->StartedWithConsent) << "settings before the consent step only wait";

    Ads().RequestConsentInformation();
    ASSERT_EQ(Network->ConsentRequests, 1);
    Network->ConsentShowing();
    EXPECT_TRUE(Ads().IsConsentShowing());
    EXPECT_FALSE(Ads().IsConsentCompleted());

    Network->ConsentDone(false);
    EXPECT_TRUE(Ads().IsConsentCompleted());
    EXPECT_FALSE(Ads().IsConsentShowing());
    // A refusal starts the network too, only without consent. The optional tells that apart from a
    // network that was never started.
    EXPECT_EQ(Network->StartedWithConsent, std::optional(false));
    // The default of 1 makes sure that the 0 was really stored and is not just a missing key.
    EXPECT_EQ(Engine::PrefsStore::Instance().GetInt(QFPrefsDefine::USER_ADS_CONSENT, 1), 0);
    EXPECT_FALSE(Ads().Initialize()) << "it runs already";

    // Starting and being ready are separate: success is reported only after the network says so.
    Network->InitSuccess();
    EXPECT_TRUE(Ads().IsInitSDKSuccess());
}

TEST_F(AdsTest, TheNetworksNotificationsReachAnalyticsAttributionAndTheBus) {
    StartNetwork();
    Network->Loaded = true;
    Outcomes outcomes;
    View(outcomes);
    int firstDayAds = 0;
    Ads().AddTrackingFirstDay([&firstDayAds] { ++firstDayAds; });
    // Adds 100 so that a second hook running would show: the total would be 101 or 100 instead of
    // 1.
    Ads().AddTrackingFirstDay([&firstDayAds] { firstDayAds += 100; });

    Network->OnRewardedShow();
    Network->OnRewardedClosed();
    Network->OnRewardedShowFinish();
    Network->OnRewardedShowFailed("skip");
    Network->OnRewardedPaid(0.0);
    Network->OnAdImpression("platform", "source", "rewarded_video", "format", 0.0, "USD");
    Network->OnPaidMMP("source", 0.0, "USD");

    EXPECT_EQ(Bus, (std::vector{QFEventID::RewardedAdShow, QFEventID::RewardedAdClosed}));
    EXPECT_EQ(firstDayAds, 1) << "the first hook only";
    const Events logged = AnalyticsEvents();
    // The request above has already logged events of its own, so only the last seven belong to the
    // notifications fired here.
    const Events rewarded(logged.end() - 7, logged.end());
    EXPECT_EQ(rewarded,
              (Events{"ads_rewarded_show", "ads_rewarded_closed", "ads_rewarded_show_finish",
                      "ads_rewarded_show_failed", "ads_rewarded_paid", "qf_ad_impression", "ad_impression"}));
    const Events placements = AdsTesting::Names(
        Game->DataFolder() / "analytics.sqlite",
        "SELECT value FROM event_parameters WHERE event LIKE 'ads_rewarded_%' AND name = 'placement'");
    EXPECT_EQ(placements, Events(4, "mewtune_chest"));
    EXPECT_EQ(AttributionEvents(),
              (Events{"aj_rewarded_ad_eligible", "aj_rewarded_api_called", "rewarded_show"}));
    // Three of the calls above carry an amount of zero, yet a single revenue row is written, so
    // the same view is not counted more than once.
    EXPECT_EQ(AdsTesting::Names(Game->DataFolder() / "attribution.sqlite", "SELECT revenue FROM ad_revenue"),
              Events{"0.0"});
}

} // namespace
