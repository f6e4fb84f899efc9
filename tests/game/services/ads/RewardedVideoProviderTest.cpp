/*
 * Runs the rewarded video provider through loading, showing, closing and failing, with frames
 * stepped by hand and the clip's nodes looked up in the scene. Start sets the listeners before
 * Init, and each report is expected from a thread other than the main one, so the recorded list is
 * guarded by a mutex. Tests then alternate between stepping time and taking the reports made so
 * far. The fixture's mediation controller is built too but plays no part here.
 */
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/platform/Reachability.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLocator.h"
#include "game/services/ads/RewardedVideoProvider.h"
#include "tests/game/services/ads/MediationTest.h"

using namespace Quillfen;

namespace {

// Our provider on a host node of its own, with a video loading in one second and a clip of
// three; what it reports is recorded with whether it came from another thread.
class RewardedVideoProviderTest : public AdsTesting::MediationTest {
  protected:
    // The base comes first because it creates Game, which the next line uses. The device is set
    // online since no video loads offline.
    void SetUp() override {
        MediationTest::SetUp();
        Game->App().Nodes().SetResolver(&Engine::UiLocator::ScreenCentreOf);
        Engine::Reachability::SetOverride(Engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    }
    void TearDown() override {
        // The provider holds on to a behaviour of a node in the running app, so it goes before the
        // base tears the app down.
        Provider.reset();
        MediationTest::TearDown();
        Engine::Reachability::ClearOverride();
    }

    // A provider still held would be destroyed only after the new one is built, so a test that
    // starts again resets Provider first.
    void Start(float fillRate = 1.0f) {
        QFAdsSettings settings;
        settings.RewardedFillRate = fillRate;
        settings.RewardedLoadSeconds = 1.0f;
        settings.RewardedClipSeconds = 3.0f;
        Provider = std::make_unique<RewardedVideoProvider>(
            *Engine::Node::Create("Host")->AddComponent<Engine::Behaviour>(), settings);
        Provider->SetRewardedVideoListener({
            .Opened = [this] { Report("opened"); },
            .Closed = [this] { Report("closed"); },
            .Rewarded = [this] { Report("rewarded"); },
            .ShowFailed = [this](std::string description) { Report("failed: " + description); },
        });
        Provider->SetImpressionDataListener([this](std::optional<IAdMediationService::ImpressionData> data) {
            // Only data without a revenue is recorded with its ad unit; anything else gives the
            // other text and fails the comparisons below.
            Report(data && !data->Revenue ? "impression " + data->AdUnit : "impression with revenue");
        });
        Provider->Init("pv-key", [this] { Report("ready"); });
    }

    void Report(std::string entry) {
        std::lock_guard lock(m_mutex);
        EXPECT_NE(std::this_thread::get_id(), MainThread) << entry << " came on the main thread";
        Reports.push_back(std::move(entry));
    }
    // Empties the list as it reads it, so each check sees only what was reported since the last
    // one.
    std::vector<std::string> TakeReports() {
        std::lock_guard lock(m_mutex);
        return std::exchange(Reports, {});
    }

    static Engine::Node* Screen() { return Engine::SceneManager::FindNode("RewardedVideoClip/Screen"); }
    // The node is missing until a clip has been built, hence the null check before asking whether
    // it is active.
    static bool ClipShown() { return Screen() && Screen()->ActiveInHierarchy(); }
    // Call only while the clip is up: the nodes on the path are used without a check.
    static std::string Countdown() {
        return Screen()->Find("Countdown/Text")->GetComponent<Engine::Text>()->GetText();
    }

    std::unique_ptr<RewardedVideoProvider> Provider;
    std::vector<std::string> Reports;

  private:
    std::mutex m_mutex;
};

TEST_F(RewardedVideoProviderTest, AVideoWatchedToTheEndEarnsItsRewardAndTheNextOneLoads) {
    Start();
    EXPECT_EQ(TakeReports(), (std::vector<std::string>{"ready"}));
    // 0.99 s is just short of the 1 s load and the next 0.02 s carries it past, so neither check
    // falls exactly on the boundary.
    Game->StepSeconds(0.99);
    EXPECT_FALSE(Provider->IsRewardedVideoAvailable());
    Game->StepSeconds(0.02);
    ASSERT_TRUE(Provider->IsRewardedVideoAvailable());

    Provider->ShowRewardedVideo();
    // Both reports are in before any frame is stepped, while the clip is checked one frame later.
    EXPECT_EQ(TakeReports(), (std::vector<std::string>{"opened", "impression rewarded_video"}));
    EXPECT_FALSE(Provider->IsRewardedVideoAvailable());
    Game->StepFrames(1);
    EXPECT_TRUE(ClipShown());
    EXPECT_EQ(Countdown(), "3");
    Game->StepSeconds(1.5);
    EXPECT_EQ(Countdown(), "2");
    // One frame and twice 1.5 s make 3.01 s, just over the 3 s clip. The reward has to be reported
    // ahead of the close.
    Game->StepSeconds(1.5);
    EXPECT_FALSE(ClipShown());
    EXPECT_EQ(TakeReports(), (std::vector<std::string>{"rewarded", "closed"}));

    Game->StepSeconds(1.01);
    EXPECT_TRUE(Provider->IsRewardedVideoAvailable());
}

TEST_F(RewardedVideoProviderTest, ClosingTheClipEarlyIsASkipAndTheAppInTheBackgroundHoldsIt) {
    Start();
    Game->StepSeconds(1.01);
    Provider->ShowRewardedVideo();
    Game->StepSeconds(1.0);
    Provider->OnApplicationPause(true);
    // With the 1 s already played this makes 3.5 s, longer than the clip, so it would have ended
    // had the countdown gone on.
    Game->StepSeconds(2.5);
    EXPECT_TRUE(ClipShown()) << "the countdown holds while the app is away";
    Provider->OnApplicationPause(false);
    // Drops the reports of the start and the opening, so the check after the tap sees the close
    // alone, with no reward.
    TakeReports();
    ASSERT_TRUE(Game->TapNode("RewardedVideoClip/Screen/BtnClose"));
    EXPECT_FALSE(ClipShown());
    EXPECT_EQ(TakeReports(), (std::vector<std::string>{"closed"}));
}

TEST_F(RewardedVideoProviderTest, LoadsFillAtTheFillRateAndNeverOffline) {
    struct Case {
        const char* Name;
        float FillRate;
        bool Online;
        // Seconds until the first video, and until the next once the first was shown; -1
        // for none within 5 s.
        double First;
        // Read only when First is positive. At a rate of 0.5 the first load fills, the second
        // comes up empty after its full second and the third fills, hence 2.0.
        double Next;
    };
    const Case cases[] = {
        {"always", 1.0f, true, 1.0, 1.0},
        {"every other load", 0.5f, true, 1.0, 2.0},
        {"never", 0.0f, true, -1, -1},
        {"offline", 1.0f, false, -1, -1},
    };
    // Steps up to 500 frames of 10 ms, which is 5 s, and gives the seconds passed when a video is
    // first available.
    const auto secondsUntilAVideo = [this] {
        for (int frame = 1; frame <= 500; ++frame) {
            Game->StepFrames(1);
            if (Provider->IsRewardedVideoAvailable())
                return frame * Game->Dt();
        }
        return -1.0;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Engine::Reachability::SetOverride(c.Online ? Engine::NetworkReachability::ReachableViaLocalAreaNetwork
                                                   : Engine::NetworkReachability::NotReachable);
        Start(c.FillRate);
        // The tolerance of 0.015 s allows a load to finish one frame early or late, but not two.
        EXPECT_NEAR(secondsUntilAVideo(), c.First, 0.015);
        if (c.First > 0) {
            Provider->ShowRewardedVideo();
            // The clip needs a frame to come up before its close button can be tapped.
            Game->StepFrames(1);
            ASSERT_TRUE(Game->TapNode("RewardedVideoClip/Screen/BtnClose"));
            EXPECT_NEAR(secondsUntilAVideo(), c.Next, 0.015);
        }
        // The provider goes first and a frame runs without it before the next case starts its own.
        Provider.reset();
        Game->StepFrames(1);
    }
}

// No time is stepped after Start, so nothing has loaded. The failure is reported during the call,
// and the frame that follows must not bring up a clip.
TEST_F(RewardedVideoProviderTest, AShowWithoutAVideoFailsFromTheProvidersThread) {
    Start();
    Provider->ShowRewardedVideo();
    EXPECT_EQ(TakeReports(), (std::vector<std::string>{"ready", "failed: no video is loaded"}));
    Game->StepFrames(1);
    EXPECT_FALSE(ClipShown());
}

} // namespace
