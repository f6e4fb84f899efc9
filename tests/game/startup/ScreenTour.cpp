/*
 * Builds the table of screens that the contrast and language tests walk, where each row pairs a
 * name and the files it puts on screen with a function that brings a fresh Stage to that screen.
 * An opener boots the game first, because that creates the managers and nodes it goes on to use,
 * then taps, calls or waits its way to the screen and steps until it is worth reading. Popup rows
 * leave their node in Stage::Only so that the scene behind is not read; where Only stays null, the
 * whole screen counts. Fixed rows come first, then a home row and a play row for each theme, and
 * Screens() hands out the one finished table.
 */
#include "tests/game/startup/ScreenTour.h"

#include <fstream>
#include <sstream>

#include "engine/core/Random.h"
#include "engine/io/Prefab.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundManager.h"
#include "game/core/ScriptLocalization.h"
#include "game/cosmetics/GameDataFilePath.h"
#include "game/data/GameConfig.h"
#include "game/data/GameManager.h"
#include "game/gameplay/GameController.h"
#include "game/gameplay/MT_RewardKeyManager.h"
#include "game/gameplay/MT_TrialThemeManager.h"
#include "game/gameplay/MT_UIPopUpTutorial.h"
#include "game/gameplay/TutManager.h"
#include "game/scenes/QFSceneManager.h"
#include "game/scenes/UILoadingScreen.h"
#include "game/services/ads/RewardedVideoProvider.h"
#include "game/services/ads/UIRewardedVideoClip.h"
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

