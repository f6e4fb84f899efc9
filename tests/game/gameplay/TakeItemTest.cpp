/*
 * Drives the take-item offer through simulated taps and checks what it shows, what it charges and
 * which answers it gives. The first group opens the popup directly and answers through callbacks
 * that record the result and move the popup on. The second group opens it by closing the shop with
 * locked items previewed, so there the shop receives the answers. Both groups run on a live
 * gameplay scene built anew for each test, find nodes by path, and step game time by hand between
 * a tap and checks that depend on animation.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/RigRenderer.h"
#include "engine/core/Node.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Reachability.h"
#include "engine/ui/Text.h"
#include "game/cosmetics/GameDataFilePath.h"
#include "game/cosmetics/SkinManager.h"
#include "game/cosmetics/ThemeManager.h"
#include "game/data/ProfileManager.h"
#include "game/gameplay/CatSkinController.h"
#include "game/gameplay/GameController.h"
#include "game/gameplay/MT_UIPopUpShop.h"
#include "game/gameplay/MT_UIPopUpTakeItem.h"
#include "game/services/ads/AdsController.h"
#include "game/services/ads/AdsManager.h"
#include "game/startup/GameBoot.h"
#include "game/ui/UIPopUpManager.h"
#include "tests/game/gameplay/GameplayScene.h"

using namespace Quillfen;
using namespace Quillfen::Purrvale;
using namespace Quillfen::Purrvale::Mewtune;

namespace {

constexpr const char* POPUP = "PopupLayer/Popups/MT_UI_PopUp_TakeThemeNSkin";
constexpr const char* NOT_ENOUGH_COIN = "PopupLayer/Popups/UI_PopUp_NotEnoughCoin";
// Items of the shipped catalogues.
constexpr int SKIN_ADS_3 = 2, SKIN_COIN_500 = 4, SKIN_STARS_15 = 5;
// Skins and themes are numbered separately, so an id means nothing without its kind: 2 is the
// three-ad skin but also the 600-coin theme.
constexpr int THEME_ADS_3 = 1, THEME_COIN_600 = 2;

// Takes a path relative to the popup root. Tap and TextOf add this prefix themselves, while Shown
// needs the full path and so is called with In or with a constant such as POPUP.
std::string In(const std::string& child) {
    return std::string(POPUP) + "/" + child;
}

// The take-item offer opened over the gameplay scene as the shop opens it on closing, with a
// stand-in for the shop: it records each answer and, as the shop does, moves the popup on to
// the theme after the skin of a pair and closes it after the last answer.
class TakeItemTest : public ::testing::Test {
  protected:
    // The scene has to be live before the lookup, because both managers are components found on
    // its Cosmetics node. The fixture keeps plain pointers to them and does not own them.
    void SetUp() override {
        m_scene = std::make_unique<GameplayScene>(GameplayScene::EvenChart(12));
        ASSERT_TRUE(m_scene->IsLive());
        Engine::Node* cosmetics = Engine::SceneManager::FindNode("Cosmetics");
        m_skins = cosmetics->GetComponent<SkinManager>();
        m_themes = cosmetics->GetComponent<ThemeManager>();
    }
    // The scene is destroyed here and not left to the fixture's destructor, so a derived TearDown
    // can rely on it being gone when the base call returns.
    void TearDown() override { m_scene.reset(); }

    // Creates the popup and hands it the two managers. It shows no item yet: one of the Setup
    // calls must follow, and m_left must be set by then because the answer callbacks count it
    // down.
    void Open() {
        m_popUp = UI::UIPopUpManager::Instance()->CreatePopUp<MT_UIPopUpTakeItem>(
            GameDataFilePath::MT_POPUP_TAKE_THEME_N_SKIN, UI::PopUpAppearType::None, 0.4f, {}, true, false,
            false);
        ASSERT_NE(m_popUp, nullptr);
        m_popUp->InitReferences(*m_skins, *m_themes);
    }
    // Builds the callback for one item. The answer is recorded before the popup is moved on, so
    // the skin is listed first even when the theme's answer arrives from inside SetupNextItem. For
    // a pair m_left starts at 2: the first answer lowers it to 1 and brings up the theme, the
    // second lowers it to 0 and closes the popup. The item name is captured as a bare pointer, so
    // pass a string literal.
    MT_UIPopUpTakeItem::TakeCallback Answer(const char* item) {
        return [this, item](bool taken) {
            Answers.push_back(std::string(item) + (taken ? " taken" : " declined"));
            if (--m_left > 0)
                m_popUp->SetupNextItem();
            else
                m_popUp->ClosePopUp(true, false);
        };
    }
    void OfferSkin(int skin) {
        Open();
        m_left = 1;
        m_popUp->SetupTakeSkin(m_skins->Skin(skin), Answer("skin"), nullptr);
        Settle();
    }
    void OfferTheme(int theme) {
        Open();
        m_left = 1;
        m_popUp->SetupTakeTheme(m_themes->Theme(theme), Answer("theme"), nullptr);
        Settle();
    }
    void OfferBoth(int skin, int theme) {
        Open();
        m_left = 2;
        m_popUp->SetupTakeBoth(m_skins->Skin(skin), Answer("skin"), nullptr, m_themes->Theme(theme),
                               Answer("theme"), nullptr);
        Settle();
    }
    void Settle() { Game().StepSeconds(0.5); }
    void Tap(const std::string& child) { ASSERT_TRUE(Game().TapNode(In(child))) << child; }

    GameHarness& Game() { return m_scene->Game; }
    static ProfileManager& Profile() { return *ProfileManager::Instance(); }
    // A missing node and an inactive one both give false. An EXPECT_FALSE on a mistyped path would
    // therefore pass, so keep the paths in step with the popup's layout.
    static bool Shown(const std::string& path) {
        Engine::Node* node = Engine::SceneManager::FindNode(path);
        return node && node->ActiveInHierarchy();
    }
    // The node and its Text component must exist, as neither is checked before use.
    static std::string TextOf(const std::string& child) {
        return Engine::SceneManager::FindNode(In(child))->GetComponent<Engine::Text>()->GetText();
    }
    // Sets the balance to an exact amount by earning the difference: with 200 coins already in the
    // profile, GiveCoins(500) earns 300. This lets the tests compare the balance after a purchase
    // with 0.
    static void GiveCoins(int coins) { Profile().CurrencyCoinEarn(coins - Profile().Coin(), "test"); }

    std::vector<std::string> Answers;
    std::unique_ptr<GameplayScene> m_scene;
    SkinManager* m_skins = nullptr;
    ThemeManager* m_themes = nullptr;
    MT_UIPopUpTakeItem* m_popUp = nullptr;
    // Answers still expected before the popup closes: 1 for a single item, 2 for a pair.
    int m_left = 0;
};

TEST_F(TakeItemTest, DecliningTheFirstStepOfAPairDeclinesBoth) {
    OfferBoth(SKIN_COIN_500, THEME_COIN_600);
    EXPECT_TRUE(Shown(In("Content/Panel/SkinView/Cat")));
    EXPECT_TRUE(Shown(In("Content/Panel/ThemeView")));
    EXPECT_EQ(TextOf("Content/Panel/Steps/Count"), "0/2");
    EXPECT_FALSE(Shown(In("Content/Panel/Steps/SkinDotBg/Dot")));
    EXPECT_EQ(TextOf("Content/Panel/BtnFree/Price"), "500") << "the skin first";
    EXPECT_EQ(
        m_popUp->GetNode()->Find("Content/Panel/SkinView/Cat")->GetComponent<Engine::RigRenderer>()->Skin(),
        m_skins->Skin(SKIN_COIN_500).skinName);

    // A single tap on close produces two answers. The callback for the declined skin asks for the
    // next item, and the theme is then declined without another tap.
    Tap("Content/Panel/BtnClose");
    EXPECT_EQ(Answers, (std::vector<std::string>{"skin declined", "theme declined"}));
    EXPECT_FALSE(Shown(POPUP));
    EXPECT_FALSE(m_skins->IsUnlockedSkin(SKIN_COIN_500));
    EXPECT_FALSE(m_themes->IsUnlockedTheme(THEME_COIN_600));
}

TEST_F(TakeItemTest, ThePairIsOfferedSkinThenThemeAndEachAnswerIsHeard) {
    GiveCoins(500);
    OfferBoth(SKIN_COIN_500, THEME_COIN_600);
    Tap("Content/Panel/BtnFree");
    EXPECT_EQ(Answers, (std::vector<std::string>{"skin taken"}));
    EXPECT_EQ(Profile().Coin(), 0) << "exactly the price";
    EXPECT_TRUE(m_skins->IsUnlockedSkin(SKIN_COIN_500));
    EXPECT_EQ(TextOf("Content/Panel/Steps/Count"), "1/2");
    EXPECT_TRUE(Shown(In("Content/Panel/Steps/SkinDotBg/Dot")));
    EXPECT_TRUE(Shown(In("Content/Panel/SkinView/Cat"))) << "both previews stay";
    EXPECT_EQ(TextOf("Content/Panel/BtnFree/Price"), "600");

    // The theme with one coin too few: the board opens over the offer and nothing changes.
    Tap("Content/Panel/BtnFree");
    // The skin took the whole balance, so 0 coins stand against a price of 600. A failed payment
    // is not an answer: the callback is not called, and the offer stays open for another try.
    EXPECT_TRUE(Shown(NOT_ENOUGH_COIN));
    EXPECT_EQ(Answers.size(), 1u);
    EXPECT_TRUE(Shown(POPUP));
    // The notice lies over the offer, so it is dismissed before the offer's own close button is
    // tapped.
    ASSERT_TRUE(Game().TapNode(std::string(NOT_ENOUGH_COIN) + "/Board/BtnOk"));

    Tap("Content/Panel/BtnClose");
    EXPECT_EQ(Answers, (std::vector<std::string>{"skin taken", "theme declined"}));
    EXPECT_FALSE(Shown(POPUP));
    EXPECT_FALSE(m_themes->IsUnlockedTheme(THEME_COIN_600));
}

TEST_F(TakeItemTest, AdsAreCountedAcrossBothItemsOfAPair) {
    // One ad of the skin was watched earlier, in the shop: 2 + 3 remain.
    Profile().SetListViewedCatSkin({{SKIN_ADS_3, 1}});
    // The skin manager reads the viewed counts from the profile here, so this must come after the
    // profile is written and before the offer works out its total.
    m_skins->GetDataSaved();
    OfferBoth(SKIN_ADS_3, THEME_ADS_3);
    EXPECT_FALSE(Shown(In("Content/Panel/BtnFree")));
    ASSERT_TRUE(Shown(In("Content/Panel/BtnAds")));
    // The total counts what is left, not the full prices: 3 - 1 for the skin plus 3 for the theme
    // makes 5, and the ad seen earlier does not appear as progress.
    EXPECT_EQ(TextOf("Content/Panel/BtnAds/Progress"), "0/5");

    // Free-skip tickets stand in for the videos.
    Profile().CurrencyFreeskipEarn(5, "test");
    Game().StepFrames(1);
    const std::vector<std::string> progress = {"1/5", "2/5", "3/5", "4/5", "5/5"};
    for (std::size_t i = 0; i < progress.size(); ++i) {
        Tap("Content/Panel/BtnAds");
        // The fifth tap unlocks the theme and closes the popup, so the label is not read after it.
        // The last entry of the list only gives the loop its fifth round.
        if (i < progress.size() - 1) {
            EXPECT_EQ(TextOf("Content/Panel/BtnAds/Progress"), progress[i]);
        }
        // With one ad seen before, the second tap is the skin's third view. The label already read
        // 2/5 at this point, so the count carries on into the theme instead of starting again.
        if (i == 1) {
            EXPECT_EQ(Answers, (std::vector<std::string>{"skin taken"})) << "the skin's second ad unlocks it";
            EXPECT_TRUE(m_skins->IsUnlockedSkin(SKIN_ADS_3));
            EXPECT_EQ(TextOf("Content/Panel/Steps/Count"), "1/2");
        }
    }
    EXPECT_EQ(Answers, (std::vector<std::string>{"skin taken", "theme taken"}));
    EXPECT_TRUE(m_themes->IsUnlockedTheme(THEME_ADS_3));
    // Five tickets were earned and five taps made, so each tap used exactly one.
    EXPECT_EQ(Profile().FreeSkipAds(), 0);
    EXPECT_FALSE(Shown(POPUP));
}

TEST_F(TakeItemTest, AStarPricedItemIsOfferedThroughTheAdButton) {
    OfferSkin(SKIN_STARS_15);
    EXPECT_FALSE(Shown(In("Content/Panel/BtnFree")));
    ASSERT_TRUE(Shown(In("Content/Panel/BtnAds")));
    EXPECT_EQ(TextOf("Content/Panel/BtnAds/Progress"), "0/15") << "its amount is the number of ads";
    for (const char* step : {"Count", "SkinDotBg", "ThemeDotBg"})
        EXPECT_FALSE(Shown(In(std::string("Content/Panel/Steps/") + step))) << "one item: no steps";
    EXPECT_FALSE(Shown(In("Content/Panel/ThemeView")));

    Profile().CurrencyFreeskipEarn(1, "test");
    Game().StepFrames(1);
    Tap("Content/Panel/BtnAds");
    EXPECT_EQ(TextOf("Content/Panel/BtnAds/Progress"), "1/15");
    // The view is stored with the skin manager as well as shown on the label, so it belongs to the
    // item and not just to this popup.
    EXPECT_EQ(m_skins->ViewedCount(SKIN_STARS_15), 1);
    EXPECT_TRUE(Answers.empty()) << "still locked, still offered";
    EXPECT_TRUE(Shown(POPUP));
}

TEST_F(TakeItemTest, AThemeAloneIsPaidWithCoinsAndApplied) {
    GiveCoins(600);
    OfferTheme(THEME_COIN_600);
    EXPECT_FALSE(Shown(In("Content/Panel/SkinView/Cat")));
    EXPECT_TRUE(Shown(In("Content/Panel/ThemeView")));
    EXPECT_FALSE(Shown(In("Content/Panel/Steps/Count")));
    Tap("Content/Panel/BtnFree");
    EXPECT_EQ(Answers, (std::vector<std::string>{"theme taken"}));
    EXPECT_EQ(Profile().Coin(), 0);
    EXPECT_TRUE(m_themes->IsUnlockedTheme(THEME_COIN_600));
    // The test's callback only records and closes, so the change of the profile's theme comes from
    // the offer's own handling of the purchase.
    EXPECT_EQ(Profile().CurrentMewtuneTheme(), THEME_COIN_600);
}

// The offer as the shop makes it when it is closed with locked items previewed.

constexpr const char* SHOP = "Canvas/HomeView/ShopParent/MT_UI_PopUp_Shop";
constexpr const char* SHOP_TOGGLE = "Canvas/HomeView/BtnShopToggle";
constexpr const char* SHOP_TOGGLE_OFF = "Canvas/HomeView/ShopCloseCorner/Fit/BtnShopToggleOff";
// KITCHEN is the theme these tests expect to find in the profile at the start. NIGHTSKY has id 0,
// which is a valid theme and must not be read as "none".
constexpr int KITCHEN = 5, NIGHTSKY = 0;

// Builds the path of a shop card or of a node inside it: Card("Skin", 2, "BtnAds/Progress") ends
// in Content/Skin2/BtnAds/Progress, and without a child the path stops at the card itself.
std::string Card(const char* kind, int id, const char* child = nullptr) {
    std::string path = std::string(SHOP) + "/Panel/Fit/Board/Strip/Content/" + kind + std::to_string(id);
    return child ? path + "/" + child : path;
}

// A network whose videos are always ready and end, rewarded, when the test says so.
class ReadyAdsController : public AdsController {
  public:
    const char* TypeName() const override { return "ReadyAdsController"; }
    // Holds the reward callback of the video now showing and is empty otherwise. Calling it plays
    // the part of the video's end. The second callback of ShowRewardedVideo is dropped, so a
    // failed video cannot be simulated with this class.
    Action ShowSuccess;
    void RequestConsentInformation(Action, ConsentCompleted) override {}
    void Initialize(const QFAdsSettings&, bool) override {}
    bool IsRewardedVideoLoaded() override { return true; }
    void ShowRewardedVideo(Action showSuccess, Action) override { ShowSuccess = std::move(showSuccess); }
};

// Here the shop creates the popup, so these tests leave m_popUp null and Answers empty and judge
// by the screen and the profile. Settle hides the base version, which is not virtual: code in this
// class waits 1 second, while the inherited Offer helpers still wait 0.5.
class ShopTakeItemTest : public TakeItemTest {
  protected:
    void TearDown() override {
        TakeItemTest::TearDown();
        // The override is set through a static call and would outlast the fixture, so it is
        // cleared even for tests that never set it.
        Engine::Reachability::ClearOverride();
    }
    // The slides and the popups' animations have ended.
    void Settle() { Game().StepSeconds(1); }
    void OpenShop() {
        ASSERT_TRUE(Game().TapNode(SHOP_TOGGLE));
        Settle();
        ASSERT_TRUE(Shown(SHOP));
    }
    void ThemesTab() {
        ASSERT_TRUE(Game().TapNode(std::string(SHOP) + "/Panel/Fit/TabTheme"));
        Game().StepFrames(1);
    }
    void Preview(const char* kind, int id) { ASSERT_TRUE(Game().TapNode(Card(kind, id))); }
    void CloseShop() {
        ASSERT_TRUE(Game().TapNode(SHOP_TOGGLE_OFF));
        Settle();
    }
    static std::string ShopText(const std::string& path) {
        return Engine::SceneManager::FindNode(path)->GetComponent<Engine::Text>()->GetText();
    }
};

TEST_F(ShopTakeItemTest, ClosingWithBothPreviewedOffersTheSkinThenTheTheme) {
    GiveCoins(500);
    OpenShop();
    // The theme is previewed before the skin, yet the offer starts with the skin: its order is
    // fixed and does not follow the order of the previews.
    ThemesTab();
    Preview("Theme", THEME_COIN_600);
    ASSERT_TRUE(Game().TapNode(std::string(SHOP) + "/Panel/Fit/TabSkin"));
    Game().StepFrames(1);
    // The skin's card is on the strip's second page.
    ASSERT_TRUE(Game().TapNode(std::string(SHOP) + "/Panel/Fit/Board/BtnNext"));
    Game().StepSeconds(0.5);
    Preview("Skin", SKIN_COIN_500);
    // A preview already changes the skin on screen while the item is still locked. The same check
    // after the shop closes has another meaning: the skin stays because it was bought.
    ASSERT_EQ(CatSkinController::CurrentSkin, m_skins->Skin(SKIN_COIN_500).skinName);
    CloseShop();
    ASSERT_TRUE(Shown(POPUP));
    EXPECT_TRUE(Shown(SHOP)) << "the shop waits for the answers";
    EXPECT_EQ(TextOf("Content/Panel/Steps/Count"), "0/2");
    EXPECT_EQ(TextOf("Content/Panel/BtnFree/Price"), "500");

    Tap("Content/Panel/BtnFree");
    EXPECT_TRUE(m_skins->IsUnlockedSkin(SKIN_COIN_500));
    EXPECT_EQ(Profile().CurrentMewtuneSkin(), SKIN_COIN_500) << "taken, so applied";
    EXPECT_EQ(ShopText(std::string(SHOP) + "/UIUserInformation/Coin/Value"), "0")
        << "the shop's bar shows the payment";
    EXPECT_FALSE(Shown(Card("Skin", SKIN_COIN_500, "BtnCoin"))) << "its card shows it owned";
    EXPECT_EQ(TextOf("Content/Panel/Steps/Count"), "1/2");
    EXPECT_EQ(TextOf("Content/Panel/BtnFree/Price"), "600");

    Tap("Content/Panel/BtnClose");
    Settle();
    EXPECT_FALSE(Shown(POPUP));
    EXPECT_FALSE(Shown(SHOP));
    EXPECT_EQ(CatSkinController::CurrentSkin, m_skins->Skin(SKIN_COIN_500).skinName);
    EXPECT_EQ(m_themes->CurrentThemeId(), KITCHEN) << "the declined theme is put back";
    EXPECT_FALSE(m_themes->IsUnlockedTheme(THEME_COIN_600));
}

TEST_F(ShopTakeItemTest, AVideoWatchedInTheOfferCountsOnTheShopCardAndTheBackKeyDeclines) {
    Engine::Reachability::SetOverride(Engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    auto* network = GameBoot::Managers()->AddComponent<ReadyAdsController>();
    // Adding the component is enough to make it the current controller. Without this check, a
    // later failure to show a video could be mistaken for a fault in the offer.
    ASSERT_EQ(AdsManager::Instance()->CurrentAdsController(), network);
    OpenShop();
    Preview("Skin", SKIN_ADS_3);
    CloseShop();
    ASSERT_TRUE(Shown(POPUP));
    EXPECT_EQ(TextOf("Content/Panel/BtnAds/Progress"), "0/3");

    Tap("Content/Panel/BtnAds");
    ASSERT_TRUE(network->ShowSuccess) << "a video is showing";
    // The slot is emptied before the callback runs, so the reward is given once, and a video
    // started from inside the callback would keep its own entry.
    std::exchange(network->ShowSuccess, nullptr)();
    Game().StepFrames(2);
    EXPECT_EQ(TextOf("Content/Panel/BtnAds/Progress"), "1/3");
    EXPECT_EQ(ShopText(Card("Skin", SKIN_ADS_3, "BtnAds/Progress")), "1/3");
    EXPECT_TRUE(Shown(POPUP));

    // The offer was opened after the shop, so it is the newest popup and the one closed here. The
    // shop then closes as a result of the declined answer.
    UI::UIPopUpManager::Instance()->CloseNewestPopUp();
    Settle();
    EXPECT_FALSE(Shown(POPUP));
    EXPECT_FALSE(Shown(SHOP)) << "declined, the shop closes";
    EXPECT_FALSE(m_skins->IsUnlockedSkin(SKIN_ADS_3));
    EXPECT_EQ(m_skins->ViewedCount(SKIN_ADS_3), 1) << "the progress is kept";
}

// Theme 0 on loan is a trial like any other: it comes back on screen after a declined preview.
TEST_F(ShopTakeItemTest, ADeclinedThemePutsTheTrialThemeBackEvenThemeZero) {
    Profile().SetMT_TrialThemeID(NIGHTSKY);
    // The profile call only records the loan; this one puts the theme on screen. Both come before
    // the shop opens, so that the trial is what a declined preview returns to.
    m_scene->Run->ChangeTheme(NIGHTSKY);
    OpenShop();
    ThemesTab();
    Preview("Theme", THEME_COIN_600);
    EXPECT_EQ(m_themes->CurrentThemeId(), THEME_COIN_600);
    CloseShop();
    ASSERT_TRUE(Shown(POPUP));
    Tap("Content/Panel/BtnClose");
    Settle();
    EXPECT_FALSE(Shown(SHOP));
    EXPECT_EQ(m_themes->CurrentThemeId(), NIGHTSKY);
    // The trial shows on screen without replacing the player's own choice: the current theme is 0
    // while the profile still holds 5.
    EXPECT_EQ(Profile().CurrentMewtuneTheme(), KITCHEN);
}

} // namespace
