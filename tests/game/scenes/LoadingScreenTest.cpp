/*
 * Drives the loading overlay inside a running offline game and checks when it goes away, which
 * callbacks it fires and what it displays. The helpers look up nodes by their path below the
 * overlay, so the tests depend on the names in the managers' node tree. Each test raises the
 * overlay with OnLoadingScreen, steps the harness clock and then reads the nodes or the counters
 * its callbacks raise. Time scale and language are set through static calls, and the tests that
 * change them set them again at the end.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/Localization.h"
#include "engine/ui/Text.h"
#include "game/core/ScriptLocalization.h"
#include "game/scenes/SceneID.h"
#include "game/scenes/UILoadingScreen.h"
#include "game/startup/GameBoot.h"
#include "tests/support/GameHarness.h"

using namespace Quillfen;

namespace {

// The managers' loading overlay over the menu, with 100 ms frames.
class LoadingScreenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Game = std::make_unique<GameHarness>(HarnessSettings{
            .Dt = 0.1, .Game = true, .Options = [](CommandLineOptions& o) { o.Offline = true; }});
    }
    void TearDown() override {
        // The game goes first, so that nothing in it is still running when the audio engine shuts
        // down.
        Game.reset();
        Engine::AudioEngine::Shutdown();
    }

    static UILoadingScreen& Overlay() { return *UILoadingScreen::Instance(); }
    // An empty path gives the overlay's root; others start with a slash, as in "/Panel/Text".
    static Engine::Node* Find(const char* path) {
        return Engine::SceneManager::FindNode(std::string("Managers/UILoadingScreen/Overlay") + path);
    }
    // Looks at the whole chain of parents, so a child reads as hidden once the overlay itself is
    // off.
    static bool Shown(const char* path = "") { return Find(path)->ActiveInHierarchy(); }
    static std::string TextOf(const char* path) {
        return Find(path)->GetComponent<Engine::Text>()->GetText();
    }
    static std::string Text() { return TextOf("/Panel/Text"); }

    std::unique_ptr<GameHarness> Game;
};

TEST_F(LoadingScreenTest, AnOverlayLeftUpHidesItselfAfterItsLimitAsAFailureUnlessItCanBeCancelled) {
    struct Case {
        const char* Name;
        bool KeepLoading;
        bool CanCancel;
        double Limit;
    };
    // A limit of -1 marks the overlay that has no time limit.
    const Case cases[] = {
        {"raised for a short wait", false, false, 10.0},
        {"kept up", true, false, 30.0},
        {"with a cancel button", false, true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        int succeeded = 0;
        int failed = 0;
        Overlay().OnLoadingScreen(c.KeepLoading, false,
                                  {.Success = [&succeeded] { ++succeeded; },
                                   .Failed = [&failed] { ++failed; },
                                   .CanCancel = c.CanCancel});
        EXPECT_EQ(Shown("/BtnCancel"), c.CanCancel);
        // Past both limits for the overlay that can be cancelled.
        const double shortOfLimit = c.Limit > 0 ? c.Limit - 0.1 : 31.0;
        Game->StepSeconds(shortOfLimit);
        EXPECT_TRUE(Overlay().IsLoading());
        EXPECT_EQ(failed, 0);
        // Cancelling ends in the same Failed callback as running out of time.
        if (c.CanCancel)
            ASSERT_TRUE(Game->TapNode("Managers/UILoadingScreen/Overlay/BtnCancel"));
        else
            Game->StepSeconds(0.1);
        EXPECT_FALSE(Overlay().IsLoading());
        EXPECT_FALSE(Shown());
        EXPECT_EQ(failed, 1);
        EXPECT_EQ(succeeded, 0);
    }
}

TEST_F(LoadingScreenTest, ASceneLoadHidesTheOverlayWithoutCallbacksUnlessItIsKeptUp) {
    for (bool keep : {false, true}) {
        SCOPED_TRACE(keep ? "kept" : "not kept");
        int called = 0;
        // Both callbacks raise one counter, so a zero rules out either of them.
        Overlay().OnLoadingScreen(keep, true,
                                  {.Success = [&called] { ++called; }, .Failed = [&called] { ++called; }});
        EXPECT_TRUE(Shown("/Panel/AdsNotice"));
        Engine::SceneManager::LoadScene(static_cast<int>(SceneID::MenuHome));
        Game->StepFrames(1);
        EXPECT_EQ(Overlay().IsLoading(), keep);
        EXPECT_EQ(called, 0);
        // After a load that hid the overlay its callbacks are gone, and this call must not bring
        // them back; when it was kept up, this call reports the success.
        Overlay().OffLoadingScreen(true, true);
        EXPECT_EQ(called, keep ? 1 : 0) << "the caller's success, when its callbacks were still kept";
    }
}

TEST_F(LoadingScreenTest, TheTextCountsDotsAndTheSpinnerTurnsOnTheUnscaledClock) {
    // With game time stopped, only a clock that ignores the scale can move the dots and the
    // spinner.
    Engine::Time::SetTimeScale(0);
    Overlay().OnLoadingScreen();
    const std::string loading = ScriptLocalization::LOADING();
    std::vector<std::string> texts{Text()};
    for (int step = 0; step < 4; ++step) {
        Game->StepSeconds(0.3);
        texts.push_back(Text());
    }
    // One dot is added per 0.3 s step, and the fourth step wraps from three dots to none. Those
    // 1.2 s turn the spinner by -120 degrees, or -100 degrees per second.
    EXPECT_EQ(texts, (std::vector{loading, loading + ".", loading + "..", loading + "...", loading}));
    EXPECT_NEAR(Find("/Panel/Spinner")->LocalRotation(), -120.0f, 0.01f);
    Engine::Time::SetTimeScale(1);
}

TEST_F(LoadingScreenTest, TheCancelLabelAndTheVideoNoticeAreInThePlayersLanguage) {
    Engine::Localization::SetCurrentLanguage("ru");
    Overlay().OnLoadingScreen(false, true, {.CanCancel = true});
    EXPECT_EQ(TextOf("/BtnCancel/Label"), ScriptLocalization::Get("CANCEL", "ru"));
    EXPECT_EQ(TextOf("/Panel/AdsNotice"), ScriptLocalization::Get("VIDEO_ON_ITS_WAY", "ru"));
    // Shows that the Russian text differs from the English one, so the check above could not pass
    // on an English fallback.
    EXPECT_NE(TextOf("/Panel/AdsNotice"), ScriptLocalization::Get("VIDEO_ON_ITS_WAY", "en"));
    Engine::Localization::SetCurrentLanguage({});
}

} // namespace
