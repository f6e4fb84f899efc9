/*
 * Supplies the fixture and fakes for testing ad code whose services call back from other threads.
 * The fakes store the listeners they are given and call them on a short-lived thread that is
 * joined at once, so a report has been delivered, though not necessarily handled, when the fake's
 * method returns. The fixture hands both fakes to a controller, keeps plain pointers to steer
 * them, and records the controller's notifications in Log. Handling a report takes a stepped
 * frame, and StepToMs steps frames while keeping NowMs in line with them.
 */
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Node.h"
#include "game/services/ads/IAdMediationService.h"
#include "game/services/ads/IConsentFormService.h"
#include "game/services/ads/MediationAdsController.h"
#include "game/startup/GameBoot.h"
#include "tests/support/GameHarness.h"

namespace AdsTesting {

// Calls from a thread of its own, as the services do, and waits for the call to end.
inline void FromServiceThread(const std::function<void()>& call) {
    // An empty function is skipped, since calling it would throw on the new thread and end the
    // process. Joining means the test and the call never touch the fakes at the same time, but
    // also that a call waiting for the main thread would hang.
    if (call)
        std::thread(call).join();
}

// A mediation service the test drives: every report it makes comes from another thread.
class FakeMediation : public Quillfen::IAdMediationService {
  public:
    RewardedVideoListener Listener;
    ImpressionDataListener Impressions;
    std::optional<bool> Consent;
    std::string AppKey;
    // Init only stores this, so the test decides when the start completes, or whether it does.
    std::function<void()> InitCompleted;
    bool Available = true;
    int Shows = 0;
    std::vector<bool> PauseNotices;

    void SetConsent(bool hasUserConsent) override { Consent = hasUserConsent; }
    void SetRewardedVideoListener(RewardedVideoListener listener) override { Listener = std::move(listener); }
    void SetImpressionDataListener(ImpressionDataListener listener) override {
        Impressions = std::move(listener);
    }
    void Init(std::string_view appKey, std::function<void()> initCompleted) override {
        AppKey = appKey;
        InitCompleted = std::move(initCompleted);
    }
    bool IsRewardedVideoAvailable() const override { return Available; }
    void ShowRewardedVideo() override { ++Shows; }
    void OnApplicationPause(bool isPaused) override { PauseNotices.push_back(isPaused); }

    void Opened() { FromServiceThread(Listener.Opened); }
    void Closed() { FromServiceThread(Listener.Closed); }
    void Rewarded() { FromServiceThread(Listener.Rewarded); }
    // The lambda is never empty, so the check in FromServiceThread does not cover a missing
    // listener: it must be set before this is called. The same holds for Impression.
    void ShowFailed(std::string description) {
        FromServiceThread([this, description] { Listener.ShowFailed(description); });
    }
    void Impression(std::optional<ImpressionData> data) {
        FromServiceThread([this, data] { Impressions(data); });
    }
};

// A consent form service answering as the test set it up; its form is answered (or
// dismissed unanswered) as soon as it is shown.
class FakeConsent : public Quillfen::IConsentFormService {
  public:
    Quillfen::ConsentStatus Status = Quillfen::ConsentStatus::NotRequired;
    bool Given = false;
    std::optional<std::string> UpdateError;
    std::optional<std::string> LoadError;
    std::optional<bool> Answer;
    int FormLoads = 0;
    int FormShows = 0;

