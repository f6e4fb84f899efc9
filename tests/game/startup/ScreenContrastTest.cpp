#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/io/Prefab.h"
#include "engine/io/PrefsStore.h"
#include "engine/io/Resources.h"
#include "engine/render/FramePixels.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundManager.h"
#include "game/cosmetics/GameDataFilePath.h"
#include "game/data/GameConfig.h"
#include "game/data/GameManager.h"
#include "game/data/ProfileManager.h"
#include "game/data/QFPrefsDefine.h"
#include "game/gameplay/GameController.h"
#include "game/gameplay/MT_RewardKeyManager.h"
#include "game/gameplay/MT_TrialThemeManager.h"
#include "game/gameplay/MT_UIPopUpTutorial.h"
#include "game/gameplay/TutManager.h"
#include "game/scenes/QFSceneManager.h"
#include "game/scenes/SceneID.h"
#include "game/scenes/UILoadingScreen.h"
#include "game/services/ads/RewardedVideoProvider.h"
#include "game/services/ads/UIRewardedVideoClip.h"
#include "game/startup/ImportDrop.h"
#include "game/ui/MT_UIPopUpListSong.h"
#include "game/ui/UIGuideSkipAds.h"
#include "game/ui/UIPopUpAchievement.h"
#include "game/ui/UIPopUpCalibration.h"
#include "game/ui/UIPopUpControls.h"
#include "game/ui/UIPopUpImport.h"
#include "game/ui/UIPopUpManager.h"
#include "game/ui/UIPopUpNotification.h"
#include "game/ui/UIPopUpPracticeSection.h"
#include "game/ui/UIPopUpRateUs.h"
#include "game/ui/UIPopUpToolTip.h"
#include "game/ui/UIPopUpUpdateGame.h"
#include "tests/game/import/ImportFixtures.h"
#include "tests/support/GameHarness.h"
#include "tests/support/base/TempFolder.h"

