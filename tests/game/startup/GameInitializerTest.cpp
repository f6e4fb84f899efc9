/*
 * Starts the game headless and checks what a launch does between the start scene and the scene it
 * leads to: the scenes passed, the progress shown, the waits for remote settings and consent, and
 * the song chosen. Launch boots a harness, lets a test change preferences or components before the
 * first frame, and samples the bar as frames are drawn. The tests then step frames until a scene
 * is active and compare what was recorded. A second fixture puts the variant without a bar into a
 * start scene of its own, and the last test checks the consent date rule without any launch.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/SceneManager.h"
#include "engine/io/PrefsStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/ScriptLocalization.h"
#include "game/data/GameManager.h"
#include "game/data/QFGameConfig.h"
#include "game/data/QFPrefsDefine.h"
#include "game/data/RemoteSettingsService.h"
#include "game/scenes/SceneID.h"
#include "game/services/ads/AdsManager.h"
#include "game/services/ads/ConsentFormService.h"
#include "game/startup/GameBoot.h"
#include "game/startup/LoadingBar.h"
#include "game/startup/QF_GameInitializer.h"
#include "tests/game/services/ads/AdsTest.h"
#include "tests/support/ContentHost.h"
#include "tests/support/GameHarness.h"

using namespace Quillfen;
using namespace Quillfen::Purrvale;

namespace {

// Kept as int because scenes are compared by build index, and the harness report is compared with
// lists of these values.
constexpr int SPLASH = static_cast<int>(SceneID::SplashScreen);
constexpr int LOADING = static_cast<int>(SceneID::LoadingScene);
constexpr int MENU = static_cast<int>(SceneID::MenuHome);
constexpr int GAMEPLAY = static_cast<int>(SceneID::MainGame);
constexpr const char* CONSENT_FORM = "PopupLayer/Popups/UI_PopUp_Consent";

int ActiveScene() {
    return Engine::SceneManager::ActiveScene()->BuildIndex();
}
// A missing node counts as hidden, so a popup that was never created and one that was closed read
// the same.
bool IsShown(const char* path) {
    const Engine::Node* node = Engine::SceneManager::FindNode(path);
    return node && node->ActiveInHierarchy();
}
Engine::PrefsStore& Prefs() {
    return Engine::PrefsStore::Instance();
}

struct LaunchSettings {
    std::string Country = "us";
    bool Offline = true;
    // Online, where the remote settings are asked for; a host that refuses every
    // connection when empty.
    std::string ContentUrl{};
    // Runs once the managers exist, before the first frame.
    std::function<void()> BeforeFirstFrame{};
};

// A player's launch, headless with 50 ms frames, from the start scene; an empty scene stands
// in for gameplay. The start scene's bar text is recorded each time a new one is drawn.
class GameInitializerTest : public ::testing::Test {
  protected:
    // Some tests call this between launches, so it has to bear being run again: by the fixture's
    // own last call the token is 0 and Game is null. The draw system goes first because it
    // captures the fixture and looks up scene nodes.
    void TearDown() override {
        if (m_drawToken)
            Engine::FrameLoop::RemoveSystem(Engine::FramePhase::Render, std::exchange(m_drawToken, 0));
        Game.reset();
        Engine::AudioEngine::Shutdown();
    }

    // The harness callbacks capture `settings` by reference, so they are valid only until this
    // method returns and must not be kept for later frames.
    void Launch(LaunchSettings settings = {}) {
        Game = std::make_unique<GameHarness>(HarnessSettings{
            .Dt = 0.05,
            .Game = true,
            .Launch = true,
            .Options =
                [&settings](CommandLineOptions& o) {
                    o.Offline = settings.Offline;
                    o.Country = settings.Country;
                    if (!settings.Offline)
                        o.ContentUrls = {settings.ContentUrl.empty() ? ContentHost::ClosedUrl()
                                                                     : settings.ContentUrl};
                },
            .Boot =
                [&settings](Application&, std::string&) {
                    Engine::SceneManager::Register(GAMEPLAY, {"MainGame", {}, [](Engine::Scene&) {}});
                    if (settings.BeforeFirstFrame)
                        settings.BeforeFirstFrame();
                    return true;
                }});
        // One test may launch several times with the same fixture, so the records start over with
        // each launch.
        DrawnPercents.clear();
        Statuses.clear();
        LabelsOffTheBar = 0;
        m_drawToken = Engine::FrameLoop::AddSystem(Engine::FramePhase::Render, [this] {
            const Engine::Node* node = Engine::SceneManager::FindNode("Canvas/Loading/Percent");
            const Engine::Node* fill = Engine::SceneManager::FindNode("Canvas/Loading/BarFill");
            const Engine::Node* status = Engine::SceneManager::FindNode("Canvas/Loading/Status");
            // Past the start scene, or before its nodes exist, nothing is sampled. The records
            // therefore keep the last values of the start scene, which the tests read after the
            // launch has moved on.
            if (ActiveScene() != SPLASH || !node || !fill || !status)
                return;
            const std::string& text = node->GetComponent<Engine::Text>()->GetText();
            // Only changes are stored, so 15%, 15%, 50% leaves two entries. The comparison is with
            // the last entry alone: a lower value that came back later would be stored again and
            // show up as a bar that went back.
            if (DrawnPercents.empty() || DrawnPercents.back() != text)
                DrawnPercents.push_back(text);
            const float shown = fill->GetComponent<Engine::Image>()->FillAmount();
            // Label and fill are read in the same frame. Mismatches are only counted here, and
            // ExpectTheBarClimbsFromTo reports them once for the whole launch.
            if (text != std::to_string(LoadingBar::Percent(shown)) + "%")
                ++LabelsOffTheBar;
            const std::string& said = status->GetComponent<Engine::Text>()->GetText();
            if (Statuses.empty() || Statuses.back() != said)
                Statuses.push_back(said);
        });
    }

    // Seconds until that scene is active; -1 when it is not within `limit`.
    double SecondsUntil(int scene, double limit = 12.0) {
        // The scene is checked before each step, so one that is already active gives 0. Callers
        // that expect a real wait therefore ask for more than 0, which also rejects the -1 of a
        // timeout. A scene reached by the third 50 ms frame gives about 0.15.
        for (double seconds = 0; seconds <= limit; seconds += Game->Dt()) {
            if (ActiveScene() == scene)
                return seconds;
            Game->StepFrames(1);
        }
        return -1;
    }

    // Needs a live Game for its data folder, so call it before TearDown.
    std::vector<std::string> AnalyticsEvents() const {
        return AdsTesting::Names(Game->DataFolder() / "analytics.sqlite",
                                 "SELECT name FROM events ORDER BY id");
    }

    // Each drawn frame's percentage is checked against its bar: the bar must read what it shows.
    void ExpectTheBarClimbsFromTo(const std::string& first, const std::string& final) const {
        EXPECT_EQ(LabelsOffTheBar, 0) << "a frame's label did not read what its bar showed";
        // Guards front() and back() below; a failure here leaves this helper but not the test that
        // called it.
        ASSERT_FALSE(DrawnPercents.empty());
        int last = -1;
        for (const std::string& text : DrawnPercents) {
            // stoi stops at the percent sign, so "15%" reads as 15.
            const int percent = std::stoi(text);
            EXPECT_GE(percent, last) << text << " after " << last << "%: the bar went back";
            last = percent;
        }
        EXPECT_EQ(DrawnPercents.front(), first);
        EXPECT_EQ(DrawnPercents.back(), final);
    }

    std::unique_ptr<GameHarness> Game;
    std::vector<std::string> DrawnPercents;
    // The status line under the bar each time it changed.
    std::vector<std::string> Statuses;
    int LabelsOffTheBar = 0;

  private:
    // Zero means that no draw system is registered, which TearDown relies on.
    Engine::FrameLoop::SystemToken m_drawToken = 0;
};

TEST_F(GameInitializerTest, AFreshInstallShowsItsBarStepsAsksForConsentAndPlaysTheFirstSong) {
    Launch();
    ASSERT_EQ(ActiveScene(), SPLASH);
    ASSERT_GT(SecondsUntil(GAMEPLAY), 0);
    EXPECT_EQ(Game->Report().Scenes, (std::vector{SPLASH, LOADING, GAMEPLAY}));
    EXPECT_EQ(GameManager::Instance()->CurrentSong->ID, 100001);
    ExpectTheBarClimbsFromTo("15%", "100%");

    // The first launch leaves this flag behind; other tests set it to 1 beforehand to get a later
    // launch.
    EXPECT_EQ(Prefs().GetInt(QFPrefsDefine::FIRST_TIME_JOIN_GAME, 0), 1);
    AdsManager* ads = AdsManager::Instance();
    EXPECT_TRUE(ads->IsConsentCompleted());
    EXPECT_TRUE(ads->IsInitSDKSuccess()) << "the network started with the consent step's outcome";
    // The default of -1 keeps an outcome that was never stored apart from a stored 0.
    EXPECT_EQ(Prefs().GetInt(QFPrefsDefine::USER_ADS_CONSENT, -1), 1) << "none is needed in the US";
    const std::vector<std::string> events = AnalyticsEvents();
    EXPECT_EQ(std::ranges::count(events, "game_open"), 1);
    EXPECT_EQ(std::ranges::count(events, "first_game_open"), 1);
    EXPECT_EQ(AdsTesting::Names(Game->DataFolder() / "analytics.sqlite",
                                "SELECT value FROM event_parameters WHERE event = 'game_open' AND name = "
                                "'accumulated_count'"),
              std::vector<std::string>{"0"});
}

TEST_F(GameInitializerTest, ALaterLaunchPlaysTheLastChosenSong) {
    Launch({.BeforeFirstFrame = [] {
        // The flag makes this a later launch. The saved song differs from 100001, the one a fresh
        // install plays, so the check below cannot pass by falling back to the first song.
        Prefs().SetInt(QFPrefsDefine::FIRST_TIME_JOIN_GAME, 1);
        QFPrefsDefine::SetLastSongIDSaved(MusicGameID::Mewtune, 100002);
    }});
    ASSERT_GT(SecondsUntil(GAMEPLAY), 0);
    EXPECT_EQ(GameManager::Instance()->CurrentSong->ID, 100002);
    ExpectTheBarClimbsFromTo("15%", "100%");
    EXPECT_EQ(std::ranges::count(AnalyticsEvents(), "first_game_open"), 0);
}

TEST_F(GameInitializerTest, RemoteSettingsAreWaitedForUpToFiveSecondsAndNotOnceTheHostRefuses) {
    // A host that takes the connection and then says nothing.
    ContentHost silent;
    // The stall of 6 s outlasts the five-second limit, so it is the limit that ends the wait and
    // not a late answer.
    silent.Serve(RemoteSettingsService::DOCUMENT_NAME,
                 ContentHost::File::Stalled("{}", std::chrono::seconds(6)));
    // An empty Url selects the host that refuses connections. AtLeast and AtMost bound the seconds
    // from the first step to the loading scene.
    struct Case {
        const char* Name;
        bool Wait;
        std::string Url;
        double AtLeast;
        double AtMost;
    };
    // The waiting case allows 0.2 to 0.9 s on top of the five seconds for the other steps of the
    // start. The other two must finish within 0.9 s altogether, so neither a refusal nor a fetch
    // nobody waits for may cost the full wait.
    const Case cases[] = {
        {"a silent host, waited for", true, silent.BaseUrl(), 5.2, 5.9},
        {"a host that refuses", true, "", 0.0, 0.9},
        {"not waited for", false, silent.BaseUrl(), 0.0, 0.9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Launch({.Offline = false, .ContentUrl = c.Url, .BeforeFirstFrame = [&c] {
                    QFGameConfig::Instance()->IsWaitRemoteConfigLoaded = c.Wait;
                }});
        const double seconds = SecondsUntil(LOADING);
        // A launch that never gets there yields -1, which fails even the cases whose lower bound
        // is 0.
        EXPECT_GE(seconds, c.AtLeast);
        EXPECT_LE(seconds, c.AtMost);
        // Only the silent host that is waited for has a lower bound above one second, so this
        // picks that case.
        if (c.AtLeast > 1.0) {
            // The bar moved through the wait and the player was told what it was for.
            EXPECT_GT(DrawnPercents.size(), 8u);
            EXPECT_NE(std::ranges::find(Statuses, ScriptLocalization::WAITING_FOR_CONTENT_HOST()),
                      Statuses.end());
        }
        ExpectTheBarClimbsFromTo("15%", "100%");
        EXPECT_EQ(Statuses.back(), "") << "nothing is said once the start goes on";
        // The old launch has to be gone before the next pass: Launch builds the new harness before
        // it assigns it to Game, so without this call two harnesses would exist at once.
        TearDown();
    }
}

TEST_F(GameInitializerTest, WhereConsentIsNeededTheStartWaitsForTheAnswerAndStoresIt) {
    // AnsweredBefore is -1 for no stored answer, otherwise the value stored before the first
    // frame. A null Button means that nobody taps anything, so the start has to go on by itself.
    struct Case {
        const char* Name;
        const char* Button;
        int AnsweredBefore;
        int Consent;
    };
    const Case cases[] = {
        {"agreed", "Board/BtnAgree", -1, 1},
        {"declined", "Board/BtnDecline", -1, 0},
        {"answered at an earlier launch", nullptr, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Launch({.Country = "fr", .BeforeFirstFrame = [&c] {
                    if (c.AnsweredBefore >= 0)
                        Prefs().SetInt(ConsentFormService::CONSENT_ANSWER, c.AnsweredBefore);
                }});
        if (c.Button) {
            // Twelve seconds go past the ten that a consent step without a form is given, so a
            // start that still waits shows that the limit does not apply while the form is up.
            Game->StepSeconds(12.0);
            EXPECT_TRUE(IsShown(CONSENT_FORM));
            EXPECT_EQ(ActiveScene(), SPLASH) << "no time limit while the form is up";
            ASSERT_TRUE(Game->TapNode(std::string(CONSENT_FORM) + "/" + c.Button));
            EXPECT_FALSE(IsShown(CONSENT_FORM));
        }
        // Once the answer is known, the loading scene must follow within a second; a timeout gives
        // -1 and fails.
        EXPECT_GT(SecondsUntil(LOADING, 1.0), 0);
        // The outcome is stored under two keys, and both must agree. CONSENT_ANSWER is the one
        // that spares the player the question at a later launch. The default of -1 matters for the
        // declined case, where a missing entry would otherwise look like the stored 0.
        EXPECT_EQ(Prefs().GetInt(QFPrefsDefine::USER_ADS_CONSENT, -1), c.Consent);
        EXPECT_EQ(Prefs().GetInt(ConsentFormService::CONSENT_ANSWER, -1), c.Consent);
        TearDown();
    }
}

TEST_F(GameInitializerTest, AConsentStepThatNeverEndsHoldsTheStartForTenSecondsUnlessItsFormIsUp) {
    struct Case {
        const char* Name;
        bool FormUp;
    };
    for (const Case& c : {Case{"no form", false}, Case{"a form on screen", true}}) {
        SCOPED_TRACE(c.Name);
        // Filled in during boot, so it can be used once Launch has returned. The component sits on
        // the managers' node, so the pointer must not be used after TearDown.
        AdsTesting::FakeAdsController* network = nullptr;
        Launch({.BeforeFirstFrame = [&network] {
            network = GameBoot::Managers()->AddComponent<AdsTesting::FakeAdsController>();
        }});
        Game->StepSeconds(1.0);
        ASSERT_EQ(network->ConsentRequests, 1);
        // Reporting the form as shown lifts the time limit, so the 15 s stepped below must pass
        // without the loading scene.
        if (c.FormUp)
            network->ConsentShowing();
        const double seconds = SecondsUntil(LOADING, 15.0);
        if (c.FormUp) {
            EXPECT_LT(seconds, 0) << "still waiting";
        } else {
            // One second was stepped before the count began, so it is added back: a result of 9.2
            // means 10.2 s since the launch, inside the window of 10.0 to 10.6.
            EXPECT_GT(seconds + 1.0, 10.0);
            EXPECT_LT(seconds + 1.0, 10.6);
        }
        // This holds in both cases. When the ten seconds run out the game goes on to the loading
        // scene, but the network still has no outcome to start with.
        EXPECT_FALSE(network->StartedWithConsent) << "the network waits for the consent outcome";
        TearDown();
    }
}

// The variant without a bar, carried by a start scene made for the test.
class QF_GameInitializerTest : public GameInitializerTest {
  protected:
    // Boots by hand, in order: audio, managers, scenes, the preference, then the start scene. The
    // preference must be written before the scene is loaded, because the initializer starts with
    // that scene. No draw system is added, so the recorded bar texts stay empty here and progress
    // is read from Initializer instead.
    void LaunchVariant(bool firstLaunch) {
        Game = std::make_unique<GameHarness>(HarnessSettings{
            .Dt = 0.05,
            .Options = [](CommandLineOptions& o) { o.Offline = true; },
            .Boot =
                [firstLaunch, this](Application&, std::string& error) {
                    Engine::AudioEngine::Init(Engine::AudioMode::Headless);
                    if (!GameBoot::Boot(error))
                        return false;
                    Engine::SceneManager::Register(GAMEPLAY, {"MainGame", {}, [](Engine::Scene&) {}});
                    // The scene's builder is kept after this callback ends, so it captures the
                    // fixture and none of the locals. Initializer is set when the scene is built.
                    Engine::SceneManager::Register(
                        SPLASH, {"SplashScreen", {}, [this](Engine::Scene&) {
                                     Initializer =
                                         Engine::Node::Create("Start")->AddComponent<QF_GameInitializer>();
                                 }});
                    if (!firstLaunch)
                        Prefs().SetInt(QFPrefsDefine::FIRST_TIME_JOIN_GAME, 1);
                    return Engine::SceneManager::LoadScene(SPLASH);
                }});
    }

    // The launch's progress each time it changed, until `scene` is active.
    std::vector<float> PercentsUntil(int scene) {
        std::vector<float> percents;
        // 200 frames of 0.05 s cap the loop at ten seconds, so a launch that hangs fails the test
        // and does not block it.
        for (int frame = 0; frame < 200 && ActiveScene() != scene; ++frame) {
            Game->StepFrames(1);
            // Initializer belongs to the start scene, so it is not read once a step has led to
            // another scene.
            if (ActiveScene() != SPLASH)
                break;
            const float percent = Initializer->CurrentLoadingPercent();
            if (percents.empty() || percents.back() != percent)
                percents.push_back(percent);
            // Counted per frame and not per change, because the test needs to know how long the
            // full bar stayed.
            if (percent == 1.0f)
                ++FramesAtFull;
        }
        return percents;
    }

    QF_GameInitializer* Initializer = nullptr;
    int FramesAtFull = 0;
};

TEST_F(QF_GameInitializerTest, ALaterLaunchLoadsTheMenuWhileItWaitsAndLetsItInOnceTheWaitsAreOver) {
    LaunchVariant(false);
    const std::vector<float> percents = PercentsUntil(MENU);
    // Four entries keep the iterators below in range and make the first two and the last two
    // separate values.
    ASSERT_GE(percents.size(), 4u);
    // 60 % is passed within the frame that starts the menu's load at 50 %.
    EXPECT_EQ(std::vector(percents.begin(), percents.begin() + 2), (std::vector{0.15f, 0.5f}));
    EXPECT_EQ(std::vector(percents.end() - 2, percents.end()), (std::vector{0.9f, 1.0f}));
    // At 0.05 s a frame this means exactly eight frames. The tolerance only covers rounding in the
    // product, so seven or nine frames fail.
    EXPECT_NEAR(FramesAtFull * Game->Dt(), 0.4, 1e-9)
        << "the full bar is kept 0.4 s before the menu comes in";
    EXPECT_EQ(ActiveScene(), MENU);
    EXPECT_EQ(Game->Report().Scenes, (std::vector{SPLASH, MENU}));
}

TEST_F(QF_GameInitializerTest, AFirstLaunchStartsTheAdNetworkAndPlaysTheConfiguredFirstSong) {
    LaunchVariant(true);
    ASSERT_GT(SecondsUntil(GAMEPLAY), 0);
    EXPECT_EQ(GameManager::Instance()->CurrentSong->ID, QFGameConfig::Instance()->FirstSongID);
    EXPECT_TRUE(AdsManager::Instance()->IsInitSDKSuccess());
}

TEST(ConsentFormDue, FromTheSixteenthOfJanuary2024EveryoneWhereTheFormIsRequiredIsAsked) {
    using namespace std::chrono;
    struct Case {
        bool IsEUConsent;
        year_month_day Today;
        bool Due;
    };
    // The dates lie on both sides of the switch: on the 15th the result follows IsEUConsent, and
    // from the 16th it is true even with the flag off.
    const Case cases[] = {
        {false, 2024y / January / 15d, false},
        {true, 2024y / January / 15d, true},
        {false, 2024y / January / 16d, true},
        {false, 2031y / June / 1d, true},
    };
    // The casts make the date print as plain numbers, so a failure on the switch day reads
    // 2024-1-16.
    for (const Case& c : cases)
        EXPECT_EQ(AdsManager::IsConsentFormDue(c.IsEUConsent, sys_days{c.Today}), c.Due)
            << static_cast<int>(c.Today.year()) << "-" << static_cast<unsigned>(c.Today.month()) << "-"
            << static_cast<unsigned>(c.Today.day()) << (c.IsEUConsent ? " asked remotely" : "");
}

} // namespace
