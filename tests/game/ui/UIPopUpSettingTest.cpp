/*
 * Works the settings board by tapping it, then compares three things that must agree: the
 * managers' live state, the stored preference and what the board shows. Short row paths are turned
 * into full scene paths by At and Find. RecordedLinks stands between the game and the platform
 * while it exists, so link tests can read which pages would have opened. Separate tests cover the
 * link filter without a game, a restart on copied data, and the tooltip's timing.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Motion.h"
#include "engine/core/SceneManager.h"
#include "engine/io/PrefsStore.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/audio/AudioEngineHelper.h"
#include "game/audio/SoundManager.h"
#include "game/data/GameConfig.h"
#include "game/data/GameManager.h"
#include "game/data/QFPrefsDefine.h"
#include "game/services/review/LinkOpener.h"
#include "game/ui/UIPopUpToolTip.h"
#include "tests/game/ui/PopupFixture.h"
#include "tests/support/base/TempFolder.h"

namespace Quillfen::Purrvale::UI {
namespace {

constexpr const char* BOARD = "PopupLayer/BoardFull/UI_PopUp_Setting/Board";

std::string At(std::string_view path) {
    return std::string(BOARD) + "/" + std::string(path);
}

// An empty path gives the board's path with a slash at the end, which still finds the board
// itself; OpenFromMenu relies on this.
Engine::Node* Find(std::string_view path) {
    return Engine::SceneManager::FindNode(At(path));
}

// Links handed to the platform, instead of a browser.
class RecordedLinks {
  public:
    // The opener is static and holds this object, so the destructor removes it. It is reset to
    // null and not to an earlier opener, so two of these must not overlap.
    RecordedLinks() {
        LinkOpener::SetOpener([this](std::string_view url) {
            Opened.emplace_back(url);
            return true;
        });
    }
    ~RecordedLinks() { LinkOpener::SetOpener(nullptr); }
    std::vector<std::string> Opened;
};

class UIPopUpSettingTest : public PopupFixture {
  protected:
    // An ASSERT in a helper leaves only the helper, and the test goes on after it; the failure is
    // still recorded. It also needs a function returning void.
    void OpenFromMenu() {
        ASSERT_TRUE(Game.TapNode("Canvas/BtnSetting"));
        ASSERT_NE(Find(""), nullptr);
        ASSERT_TRUE(Find("")->ActiveInHierarchy());
        // Lets the button's click die away and any slide end.
        Game.StepSeconds(1.0);
    }
    void Flip(std::string_view row) { ASSERT_TRUE(Game.TapNode(At(std::string(row) + "/Switch"))); }
    // The sign is what matters: positive is the on side of the switch, negative the off side.
    static float KnobX(std::string_view row) {
        return Find(std::string(row) + "/Switch/Knob")
            ->GetComponent<Engine::RectTransform>()
            ->AnchoredPosition()
            .x;
    }
    static bool IconIs(std::string_view row, std::string_view sprite) {
        return Find(std::string(row) + "/Icon")->GetComponent<Engine::Image>()->GetSprite() ==
               Engine::Resources::Load<Engine::Sprite>(sprite);
    }
    RecordedLinks Links;
};

TEST_F(UIPopUpSettingTest, SwitchingSoundOffIsSilentAndSwitchingItOnClicks) {
    OpenFromMenu();
    // Starts from silence, so a voice heard later can only come from the switch.
    ASSERT_EQ(Sounding(), 0);
    Flip("Sound");
    EXPECT_FALSE(SoundManager::Instance()->IsSoundOn());
    // The setting must be off before the tap's click would play. Switching on works the other way
    // round: the sound is already on when the click is due, so it is heard.
    EXPECT_EQ(Sounding(), 0);
    Game.StepSeconds(1.0);
    Flip("Sound");
    EXPECT_TRUE(SoundManager::Instance()->IsSoundOn());
    EXPECT_GT(Sounding(), 0);
}

TEST_F(UIPopUpSettingTest, EachSwitchTakesEffectAtOnceAndItsKnobAndIconFollowWhenTheSlideEnds) {
    OpenFromMenu();
    EXPECT_GT(KnobX("Music"), 0.0f);
    EXPECT_TRUE(IconIs("Music", "UI/Icons/icon_music_on"));

    Flip("Music");
    EXPECT_FALSE(SoundManager::Instance()->IsMusicOn());
    // The default given here is 1, so a preference that was never written fails the check instead
    // of passing as off.
    EXPECT_EQ(Engine::PrefsStore::Instance().GetInt(QFPrefsDefine::MUSIC_STATUS, 1), 0);
    EXPECT_TRUE(Engine::AudioEngine::GetChannelGroup(AudioEngineHelper::CHANNEL_GROUP_NAME).IsMuted())
        << "songs must go quiet at once";
    EXPECT_TRUE(IconIs("Music", "UI/Icons/icon_music_on")) << "the icon changes when the knob arrives";
    // Long enough for the slide to end. Until then the icon still shows the old state although the
    // music is already muted.
    Game.StepSeconds(0.25);
    EXPECT_LT(KnobX("Music"), 0.0f);
    EXPECT_TRUE(IconIs("Music", "UI/Icons/icon_music_off"));

    Flip("Vibration");
    EXPECT_FALSE(GameManager::Instance()->IsVibration());
    EXPECT_EQ(Engine::PrefsStore::Instance().GetInt(QFPrefsDefine::VIBRATION_STATUS, 1), 0);

    // Flipped back before the knob arrives, it ends where the last flip sent it.
    Game.StepSeconds(0.1);
    Flip("Vibration");
    Game.StepSeconds(0.5);
    EXPECT_TRUE(GameManager::Instance()->IsVibration());
    EXPECT_GT(KnobX("Vibration"), 0.0f);
    EXPECT_TRUE(IconIs("Vibration", "UI/Icons/icon_vibration_on"));

    // Closed and opened again, the board shows what the player chose.
    ASSERT_TRUE(Game.TapNode(At("BtnClose")));
    EXPECT_FALSE(Find("")->ActiveInHierarchy());
    OpenFromMenu();
    EXPECT_LT(KnobX("Music"), 0.0f);
    // The toggle's own value is checked besides the knob, as the two could disagree after a
    // reopening.
    EXPECT_FALSE(Find("Music/Switch")->GetComponent<Engine::Toggle>()->IsOn());
}

TEST_F(UIPopUpSettingTest, CalmEffectsIsStoredAndTakesEffectAtOnceAndTheOffsetRowOpensItsScreen) {
    OpenFromMenu();
    EXPECT_FALSE(Engine::Motion::IsCalm());
    Flip("ReduceMotion");
    EXPECT_TRUE(Engine::Motion::IsCalm());
    // Each read passes the opposite of the expected value as its default, 0 here and 1 below, so a
    // missing key cannot pass.
    EXPECT_EQ(Engine::PrefsStore::Instance().GetInt(QFPrefsDefine::REDUCE_MOTION, 0), 1);
    Flip("ReduceMotion");
    EXPECT_FALSE(Engine::Motion::IsCalm());
    EXPECT_EQ(Engine::PrefsStore::Instance().GetInt(QFPrefsDefine::REDUCE_MOTION, 1), 0);

    EXPECT_EQ(Find("VisualOffset/Value")->GetComponent<Engine::Text>()->GetText(), "0 ms");
    ASSERT_TRUE(Game.TapNode(At("VisualOffset")));
    Game.StepSeconds(1.0);
    const std::string calibration = "PopupLayer/BoardFull/UI_PopUp_Calibration";
    // Plus 10 and minus 1 make 9, shown as "+9 ms"; the zero above has no sign.
    ASSERT_TRUE(Game.TapNode(calibration + "/Board/BtnPlus10"));
    ASSERT_TRUE(Game.TapNode(calibration + "/Board/BtnMinus1"));
    EXPECT_EQ(SoundManager::Instance()->VisualOffsetMs(), 9);
    ASSERT_TRUE(Game.TapNode(calibration + "/Board/BtnClose"));
    Game.StepFrames(2);
    // The settings board stayed open under the calibration screen, so its row must refresh when
    // that screen closes, without the board being opened again.
    EXPECT_TRUE(Find("")->ActiveInHierarchy());
    EXPECT_EQ(Find("VisualOffset/Value")->GetComponent<Engine::Text>()->GetText(), "+9 ms");
}

TEST_F(UIPopUpSettingTest, LinksOpenTheConfiguredPages) {
    OpenFromMenu();
    // The tap order is also the order of the expected list below.
    for (const char* button : {"BtnRate", "BtnTerms", "BtnPolicy", "BtnMoreGame"})
        ASSERT_TRUE(Game.TapNode(At(button))) << button;
    EXPECT_EQ(Links.Opened, (std::vector<std::string>{GameManager::Instance()->RemoteConfigData().URLGame,
                                                      GameConfig::URL_TERM(), GameConfig::URL_POLICY(),
                                                      GameConfig::MORE_GAME()}));
    // The comparison above would also hold if a configured address were empty or not https, so the
    // form is checked separately.
    for (const std::string& link : Links.Opened)
        EXPECT_TRUE(link.starts_with("https://")) << link;
}

// Calls the opener directly and needs no game. The accepted cases show that the scheme may be in
// capitals; the refused ones include a bare scheme without a host, an address with a space and a
// text shaped like a command-line option.
TEST(LinkOpener, OnlySecureWebLinksReachThePlatform) {
    RecordedLinks links;
    const struct {
        const char* url;
        bool opened;
    } cases[] = {
        {"https://quillfen.example/purrvale", true},
        {"HTTPS://quillfen.example/", true},
        {"http://quillfen.example/", false},
        {"https://", false},
        {"", false},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"https://quillfen.example/a b", false},
        {"--help", false},
    };
    for (const auto& c : cases) {
        links.Opened.clear();
        // The result and the hand-over are checked together: a refused link must return false and
        // also never reach the recorder.
        EXPECT_EQ(LinkOpener::Open(c.url, "test"), c.opened) << c.url;
        EXPECT_EQ(links.Opened.size(), c.opened ? 1u : 0u) << c.url;
    }
}

// A copy of a data folder's files, kept over a restart.
void CopyFiles(const std::filesystem::path& from, const std::filesystem::path& to) {
    // Takes the files at the top level and skips subfolders. The target folder must exist already,
    // and files of the same name are overwritten.
    for (const auto& entry : std::filesystem::directory_iterator(from))
        if (entry.is_regular_file())
            std::filesystem::copy_file(entry.path(), to / entry.path().filename(),
                                       std::filesystem::copy_options::overwrite_existing);
}

TEST(UIPopUpSettingRestart, TheSwitchesComeBackAsTheyWereLeft) {
    // Declared outside the block, so the copied files outlast the first game, which is destroyed
    // before the second one starts.
    TestSupport::TempFolder saved;
    {
        GameHarness first{{.Game = true, .Options = [](CommandLineOptions& o) { o.Offline = true; }}};
        first.StepFrames(1);
        ASSERT_TRUE(first.TapNode("Canvas/BtnSetting"));
        for (const char* row : {"Sound", "Music", "Vibration"})
            ASSERT_TRUE(first.TapNode(At(std::string(row) + "/Switch"))) << row;
        first.StepSeconds(0.5);
        // Copied while the first game is still running, so the switches must already be on disk by
        // now and not wait for shutdown.
        CopyFiles(first.DataFolder(), saved.Path());
    }
    GameHarness second{
        {.Game = true,
         .Options = [](CommandLineOptions& o) { o.Offline = true; },
         .PrepareData = [&](const std::filesystem::path& folder) { CopyFiles(saved.Path(), folder); }}};
    second.StepFrames(1);
    // These are read before the settings board is opened, so the values must come from loading the
    // data and not from the board applying its switches.
    EXPECT_FALSE(SoundManager::Instance()->IsSoundOn());
    EXPECT_FALSE(SoundManager::Instance()->IsMusicOn());
    EXPECT_TRUE(Engine::AudioEngine::GetChannelGroup(AudioEngineHelper::CHANNEL_GROUP_NAME).IsMuted());
    EXPECT_FALSE(GameManager::Instance()->IsVibration());
    ASSERT_TRUE(second.TapNode("Canvas/BtnSetting"));
    second.StepSeconds(0.5);
    // The freshly created board has to start its toggles and knobs from the loaded values.
    for (const char* row : {"Sound", "Music", "Vibration"}) {
        EXPECT_FALSE(Find(std::string(row) + "/Switch")->GetComponent<Engine::Toggle>()->IsOn()) << row;
        EXPECT_LT(Find(std::string(row) + "/Switch/Knob")
                      ->GetComponent<Engine::RectTransform>()
                      ->AnchoredPosition()
                      .x,
                  0.0f)
            << row;
    }
}

class UIPopUpToolTipTest : public PopupFixture {};

TEST_F(UIPopUpToolTipTest, ASecondMessageRestartsTheTwoSecondsAndTheTipClosesSilently) {
    UIPopUpToolTip* tip = UIPopUpToolTip::Show("First");
    ASSERT_NE(tip, nullptr);
    Game.StepSeconds(1.5);
    // The same pointer comes back, so the second message reuses the open tip instead of stacking
    // another.
    ASSERT_EQ(UIPopUpToolTip::Show("Second"), tip);
    EXPECT_EQ(Engine::SceneManager::FindNode("PopupLayer/Popups/UI_PopUp_ToolTip/Message")
                  ->GetComponent<Engine::Text>()
                  ->GetText(),
              "Second");
    // Now 2.5 seconds after the first message but 1 second after the second, so the tip must still
    // be up. One more second completes the second message's two.
    Game.StepSeconds(1.0);
    EXPECT_TRUE(tip->GetNode()->ActiveSelf()) << "closed on the first message's time";
    Game.StepSeconds(1.0);
    EXPECT_FALSE(tip->GetNode()->ActiveSelf());
    EXPECT_EQ(Sounding(), 0);
    EXPECT_FALSE(Manager()->IsAnyPopupActive());
}

} // namespace
} // namespace Quillfen::Purrvale::UI
