#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/RigRenderer.h"
#include "engine/core/SceneManager.h"
#include "engine/io/PrefsStore.h"
#include "engine/platform/Reachability.h"
#include "engine/ui/Text.h"
#include "game/cosmetics/MT_RewardPackData.h"
#include "game/gameplay/CatSkinController.h"
#include "game/gameplay/MT_RewardKeyManager.h"
#include "game/gameplay/MT_UIPopUpReward.h"
#include "game/records/OwnedIdList.h"
#include "game/records/QFPrefsKeys.h"
#include "game/services/ads/AdsController.h"
#include "game/services/ads/AdsManager.h"
#include "game/services/analytics/EventStore.h"
#include "game/services/analytics/SqliteDatabase.h"
#include "game/startup/GameBoot.h"
#include "game/ui/UIPopUpManager.h"
#include "tests/game/gameplay/ResultScene.h"

namespace Quillfen::Purrvale::Mewtune {
namespace {

constexpr const char* POPUP = "PopupLayer/Popups/MT_UI_PopUp_Reward";
constexpr const char* GUIDE = "PopupLayer/Popups/UI_GuideSkipAds";

std::string In(const std::string& child) {
    return std::string(POPUP) + "/" + child;
}
std::string Chest(int index) {
    return In("Content/Chests/Chest" + std::to_string(index));
}

// An ad network whose videos are ready and whose shows end when the test says so.
class TestAdsController : public AdsController {
  public:
    const char* TypeName() const override { return "TestAdsController"; }
    Action ShowSuccess;
    void RequestConsentInformation(Action, ConsentCompleted) override {}
    void Initialize(const QFAdsSettings&, bool) override {}
    bool IsRewardedVideoLoaded() override { return true; }
    void ShowRewardedVideo(Action showSuccess, Action) override { ShowSuccess = std::move(showSuccess); }
};

// Reward tables of three groups: skins, themes, and `others` (JSON packs), with the first
// popup's order given.
MT_RewardPackData Tables(const std::string& others, const std::string& firstOrder) {
    return MT_RewardPackData::Parse(R"({"packGroups": [
        {"packs": [{"type": 0, "itemName": "", "amount": 0}]},
        {"packs": [{"type": 2, "itemName": "", "amount": 0}]},
        {"packs": [)" + others + R"(]}],
      "first_open_order": )" + firstOrder +
                                        R"(, "second_open_order": [3, 3],
      "rateGroups": [{"rates": [{"index": 3, "rate": 100}]}, {"rates": [{"index": 3, "rate": 100}]}]})",
                                    "test tables");
}

// The result screen of a won run with three keys held, the chest popup up over it.
class RewardChestTest : public ResultScene {
  protected:
    void TearDown() override { Engine::Reachability::ClearOverride(); }

    // Finishes a run of the catalogue's first song with three keys and steps until the chest
    // is up; `keyProgress` groups already count towards the next key.
    void OpenFromResult(int keyProgress = 0) {
        const SongDataModel song = GameManager::Instance()->GetListSongByGame(MODE)->front();
        Result = Finish({.Stars = 3, .Score = 40, .NoteCount = keyProgress, .Keys = 3}, song);
        ASSERT_NE(Result, nullptr);
        Game.StepSeconds(MT_ResultController::TIME_STEP + 0.1);
        ASSERT_TRUE(Shown(POPUP)) << "three keys open the chest";
        PopUp = Engine::SceneManager::FindNode(POPUP)->GetComponent<MT_UIPopUpReward>();
        ASSERT_NE(PopUp, nullptr);
        // The chests grow in one after another.
        Game.StepSeconds(1.0);
    }

    // The popup opened on its own over the result screen, with tables of the test's own.
    void OpenWith(MT_RewardPackData data) {
        Result = Finish({.Stars = 1});
        ASSERT_NE(Result, nullptr);
        Game.StepSeconds(0.5);
        PopUp = UI::UIPopUpManager::Instance()->CreatePopUp<MT_UIPopUpReward>(
            GameDataFilePath::MT_POPUP_REWARD, UI::PopUpAppearType::None, 0.4f, {}, true, false, false);
        ASSERT_NE(PopUp, nullptr);
        Profile().SetMT_KeyCollected(3);
        PopUp->SetData(std::move(data));
        PopUp->Setup([this] { ++Closes; });
        Game.StepSeconds(1.0);
    }

