/*
 * Drives the review manager through a fake store that keeps each callback instead of answering, so
 * a test decides when the store replies and with what. The fixture hands the fake to the manager
 * and collects the logged events as text. A test then starts a request, steps frames, answers the
 * held callbacks in order, the request before the launch, and compares the log.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/data/GameManager.h"
#include "game/services/review/AppReviewManager.h"
#include "tests/support/GameHarness.h"

namespace Quillfen::Purrvale {
namespace {

// A store whose answers the test gives, a frame or more after they were asked for.
class FakeReviewService : public IReviewService {
  public:
    // Empty until the manager asks, so its truth value tells a test whether the request has
    // arrived.
    std::function<void(bool, int)> PendingRequest;
    std::function<void(bool)> PendingLaunch;
    int Launches = 0;
    void RequestReviewFlow(std::function<void(bool ok, int ticket)> onAnswer) override {
        PendingRequest = std::move(onAnswer);
    }
    void LaunchReviewFlow(int, std::function<void(bool ok)> onFinished) override {
        ++Launches;
        PendingLaunch = std::move(onFinished);
    }
};

class AppReviewManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Game.StepFrames(1);
        GameManager::Instance()->LogEvent = [this](std::string_view name, std::string_view,
                                                   std::string_view value) {
            // An event with a value is kept as name=value and one without as the bare name.
            Logged.push_back(std::string(name) + (value.empty() ? "" : "=" + std::string(value)));
        };
        auto service = std::make_unique<FakeReviewService>();
        // The raw pointer has to be taken before the move, which leaves `service` null.
        Store = service.get();
        AppReviewManager::Instance()->SetReviewService(std::move(service));
    }

    GameHarness Game{{.Game = true, .Options = [](CommandLineOptions& o) { o.Offline = true; }}};
    FakeReviewService* Store = nullptr;
    std::vector<std::string> Logged;
};

TEST_F(AppReviewManagerTest, ATicketLaunchesTheFlowAndItsOutcomeIsLogged) {
    // The second pass also shows that a finished flow, here a successful one, leaves the manager
    // able to start again.
    for (const bool flowOk : {true, false}) {
        Logged.clear();
        AppReviewManager::Instance()->StartRequestReview();
        Game.StepFrames(2);
        ASSERT_TRUE(Store->PendingRequest);
        EXPECT_EQ(Logged, (std::vector<std::string>{"app_review_start"}));
        // A second request while one is open starts nothing.
        AppReviewManager::Instance()->StartRequestReview();
        // The exchange empties the slot before the callback runs, so the check in the next pass
        // cannot succeed on a callback left from this one.
        std::exchange(Store->PendingRequest, nullptr)(true, 7);
        Game.StepFrames(2);
        ASSERT_TRUE(Store->PendingLaunch);
        std::exchange(Store->PendingLaunch, nullptr)(flowOk);
        Game.StepFrames(2);
        EXPECT_EQ(Logged, (std::vector<std::string>{"app_review_start", flowOk ? "app_review_finish=success"
                                                                               : "app_review_finish=fail"}));
        EXPECT_FALSE(AppReviewManager::Instance()->IsRequesting());
    }
    EXPECT_EQ(Store->Launches, 2);
}

TEST_F(AppReviewManagerTest, WithoutAReviewServiceOnlyTheStartIsLogged) {
    AppReviewManager::Instance()->StartRequestReview();
    Game.StepFrames(1);
    // Had the request not arrived within that one frame, calling the empty function would throw
    // std::bad_function_call and fail the test.
    std::exchange(Store->PendingRequest, nullptr)(false, 0);
    Game.StepFrames(3);
    EXPECT_EQ(Store->Launches, 0);
    EXPECT_EQ(Logged, (std::vector<std::string>{"app_review_start"}));
    EXPECT_FALSE(AppReviewManager::Instance()->IsRequesting()) << "a later request may try again";
}

} // namespace
} // namespace Quillfen::Purrvale