namespace Quillfen::Purrvale {
namespace {

// The rule every text is held to, the usual one for text on screens: 4.5:1 against what is
// behind it, or 3:1 for large text, which is 24 screen pixels or more in a bold face (the
// game's fonts are all bold). The size is the one drawn on the screen being measured.
constexpr double NORMAL_RATIO = 4.5;
constexpr double LARGE_RATIO = 3.0;
constexpr float LARGE_PIXELS = 24.0f;

double Luminance(Engine::Rgba8 c) {
    auto channel = [](std::uint8_t v) {
        const double x = v / 255.0;
        return x <= 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.R) + 0.7152 * channel(c.G) + 0.0722 * channel(c.B);
}

double Contrast(Engine::Rgba8 a, Engine::Rgba8 b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A text that repeats the words of a text drawn after it under the same parent is that
// label's shadow: it sets the label off and is not read on its own.
bool IsShadowOf(const Engine::Node& shadow, const Engine::Node& label) {
    const auto* a = shadow.GetComponent<Engine::Text>();
    const auto* b = label.GetComponent<Engine::Text>();
    return &shadow != &label && a && b && shadow.Parent() == label.Parent() &&
           shadow.SiblingIndex() < label.SiblingIndex() && a->GetText() == b->GetText() &&
           label.ActiveInHierarchy();
}
bool IsShadow(const Engine::Text& text) {
    const Engine::Node* node = text.GetNode();
    const Engine::Node* parent = node->Parent();
    for (std::size_t i = 0; parent && i < parent->ChildCount(); ++i)
        if (IsShadowOf(*node, *parent->Child(i)))
            return true;
    return false;
}
// The shown shadows of a label.
std::vector<Engine::Text*> ShadowsOf(const Engine::Text& text) {
    std::vector<Engine::Text*> shadows;
    const Engine::Node* node = text.GetNode();
    const Engine::Node* parent = node->Parent();
    for (std::size_t i = 0; parent && i < parent->ChildCount(); ++i) {
        Engine::Node* sibling = parent->Child(i);
        auto* shadow = sibling->GetComponent<Engine::Text>();
        if (IsShadowOf(*sibling, *node) && sibling->ActiveInHierarchy() && shadow->Alpha() > 0.0f)
            shadows.push_back(shadow);
    }
    return shadows;
}

// The text's letters' height on screen, in pixels.
float ScreenPixels(const Engine::Text& text) {
    const Engine::Node* node = text.GetNode();
    const Engine::Canvas* canvas = Engine::Canvas::RootOf(*node);
    if (!canvas)
        return 0;
    const float canvasScale = canvas->GetNode()->LossyScale().y;
    const float scale = canvasScale != 0 ? node->LossyScale().y / canvasScale : 1.0f;
    return text.FontSize() * canvas->ScaleFactor() * std::abs(scale);
}

struct Reading {
    std::string Path;
    std::string Words;
    double Ratio = 0;
    double Needed = 0;
};

// Every text the active scene shows, measured on rendered frames: the frame with the text
// against the frame without it. The pixels the text changes are its letters; the half of them
// that stand out most from the background are its cores, each compared with what the frame
// shows there without the text, and the median is the text's contrast. A label's offset shadow
// is not its background: it lines a few edges of the letters and leaves the rest on whatever
// is behind, so the letters are read against the frame without the label and its shadow.
// A text that changes nothing (hidden behind something, off screen) is passed over. With
// `only`, the texts under it alone: what a popup shows, not what its dim covers on purpose.
std::vector<Reading> ReadTexts(Engine::RenderDevice& device, const Engine::Node* only = nullptr) {
    std::vector<Engine::Text*> texts;
    if (only) {
        only->GetComponentsInChildren(texts);
    } else {
        for (Engine::Scene* scene :
             {Engine::SceneManager::ActiveScene(), Engine::SceneManager::KeepAliveScene()}) {
            for (std::size_t i = 0; scene && i < scene->RootCount(); ++i)
                scene->Root(i)->GetComponentsInChildren(texts);
        }
    }
    auto render = [&device](Engine::FramePixels& frame) {
        Engine::RenderPipeline::RenderFrame();
        EXPECT_TRUE(device.ReadPixels(frame));
    };
    auto difference = [](Engine::Rgba8 a, Engine::Rgba8 b) {
        return std::abs(a.R - b.R) + std::abs(a.G - b.G) + std::abs(a.B - b.B);
    };
    Engine::FramePixels with, without, bare;
    render(with);
    std::vector<Reading> readings;
    for (Engine::Text* text : texts) {
        if (!text->GetNode()->ActiveInHierarchy() || text->GetText().empty() || text->Alpha() <= 0.0f ||
            IsShadow(*text))
            continue;
        const float alpha = text->Alpha();
        text->SetAlpha(0.0f);
        render(without);
        const std::vector<Engine::Text*> shadows = ShadowsOf(*text);
        std::vector<float> shadowAlphas;
        for (Engine::Text* shadow : shadows) {
            shadowAlphas.push_back(shadow->Alpha());
            shadow->SetAlpha(0.0f);
        }
        if (!shadows.empty())
            render(bare);
        for (std::size_t i = 0; i < shadows.size(); ++i)
            shadows[i]->SetAlpha(shadowAlphas[i]);
        text->SetAlpha(alpha);
        const Engine::FramePixels& behind = shadows.empty() ? without : bare;
        struct Pixel {
            int Change;
            double Ratio;
        };
        std::vector<Pixel> letters;
        for (int y = 0; y < with.Height; ++y) {
            for (int x = 0; x < with.Width; ++x) {
                const Engine::Rgba8 a = with.At(x, y), b = behind.At(x, y);
                if (difference(a, without.At(x, y)) > 24)
                    letters.push_back({difference(a, b), Contrast(a, b)});
            }
        }
        if (letters.size() < 20)
            continue;
        std::sort(letters.begin(), letters.end(),
                  [](const Pixel& l, const Pixel& r) { return l.Change > r.Change; });
        letters.resize(letters.size() / 2);
        std::sort(letters.begin(), letters.end(),
                  [](const Pixel& l, const Pixel& r) { return l.Ratio < r.Ratio; });
        const double needed = ScreenPixels(*text) >= LARGE_PIXELS ? LARGE_RATIO : NORMAL_RATIO;
        readings.push_back(
            {text->GetNode()->Path(), text->GetText(), letters[letters.size() / 2].Ratio, needed});
    }
    return readings;
}

struct ScreenSize {
    int Width;
    int Height;
};

// What a row's opening works with: the game booted on the screen being measured, and what
// the row opened on it.
class Stage {
  public:
    explicit Stage(ScreenSize size) : m_size(size) {}
    // An import left running would go on writing into this game's data folder once it is gone.
    ~Stage() {
        if (Game)
            StepUntilImported();
    }

    // The game booted offline on this screen, as `settings` ask (menu first unless they
    // say otherwise); `prepare` runs once the managers exist, before the first scene.
    GameHarness& Boot(HarnessSettings settings = {},
                      std::function<void(CommandLineOptions&)> options = nullptr,
                      std::function<void()> prepare = nullptr) {
        settings.Game = true;
        settings.Options = [this, options](CommandLineOptions& o) {
            o.Offline = true;
            o.ScreenWidth = m_size.Width;
            o.ScreenHeight = m_size.Height;
            if (options)
                options(o);
        };
        settings.Boot = [prepare](Application&, std::string&) {
            if (prepare)
                prepare();
            return true;
        };
        Game = std::make_unique<GameHarness>(std::move(settings));
        Game->StepFrames(1);
        return *Game;
    }
    // The home screen of the gameplay scene for a player past the first-run hints, reached
    // as a launch on the first song reaches it.
    // With a theme id, the player owns that theme and has it on.
    GameHarness& BootHome(std::function<void(CommandLineOptions&)> options = nullptr, int coins = 0,
                          int theme = -1) {
        Boot(
            {},
            [options](CommandLineOptions& o) {
                o.Song = 100001;
                if (options)
                    options(o);
            },
            [coins, theme] {
                Engine::PrefsStore& prefs = Engine::PrefsStore::Instance();
                prefs.SetInt(QFPrefsDefine::FIRST_END_GAME_MEW_TUNE, 1);
                prefs.SetInt(QFPrefsDefine::MT_CHANGED_SKIN, 1);
                prefs.SetInt(QFPrefsDefine::MT_IS_TRIED_THEME, 1);
                ProfileManager* profile = ProfileManager::Instance();
                if (coins > 0)
                    profile->CurrencyCoinEarn(coins, "test");
                if (theme >= 0) {
                    profile->SetListMewtuneThemeUnlocked("5," + std::to_string(theme));
                    profile->SetCurrentMewtuneTheme(theme);
                }
            });
        StepUntilScene(SceneID::MainGame);
        Game->StepSeconds(1.0);
        return *Game;
    }
    // The song a scene change loads is read on a thread of its own, so a busy machine may take
    // longer than the frames alone would: each frame leaves it a moment, within a minute.
    bool StepUntilScene(SceneID scene) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < deadline) {
            if (Engine::SceneManager::ActiveScene()->BuildIndex() == static_cast<int>(scene))
                return true;
            Game->StepFrames(1);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        ADD_FAILURE() << "scene " << static_cast<int>(scene) << " did not come";
        return false;
    }
    // Steps until the node is shown, for at most `seconds`.
    Engine::Node* StepUntilShown(const std::string& path, double seconds = 5.0) {
        for (int frame = 0; frame <= seconds / Game->Dt(); ++frame) {
            Engine::Node* node = Engine::SceneManager::FindNode(path);
            if (node && node->ActiveInHierarchy())
                return node;
            Game->StepFrames(1);
        }
        ADD_FAILURE() << path << " was not shown";
        return nullptr;
    }

    ScreenSize Size() const { return m_size; }

    // A song folder as a player drops it onto the window: an audio file and a chart.
    std::filesystem::path WriteDroppedSong() {
        const std::filesystem::path folder = Files.Path() / "Dropped Tune";
        ImportFixtures::WriteAudio(folder / "a.wav", 20.0);
        std::ofstream(folder / "a.osu") << ImportFixtures::OsuText("a.wav", "Hard", 30);
        return folder;
    }
    // Steps until the running import has ended; the import works on a thread of its own, so
    // this waits on the wall clock, at most a minute.
    void StepUntilImported() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (ImportDrop::IsImporting() && std::chrono::steady_clock::now() < deadline)
            Game->StepFrames(1);
        EXPECT_FALSE(ImportDrop::IsImporting());
    }