    TestAdsController& UseTestNetwork() {
        Engine::Reachability::SetOverride(Engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        auto* network = GameBoot::Managers()->AddComponent<TestAdsController>();
        EXPECT_EQ(AdsManager::Instance()->CurrentAdsController(), network);
        return *network;
    }

    void Open(int chest) {
        ASSERT_TRUE(Game.TapNode(Chest(chest))) << "chest " << chest;
        Game.StepSeconds(0.1);
    }
    static bool Shown(const std::string& path) {
        Engine::Node* node = Engine::SceneManager::FindNode(path);
        return node && node->ActiveInHierarchy();
    }
    // The reveal shown over a chest, or null.
    static Engine::Node* Reveal(int chest, const char* view) {
        return Engine::SceneManager::FindNode(Chest(chest) + "/" + view);
    }
    static int Count(const char* eventName, const GameHarness& game) {
        SqliteDatabase database;
        if (!database.Open(game.DataFolder() / EventStore::FILE_NAME, ""))
            return -1;
        SqliteStatement rows = database.Prepare("SELECT COUNT(*) FROM events WHERE name = ?1");
        rows.BindText(1, eventName);
        return rows.NextRow() ? static_cast<int>(rows.ColumnInteger(0)) : -1;
    }

    MT_ResultController* Result = nullptr;
    MT_UIPopUpReward* PopUp = nullptr;
    int Closes = 0;
};

// A new player's first chest, from the result screen's three keys to the stars after it:
// the first order exactly, packs in list order whichever chest is tapped, each paid and shown
// at once, the skin worn by the result screen's cat, and the keys spent.
TEST_F(RewardChestTest, TheFirstChestUsesTheFirstOrderPaysEachPackAtOnceAndSpendsTheKeys) {
    OpenFromResult();
    EXPECT_EQ(Profile().MT_RewardTimes(), 1);
    EXPECT_EQ(Count("popup_mewtune_chest_show", Game), 1);
    const std::vector<MT_RewardPack> packs = PopUp->Packs();
    ASSERT_EQ(packs.size(), PopUp->Data().FirstOpenOrder().size());
    ASSERT_EQ(PopUp->Data().FirstOpenOrder()[1], MT_RewardPackData::ITEM_GROUP_SKIN);
    // Every other chest holds a pack of the group the first order names for it.
    for (std::size_t i = 0; i < packs.size(); ++i) {
        const int group = PopUp->Data().FirstOpenOrder()[i];
        if (group == MT_RewardPackData::ITEM_GROUP_SKIN)
            continue;
        const std::vector<MT_RewardPack>& authored =
            PopUp->Data().PackGroups()[static_cast<std::size_t>(group - 1)].packs;
        EXPECT_NE(std::ranges::find(authored, packs[i]), authored.end())
            << "chest " << i << ", group " << group;
    }
    // Group 1, the skins, is the smallest group of the order: its chest is the best prize.
    EXPECT_EQ(PopUp->BestPrize(), 1);
    ASSERT_EQ(packs[1].type, MT_RewardType::Skin);
    EXPECT_TRUE(Shown(In("Content/BestPrize/BestSkin")));
    EXPECT_FALSE(Shown(In("Content/BestPrize/BestNormal")));
    EXPECT_EQ(Engine::SceneManager::FindNode(In("Content/BestPrize/BestSkin/Cat"))
                  ->GetComponent<Engine::RigRenderer>()
                  ->Skin(),
              packs[1].itemName);
    EXPECT_FALSE(Shown(In("Content/BtnClose")));

    // The last chest of the row first: it still holds the first pack of the list, coins.
    ASSERT_EQ(packs[0].type, MT_RewardType::Coin);
    const int coins = Profile().Coin();
    Open(5);
    EXPECT_EQ(Profile().Coin(), coins + packs[0].amount);
    EXPECT_EQ(Profile().MT_KeyCollected(), 2);
    EXPECT_FALSE(Shown(In("Content/Keys/Slot2/Key")));
    ASSERT_NE(Reveal(5, "RewardNormalView"), nullptr);
    EXPECT_EQ(
        Reveal(5, "RewardNormalView")->Find("Content/Amount/Value")->GetComponent<Engine::Text>()->GetText(),
        std::to_string(packs[0].amount));
    EXPECT_EQ(Engine::SceneManager::FindNode(In("UIUserInformation/Coin/Value"))
                  ->GetComponent<Engine::Text>()
                  ->GetText(),
              std::to_string(Profile().Coin()))
        << "the bar shows the coins at once";
    // An opened chest takes no second key.
    Open(5);
    EXPECT_EQ(Profile().MT_KeyCollected(), 2);

    // The second pack, the skin, is owned and worn at once.
    Open(0);
    const std::vector<int> owned = OwnedIdList::Split(Profile().ListMewtuneSkinUnlocked());
    EXPECT_NE(std::ranges::find(owned, packs[1].amount), owned.end());
    EXPECT_EQ(Profile().CurrentMewtuneSkin(), packs[1].amount);
    EXPECT_EQ(CatSkinController::CurrentSkin, packs[1].itemName);
    EXPECT_NE(Reveal(0, "RewardSkinView"), nullptr);

    Open(2);
    EXPECT_EQ(Profile().MT_KeyCollected(), 0);
    EXPECT_EQ(PopUp->RewardIndexCurrent(), 3);
    // Out of keys with chests left: the offer, and the close button only after a while.
    EXPECT_TRUE(Shown(In("Content/BtnAds")));
    EXPECT_FALSE(Shown(In("Content/BtnSkipAds")));
    EXPECT_FALSE(Shown(In("Content/BtnClose")));
    Open(1);
    EXPECT_EQ(PopUp->RewardIndexCurrent(), 3) << "no key, no pack";
    Game.StepSeconds(MT_UIPopUpReward::CLOSE_BUTTON_DELAY);
    ASSERT_TRUE(Shown(In("Content/BtnClose")));
    EXPECT_TRUE(Result->IsLockScene()) << "the stars wait for the chest";

    ASSERT_TRUE(Game.TapNode(In("Content/BtnClose")));
    Game.StepSeconds(0.6);
    EXPECT_FALSE(Shown(POPUP));
    EXPECT_FALSE(Result->IsShowingRewardKey());
    EXPECT_FALSE(Result->IsLockScene());
    EXPECT_EQ(Count("popup_mewtune_chest_close", Game), 1);
    EXPECT_EQ(Engine::SceneManager::FindNode("Cat/Win")->GetComponent<Engine::RigRenderer>()->Skin(),
              packs[1].itemName);
    EXPECT_EQ(Profile().MT_KeyCollected(), 0);
}

// Spent keys start counting again: the next run of the song lays out a key where the held
// keys would have frozen the progress; and its cat wears the skin the chest gave.
TEST_F(RewardChestTest, AfterTheKeysAreSpentTheNextRunSpawnsKeysAgain) {
    const int require = MT_RewardKeyManager::RewardNoteRequire;
    OpenFromResult(require - 1);
    const std::string skin = PopUp->Packs()[1].itemName;
    ASSERT_EQ(PopUp->Packs()[1].type, MT_RewardType::Skin);
    for (int chest = 0; chest < 3; ++chest)
        Open(chest);
    Game.StepSeconds(MT_UIPopUpReward::CLOSE_BUTTON_DELAY);
    ASSERT_TRUE(Game.TapNode(In("Content/BtnClose")));
    Game.StepSeconds(0.6);
    ASSERT_EQ(Profile().MT_KeyCollected(), 0);
    ASSERT_EQ(Profile().MT_NoteCount(), require - 1);

    const SongDataModel song = *GameManager::Instance()->CurrentSong;
    GameManager::Instance()->PlaySongWithMode(&song, MODE);
    for (int frame = 0; frame < 1200 && Engine::SceneManager::ActiveScene()->BuildIndex() != 3; ++frame)
        Game.StepFrames(1);
    ASSERT_EQ(Engine::SceneManager::ActiveScene()->BuildIndex(), 3);
    Game.StepFrames(5);
    EXPECT_EQ(MT_RewardKeyManager::KeyCollected, 0);
    EXPECT_LT(MT_RewardKeyManager::NoteCount, require - 1) << "a key was laid out, restarting the count";
    // The chest's skin, the best prize of the first chest, is the one the run's cat wears.
    EXPECT_EQ(Engine::SceneManager::FindNode("MainGame/Cat/Player/Anim/Rig")
                  ->GetComponent<Engine::RigRenderer>()
                  ->Skin(),
              skin);
}

// When the keys run out, three more come for a video, or for a ticket when the player holds
// one; the close button's delayed reveal is called off, and with every chest open it shows at
// once.
TEST_F(RewardChestTest, MoreKeysComeForAVideoOrATicketAndEveryChestOpenShowsTheCloseButton) {
    for (const bool ticket : {false, true}) {
        SCOPED_TRACE(ticket ? "ticket" : "video");
        OpenFromResult();
        TestAdsController* network = ticket ? nullptr : &UseTestNetwork();
        if (ticket)
            Profile().CurrencyFreeskipEarn(1, "test");
        const int tickets = Profile().FreeSkipAds();
        for (int chest = 0; chest < 3; ++chest)
            Open(chest);
        const char* offer = ticket ? "Content/BtnSkipAds" : "Content/BtnAds";
        ASSERT_TRUE(Shown(In(offer)));
        EXPECT_FALSE(Shown(In(ticket ? "Content/BtnAds" : "Content/BtnSkipAds")));
        Game.StepSeconds(1.0);
        ASSERT_TRUE(Game.TapNode(In(offer)));
        if (!ticket) {
            Game.StepFrames(2);
            ASSERT_TRUE(network->ShowSuccess) << "the video was asked for";
            network->ShowSuccess();
        }
        Game.StepSeconds(0.3);
        EXPECT_EQ(Profile().MT_KeyCollected(), 3);
        EXPECT_TRUE(Shown(In("Content/Keys/Slot2/Key")));
        EXPECT_EQ(Profile().FreeSkipAds(), ticket ? tickets - 1 : tickets);
        EXPECT_EQ(Engine::SceneManager::FindNode(In("UIUserInformation/Ticket/Value"))
                      ->GetComponent<Engine::Text>()
                      ->GetText(),
                  std::to_string(Profile().FreeSkipAds()));
        EXPECT_FALSE(Shown(In(offer)));
        Game.StepSeconds(MT_UIPopUpReward::CLOSE_BUTTON_DELAY);
        EXPECT_FALSE(Shown(In("Content/BtnClose"))) << "the delayed reveal was called off";

        // The guide may open over the chests after a ticket; it is not what this test is about.
        Engine::PrefsStore::Instance().SetInt(QFPrefsKeys::FIRST_SHOW_SKIP_ADS, 1);
        for (int chest = 3; chest < 6; ++chest)
            Open(chest);
        EXPECT_TRUE(PopUp->AllOpened());
        EXPECT_TRUE(Shown(In("Content/BtnClose")));
        EXPECT_FALSE(Shown(In("Content/BtnAds")));
        EXPECT_FALSE(Shown(In("Content/BtnSkipAds")));
        SetUp();
        Engine::Reachability::ClearOverride();
    }
}

// The back key leaves the chests only as the close button does: not over chests still to open,
// and once the close button shows, as a tap on it.
TEST_F(RewardChestTest, TheBackKeyClosesTheChestsOnlyOnceTheCloseButtonShows) {
    OpenFromResult();
    Game.Key("Escape");
    Game.StepSeconds(0.5);
    ASSERT_TRUE(Shown(POPUP)) << "no chest is open yet";
    EXPECT_EQ(Profile().MT_KeyCollected(), 3);
    for (int chest = 0; chest < 6; ++chest) {
        Open(chest);
        if (chest == 2) {
            // Out of keys with chests left: the offer of more keys, and no close button yet.
            Game.Key("Escape");
            Game.StepSeconds(0.5);
            ASSERT_TRUE(Shown(POPUP)) << "the close button is not shown yet";
            Profile().SetMT_KeyCollected(3);
        }
    }
    ASSERT_TRUE(Shown(In("Content/BtnClose")));
    Game.Key("Escape");
    Game.StepSeconds(1.0);
    EXPECT_FALSE(Shown(POPUP));
    EXPECT_EQ(Count("popup_mewtune_chest_close", Game), 1);
}

// With no video to show, the keys stay at 0 and the close button still comes in its time.
TEST_F(RewardChestTest, WithoutAVideoTheKeysStayAtNoneAndTheCloseButtonStillComes) {
    OpenFromResult();
    for (int chest = 0; chest < 3; ++chest)
        Open(chest);
    ASSERT_TRUE(Game.TapNode(In("Content/BtnAds")));
    Game.StepSeconds(1.0);
    EXPECT_EQ(Profile().MT_KeyCollected(), 0);
    EXPECT_FALSE(Shown(In("Content/BtnClose")));
    Game.StepSeconds(MT_UIPopUpReward::CLOSE_BUTTON_DELAY);
    EXPECT_TRUE(Shown(In("Content/BtnClose")));
    Open(3);
    EXPECT_EQ(PopUp->RewardIndexCurrent(), 3);
}

// With every skin and theme owned, nothing in the chest is an item and the best prize moves
// to a group that can pay; the guide opens for the first tickets only, and once closed never
// again.
TEST_F(RewardChestTest, WithEverythingOwnedTheChestGivesCurrencyAndTheTicketGuideShowsOnce) {
    const MT_RewardPackData tables =
        Tables(R"({"type": 4, "itemName": "", "amount": 2})", "[3, 1, 2, 3, 3, 3]");
    std::vector<int> skins(static_cast<std::size_t>(tables.SkinData().TotalSkin()));
    std::vector<int> themes(static_cast<std::size_t>(tables.ThemeData().TotalTheme()));
    for (std::size_t i = 0; i < skins.size(); ++i)
        skins[i] = static_cast<int>(i);
    for (std::size_t i = 0; i < themes.size(); ++i)
        themes[i] = static_cast<int>(i);
    Profile().SetListMewtuneSkinUnlocked(OwnedIdList::Join(skins));
    Profile().SetListMewtuneThemeUnlocked(OwnedIdList::Join(themes));
    const int appliedSkin = Profile().CurrentMewtuneSkin();

    OpenWith(tables);
    for (const MT_RewardPack& pack : PopUp->Packs())
        EXPECT_EQ(pack.type, MT_RewardType::FreeSkip);
    EXPECT_TRUE(Shown(In("Content/BestPrize/BestNormal")));
    EXPECT_FALSE(Shown(In("Content/BestPrize/BestSkin")));
    EXPECT_FALSE(Shown(In("Content/BestPrize/BestTheme")));

    const int tickets = Profile().FreeSkipAds();
    Open(4);
    EXPECT_EQ(Profile().FreeSkipAds(), tickets + 2);
    EXPECT_EQ(Engine::SceneManager::FindNode(In("UIUserInformation/Ticket/Value"))
                  ->GetComponent<Engine::Text>()
                  ->GetText(),
              std::to_string(tickets + 2));
    Game.StepSeconds(MT_UIPopUpReward::PRIZE_SOUND_DELAY + 0.5);
    EXPECT_FALSE(Shown(GUIDE)) << "a second later";
    Game.StepSeconds(MT_UIPopUpReward::GUIDE_DELAY);
    ASSERT_TRUE(Shown(GUIDE));
    ASSERT_TRUE(Game.TapNode(std::string(GUIDE) + "/Board/BtnOk"));
    Game.StepFrames(2);
    EXPECT_FALSE(Shown(GUIDE));
    EXPECT_EQ(Engine::PrefsStore::Instance().GetInt(QFPrefsKeys::FIRST_SHOW_SKIP_ADS, 0), 1);

    Open(0);
    Game.StepSeconds(3.0);
    EXPECT_FALSE(Shown(GUIDE)) << "the guide shows once";
    EXPECT_EQ(Profile().CurrentMewtuneSkin(), appliedSkin);
    EXPECT_EQ(Profile().ListMewtuneSkinUnlocked(), OwnedIdList::Join(skins));
}

// The third three-star result asks for a rating; with the chest up, the question waits until
// the chest has closed instead of landing on top of it.
TEST_F(RewardChestTest, TheRatingQuestionWaitsForTheChestToClose) {
    Engine::PrefsStore::Instance().SetInt(QFPrefsKeys::THREE_STAR_RESULTS, 2);
    OpenFromResult();
    Game.StepSeconds(2.0);
    EXPECT_FALSE(Shown("PopupLayer/Popups/UI_PopUp_RateUs"));
    for (int chest = 0; chest < 3; ++chest)
        Open(chest);
    Game.StepSeconds(MT_UIPopUpReward::CLOSE_BUTTON_DELAY);
    ASSERT_TRUE(Game.TapNode(In("Content/BtnClose")));
    Game.StepSeconds(1.0);
    EXPECT_FALSE(Shown(POPUP));
    EXPECT_TRUE(Shown("PopupLayer/Popups/UI_PopUp_RateUs"));
}

} // namespace
} // namespace Quillfen::Purrvale::Mewtune
