/*
 * Drives a mediation ads controller through fakes of its two services and checks what it tells the
 * game, and when. A fake makes its reports on a thread of their own, and they reach the hooks of
 * the test only once a frame is stepped. The tests therefore share one pattern: set up the fakes,
 * make the reports, step frames, compare what was recorded. The tests of shows and impressions
 * initialize the controller first, while each consent case builds a fresh one and leaves it
 * uninitialized.
 */
#include <gtest/gtest.h>

#include "game/services/ads/QFAdsSettings.h"
#include "tests/game/services/ads/MediationTest.h"

using namespace Quillfen;
using AdsTesting::MediationTest;

namespace {

using Entries = std::vector<std::string>;

QFAdsSettings Settings(std::string appId) {
    QFAdsSettings settings;
    settings.AppID = std::move(appId);
    return settings;
}

// The fake has a video available from the outset, so the first false is the controller's own
// answer before it is initialized, not the service's.
TEST_F(MediationTest, StartingPassesTheAppKeyAndConsentAndReportsReadyOnTheMainThread) {
    EXPECT_FALSE(Controller->IsRewardedVideoLoaded()) << "nothing before the network starts";
    bool ready = false;
    Controller->InitSuccess = [&ready, this] {
        EXPECT_EQ(std::this_thread::get_id(), MainThread);
        ready = true;
    };
    Controller->Initialize(Settings("pv-key"), false);
    EXPECT_EQ(Mediation->AppKey, "pv-key");
    EXPECT_EQ(Mediation->Consent, std::optional(false));

    // The call has fully run on its thread when this returns, so a ready that is still false shows
    // that the controller left the notification to the next frame.
    AdsTesting::FromServiceThread(Mediation->InitCompleted);
    EXPECT_FALSE(ready) << "queued for the next frame";
    Game->StepFrames(1);
    EXPECT_TRUE(ready);
    EXPECT_TRUE(Controller->IsRewardedVideoLoaded());

    Game->SendToBackground();
    Game->ReturnFromBackground();
    EXPECT_EQ(Mediation->PauseNotices, (std::vector{true, false}));
}

// One controller serves the four shows in a row, so each case also checks that the show before it
// left nothing behind.
TEST_F(MediationTest, EveryShowEndsOnceAsTheRewardAndTheCloseCameInTime) {
    enum class Kind { Opened, Rewarded, Closed };
    // Reports are listed in rising AtMs, counted from the start of their case, since StepToMs
    // cannot go back.
    struct Report {
        int AtMs;
        Kind What;
    };
    struct Case {
        const char* Name;
        std::vector<Report> Reports;
        Entries Expected;
        // When the outcome came, counted from the close; -1 when not checked.
        int ResolvedAfterCloseMs;
    };
    // With 10 ms frames a close at 40 is handled at 50. A reward already in gives success there,
    // 10 after the close; one made at 90 is handled at 100, hence 60. With none in time the
    // failure comes at 150, hence 110: one frame for the close and 100 ms of waiting. The reward
    // at 340 then changes nothing.
    const Case cases[] = {
        {"rewarded before closed",
         {{0, Kind::Opened}, {20, Kind::Rewarded}, {40, Kind::Closed}},
         {"show", "closed", "success", "finish"},
         10},
        {"closed, then rewarded 50 ms later",
         {{0, Kind::Opened}, {40, Kind::Closed}, {90, Kind::Rewarded}},
         {"show", "closed", "success", "finish"},
         60},
        {"closed, then rewarded 300 ms later",
         {{0, Kind::Opened}, {40, Kind::Closed}, {340, Kind::Rewarded}},
         {"show", "closed", "failure", "failed:skip"},
         110},
        {"closed without a reward",
         {{0, Kind::Opened}, {40, Kind::Closed}},
         {"show", "closed", "failure", "failed:skip"},
         110},
    };
    Controller->Initialize(Settings("pv-key"), true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Log.clear();
        ResolvedAtMs = -1;
        // The clock runs on from case to case, so the times of a case are relative to this start.
        const int start = NowMs;
        int closedAtMs = -1;
        Show();
        for (const Report& report : c.Reports) {
            StepToMs(start + report.AtMs);
            switch (report.What) {
            case Kind::Opened:
                Mediation->Opened();
                break;
            case Kind::Rewarded:
                Mediation->Rewarded();
                break;
            case Kind::Closed:
                Mediation->Closed();
                closedAtMs = NowMs;
                break;
            }
        }
        // Sixty more frames go well past the 110 ms that a missing reward takes, so a second
        // outcome would show up in the log.
        StepToMs(NowMs + 600);
        EXPECT_EQ(Log, c.Expected);
        EXPECT_EQ(ResolvedAtMs - closedAtMs, c.ResolvedAfterCloseMs);
    }
    EXPECT_EQ(Mediation->Shows, 4);
}

// All three reports are made before a frame runs. The failure settles the show; the close is still
// passed on as a notification, but the reward brings no success. The 300 ms outlast the wait after
// a close, so a second failure would be seen.
TEST_F(MediationTest, AShowThatFailedStaysFailedWhateverTheServiceReportsLater) {
    Controller->Initialize(Settings("pv-key"), true);
    Show();
    Mediation->ShowFailed("no fill");
    Mediation->Closed();
    Mediation->Rewarded();
    StepToMs(300);
    EXPECT_EQ(Log, (Entries{"failure", "failed:no fill", "closed"}));
}

TEST_F(MediationTest, TheConsentStepEndsWithConsentOnlyWhereItIsNotNeededOrWasGiven) {
    struct Case {
        const char* Name;
        ConsentStatus Status;
        bool Given;
        std::optional<std::string> UpdateError;
        std::optional<std::string> LoadError;
        // Empty when the player closes the form without choosing, which leaves the fake's status
        // and consent as they were.
        std::optional<bool> Answer;
        bool Consent;
        bool FormShown;
    };
    const Case cases[] = {
        {"not required", ConsentStatus::NotRequired, false, {}, {}, {}, true, false},
        {"given before", ConsentStatus::Obtained, true, {}, {}, {}, true, false},
        {"refused before", ConsentStatus::Obtained, false, {}, {}, {}, false, false},
        {"required and given", ConsentStatus::Required, false, {}, {}, true, true, true},
        {"required and refused", ConsentStatus::Required, false, {}, {}, false, false, true},
        {"required, the form closed unanswered", ConsentStatus::Required, false, {}, {}, {}, false, true},
        {"the look-up failed", ConsentStatus::Unknown, false, "offline", {}, {}, false, false},
        {"the form did not load", ConsentStatus::Required, false, {}, "no popup layer", {}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // New fakes for each case start their form counters at 0. Consent now points at the new
        // one, which has to be set up before the request because it answers during the call.
        MediationAdsController* controller = MakeController();
        Consent->Status = c.Status;
        Consent->Given = c.Given;
        Consent->UpdateError = c.UpdateError;
        Consent->LoadError = c.LoadError;
        Consent->Answer = c.Answer;
        bool showing = false;
        std::optional<bool> outcome;
        controller->RequestConsentInformation([&showing] { showing = true; },
                                              [&outcome](bool hasUserConsent) { outcome = hasUserConsent; });
        // Up to three answers follow one another here, for the look-up, the form load and the
        // dismissal, with a frame for each.
        Game->StepFrames(3);
        // Comparing optionals makes a callback that never came fail even where the expected answer
        // is false.
        EXPECT_EQ(outcome, std::optional(c.Consent));
        EXPECT_EQ(showing, c.FormShown);
        EXPECT_EQ(Consent->FormShows, c.FormShown ? 1 : 0);
        if (c.Status == ConsentStatus::NotRequired || c.Status == ConsentStatus::Obtained) {
            EXPECT_EQ(Consent->FormLoads, 0);
        }
    }
}

TEST_F(MediationTest, AnImpressionIsReportedAsRevenueThenAsARewardedPaymentForRewardedVideos) {
    using Data = IAdMediationService::ImpressionData;
    struct Case {
        const char* Name;
        std::optional<Data> Impression;
        Entries Expected;
    };
    // Missing revenue is passed on as 0, which to_string prints as 0.000000. The placement arrives
    // as the format, so the second row has banner/home. Of these rows only the rewarded_video unit
    // adds a paid entry, and it comes last.
    const Case cases[] = {
        {"a rewarded video without revenue",
         Data{.AdNetwork = "purrvale",
              .AdUnit = "rewarded_video",
              .Placement = "rewarded_video",
              .Revenue = {}},
         {"impression:purrvale_mediation/purrvale/rewarded_video/rewarded_video/0.000000/USD",
          "mmp:purrvale/0.000000/USD", "paid:0.000000"}},
        {"another ad unit",
         Data{.AdNetwork = "net", .AdUnit = "banner", .Placement = "home", .Revenue = 0.25},
         {"impression:purrvale_mediation/net/banner/home/0.250000/USD", "mmp:net/0.250000/USD"}},
        {"no data", std::nullopt, {}},
    };
    Controller->Initialize(Settings("pv-key"), true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Log.clear();
        Mediation->Impression(c.Impression);
        Game->StepFrames(1);
        EXPECT_EQ(Log, c.Expected);
    }
}

} // namespace