    // The completion runs before this returns, so the caller must be ready for its answer during
    // the call. LoadForm and ShowForm behave alike.
    void RequestConsentInfoUpdate(Completion completed) override {
        FromServiceThread([completed, this] { completed(UpdateError); });
    }
    Quillfen::ConsentStatus GetConsentStatus() const override { return Status; }
    bool IsConsentGiven() const override { return Given; }
    void LoadForm(Completion loaded) override {
        ++FormLoads;
        FromServiceThread([loaded, this] { loaded(LoadError); });
    }
    void ShowForm(Completion dismissed) override {
        ++FormShows;
        // Status and consent change before the dismissal is reported, so a caller reading them in
        // its callback sees the player's choice. Without an answer both keep their values.
        if (Answer) {
            Status = Quillfen::ConsentStatus::Obtained;
            Given = *Answer;
        }
        FromServiceThread([dismissed] { dismissed(std::nullopt); });
    }
};

// The managers booted headless (for the main-thread dispatcher) with a 10 ms frame step, and
// a mediation controller over the two fakes, whose notifications and show outcomes are
// written to Log in order ("show", "closed", "success", "failed:skip" …) along with the
// time each outcome came, in ms of the frame clock.
class MediationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The step of 0.01 s has to match the 10 ms that StepToMs adds per frame, or the recorded
        // times drift from the frame clock.
        Game = std::make_unique<Quillfen::GameHarness>(
            Quillfen::HarnessSettings{.Dt = 0.01, .Boot = [](Quillfen::Application&, std::string& error) {
                                          Engine::AudioEngine::Init(Engine::AudioMode::Headless);
                                          return Quillfen::GameBoot::Boot(error);
                                      }});
        Controller = MakeController();
    }

    void TearDown() override {
        Game.reset();
        Engine::AudioEngine::Shutdown();
    }

    // Each call points Mediation and Consent at new fakes but leaves Controller alone, so a test
    // making a second controller must use the returned pointer. The hooks of all controllers write
    // to the same Log.
    Quillfen::MediationAdsController* MakeController() {
        auto mediation = std::make_unique<FakeMediation>();
        auto consent = std::make_unique<FakeConsent>();
        // Taken before the moves below, which pass ownership on; these pointers must not be
        // deleted and last only as long as the fakes do.
        Mediation = mediation.get();
        Consent = consent.get();
        auto* controller = Engine::Node::Create("Ads")->AddComponent<Quillfen::MediationAdsController>(
            std::move(mediation), std::move(consent));
        controller->OnRewardedShow = [this] { Note("show"); };
        controller->OnRewardedClosed = [this] { Note("closed"); };
        controller->OnRewardedShowFinish = [this] { Note("finish"); };
        controller->OnRewardedShowFailed = [this](std::string_view reason) {
            Note("failed:" + std::string(reason));
        };
        controller->OnRewardedPaid = [this](double revenue) { Note("paid:" + std::to_string(revenue)); };
        controller->OnAdImpression = [this](std::string_view platform, std::string_view source,
                                            std::string_view unit, std::string_view format, double revenue,
                                            std::string_view currency) {
            Note("impression:" + std::string(platform) + "/" + std::string(source) + "/" + std::string(unit) +
                 "/" + std::string(format) + "/" + std::to_string(revenue) + "/" + std::string(currency));
        };
        controller->OnPaidMMP = [this](std::string_view network, double revenue, std::string_view currency) {
            Note("mmp:" + std::string(network) + "/" + std::to_string(revenue) + "/" + std::string(currency));
        };
        return controller;
    }

    // Log has no lock because entries are expected on the main thread alone; an entry from
    // elsewhere fails the test and is named in the message.
    void Note(std::string entry) {
        EXPECT_EQ(std::this_thread::get_id(), MainThread) << entry << " ran off the main thread";
        Log.push_back(std::move(entry));
    }

    // ResolvedAtMs keeps the time of the latest outcome only, so a repeated outcome is noticed
    // through Log.
    void Show() {
        Controller->ShowRewardedVideo(
            [this] {
                Note("success");
                ResolvedAtMs = NowMs;
            },
            [this] {
                Note("failure");
                ResolvedAtMs = NowMs;
            });
    }

    // Steps the frame clock to `ms` after the test's start.
    void StepToMs(int ms) {
        // The time moves before the frame runs, so a callback inside the frame reads the time at
        // its end: a close made at 40 and handled in the next frame is noted at 50. A target
        // between frames rounds up, 25 to 30, and one already reached steps nothing.
        while (NowMs < ms) {
            NowMs += 10;
            Game->StepFrames(1);
        }
    }

    std::unique_ptr<Quillfen::GameHarness> Game;
    Quillfen::MediationAdsController* Controller = nullptr;
    FakeMediation* Mediation = nullptr;
    FakeConsent* Consent = nullptr;
    std::vector<std::string> Log;
    // Moves only in StepToMs; frames stepped directly on Game are not counted.
    int NowMs = 0;
    // Stays -1 until a show has an outcome.
    int ResolvedAtMs = -1;
    // Taken when the fixture is constructed, on the thread that runs the test.
    const std::thread::id MainThread = std::this_thread::get_id();
};

} // namespace AdsTesting
