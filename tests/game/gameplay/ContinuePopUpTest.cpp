/*
 * Plays a run into a miss, then drives the continue offer by taps and stepped frames to check how
 * it ends: back in play, for free, for coins or for a reward video, or on the result screen. Each
 * test calls `Open` first, because the other helpers read the scene and popup pointers it sets.
 * The video tests also call `UseTestNetwork` before they tap the video button. The clock moves
 * with the frames a test steps or a tap takes, so countdown values can be compared closely or even
 * for equality.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "app/NodeLocator.h"
#include "engine/core/Json.h"
#include "engine/core/Node.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Reachability.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/core/ScriptLocalization.h"
#include "game/data/ProfileManager.h"
#include "game/gameplay/GameController.h"
#include "game/gameplay/MT_UIPopUpContinue.h"
#include "game/records/AchievementID.h"
#include "game/scenes/SceneID.h"
#include "game/scenes/UILoadingScreen.h"
#include "game/services/achievements/AchievementManager.h"
#include "game/services/ads/AdsController.h"
#include "game/services/ads/AdsManager.h"
#include "game/startup/GameBoot.h"
#include "tests/game/gameplay/GameplayScene.h"

using namespace Quillfen;
using namespace Quillfen::Purrvale;
using namespace Quillfen::Purrvale::Mewtune;
using State = GameController::GameState;
using Resolution = MT_UIPopUpContinue::Resolution;

namespace {

constexpr int RESULT = static_cast<int>(SceneID::GameResult);
constexpr const char* POPUP = "PopupLayer/Popups/MT_UI_PopUp_Continue";
constexpr const char* NOT_ENOUGH_COIN = "PopupLayer/Popups/UI_PopUp_NotEnoughCoin";

// Joins a path below the offer's root, so `In("TouchCover")` is
// `PopupLayer/Popups/MT_UI_PopUp_Continue/TouchCover`.
std::string In(const char* child) {
    return std::string(POPUP) + "/" + child;
}

// An ad network whose videos are ready when the test says so and whose shows end only when
// the test ends them.
class TestAdsController : public AdsController {
  public:
    const char* TypeName() const override { return "TestAdsController"; }
    // While this stays false the offer has to wait for a video, which is how the no-video test
    // gets its wait to run out.
    bool Loaded = false;
    int Shows = 0;
    // The callbacks of the latest show, kept for the test to call at a moment it picks, or not at
    // all.
    Action ShowSuccess;
    Action ShowFailed;
    void RequestConsentInformation(Action, ConsentCompleted) override {}
    void Initialize(const QFAdsSettings&, bool) override {}
    bool IsRewardedVideoLoaded() override { return Loaded; }
    // Neither callback is called here, so the show stays open after the call returns. A second
    // show would replace both.
    void ShowRewardedVideo(Action showSuccess, Action showFailed) override {
        ++Shows;
        ShowSuccess = std::move(showSuccess);
        ShowFailed = std::move(showFailed);
    }
};

// A run that scored a point and then let its first group fall past the cat, with the continue
// offer up. The player holds `coins`.
class ContinuePopUpTest : public ::testing::Test {
  protected:
    // Returns void because the ASSERT macros need that, and so hands the popup over through
    // `m_popUp`.
    void Open(bool firstJoin, int coins) {
        m_scene = std::make_unique<GameplayScene>(GameplayScene::EvenChart(12),
                                                  GameplayScene::Settings{.FirstJoin = firstJoin});
        ASSERT_TRUE(m_scene->IsLive());
        ProfileManager* profile = ProfileManager::Instance();
        // Earns the difference, not the whole amount, so coins the profile already holds are not
        // counted on top.
        profile->CurrencyCoinEarn(coins - profile->Coin(), "test");
        Run()->StartGame();
        Run()->UpdateScore(1);
        // Nothing eats a tile after the start, so stepping alone brings the miss.
        ASSERT_TRUE(m_scene->StepUntil(State::GameOver));
        // The offer comes up after the miss staging. The extra 0.05 s gets past that moment while
        // using up very little of the countdown, which still shows 5.
        Game().StepSeconds(GameController::MISS_STAGING_TIME + 0.05);
        Engine::Node* node = Engine::SceneManager::FindNode(POPUP);
        ASSERT_NE(node, nullptr) << "the offer opened";
        ASSERT_TRUE(node->ActiveInHierarchy());
        m_popUp = node->GetComponent<MT_UIPopUpContinue>();
        ASSERT_NE(m_popUp, nullptr);
    }

    // The network the ad manager shows videos through, in place of the real one.
    TestAdsController& UseTestNetwork() {
        // Stands in for the machine's own network state. The override outlives the scene, so
        // `TearDown` clears it.
        Engine::Reachability::SetOverride(Engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        auto* network = GameBoot::Managers()->AddComponent<TestAdsController>();
        // Adding the component has to be enough to make it the current controller, or the tap
        // would go to another network. EXPECT is used because ASSERT cannot return from a function
        // with a result.
        EXPECT_EQ(AdsManager::Instance()->CurrentAdsController(), network);
        return *network;
    }

    void TearDown() override {
        m_scene.reset();
        Engine::Reachability::ClearOverride();
    }

    GameHarness& Game() { return m_scene->Game; }
    GameController* Run() { return m_scene->Run; }
    MT_UIPopUpContinue& PopUp() { return *m_popUp; }
    // False for a node that is not found, and for one that is active itself but sits under an
    // inactive parent.
    bool Shown(const std::string& path) {
        Engine::Node* node = Engine::SceneManager::FindNode(path);
        return node && node->ActiveInHierarchy();
    }
    std::string TimeText() {
        return Engine::SceneManager::FindNode(In("Content/Panel/Timer/Time"))
            ->GetComponent<Engine::Text>()
            ->GetText();
    }
    // Steps until the run asks for the result screen; false if it has not after `seconds`.
    bool StepUntilEnded(double seconds) {
        // The check comes before the step, so a run that has already ended returns true without
        // moving a frame.
        for (double t = 0; t < seconds; t += Game().Dt()) {
            // A scene that is no longer live counts as ended too, and testing it first keeps the
            // loop from stepping on after gameplay has gone.
            if (!m_scene->IsLive() || GameplayScene::NextScene() == RESULT)
                return true;
            Game().StepFrames(1);
        }
        return false;
    }
    // The scenes the run went through after gameplay: one trip through the loading scene to
    // the result screen.
    void ExpectOneTripToTheResult() {
        // Waits at most ten seconds of stepped time, so a trip that never arrives fails the checks
        // below and does not hang.
        for (double t = 0; t < 10 && Engine::SceneManager::ActiveScene()->BuildIndex() != RESULT;
             t += Game().Dt())
            Game().StepFrames(1);
        const std::vector<int> scenes = Game().Report().Scenes;
        ASSERT_GE(scenes.size(), 3u);
        // Just the last three scenes are compared, so whatever came before gameplay does not
        // matter.
        EXPECT_EQ(std::vector<int>(scenes.end() - 3, scenes.end()), (std::vector<int>{3, 1, 4}));
        // The tail alone would accept an earlier visit, as in 3, 1, 4, 3, 1, 4. The count rejects
        // it.
        EXPECT_EQ(std::count(scenes.begin(), scenes.end(), RESULT), 1);
    }

    std::unique_ptr<GameplayScene> m_scene;
    // Not owned: the component belongs to the scene's node and is valid until `TearDown` resets
    // the scene.
    MT_UIPopUpContinue* m_popUp = nullptr;
};

TEST_F(ContinuePopUpTest, AFirstRunContinuesForFreeWithoutTheVideoOffer) {
    // 50 coins are below the price of 200, so a continue that leaves all 50 can only have been
    // free.
    Open(true, 50);
    EXPECT_FALSE(Shown(In("Content/Panel/BtnAdsGroup")));
    EXPECT_FALSE(Shown(In("Content/Panel/BtnFreeSkipAds")));
    EXPECT_TRUE(Shown(In("Content/Panel/BtnContinueCoin/Free")));
    EXPECT_FALSE(Shown(In("Content/Panel/BtnContinueCoin/Price")));
    EXPECT_EQ(TimeText(), "5");

    ASSERT_TRUE(Game().TapNode(In("Content/Panel/BtnContinueCoin")));
    EXPECT_EQ(Run()->CurrentState(), State::GameOver) << "the close animation plays first";
    Game().StepSeconds(0.3);
    EXPECT_FALSE(Shown(POPUP));
    EXPECT_EQ(Run()->CurrentState(), State::Continue);
    EXPECT_EQ(ProfileManager::Instance()->Coin(), 50);

    Run()->StartGame();
    EXPECT_EQ(Run()->CurrentState(), State::Playing) << "the next touch resumes";
}

TEST_F(ContinuePopUpTest, ExactlyThePriceContinuesAndOnceCommittedNothingElseEndsTheOffer) {
    Open(false, MT_UIPopUpContinue::DEFAULT_CONTINUE_PRICE);
    EXPECT_TRUE(Shown(In("Content/Panel/BtnAdsGroup")));
    EXPECT_EQ(Engine::SceneManager::FindNode(In("Content/Panel/BtnContinueCoin/Price/Amount"))
                  ->GetComponent<Engine::Text>()
                  ->GetText(),
              "200");
    // The position is taken while the button is still uncovered. The later tap goes to these bare
    // coordinates, whatever lies on top by then.
    const std::optional<Engine::Vec2> noThanks = [&] {
        std::string error;
        return Game().App().Nodes().ScreenCentreOf(In("Content/BtnNothank"), error);
    }();
    ASSERT_TRUE(noThanks);

    auto* barCoins =
        Engine::SceneManager::FindNode(In("UIUserInformation/Coin/Value"))->GetComponent<Engine::Text>();
    EXPECT_EQ(barCoins->GetText(), "200");

    ASSERT_TRUE(Game().TapNode(In("Content/Panel/BtnContinueCoin")));
    // The profile pays at the tap, while the bar's text reaches 0 only later, as the checks below
    // show.
    EXPECT_EQ(ProfileManager::Instance()->Coin(), 0);
    EXPECT_EQ(PopUp().GetResolution(), Resolution::Continue);
    EXPECT_TRUE(Shown(In("TouchCover")));
    const float left = PopUp().CountdownTime();
    // A tap on no-thanks while the payment and the close animation play changes nothing.
    Game().Tap(*noThanks);
    // Exact equality holds only if the countdown is not touched at all: even one frame's decrease
    // would fail.
    EXPECT_EQ(PopUp().CountdownTime(), left) << "the countdown stopped";
    // The two steps bracket the resume: not yet after 0.4 s, done by 1.0 s. The free continue
    // needs just 0.3 s, having no payment to count.
    Game().StepSeconds(0.4);
    EXPECT_EQ(Run()->CurrentState(), State::GameOver) << "the bar counts the payment first";
    Game().StepSeconds(0.6);
    EXPECT_EQ(barCoins->GetText(), "0");
    EXPECT_EQ(Run()->CurrentState(), State::Continue);
    EXPECT_NE(GameplayScene::NextScene(), RESULT);
    EXPECT_EQ(ProfileManager::Instance()->Coin(), 0);
    // The committed continue counts once towards the revive goals.
    for (const char* property : {AchievementID::REVIVE, AchievementID::DAILY_REVIVE})
        EXPECT_EQ(AchievementManager::Instance()->GetPropertyValue(property), 1) << property;
}

TEST_F(ContinuePopUpTest, OneCoinShortOpensTheNotEnoughCoinsBoardOverTheOfferAndSpendsNothing) {
    // 199 coins, the closest balance that must be refused.
    Open(false, MT_UIPopUpContinue::DEFAULT_CONTINUE_PRICE - 1);
    ASSERT_TRUE(Game().TapNode(In("Content/Panel/BtnContinueCoin")));
    EXPECT_EQ(ProfileManager::Instance()->Coin(), MT_UIPopUpContinue::DEFAULT_CONTINUE_PRICE - 1);
    ASSERT_TRUE(Shown(NOT_ENOUGH_COIN)) << "drawn over the offer, among the ordinary popups";
    EXPECT_EQ(Engine::SceneManager::FindNode(std::string(NOT_ENOUGH_COIN) + "/Board/Message")
                  ->GetComponent<Engine::Text>()
                  ->GetText(),
              ScriptLocalization::NOT_ENOUGH_COIN());
    EXPECT_TRUE(Shown(POPUP));
    EXPECT_EQ(PopUp().GetResolution(), Resolution::None);

    // The countdown goes on behind the board, which closes with its button.
    const float left = PopUp().CountdownTime();
    Game().StepSeconds(0.5);
    EXPECT_LT(PopUp().CountdownTime(), left);
    ASSERT_TRUE(Game().TapNode(std::string(NOT_ENOUGH_COIN) + "/Board/BtnOk"));
    EXPECT_FALSE(Shown(NOT_ENOUGH_COIN));
    EXPECT_TRUE(Shown(POPUP));
    // Part of the countdown has already run behind the board, so its full length is time enough
    // for the rest.
    EXPECT_TRUE(StepUntilEnded(MT_UIPopUpContinue::TIME_CLOSE));
    EXPECT_EQ(ProfileManager::Instance()->Coin(), MT_UIPopUpContinue::DEFAULT_CONTINUE_PRICE - 1);
}

TEST_F(ContinuePopUpTest, NoThanksTappedTwiceEndsTheRunOnce) {
    Open(false, 0);
    std::string error;
    const std::optional<Engine::Vec2> noThanks =
        Game().App().Nodes().ScreenCentreOf(In("Content/BtnNothank"), error);
    ASSERT_TRUE(noThanks) << error;
    Game().Tap(*noThanks);
    EXPECT_FALSE(Shown(POPUP)) << "closed at once";
    EXPECT_EQ(GameplayScene::NextScene(), RESULT);
    // Lands where the button was, after the result screen has been asked for but before the run
    // has got there, when a second request could still slip in.
    Game().Tap(*noThanks);
    ExpectOneTripToTheResult();
    EXPECT_EQ(AchievementManager::Instance()->GetPropertyValue(AchievementID::REVIVE), 0);
}

TEST_F(ContinuePopUpTest, EachTapOutsideThePanelTakesASecondOffTheCountdown) {
    Open(false, 0);
    const double dt = Game().Dt();
    float before = PopUp().CountdownTime();
    ASSERT_TRUE(Game().TapNode(In("Content/Panel/Title")));
    // A tap takes two frames, and inside the panel those frames are all it costs.
    EXPECT_NEAR(PopUp().CountdownTime(), before - 2 * dt, 1e-4) << "the panel is not outside";

    before = PopUp().CountdownTime();
    for (int i = 0; i < 3; ++i)
        Game().Tap({20, 20});
    // Three taps cost a second each plus two frames each, so 3.1 s at 60 frames a second. The
    // tolerance is far below one frame, so a single frame too many would show.
    EXPECT_NEAR(PopUp().CountdownTime(), before - 3 - 6 * dt, 1e-4);
    EXPECT_EQ(TimeText(), "2");
}

TEST_F(ContinuePopUpTest, TheCountdownIsFrozenWhileAVideoLoadsAndResumesWithTheNoVideoNotice) {
    Open(false, 0);
    UseTestNetwork();
    Game().StepSeconds(0.5);
    ASSERT_TRUE(Game().TapNode(In("Content/Panel/BtnAdsGroup")));
    EXPECT_TRUE(UILoadingScreen::Instance()->IsLoading());
    const float frozen = PopUp().CountdownTime();
    const std::string shown = TimeText();
    // Together with the 0.4 s below this brackets the wait for a video: still on after 5.0 s,
    // given up by 5.4 s. Unfrozen, the countdown would have run out meanwhile.
    Game().StepSeconds(5.0);
    EXPECT_EQ(PopUp().CountdownTime(), frozen);
    EXPECT_EQ(TimeText(), shown);
    EXPECT_TRUE(PopUp().IsViewingAds());

    // No video came within the wait: the notice fades in, and the countdown runs again.
    Game().StepSeconds(0.4);
    EXPECT_FALSE(UILoadingScreen::Instance()->IsLoading());
    EXPECT_FALSE(PopUp().IsViewingAds());
    EXPECT_LT(PopUp().CountdownTime(), frozen);
    auto* notice =
        Engine::SceneManager::FindNode(In("Content/Panel/NotifyAds"))->GetComponent<Engine::CanvasGroup>();
    EXPECT_GT(notice->Alpha(), 0.0f);
    EXPECT_FALSE(Shown("PopupLayer/Popups/UI_PopUp_Notification")) << "the popup tells the player itself";
    EXPECT_TRUE(StepUntilEnded(MT_UIPopUpContinue::TIME_CLOSE));
}

TEST_F(ContinuePopUpTest, AVideoThatNeverReportsBackTimesOutAndItsLateRewardIsIgnored) {
    Open(false, 0);
    TestAdsController& network = UseTestNetwork();
    network.Loaded = true;
    constexpr double TIME_OUT = 3;
    // The time-out is set by field name, and the result is asserted so that a renamed field fails
    // here and not as a puzzling timing error below.
    ASSERT_EQ(Engine::SetField(*AdsManager::Instance(), "m_rewardedShowTimeOut", TIME_OUT),
              Engine::FieldSetResult::Set);
    ASSERT_TRUE(Game().TapNode(In("Content/Panel/BtnAdsGroup")));
    ASSERT_EQ(network.Shows, 1);
    // A copy of the callback, to be called once the show has been given up.
    const AdsController::Action lateReward = network.ShowSuccess;
    const float frozen = PopUp().CountdownTime();
    // 2.5 s is inside the 3 s time-out, and the 0.6 s that follows makes 3.1 s, just past it.
    Game().StepSeconds(TIME_OUT - 0.5);
    EXPECT_EQ(PopUp().CountdownTime(), frozen);

    Game().StepSeconds(0.6);
    EXPECT_FALSE(PopUp().IsViewingAds());
    EXPECT_FALSE(UILoadingScreen::Instance()->IsLoading());
    EXPECT_LT(PopUp().CountdownTime(), frozen) << "the countdown runs again";
    lateReward();
    // Two frames give a reaction put off to a later update the chance to show itself.
    Game().StepFrames(2);
    EXPECT_EQ(PopUp().GetResolution(), Resolution::None);
    EXPECT_TRUE(StepUntilEnded(MT_UIPopUpContinue::TIME_CLOSE));
}

TEST_F(ContinuePopUpTest, AnEarnedRewardContinues) {
    Open(false, 0);
    TestAdsController& network = UseTestNetwork();
    network.Loaded = true;
    ASSERT_TRUE(Game().TapNode(In("Content/Panel/BtnAdsGroup")));
    // With no coins held, only this reward can bring the continue. The step after it covers the
    // close animation.
    network.ShowSuccess();
    Game().StepSeconds(0.3);
    EXPECT_EQ(Run()->CurrentState(), State::Continue);
    EXPECT_FALSE(UILoadingScreen::Instance()->IsLoading());
}

TEST_F(ContinuePopUpTest, TheCountdownRunningOutEndsTheRunOnce) {
    Open(true, 0);
    Game().StepSeconds(3.0);
    EXPECT_EQ(TimeText(), "2");
    // 3.0 s have gone and the timer shows 2, so 2.5 s more is enough for the offer to run out.
    ASSERT_TRUE(StepUntilEnded(2.5));
    ExpectOneTripToTheResult();
    EXPECT_EQ(Game().Report().Ended, "lost");
}

} // namespace