    TestSupport::TempFolder Files;
    std::unique_ptr<GameHarness> Game;
    // The texts read: under this node alone (a popup), or the whole screen when null.
    const Engine::Node* Only = nullptr;

  private:
    ScreenSize m_size;
};

// One screen or popup the player can reach, opened the way the game opens it. `Shows` names
// the scene and prefab files whose texts it puts on screen, so a new file with a text fails
// the coverage check below until a row shows it.
struct ScreenRow {
    const char* Name;
    std::vector<const char*> Shows;
    std::function<void(Stage&)> Open;
};

constexpr const char* POPUPS = "PopupLayer/Popups/";

Engine::Node* Shown(const std::string& path) {
    Engine::Node* node = Engine::SceneManager::FindNode(path);
    return node && node->ActiveInHierarchy() ? node : nullptr;
}

// Lets entry animations end, so what is measured is what rests on screen.
void Settle(Stage& s) {
    s.Game->StepSeconds(1.0);
}

// A row's name: a screen and what it is shown over.
const char* Name(const char* screen, const char* over) {
    static std::vector<std::unique_ptr<std::string>> names;
    names.push_back(std::make_unique<std::string>(std::string(screen) + over));
    return names.back()->c_str();
}

std::vector<ScreenRow> MakeScreens() {
    std::vector<ScreenRow> rows = {
        {"Start",
         {"Scenes/SplashScreen"},
         [](Stage& s) {
             s.Boot({.Launch = true});
             s.Game->StepSeconds(0.5);
         }},
        {"Consent",
         {"Mewtune/Popup/UI_PopUp_Consent"},
         [](Stage& s) {
             s.Boot({.Dt = 0.05, .Launch = true}, [](CommandLineOptions& o) { o.Country = "fr"; });
             s.Only = s.StepUntilShown(std::string(POPUPS) + "UI_PopUp_Consent", 15.0);
         }},
        {"Menu",
         {"Scenes/MenuHome", "Prefabs/UIUserInformation"},
         [](Stage& s) {
             s.Boot();
             Settle(s);
         }},
        {"Settings",
         {"Mewtune/Popup/UI_PopUp_Setting"},
         [](Stage& s) {
             s.Boot();
             s.Only = UI::UIPopUpManager::Instance()->CreatePopUpSetting();
             Settle(s);
         }},
        {"Calibration",
         {"Mewtune/Popup/UI_PopUp_Calibration"},
         [](Stage& s) {
             s.Boot();
             s.Only = UI::UIPopUpManager::Instance()->CreatePopUp(
                 UI::UIPopUpCalibration::POPUP_PATH, UI::PopUpAppearType::None,
                 UI::UIPopUpManager::DEFAULT_APPEAR_SECONDS, {}, true, false, true);
             Settle(s);
         }},
        {"Practice",
         {"Mewtune/Popup/UI_PopUp_Practice"},
         [](Stage& s) {
             s.Boot();
             auto* picker = UI::UIPopUpPracticeSection::Open(*GameManager::Instance()->GetSongData(100002));
             ASSERT_NE(picker, nullptr);
             s.Only = picker->GetNode();
             Settle(s);
         }},
        {"PracticeRun",
         {},
         [](Stage& s) {
             s.Boot();
             GameManager* game = GameManager::Instance();
             game->PlayPractice(*game->GetSongData(100002),
                                {.Active = true, .FromSeconds = 20, .ToSeconds = 30, .Speed = 0.5f});
             s.StepUntilScene(SceneID::MainGame);
             Settle(s);
         }},
        {"ReplayRun",
         {"Scenes/MainGame"},
         [](Stage& s) {
             s.BootHome();
             // A recorded run that never started: its field waits under the replay's label.
             ReplayDataModel replay;
             replay.GameVersion = GameConfig::GAME_VERSION;
             replay.SongID = 100001;
             replay.ChartHash = ReplayDataModel::HashChart(SoundManager::Instance()->SongMusicData);
             std::ostringstream random;
             random << Engine::Random::Generator();
             replay.Random = random.str();
             replay.Start.FirstJoin = true;
             replay.Start.ScreenWidth = s.Size().Width;
             replay.Start.ScreenHeight = s.Size().Height;
             replay.Steps = {{100000, s.Game->Dt()}};
             ASSERT_TRUE(GameManager::Instance()->PlayReplay(std::make_shared<ReplayDataModel>(replay)));
             s.StepUntilScene(SceneID::LoadingScene);
             s.StepUntilScene(SceneID::MainGame);
             Settle(s);
             ASSERT_TRUE(Shown("Canvas/ReplayBadge"));
         }},
        {"Controls",
         {"Mewtune/Popup/UI_PopUp_Controls"},
         [](Stage& s) {
             s.Boot();
             const Engine::Node* settings = UI::UIPopUpManager::Instance()->CreatePopUpSetting();
             Settle(s);
             ASSERT_TRUE(s.Game->TapNode(settings->Path() + "/Board/BtnControls"));
             s.Only = s.StepUntilShown(std::string(POPUPS) + "UI_PopUp_Controls");
             Settle(s);
         }},
        {"SongList",
         {"Mewtune/Popup/MT_UI_PopUp_ListSong", "Mewtune/Prefabs/PK_SongListItem",
          "Mewtune/Prefabs/UITextSlide"},
         [](Stage& s) {
             s.Boot();
             ASSERT_TRUE(s.Game->TapNode("Canvas/BtnSongList"));
             s.Only = s.StepUntilShown(std::string(POPUPS) + "MT_UI_PopUp_ListSong");
             Settle(s);
         }},
        {"ImportedSongs",
         {"Mewtune/Prefabs/PK_SongListHeading"},
         [](Stage& s) {
             s.Boot();
             // A song dropped onto the window: the list shows it under its own heading at the end.
             ImportDrop::Import({s.WriteDroppedSong().string()});
             s.StepUntilImported();
             ASSERT_NE(s.StepUntilShown(std::string(POPUPS) + "UI_PopUp_Import"), nullptr);
             Settle(s);
             ASSERT_TRUE(s.Game->TapNode(std::string(POPUPS) + "UI_PopUp_Import/Board/BtnOk"));
             Settle(s);
             ASSERT_TRUE(s.Game->TapNode("Canvas/BtnSongList"));
             s.Only = s.StepUntilShown(std::string(POPUPS) + "MT_UI_PopUp_ListSong");
             Settle(s);
             const float x = s.Size().Width / 2.0f, h = static_cast<float>(s.Size().Height);
             for (int i = 0; i < 2; ++i) {
                 s.Game->Drag({x, h * 0.88f}, {x, h * 0.05f}, 0.1);
                 s.Game->StepSeconds(1.5);
             }
         }},
        {"Goals",
         {"Mewtune/Popup/UI_PopUp_Achievement", "Mewtune/Prefabs/UIAchievementItem",
          "Mewtune/Prefabs/UIAchievementHeader"},
         [](Stage& s) {
             s.Boot();
             ASSERT_TRUE(s.Game->TapNode("Canvas/BtnAchievement"));
             s.Only = s.StepUntilShown("PopupLayer/BoardFull/UI_PopUp_Achievement");
             Settle(s);
         }},
        {"Rating",
         {"Mewtune/Popup/UI_PopUp_RateUs"},
         [](Stage& s) {
             s.Boot();
             UI::UIPopUpRateUs* rate = UI::UIPopUpRateUs::Open();
             ASSERT_NE(rate, nullptr);
             s.Only = rate->GetNode();
             Settle(s);
         }},
        {"NewVersion",
         {"Mewtune/Popup/UI_PopUp_UpdateGame"},
         [](Stage& s) {
             s.Boot();
             UI::UIPopUpUpdateGame* update = UI::UIPopUpUpdateGame::Open();
             ASSERT_NE(update, nullptr);
             s.Only = update->GetNode();
             Settle(s);
         }},
        {"NotEnoughCoins",
         {"UI_PopUp_NotEnoughCoin"},
         [](Stage& s) {
             s.Boot();
             s.Only = UI::UIPopUpManager::Instance()->CreatePopUpNotEnoughCoin();
             Settle(s);
         }},
        {"Notification",
         {"Mewtune/Popup/UI_PopUp_Notification"},
         [](Stage& s) {
             s.Boot();
             UI::UIPopUpNotification* board = UI::UIPopUpManager::Instance()->CreateNotificationPopUp(
                 "No network", "Connect to the internet to open the shop.");
             ASSERT_NE(board, nullptr);
             s.Only = board->GetNode();
             Settle(s);
         }},
        {"ImportProgress",
         {"Mewtune/Popup/UI_PopUp_Import"},
         [](Stage& s) {
             s.Boot();
             ImportDrop::Import({s.WriteDroppedSong().string()});
             // The board with its bar, while the import runs.
             for (int frame = 0; frame < 600 && ImportDrop::IsImporting(); ++frame) {
                 Engine::Node* board = Shown(std::string(POPUPS) + "UI_PopUp_Import");
                 if (board && board->GetComponent<UI::UIPopUpImport>()->IsShowingProgress()) {
                     // Its entry animation played out (on a fast machine the import may have
                     // ended by then, and the same board shows its report).
                     s.Game->StepSeconds(0.5);
                     s.Only = board;
                     return;
                 }
                 s.Game->StepFrames(1);
             }
             FAIL() << "the import's progress was not shown";
         }},
        {"ImportReport",
         {},
         [](Stage& s) {
             s.Boot();
             ImportDrop::Import({"/no/such/folder/song.osu"});
             s.StepUntilImported();
             s.Only = s.StepUntilShown(std::string(POPUPS) + "UI_PopUp_Import");
             Settle(s);
         }},
        {"ToolTip",
         {"Mewtune/Popup/UI_PopUp_ToolTip"},
         [](Stage& s) {
             s.Boot();
             UI::UIPopUpToolTip* tip = UI::UIPopUpToolTip::Show("Watch a video to unlock");
             ASSERT_NE(tip, nullptr);
             s.Only = tip->GetNode();
             s.Game->StepSeconds(0.5);
         }},
        {"LoadingOverlay",
         {"Prefabs/UILoadingScreen"},
         [](Stage& s) {
             s.Boot();
             UILoadingScreen::Instance()->OnLoadingScreen(true, true);
             s.Only = UILoadingScreen::Instance()->GetNode();
             s.Game->StepSeconds(0.5);
         }},
        {"VideoClip",
         {"Prefabs/RewardedVideoClip"},
         [](Stage& s) {
             s.Boot();
             Engine::Node* clip = Engine::Prefab::Instantiate(RewardedVideoProvider::CLIP_PREFAB);
             ASSERT_NE(clip, nullptr);
             Engine::SceneManager::KeepAlive(clip);
             clip->GetComponent<UIRewardedVideoClip>()->Play(15.0f, [](bool) {});
             s.Only = clip;
             s.Game->StepSeconds(1.0);
         }},
        {"Loading",
         {"Scenes/LoadingScene"},
         [](Stage& s) {
             s.Boot();
             GameManager* game = GameManager::Instance();
             game->PlaySongWithMode(game->GetSongData(100001), MusicGameID::Mewtune);
             s.StepUntilScene(SceneID::LoadingScene);
             s.Game->StepSeconds(0.5);
         }},
        {"LoadingFailed",
         {},
         [](Stage& s) {
             s.Boot();
             GameManager::Instance()->PlaySongWithMode(nullptr, MusicGameID::Mewtune);
             s.StepUntilShown("Canvas/Failed");
             Settle(s);
         }},
        {"Tutorial",
         {"Mewtune/Popup/UI_PopUp_Tut"},
         [](Stage& s) {
             s.BootHome();
             Engine::Node* toggle = Engine::SceneManager::FindNode("Canvas/HomeView/BtnShopToggle");
             ASSERT_NE(toggle, nullptr);
             Mewtune::MT_UIPopUpTutorial* tut = Mewtune::TutManager::Tut();
             ASSERT_NE(tut, nullptr);
             tut->Setup(toggle, {}, 120, 0, "Try a new look!", {0, 0}, 0);
             s.Only = tut->GetNode();
             Settle(s);
         }},
        {"ShopCats",
         {"Mewtune/Popup/MT_UI_PopUp_Shop", "Mewtune/Prefabs/MT_ItemSkinButton"},
         [](Stage& s) {
             s.BootHome(nullptr, 700);
             ASSERT_TRUE(s.Game->TapNode("Canvas/HomeView/BtnShopToggle"));
             Settle(s);
         }},
        {"ShopThemes",
         {"Mewtune/Prefabs/MT_ItemThemeButton"},
         [](Stage& s) {
             s.BootHome(nullptr, 700);
             ASSERT_TRUE(s.Game->TapNode("Canvas/HomeView/BtnShopToggle"));
             Settle(s);
             ASSERT_TRUE(s.Game->TapNode("Canvas/HomeView/ShopParent/MT_UI_PopUp_Shop/Panel/Fit/TabTheme"));
             Settle(s);
         }},
        {"TakeItem",
         {"Mewtune/Popup/MT_UI_PopUp_TakeThemeNSkin"},
         [](Stage& s) {
             s.BootHome();
             ASSERT_TRUE(s.Game->TapNode("Canvas/HomeView/BtnShopToggle"));
             Settle(s);
             // A locked cat tried on, then the shop closed: the game offers to keep it.
             ASSERT_TRUE(s.Game->TapNode(
                 "Canvas/HomeView/ShopParent/MT_UI_PopUp_Shop/Panel/Fit/Board/Strip/Content/Skin2"));
             s.Game->StepFrames(2);
             ASSERT_TRUE(s.Game->TapNode("Canvas/HomeView/ShopCloseCorner/Fit/BtnShopToggleOff"));
             s.Only = s.StepUntilShown(std::string(POPUPS) + "MT_UI_PopUp_TakeThemeNSkin");
             Settle(s);
         }},
        {"TrialTheme",
         {"Mewtune/Popup/MT_UI_PopUp_TrialTheme"},
         [](Stage& s) {
             s.BootHome();
             s.Only = UI::UIPopUpManager::Instance()->CreatePopUp(
                 Mewtune::GameDataFilePath::MT_POPUP_TRIAL_THEME, UI::PopUpAppearType::ScaleSmallToBig,
                 Mewtune::MT_TrialThemeManager::POPUP_APPEAR_SECONDS, {}, true, true, false);
             Settle(s);
         }},
        {"Continue",
         {"Mewtune/Popup/MT_UI_PopUp_Continue"},
         [](Stage& s) {
             // The bot plays a few tiles, then a finger held still lets one fall past the cat.
             const std::filesystem::path script = s.Files.Path() / "miss.script.json";
             const int x = s.Size().Width / 2;
             std::ofstream(script) << "[{\"t\": 3.0, \"drag\": [[" << x << ", 700], [" << x
                                   << ", 700]], \"duration\": 4.0}]";
             s.BootHome(
                 [script](CommandLineOptions& o) {
                     o.Autoplay = true;
                     o.Script = script.string();
                 },
                 500);
             s.Only = s.StepUntilShown(std::string(POPUPS) + "MT_UI_PopUp_Continue", 15.0);
             s.Game->StepSeconds(0.5);
         }},
        {"Result",
         {"Scenes/GameResult"},
         [](Stage& s) {
             s.Boot();
             GameManager* game = GameManager::Instance();
             game->CurrentSong = *game->GetSongData(100001);
             game->Song_CurrentStar = 2;
             game->Song_CurrentScore = 120;
             Mewtune::GameController::BonusCoin = 30;
             QFSceneManager::Instance()->LoadScene(SceneID::GameResult, {}, true);
             s.StepUntilScene(SceneID::GameResult);
             s.Game->StepSeconds(5.0);
         }},
        {"Chest",
         {"Mewtune/Popup/MT_UI_PopUp_Reward"},
         [](Stage& s) {
             s.Boot();
             GameManager* game = GameManager::Instance();
             game->CurrentSong = *game->GetSongData(100001);
             game->Song_CurrentStar = 3;
             game->Song_CurrentScore = 120;
             Mewtune::MT_RewardKeyManager::KeyCollected = 3;
             QFSceneManager::Instance()->LoadScene(SceneID::GameResult, {}, true);
             s.StepUntilScene(SceneID::GameResult);
             s.Only = s.StepUntilShown(std::string(POPUPS) + "MT_UI_PopUp_Reward", 10.0);
             Settle(s);
         }},
        {"ChestPrizes",
         {"Mewtune/Prefabs/RewardNormalView", "Mewtune/Prefabs/RewardSkinView",
          "Mewtune/Prefabs/RewardThemeView"},
         [](Stage& s) {
             s.Boot();
             GameManager* game = GameManager::Instance();
             game->CurrentSong = *game->GetSongData(100001);
             game->Song_CurrentStar = 3;
             Mewtune::MT_RewardKeyManager::KeyCollected = 3;
             QFSceneManager::Instance()->LoadScene(SceneID::GameResult, {}, true);
             s.StepUntilScene(SceneID::GameResult);
             const std::string chest = std::string(POPUPS) + "MT_UI_PopUp_Reward";
             s.Only = s.StepUntilShown(chest, 10.0);
             Settle(s);
             // The three keys open three chests.
             for (int i = 0; i < 3; ++i) {
                 ASSERT_TRUE(s.Game->TapNode(chest + "/Content/Chests/Chest" + std::to_string(i)));
                 Settle(s);
             }
         }},
        {"ChestCoinPrize",
         {},
         [](Stage& s) {
             // A player who owns every cat and theme: the chest's best prize is coins.
             s.Boot({}, nullptr, [] {
                 ProfileManager* profile = ProfileManager::Instance();
                 profile->SetListMewtuneSkinUnlocked("0,1,2,3,4,5,6,7");
                 profile->SetListMewtuneThemeUnlocked("0,1,2,3,4,5");
             });
             GameManager* game = GameManager::Instance();
             game->CurrentSong = *game->GetSongData(100001);
             game->Song_CurrentStar = 3;
             Mewtune::MT_RewardKeyManager::KeyCollected = 3;
             QFSceneManager::Instance()->LoadScene(SceneID::GameResult, {}, true);
             s.StepUntilScene(SceneID::GameResult);
             s.Only = s.StepUntilShown(std::string(POPUPS) + "MT_UI_PopUp_Reward", 10.0);
             Settle(s);
             ASSERT_TRUE(Shown(std::string(POPUPS) + "MT_UI_PopUp_Reward/Content/BestPrize/BestNormal"));
         }},
        {"SkipTicketGuide",
         {"Mewtune/Popup/UI_GuideSkipAds"},
         [](Stage& s) {
             s.Boot();
             s.Only = UI::UIPopUpManager::Instance()->CreatePopUp(UI::UIGuideSkipAds::PATH);
             Settle(s);
         }},
    };
    // The home screen and the play field over each theme's background: the song's name, the
    // score and the praise are drawn straight over the scene.
    const char* themes[] = {"Nightsky", "Beach", "Forest", "Candy", "Space", "Kitchen"};
    for (int theme = 0; theme < 6; ++theme) {
        rows.push_back({Name("Home", themes[theme]),
                        {"Mewtune/Prefabs/HomeView", "Mewtune/Prefabs/MainGameUI"},
                        [theme](Stage& s) { s.BootHome(nullptr, 0, theme); }});
        rows.push_back(
            {Name("PlayHud", themes[theme]),
             {"Mewtune/Prefabs/Cat", "Mewtune/Prefabs/PraiseText"},
             [theme](Stage& s) {
                 s.BootHome([](CommandLineOptions& o) { o.Autoplay = true; }, 0, theme);
                 // The score, the song bar with its stars, the key bar and a praise
                 // over the cat.
                 for (int frame = 0; frame < 1200; ++frame) {
                     s.Game->StepFrames(1);
                     bool praising = false;
                     // Fully faded in.
                     for (int i = 0; i < 5; ++i) {
                         const Engine::Node* praise = Shown("MainGame/Cat/Praise/Praise" + std::to_string(i));
                         praising =
                             praising || (praise && praise->GetComponent<Engine::Text>()->Alpha() >= 0.99f);
                     }
                     if (praising && GameManager::Instance()->Song_CurrentScore > 3)
                         return;
                 }
                 ADD_FAILURE() << "no praise was shown";
             }});
    }
    return rows;
}

const std::vector<ScreenRow>& Screens() {
    static const std::vector<ScreenRow> rows = MakeScreens();
    return rows;
}

struct ScreenCase {
    std::size_t Row;
    ScreenSize Size;
};

class ScreenContrastTest : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(ScreenContrastTest, EveryTextReadsAgainstWhatIsBehindIt) {
    const ScreenRow& row = Screens()[GetParam().Row];
    Stage stage(GetParam().Size);
    ASSERT_NO_FATAL_FAILURE(row.Open(stage));
    ASSERT_NE(stage.Game, nullptr);
    Engine::RenderDevice* device = Engine::RenderPipeline::Device();
    ASSERT_NE(device, nullptr);
    // With PURRVALE_CONTRAST_SHOTS set to a folder, each case leaves the frame it measured
    // there and prints every reading, for a look at what the numbers say.
    const char* shots = std::getenv("PURRVALE_CONTRAST_SHOTS");
    if (shots) {
        Engine::RenderPipeline::RenderFrame();
        const std::string file = std::string(row.Name) + "_" + std::to_string(GetParam().Size.Width) + "x" +
                                 std::to_string(GetParam().Size.Height) + ".png";
        Engine::Screenshot::Save(*device, std::filesystem::path(shots) / file);
    }
    const std::vector<Reading> readings = ReadTexts(*device, stage.Only);
    if (shots)
        for (const Reading& r : readings)
            std::printf("%s %.2f/%.1f \"%s\" %s\n", row.Name, r.Ratio, r.Needed, r.Words.c_str(),
                        r.Path.c_str());
    EXPECT_FALSE(readings.empty()) << row.Name << ": no text measured";
    for (const Reading& r : readings)
        EXPECT_GE(r.Ratio, r.Needed) << row.Name << ": \"" << r.Words << "\" at " << r.Path << " reads at "
                                     << r.Ratio << ":1, needs " << r.Needed << ":1";
}

std::vector<ScreenCase> Cases() {
    std::vector<ScreenCase> cases;
    for (std::size_t row = 0; row < Screens().size(); ++row)
        for (ScreenSize size : {ScreenSize{540, 960}, ScreenSize{540, 1170}, ScreenSize{768, 1024}})
            cases.push_back({row, size});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenContrastTest, ::testing::ValuesIn(Cases()), [](const auto& info) {
    return std::string(Screens()[info.param.Row].Name) + "_" + std::to_string(info.param.Size.Width) + "x" +
           std::to_string(info.param.Size.Height);
});

// Every scene and prefab the game ships with a text of its own is shown by a row above, so a
// new screen cannot slip past the measure. The developer's widget gallery is no player's screen.
TEST(ScreenContrastCoverage, EveryShippedFileWithATextIsShownByARow) {
    GameHarness boot({.Game = true, .Options = [](CommandLineOptions& o) { o.Offline = true; }});
    std::set<std::string> shown;
    for (const ScreenRow& row : Screens())
        shown.insert(row.Shows.begin(), row.Shows.end());
    const std::regex hasText(R"("type"\s*:\s*"Text")");
    const std::filesystem::path root = Engine::Resources::Root();
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        const std::string name = entry.path().filename().string();
        if (!entry.is_regular_file() || !(name.ends_with(".prefab.json") || name.ends_with(".scene.json")))
            continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        if (!std::regex_search(text.str(), hasText))
            continue;
        std::string path = entry.path().lexically_relative(root).generic_string();
        path.resize(path.size() - (name.ends_with(".prefab.json") ? 12 : 11));
        if (path == "Scenes/Gallery")
            continue;
        ++files;
        EXPECT_TRUE(shown.count(path)) << path << " shows text but no row opens it";
    }
    EXPECT_GT(files, 20) << "the shipped scenes and prefabs were not found under " << root;
}

} // namespace
} // namespace Quillfen::Purrvale