namespace Quillfen::Purrvale::ScreenTour {

// The chart names its audio as plain "a.wav", so the two files have to lie side by side under the
// same folder. The folder is returned, not the chart, and it sits inside the stage's own Files.
std::filesystem::path Stage::WriteDroppedSong() {
    const std::filesystem::path folder = Files.Path() / "Dropped Tune";
    ImportFixtures::WriteAudio(folder / "a.wav", 20.0);
    // The unnamed stream closes at the end of this statement, so the chart is complete on disk
    // before an import can read it.
    std::ofstream(folder / "a.osu") << ImportFixtures::OsuText("a.wav", "Hard", 30);
    return folder;
}

namespace {

// Looks once, without stepping the game or reporting a failure, and gives null both for a node
// that is missing and for one that is hidden. Stage::StepUntilShown is the one to use when the
// node may still be on its way.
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
    // Rows keep bare char pointers, so the joined names must live as long as the program. Each
    // string has its own allocation: when the vector grows only the pointers move, while strings
    // held by value would move too, and a short one keeps its characters inside itself.
    // Name("Home", "Beach") gives "HomeBeach".
    static std::vector<std::unique_ptr<std::string>> names;
    names.push_back(std::make_unique<std::string>(std::string(screen) + over));
    return names.back()->c_str();
}

// Building the table boots nothing; the openers run only when a test calls them. A row with an
// empty list adds a state of a screen without claiming a file for the coverage check. A failed
// ASSERT inside an opener leaves that opener alone, so the calling test carries on unless it
// checks for failures itself.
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
             // The coarse time step makes the long wait cheap: 15 seconds at 0.05 is about 300
             // frames. The popup is waited for and not created, so the launch has to bring it up
             // by itself with this country set.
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
             // The menu stays active under the popup and has a row of its own, so Only limits the
             // reading to the popup's texts.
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
             // The song is dereferenced at once, so 100002 has to stay in the catalogue.
             auto* picker = UI::UIPopUpPracticeSection::Open(*GameManager::Instance()->GetSongData(100002));
             // Stops the opener here when no picker came, before the null would be used on the
             // next line.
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
             // Practice goes through a scene change, so this waits on the scene itself and not for
             // a fixed time. Only is left null, and the whole play field is read.
             s.StepUntilScene(SceneID::MainGame);
             Settle(s);
         }},
        {"ReplayRun",
         {"Scenes/MainGame"},
         [](Stage& s) {
             // The order matters: BootHome launches song 100001, and the chart hash below is taken
             // from the song data the sound manager then holds. The replay's SongID has to name
             // that same song.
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
             // The game already stands in MainGame after BootHome, so waiting for MainGame alone
             // would succeed at once on the old scene. Seeing the loading scene first makes the
             // second wait mean the replay's own field.
             s.StepUntilScene(SceneID::LoadingScene);
             s.StepUntilScene(SceneID::MainGame);
             Settle(s);
             // An ordinary run would also end in MainGame; the badge is what shows that this one
             // is a replay.
             ASSERT_TRUE(Shown("Canvas/ReplayBadge"));
         }},
        {"Controls",
         {"Mewtune/Popup/UI_PopUp_Controls"},
         [](Stage& s) {
             s.Boot();
             // The controls are reached through the settings board, as a player would. The
             // button's path is built from the node just created, and it is tapped only after the
             // board has come to rest.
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
             // Two waits with different clocks: the import has its own thread and is given real
             // time, while the board that reports it is then given game time.
             s.StepUntilImported();
             ASSERT_NE(s.StepUntilShown(std::string(POPUPS) + "UI_PopUp_Import"), nullptr);
             Settle(s);
             // The report is closed and left to go before the menu's song list button is tapped,
             // since the board was opened over that menu.
             ASSERT_TRUE(s.Game->TapNode(std::string(POPUPS) + "UI_PopUp_Import/Board/BtnOk"));
             Settle(s);
             ASSERT_TRUE(s.Game->TapNode("Canvas/BtnSongList"));
             s.Only = s.StepUntilShown(std::string(POPUPS) + "MT_UI_PopUp_ListSong");
             Settle(s);
             // The heading is at the end of the list, so two quick flicks carry the list there. On
             // a screen 1000 high each goes from 880 to 50 in a tenth of a second, and the 1.5
             // seconds after it let the list run out before the next flick or the reading.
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
             // This popup hangs under BoardFull and not under the layer POPUPS names, so its path
             // is written out whole.
             s.Only = s.StepUntilShown("PopupLayer/BoardFull/UI_PopUp_Achievement");
             Settle(s);
         }},
        {"Rating",
         {"Mewtune/Popup/UI_PopUp_RateUs"},
         [](Stage& s) {
             s.Boot();
             UI::UIPopUpRateUs* rate = UI::UIPopUpRateUs::Open();
             ASSERT_NE(rate, nullptr);
             // Only takes a node, while Open returns the popup's component, hence the step through
             // GetNode.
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
                 ScriptLocalization::FAILED(), ScriptLocalization::NO_INTERNET_CONNECTION());
             ASSERT_NE(board, nullptr);
             s.Only = board->GetNode();
             Settle(s);
         }},
        {"ImportProgress",
         {"Mewtune/Popup/UI_PopUp_Import"},
         [](Stage& s) {
             s.Boot();
             // The openers below poll from the very next line because the progress can be seen
             // only while the import's thread is at work.
             ImportDrop::Import({s.WriteDroppedSong().string()});
             // The board with its bar, while the import runs.
             for (int frame = 0; frame < 600 && ImportDrop::IsImporting(); ++frame) {
                 Engine::Node* board = Shown(std::string(POPUPS) + "UI_PopUp_Import");
                 // The same node serves for the progress and for the report, so being shown is not
                 // enough and the board is asked which of the two it displays.
                 if (board && board->GetComponent<UI::UIPopUpImport>()->IsShowingProgress()) {
                     // Its entry animation played out (on a fast machine the import may have
                     // ended by then, and the same board shows its report).
                     s.Game->StepSeconds(0.5);
                     s.Only = board;
                     return;
                 }
                 // Stepping comes after the look, so a board that is already up is not missed. The
                 // loop gives up after 600 frames or as soon as the import ends, and both lead to
                 // the failure below.
                 s.Game->StepFrames(1);
             }
             FAIL() << "the import's progress was not shown";
         }},
        {"ImportReport",
         {},
         [](Stage& s) {
             s.Boot();
             // Nothing exists at this path, so the import has no song to bring in and the board
             // shows what it says of a failure. The board's prefab is already claimed by the
             // ImportProgress row, which is why this row lists no file.
             ImportDrop::Import({"/no/such/folder/song.osu"});
             s.StepUntilImported();
             s.Only = s.StepUntilShown(std::string(POPUPS) + "UI_PopUp_Import");
             Settle(s);
         }},
        {"ToolTip",
         {"Mewtune/Popup/UI_PopUp_ToolTip"},
         [](Stage& s) {
             s.Boot();
             UI::UIPopUpToolTip* tip = UI::UIPopUpToolTip::Show(ScriptLocalization::NO_ADS_AVAILABLE());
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
             // A clip of fifteen seconds read after one, so it is still playing. The callback has
             // nothing to do because the row ends before the clip does.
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
             // Stops at the loading scene, where the other song rows go on to the play field.
             s.StepUntilScene(SceneID::LoadingScene);
             s.Game->StepSeconds(0.5);
         }},
        {"LoadingFailed",
         {},
         [](Stage& s) {
             s.Boot();
             // With no song to load, the loading scene is expected to show its Failed node, and
             // that node is what the row waits for. The scene's file is already claimed by the row
             // above.
             GameManager::Instance()->PlaySongWithMode(nullptr, MusicGameID::Mewtune);
             s.StepUntilShown("Canvas/Failed");
             Settle(s);
         }},
        {"Tutorial",
         {"Mewtune/Popup/UI_PopUp_Tut"},
         [](Stage& s) {
             s.BootHome();
             // BootHome marks the first-run hints as done, so the row sets the hint up by hand. It
             // points at the shop button, which therefore has to exist first.
             Engine::Node* toggle = Engine::SceneManager::FindNode("Canvas/HomeView/BtnShopToggle");
             ASSERT_NE(toggle, nullptr);
             Mewtune::MT_UIPopUpTutorial* tut = Mewtune::TutManager::Tut();
             ASSERT_NE(tut, nullptr);
             tut->Setup(toggle, {}, 120, 0, ScriptLocalization::TUT_OPEN_SHOP(), {0, 0}, 0);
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
             // The shop opens on the cats, which the row above reads. The themes need this second
             // tap, made once the shop has settled.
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
             // Two frames let the game take in the tap on the cat before the shop is closed; the
             // offer follows from a cat being tried on.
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
             // The drag starts and ends at the same point, which makes it a finger held still. On
             // a screen 1080 wide the script reads {"t": 3.0, "drag": [[540, 700], [540, 700]],
             // "duration": 4.0}, a hold from second 3 to second 7, and the 15 seconds waited below
             // leave room for it.
             const int x = s.Size().Width / 2;
             std::ofstream(script) << "[{\"t\": 3.0, \"drag\": [[" << x << ", 700], [" << x
                                   << ", 700]], \"duration\": 4.0}]";
             s.BootHome(
                 [script](CommandLineOptions& o) {
                     // Both are needed: the bot plays until the script's finger takes over, and
                     // the miss that follows brings the popup.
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
             // No run is played. The song, stars, score and coins that a run would leave behind
             // are set by hand, and this has to happen before the result scene is loaded to show
             // them.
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
             // Next to the Result row, this one has three stars and three keys. The reward popup
             // is not created here but awaited over the result scene, for up to ten seconds.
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
             // The path is kept because the chests are found beneath it, from
             // Content/Chests/Chest0 to Chest2.
             const std::string chest = std::string(POPUPS) + "MT_UI_PopUp_Reward";
             s.Only = s.StepUntilShown(chest, 10.0);
             Settle(s);
             // The three keys open three chests.
             for (int i = 0; i < 3; ++i) {
                 ASSERT_TRUE(s.Game->TapNode(chest + "/Content/Chests/Chest" + std::to_string(i)));
                 // Each chest's opening plays out before the next is tapped, and the last one
                 // before the prizes are read.
                 Settle(s);
             }
         }},
        {"ChestCoinPrize",
         {},
         [](Stage& s) {
             // A player who owns every cat and theme: the chest's best prize is coins.
             s.Boot({}, nullptr, [] {
                 ProfileManager* profile = ProfileManager::Instance();
                 // These lists have to name every cat and theme there is: 0 to 7 and 0 to 5. They
                 // are set while the game boots, before its first scene, so the chest finds them
                 // in place. With a new cat or theme left out, the player would no longer own
                 // everything and the check for coins below could fail.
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
             // Confirms that the best prize took its coin form, which is the state this row exists
             // for.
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
    // The index doubles as the theme id passed to BootHome, so the names must stay in id order:
    // index 1 is "Beach" and opens theme 1 as "HomeBeach". The bound has to follow the array's
    // length.
    for (int theme = 0; theme < 6; ++theme) {
        // The theme is captured by value because the opener runs long after this loop has ended.
        // No settling is needed, since BootHome already steps a second once the scene is there.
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
                     // Runs frame by frame because a praise comes and goes. A fixed wait could
                     // land between two of them.
                     s.Game->StepFrames(1);
                     // Starts afresh each frame, so a praise that has faded since does not count.
                     bool praising = false;
                     // Fully faded in.
                     for (int i = 0; i < 5; ++i) {
                         // Any of Praise0 to Praise4 will do. A hidden one comes back as null and
                         // is passed over, and 0.99 leaves room for rounding in the fade.
                         const Engine::Node* praise = Shown("MainGame/Cat/Praise/Praise" + std::to_string(i));
                         praising =
                             praising || (praise && praise->GetComponent<Engine::Text>()->Alpha() >= 0.99f);
                     }
                     // Both must hold in the same frame. The opener returns right there without
                     // settling, as another second could take the praise off the screen again.
                     if (praising && GameManager::Instance()->Song_CurrentScore > 3)
                         return;
                 }
                 ADD_FAILURE() << "no praise was shown";
             }});
    }
    return rows;
}

} // namespace

const std::vector<ScreenRow>& Screens() {
    // Built on the first call and kept for the whole run, so the reference and the names in the
    // rows stay valid for every test that asks.
    static const std::vector<ScreenRow> rows = MakeScreens();
    return rows;
}

} // namespace Quillfen::Purrvale::ScreenTour
