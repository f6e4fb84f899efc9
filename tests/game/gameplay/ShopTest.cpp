/*
 * Opens the start view's shop in a live gameplay scene by tapping nodes at their paths, and checks
 * what is shown, what is previewed and what the profile keeps. ShopTest holds one scene at a time:
 * Open builds it, and the helpers look nodes up in the active scene, so they are of use only while
 * it is live. A preview shows in ThemeManager or CatSkinController, whereas the applied item,
 * coins and stars are read from ProfileManager, and many checks set the two sides against each
 * other. Slides and payments are animated, so tests step time past them before reading the end
 * state. Rewarded videos go through TestAdsController and end when a test runs the stored
 * callback.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/anim/RigRenderer.h"
#include "engine/core/InputActions.h"
#include "engine/core/Node.h"
#include "engine/core/SceneManager.h"
#include "engine/io/PrefsStore.h"
#include "engine/platform/Reachability.h"
#include "engine/ui/Button.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"
#include "game/cosmetics/SkinManager.h"
#include "game/cosmetics/ThemeManager.h"
#include "game/data/ProfileManager.h"
#include "game/data/QFPrefsDefine.h"
#include "game/gameplay/CatSkinController.h"
#include "game/gameplay/GameController.h"
#include "game/gameplay/MT_ItemSkinButton.h"
#include "game/gameplay/MT_ItemThemeButton.h"
#include "game/gameplay/MT_UIHomeController.h"
#include "game/gameplay/MT_UIPopUpShop.h"
#include "game/gameplay/MT_UIPopUpTutorial.h"
#include "game/scenes/SceneID.h"
#include "game/services/ads/AdsController.h"
#include "game/services/ads/AdsManager.h"
#include "game/startup/GameBoot.h"
#include "game/ui/UIPopUpManager.h"
#include "game/ui/UIScroller.h"
#include "tests/game/gameplay/GameplayScene.h"
#include "tests/support/base/TempFolder.h"

namespace Quillfen::Purrvale::Mewtune {
namespace {

constexpr const char* HOME = "Canvas/HomeView";
constexpr const char* TOGGLE = "Canvas/HomeView/BtnShopToggle";
constexpr const char* TOGGLE_OFF = "Canvas/HomeView/ShopCloseCorner/Fit/BtnShopToggleOff";
constexpr const char* BTN_HOME = "Canvas/HomeView/BtnHome";
constexpr const char* SHOP = "Canvas/HomeView/ShopParent/MT_UI_PopUp_Shop";
// Ends in a slash because Card appends the kind and number directly.
constexpr const char* CARDS = "Canvas/HomeView/ShopParent/MT_UI_PopUp_Shop/Panel/Fit/Board/Strip/Content/";

// The catalogue's items the tests buy.
constexpr int CALICO = 2;   // a skin for three videos
constexpr int NIGHTSKY = 0; // 800 coins
constexpr int BEACH = 1;    // a theme for three videos
constexpr int FOREST = 2;   // 600 coins
constexpr int CANDY = 3;    // 20 stars, paid in coins in the shop
constexpr int KITCHEN = 5;  // the theme a new player owns
// Has to agree with the price in the catalogue, which the purchase test reads back from the card
// as "600".
constexpr int FOREST_PRICE = 600;

// Card("Skin", 2, "BtnAds") gives the Content path followed by Skin2/BtnAds. Without a child the
// path is that of the card itself, which is what a test taps to preview or apply an item.
std::string Card(const char* kind, int id, const char* child = nullptr) {
    std::string path = std::string(CARDS) + kind + std::to_string(id);
    return child ? path + "/" + child : path;
}

// A network whose videos are always ready and end, rewarded, when the test says so.
class TestAdsController : public AdsController {
  public:
    const char* TypeName() const override { return "TestAdsController"; }
    // Reward callback of the video on show, stored by ShowRewardedVideo and taken out again by
    // WatchVideo.
    Action ShowSuccess;
    // Counts the videos asked for, so a test can tell a spent ticket from a watched video.
    int Shows = 0;
    // The consent callback is dropped without being called, so nothing in a test may wait for it.
    void RequestConsentInformation(Action, ConsentCompleted) override {}
    void Initialize(const QFAdsSettings&, bool) override {}
    bool IsRewardedVideoLoaded() override { return true; }
    // The second callback is left unnamed and dropped: a video here either stays open or ends with
    // its reward.
    void ShowRewardedVideo(Action showSuccess, Action) override {
        ++Shows;
        ShowSuccess = std::move(showSuccess);
    }
};

// The start view of a player who has finished a first song with a star and the skin hint,
// with `coins`.
class ShopTest : public ::testing::Test {
  protected:
    // The assignment builds the new scene before it releases the old one. A test that opens twice
    // therefore resets m_scene first, so that two games never exist side by side.
    void Open(int coins = 0, GameplayScene::Settings settings = {}) {
        m_scene = std::make_unique<GameplayScene>(GameplayScene::EvenChart(12), settings);
        ASSERT_TRUE(m_scene->IsLive());
        SetCoins(coins);
        Game().StepFrames(2);
    }
    void TearDown() override {
        // The scene goes before the network override is cleared, so the game never runs on the
        // machine's real reachability. Clearing does no harm in tests that set none.
        m_scene.reset();
        Engine::Reachability::ClearOverride();
    }

    // Earns the difference between the wanted and the held amount: with 20 held and 600 wanted it
    // earns 580, and with more held than wanted the amount is negative.
    static void SetCoins(int coins) {
        ProfileManager* profile = ProfileManager::Instance();
        profile->CurrencyCoinEarn(coins - profile->Coin(), "test");
    }
    GameHarness& Game() { return m_scene->Game; }
    GameController& Run() { return *m_scene->Run; }
    // False covers both a node that does not exist and one that is hidden, itself or through a
    // parent. A mistyped path therefore looks the same as a hidden node.
    static bool Shown(const std::string& path) {
        Engine::Node* node = Engine::SceneManager::FindNode(path);
        return node && node->ActiveInHierarchy();
    }
    // A missing node and a node without a Text both give "(no text)", so a failed comparison
    // prints that instead of the test crashing.
    static std::string TextAt(const std::string& path) {
        Engine::Node* node = Engine::SceneManager::FindNode(path);
        auto* text = node ? node->GetComponent<Engine::Text>() : nullptr;
        return text ? text->GetText() : "(no text)";
    }
    // Null until the shop is first opened. Closing only hides the shop, so afterwards this keeps
    // giving the same object.
    static MT_UIPopUpShop* Shop() {
        Engine::Node* node = Engine::SceneManager::FindNode(SHOP);
        return node ? node->GetComponent<MT_UIPopUpShop>() : nullptr;
    }
    static MT_UIHomeController& Home() {
        return *Engine::SceneManager::FindNode(HOME)->GetComponent<MT_UIHomeController>();
    }
    // Dereferences what it finds without a test, as Skins does, so the scene with its Cosmetics
    // node must be live.
    static ThemeManager& Themes() {
        return *Engine::SceneManager::FindNode("Cosmetics")->GetComponent<ThemeManager>();
    }
    static SkinManager& Skins() {
        return *Engine::SceneManager::FindNode("Cosmetics")->GetComponent<SkinManager>();
    }
    // Height of the playing field: DEFAULT_TARGET_IN_SHOP_Y while the shop is open, 0 again once
    // it has closed.
    static float FieldY() { return Engine::SceneManager::FindNode("MainGame")->LocalPosition().y; }
    // Goes through the popup manager's list by name and answers with the state of the first match.
    // If the popup is not in the list, the answer is false.
    static bool NotEnoughCoinShown() {
        UI::UIPopUpManager* popups = UI::UIPopUpManager::Instance();
        for (std::size_t i = 0; i < popups->PopUpCount(); ++i)
            if (popups->PopUpAt(i)->Name() == UI::UIPopUpManager::POPUP_NOT_ENOUGH_COIN)
                return popups->PopUpAt(i)->ActiveInHierarchy();
        return false;
    }
    // The slide in or out has ended (the transitions take well under a second).
    void Settle() { Game().StepSeconds(1); }

    // Needs the toggle on screen, so the shop must be closed and the run not started. A failed
    // ASSERT leaves this helper only, and the calling test goes on.
    void OpenShop() {
        ASSERT_TRUE(Game().TapNode(TOGGLE));
        Settle();
        ASSERT_NE(Shop(), nullptr);
        ASSERT_TRUE(Shown(SHOP));
    }
    // Does not check that the shop has gone: with a locked item previewed, the tap brings up the
    // last-chance offer and the shop stays until DeclineTakeItem.
    void CloseShop() {
        ASSERT_TRUE(Game().TapNode(TOGGLE_OFF));
        Settle();
    }
    // Declines the last-chance offer of the previewed locked items; the shop then closes.
    void DeclineTakeItem() {
        ASSERT_TRUE(Game().TapNode("PopupLayer/Popups/MT_UI_PopUp_TakeThemeNSkin/Content/Panel/BtnClose"));
        Settle();
    }
    // The theme cards are made when this tab is first shown, so no theme card can be looked up
    // before this has run.
    void ThemesTab() {
        ASSERT_TRUE(Game().TapNode(std::string(SHOP) + "/Panel/Fit/TabTheme"));
        Game().StepFrames(1);
    }
    // Call after Open, since it adds the network to the running game's managers. Adding the
    // component is enough to make it the current one, which the check confirms. The forced
    // connection is static and is cleared in TearDown.
    TestAdsController& UseTestNetwork() {
        Engine::Reachability::SetOverride(Engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        auto* network = GameBoot::Managers()->AddComponent<TestAdsController>();
        EXPECT_EQ(AdsManager::Instance()->CurrentAdsController(), network);
        return *network;
    }
    void WatchVideo(TestAdsController& network) {
        ASSERT_TRUE(network.ShowSuccess) << "a video is showing";
        // Moved out before it is run, so a callback that asks for another video can store a new
        // one without replacing the function being executed.
        auto success = std::move(network.ShowSuccess);
        success();
        Game().StepFrames(2);
    }

    // Null before Open and after a reset; Game and Run dereference it without a test.
    std::unique_ptr<GameplayScene> m_scene;
};

TEST_F(ShopTest, FirstOpeningSlidesTheFieldUpAndShowsTheSkinsWithTheAppliedOneMarked) {
    Open();
    // Kept to show that the field moves up from where it stood, besides reaching the fixed height.
    const float fieldY = FieldY();
    EXPECT_TRUE(Shown(TOGGLE));
    EXPECT_TRUE(Shown(BTN_HOME));
    EXPECT_FALSE(Shown(TOGGLE_OFF));
    ASSERT_TRUE(Game().TapNode(TOGGLE));
    // The checks from here to Settle hold while the slide is still under way; those after it
    // describe the open shop.
    EXPECT_FALSE(Shown(TOGGLE)) << "the toggle goes at once";
    EXPECT_FALSE(Shown(BTN_HOME));
    EXPECT_FALSE(Shown(TOGGLE_OFF)) << "the close toggle waits for the slide";
    EXPECT_FALSE(Run().GetNode()->ActiveSelf()) << "the run stops listening";
    EXPECT_FALSE(Shown("Canvas/MainGameUI/SongName"));
    Settle();
    EXPECT_TRUE(Shown(TOGGLE_OFF));
    EXPECT_FLOAT_EQ(FieldY(), GameController::DEFAULT_TARGET_IN_SHOP_Y);
    EXPECT_GT(FieldY(), fieldY);

    MT_UIPopUpShop* shop = Shop();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->CurrentTab(), MT_UIPopUpShop::TAB_SKIN);
    ASSERT_EQ(shop->SkinButtons().size(), 8u);
    EXPECT_TRUE(shop->ThemeButtons().empty()) << "the themes' cards are made when their tab is first shown";
    const int applied = ProfileManager::Instance()->CurrentMewtuneSkin();
    // Compares every card with the applied number, so a missing mark fails as well as a second
    // one.
    for (int id = 0; id < 8; ++id)
        EXPECT_EQ(Shown(Card("Skin", id, "InUse")), id == applied) << id;
    EXPECT_EQ(
        Engine::SceneManager::FindNode(Card("Skin", applied, "SelectFx/SelectSkinFx"))->ActiveInHierarchy(),
        true)
        << "the applied skin is highlighted";
    // A skin paid in videos shows its progress, from 0 of 3, and has a video button in place of a
    // coin button.
    EXPECT_EQ(TextAt(Card("Skin", CALICO, "BtnAds/Progress")), "0/3");
    EXPECT_TRUE(Shown(Card("Skin", CALICO, "BtnAds")));
    EXPECT_FALSE(Shown(Card("Skin", CALICO, "BtnCoin")));
}

TEST_F(ShopTest, ALockedSkinIsPreviewedOnTheCatAndPutBackWhenTheShopCloses) {
    Open();
    OpenShop();
    const int applied = ProfileManager::Instance()->CurrentMewtuneSkin();
    // The tap goes to the card itself, not to its button: the cat changes and the card is
    // selected, but the profile keeps the applied skin.
    ASSERT_TRUE(Game().TapNode(Card("Skin", CALICO)));
    EXPECT_EQ(CatSkinController::CurrentSkin, "calico");
    EXPECT_EQ(Shop()->SkinSelected(), CALICO);
    EXPECT_TRUE(Shown(Card("Skin", CALICO, "SelectFx/SelectSkinFx")));
    EXPECT_TRUE(Shown(Card("Skin", applied, "InUse"))) << "the mark stays on the applied skin";
    EXPECT_FALSE(Shown(Card("Skin", CALICO, "InUse")));
    EXPECT_EQ(ProfileManager::Instance()->CurrentMewtuneSkin(), applied);

    // Closing offers the locked skin once more; declined, the applied skin comes back.
    CloseShop();
    DeclineTakeItem();
    EXPECT_EQ(CatSkinController::CurrentSkin, Skins().Skin(applied).skinName);
    EXPECT_FALSE(Skins().IsUnlockedSkin(CALICO));
    EXPECT_FALSE(Shown(SHOP));
    EXPECT_FALSE(Shown(TOGGLE_OFF));
    EXPECT_TRUE(Shown(TOGGLE));
    EXPECT_TRUE(Shown(BTN_HOME));
    EXPECT_TRUE(Run().GetNode()->ActiveSelf());
    EXPECT_TRUE(Shown("Canvas/MainGameUI/SongName"));
    EXPECT_FLOAT_EQ(FieldY(), 0.0f);

    // Shown again, the same shop keeps its cards.
    MT_UIPopUpShop* shop = Shop();
    OpenShop();
    // The pointer was taken while the shop was hidden, so equality shows that reopening reuses the
    // object and its eight cards.
    EXPECT_EQ(Shop(), shop);
    EXPECT_EQ(Shop()->SkinButtons().size(), 8u);
}

// The back key (Escape, or a key the player bound to Back) leaves the shop as its close toggle
// does: not before the toggle shows, through the last-chance offer of a previewed locked item,
// and again after the shop has been opened once more.
TEST_F(ShopTest, TheBackKeyLeavesTheShopAsItsCloseToggleDoes) {
    Open();
    ASSERT_TRUE(Game().TapNode(TOGGLE));
    Game().Key("Escape");
    EXPECT_TRUE(Shown(SHOP)) << "the shop is still sliding in; its toggle is not there yet";
    Settle();
    ASSERT_TRUE(Shown(SHOP));
    Game().Key("Escape");
    Settle();
    EXPECT_FALSE(Shown(SHOP));
    EXPECT_TRUE(Shown(TOGGLE));
    EXPECT_TRUE(Shown(BTN_HOME));
    EXPECT_FLOAT_EQ(FieldY(), 0.0f);

    // A locked skin previewed: back offers it once more, back again declines it and the shop
    // closes with the applied skin back on the cat.
    Engine::InputActions::SetKey(Engine::InputAction::Back, Engine::Input::KeyFromName("Q"));
    const int applied = ProfileManager::Instance()->CurrentMewtuneSkin();
    OpenShop();
    ASSERT_TRUE(Game().TapNode(Card("Skin", CALICO)));
    // Back is bound to Q by now, so this shows that the shop follows the binding and not the
    // Escape key as such.
    Game().Key("Q");
    Settle();
    ASSERT_TRUE(Shown("PopupLayer/Popups/MT_UI_PopUp_TakeThemeNSkin"));
    EXPECT_TRUE(Shown(SHOP));
    Game().Key("Q");
    Settle();
    EXPECT_FALSE(Shown("PopupLayer/Popups/MT_UI_PopUp_TakeThemeNSkin"));
    EXPECT_FALSE(Shown(SHOP));
    EXPECT_EQ(CatSkinController::CurrentSkin, Skins().Skin(applied).skinName);
    EXPECT_TRUE(Shown(TOGGLE));
    // Bindings are reached through a static and not through the scene, so the test puts them back
    // itself.
    Engine::InputActions::ResetToDefaults();
}

TEST_F(ShopTest, AnOwnedItemTappedIsAppliedAndTheMarkMovesToIt) {
    Open();
    OpenShop();
    // Skin 1 is already owned, so one tap applies it and saves it in the profile, with no preview
    // stage.
    ASSERT_TRUE(Game().TapNode(Card("Skin", 1)));
    EXPECT_EQ(ProfileManager::Instance()->CurrentMewtuneSkin(), 1);
    EXPECT_TRUE(Shown(Card("Skin", 1, "InUse")));
    EXPECT_FALSE(Shown(Card("Skin", 0, "InUse")));
    // No locked item is previewed here, so the shop closes without the offer and there is nothing
    // to decline.
    CloseShop();
    EXPECT_EQ(CatSkinController::CurrentSkin, Skins().Skin(1).skinName);
}

TEST_F(ShopTest, ExactlyThePriceBuysTheThemeAndOneCoinShortBuysNothing) {
    struct Case {
        int Coins;
        bool Bought;
    };
    // The two cases sit on either side of the limit: 600 coins buy and leave 0, while 599 buy
    // nothing and stay 599.
    for (const Case& c : {Case{FOREST_PRICE, true}, Case{FOREST_PRICE - 1, false}}) {
        SCOPED_TRACE(c.Coins);
        Open(c.Coins);
        OpenShop();
        ThemesTab();
        EXPECT_EQ(TextAt(Card("Theme", FOREST, "BtnCoin/Price")), "600");
        ASSERT_TRUE(Game().TapNode(Card("Theme", FOREST, "BtnCoin")));
        EXPECT_EQ(NotEnoughCoinShown(), !c.Bought);
        // Coins and ownership are checked before time is stepped, because both change with the
        // tap. The theme in use and the card are checked after the animation.
        EXPECT_EQ(ProfileManager::Instance()->Coin(), c.Bought ? 0 : c.Coins);
        EXPECT_EQ(Themes().IsUnlockedTheme(FOREST), c.Bought) << "owned as soon as it is paid";
        // Goes a tenth of a second past the longest the payment may be shown, so the touch cover
        // must be gone.
        Game().StepSeconds(MT_UIPopUpShop::SPEND_ANIMATION_LIMIT + 0.1);
        EXPECT_FALSE(Shop()->IsTouchCovered());
        EXPECT_EQ(ProfileManager::Instance()->CurrentMewtuneTheme(), c.Bought ? FOREST : KITCHEN);
        EXPECT_EQ(Shown(Card("Theme", FOREST, "BtnCoin")), !c.Bought);
        EXPECT_EQ(Shown(Card("Theme", FOREST, "InUse")), c.Bought);
        // Has force only in the bought case, where the mark must have left the kitchen; for the
        // refused purchase the expression is false anyway.
        EXPECT_FALSE(Shown(Card("Theme", KITCHEN, "InUse")) && c.Bought);
        EXPECT_EQ(Shop()->IsBoughtNewTheme(), c.Bought);
        // Drops this case's scene before the next Open builds another.
        m_scene.reset();
    }
}

TEST_F(ShopTest, ThePaymentBeingShownBlocksTheCloseAndASecondPayment) {
    // Enough for two purchases, so that a second payment would go through and show. Paid once,
    // 1200 leaves 600; paid twice, it would leave 0.
    Open(FOREST_PRICE * 2);
    OpenShop();
    ThemesTab();
    ASSERT_TRUE(Game().TapNode(Card("Theme", FOREST, "BtnCoin")));
    EXPECT_TRUE(Shop()->IsTouchCovered());
    // The cover takes the close toggle's tap, and a close asked for otherwise is refused; a
    // late tap on the card's going coin button pays nothing.
    ASSERT_TRUE(Game().TapNode(TOGGLE_OFF));
    EXPECT_FALSE(Shop()->CheckCloseShop());
    // Calls the button's handler directly, past the cover that would stop a real tap, so the
    // refusal has to come from the shop or the card.
    Shop()->ThemeButton(FOREST)->OnClickBtnCoin();
    Game().StepFrames(2);
    EXPECT_TRUE(Shown(SHOP));
    EXPECT_EQ(ProfileManager::Instance()->Coin(), FOREST_PRICE) << "paid once";
    Game().StepSeconds(MT_UIPopUpShop::SPEND_ANIMATION_LIMIT + 0.1);
    CloseShop();
    EXPECT_FALSE(Shown(SHOP));
    EXPECT_EQ(ProfileManager::Instance()->CurrentMewtuneTheme(), FOREST);
    EXPECT_EQ(Themes().CurrentThemeId(), FOREST);
}

TEST_F(ShopTest, AThemePricedInStarsIsPaidInCoins) {
    Open(20);
    // Read before the purchase to show that the stars are left alone, although the item is priced
    // in them. The 20 coins are exactly the price and end at 0.
    const int stars = ProfileManager::Instance()->StarCollected();
    OpenShop();
    ThemesTab();
    ASSERT_TRUE(Shown(Card("Theme", CANDY, "BtnCoin")));
    EXPECT_FALSE(Shown(Card("Theme", CANDY, "BtnAds")));
    // The candy card is the fourth: one page on.
    ASSERT_TRUE(Game().TapNode(std::string(SHOP) + "/Panel/Fit/Board/BtnNext"));
    // Lets the page finish scrolling, so the card stands still when its button is tapped.
    Game().StepSeconds(0.5);
    EXPECT_EQ(TextAt(Card("Theme", CANDY, "BtnCoin/Price")), "20");
    ASSERT_TRUE(Game().TapNode(Card("Theme", CANDY, "BtnCoin")));
    EXPECT_EQ(ProfileManager::Instance()->Coin(), 0);
    EXPECT_EQ(ProfileManager::Instance()->StarCollected(), stars);
    EXPECT_TRUE(Themes().IsUnlockedTheme(CANDY));
}

TEST_F(ShopTest, AVideoPricedThemeCountsEachVideoOrTicketThenUnlocksAndApplies) {
    Open();
    TestAdsController& network = UseTestNetwork();
    // One ticket against a price of three videos: the first step is paid by the ticket, and the
    // other two need the network.
    ProfileManager::Instance()->CurrencyFreeskipEarn(1, "test");
    OpenShop();
    ThemesTab();
    const std::string button = Card("Theme", BEACH, "BtnAds");
    ASSERT_TRUE(Shown(button));
    EXPECT_TRUE(Shown(button + "/Ticket")) << "a ticket holder sees the ticket face";
    EXPECT_EQ(TextAt(button + "/Progress"), "0/3");

    // The ticket stands in for the first video.
    ASSERT_TRUE(Game().TapNode(button));
    // The ticket goes from 1 to 0 and Shows stays 0, so the progress came without a video.
    EXPECT_EQ(ProfileManager::Instance()->FreeSkipAds(), 0);
    EXPECT_EQ(network.Shows, 0);
    EXPECT_EQ(TextAt(button + "/Progress"), "1/3");
    EXPECT_TRUE(Shown(button + "/Video"));

    ASSERT_TRUE(Game().TapNode(button));
    WatchVideo(network);
    EXPECT_EQ(TextAt(button + "/Progress"), "2/3");
    // Two of three is still locked; the unlock comes with the third reward and not before.
    EXPECT_FALSE(Themes().IsUnlockedTheme(BEACH));

    ASSERT_TRUE(Game().TapNode(button));
    WatchVideo(network);
    EXPECT_TRUE(Themes().IsUnlockedTheme(BEACH));
    // The third video also applies the theme, with no further tap, to both the profile and the
    // field.
    EXPECT_EQ(ProfileManager::Instance()->CurrentMewtuneTheme(), BEACH);
    EXPECT_EQ(Themes().CurrentThemeId(), BEACH);
    EXPECT_FALSE(Shown(button));
    EXPECT_FALSE(Shown(Card("Theme", BEACH, "BtnCoin")));
    EXPECT_TRUE(Shown(Card("Theme", BEACH, "InUse")));
    EXPECT_TRUE(Shown(Card("Theme", BEACH, "BuyItemFx"))) << "the unlock is celebrated on its card";
    EXPECT_TRUE(ProfileManager::Instance()->ListViewedCatTheme().empty()) << "the progress is dropped";
}

TEST_F(ShopTest, ALockedThemePreviewedIsPutBackAndTheTrialThemeReturnsWhenOnLoan) {
    for (const bool onTrial : {false, true}) {
        SCOPED_TRACE(onTrial);
        Open();
        if (onTrial) {
            // A loan is two things: the trial number kept in the profile, which says what to go
            // back to, and the theme now on the field.
            ProfileManager::Instance()->SetMT_TrialThemeID(BEACH);
            Run().ChangeTheme(BEACH);
        }
        OpenShop();
        ThemesTab();
        ASSERT_TRUE(Game().TapNode(Card("Theme", NIGHTSKY)));
        EXPECT_EQ(Themes().CurrentThemeId(), NIGHTSKY);
        EXPECT_EQ(ProfileManager::Instance()->CurrentMewtuneTheme(), KITCHEN);
        CloseShop();
        DeclineTakeItem();
        // Declining brings back what stood there before the preview, the beach on loan or else the
        // kitchen. The player's own theme in the profile is the kitchen in both cases.
        EXPECT_EQ(Themes().CurrentThemeId(), onTrial ? BEACH : KITCHEN);
        EXPECT_EQ(ProfileManager::Instance()->CurrentMewtuneTheme(), KITCHEN);
        m_scene.reset();
    }
}

TEST_F(ShopTest, AStripWithNothingInItHasNothingToScroll) {
    Open();
    OpenShop();
    auto* scroller = Engine::SceneManager::FindNode(std::string(SHOP) + "/Panel/Fit/Board/Scroller")
                         ->GetComponent<UI::UIScroller>();
    // Tells the scroller that the strip is empty. A step is normally three cards over the count,
    // which has no value for 0, so the unit must be 1 and the position must stay finite.
    scroller->Setup(0);
    EXPECT_FLOAT_EQ(scroller->ScrollUnit(), 1.0f);
    scroller->OnClickNext();
    Game().StepSeconds(0.5);
    EXPECT_TRUE(std::isfinite(scroller->Value()));
    EXPECT_FALSE(Engine::SceneManager::FindNode(std::string(SHOP) + "/Panel/Fit/Board/BtnNext")
                     ->GetComponent<Engine::Button>()
                     ->IsInteractable());
    // Eight skins, three to a page: three pages on reach the end.
    scroller->Setup(8);
    // One step is 0.375 of the strip. From 0, two steps reach 0.75 and a third would make 1.125,
    // so the value has to stop at 1.
    EXPECT_FLOAT_EQ(scroller->ScrollUnit(), 3.0f / 8.0f);
    for (int page = 0; page < 3; ++page) {
        scroller->OnClickNext();
        // Each page gets time to finish its scroll before the next click.
        Game().StepSeconds(0.5);
    }
    EXPECT_FLOAT_EQ(scroller->Value(), 1.0f);
    EXPECT_FALSE(Engine::SceneManager::FindNode(std::string(SHOP) + "/Panel/Fit/Board/BtnNext")
                     ->GetComponent<Engine::Button>()
                     ->IsInteractable());
}

// The start view over visits.

TEST_F(ShopTest, ANewPlayerHasNoShopAndNoHomeButton) {
    Open(0, {.FirstJoin = true});
    EXPECT_FALSE(Shown(TOGGLE));
    EXPECT_FALSE(Shown(TOGGLE_OFF));
    EXPECT_FALSE(Shown(BTN_HOME));
    // A first visit still has the song list and the user's bar, so the missing controls are not
    // just a start view that failed to appear.
    EXPECT_TRUE(Shown("Canvas/HomeView/BtnListSong"));
    EXPECT_TRUE(Shown("Canvas/HomeView/UIUserInformation"));
}

TEST_F(ShopTest, TheRunStartingHidesTheStartViewsControls) {
    Open();
    EXPECT_FALSE(Shown("Canvas/MainGameUI/Progress")) << "the currency bar stands there";
    Run().StartGame();
    for (const char* control : {TOGGLE, BTN_HOME, "Canvas/HomeView/BtnListSong", "Canvas/HomeView/BtnSetting",
                                "Canvas/HomeView/UIUserInformation"})
        EXPECT_FALSE(Shown(control)) << control;
    EXPECT_TRUE(Shown("Canvas/MainGameUI/Progress"));
    // The shop is for before the first touch only.
    Run().ShowShop();
    // ShowShop is called directly, since the toggle is hidden by now. The shop was never opened in
    // this scene, so a refused call leaves no shop at all.
    EXPECT_EQ(Shop(), nullptr);
}

TEST_F(ShopTest, TheHomeButtonLeavesForTheMenu) {
    Open();
    ASSERT_TRUE(Game().TapNode(BTN_HOME));
    // Leaving for the menu takes a number of frames. The limit of 600 makes a button that leads
    // nowhere fail the check instead of looping for ever.
    for (int i = 0;
         i < 600 && Engine::SceneManager::ActiveScene()->BuildIndex() != static_cast<int>(SceneID::MenuHome);
         ++i)
        Game().StepFrames(1);
    EXPECT_EQ(Engine::SceneManager::ActiveScene()->BuildIndex(), static_cast<int>(SceneID::MenuHome));
}

TEST_F(ShopTest, TheSongListAndSettingsButtonsOpenTheirPopups) {
    Open();
    ASSERT_TRUE(Game().TapNode("Canvas/HomeView/BtnListSong"));
    Game().StepSeconds(0.5);
    EXPECT_TRUE(Shown("PopupLayer/Popups/MT_UI_PopUp_ListSong"));
    EXPECT_EQ(Run().CurrentState(), GameController::GameState::Initialize) << "the tap starts no run";
    // The settings button is tried in a new scene, so the song list's popup is not open over it.
    m_scene.reset();
    Open();
    ASSERT_TRUE(Game().TapNode("Canvas/HomeView/BtnSetting"));
    Game().StepSeconds(0.5);
    EXPECT_TRUE(Shown("PopupLayer/BoardFull/UI_PopUp_Setting"));
    EXPECT_EQ(Run().CurrentState(), GameController::GameState::Initialize);
}

// The first-run hint leads into the shop to a skin and back out, once.
TEST_F(ShopTest, TheHintLeadsToSkinOneAndBackThenNeverShowsAgain) {
    // The hint depends on the player not having changed a skin yet, a state that the other tests'
    // default settings skip.
    Open(0, {.ChangedSkin = false});
    Game().StepSeconds(MT_UIHomeController::TUT_DELAY + 0.5);
    // Looked up anew at each use, since the hint appears, moves on and goes. Null means that no
    // hint is on screen.
    auto tutorial = [] {
        Engine::Node* node = Engine::SceneManager::FindNode("PopupLayer/BoardFull/UI_PopUp_Tut");
        return node && node->ActiveInHierarchy() ? node->GetComponent<MT_UIPopUpTutorial>() : nullptr;
    };
    ASSERT_NE(tutorial(), nullptr) << "the hint points at the shop toggle";
    ASSERT_NE(tutorial()->ButtonCopy(), nullptr);
    // The tap goes to the copy of the button that the hint shows, so the path is taken from the
    // copy and not from the button it stands for.
    ASSERT_TRUE(Game().TapNode(tutorial()->ButtonCopy()->Path()));
    Game().StepSeconds(MT_UIPopUpShop::TUT_DELAY + 0.6);
    ASSERT_NE(Shop(), nullptr) << "the toggle's own action opened the shop";
    ASSERT_NE(tutorial(), nullptr) << "the shop points at skin 1";
    // Opening the shop does not finish the hint; the tap on the skin does, and it applies that
    // skin as well.
    EXPECT_FALSE(MT_UIHomeController::IsChangedSkin());
    ASSERT_TRUE(Game().TapNode(tutorial()->ButtonCopy()->Path()));
    EXPECT_TRUE(MT_UIHomeController::IsChangedSkin());
    EXPECT_EQ(ProfileManager::Instance()->CurrentMewtuneSkin(), MT_UIPopUpShop::TUT_SKIN_ID);
    // The way back is pointed out after the home view's delay, although the shop is still open.
    Game().StepSeconds(MT_UIHomeController::TUT_DELAY + 0.6);
    ASSERT_NE(tutorial(), nullptr) << "and then at the way back";
    ASSERT_TRUE(Game().TapNode(tutorial()->ButtonCopy()->Path()));
    Settle();
    EXPECT_FALSE(Shown(SHOP));
    EXPECT_EQ(tutorial(), nullptr);

    // The next visit has no hint.
    ASSERT_TRUE(Engine::SceneManager::LoadScene(static_cast<int>(SceneID::MainGame)));
    // Waits as long as the first visit needed for its hint, so finding none here means that it is
    // over and not merely late.
    Game().StepSeconds(MT_UIHomeController::TUT_DELAY + 0.5);
    EXPECT_EQ(tutorial(), nullptr);
    EXPECT_TRUE(Shown(TOGGLE));
}

// A purchase is saved whole the moment it is paid: a game killed right after the tap, before
// any animation, comes back with the coins spent and the item owned.
TEST(ShopSaveTest, APurchaseStoppedRightAfterThePaymentKeepsTheItem) {
    // Declared outside the block so that the copied files outlive the first game.
    TestSupport::TempFolder saved;
    {
        GameplayScene scene(GameplayScene::EvenChart(12));
        // Five coins more than the price, so the restarted game must show 5: neither 605, an
        // unsaved payment, nor 0, a lost balance.
        ProfileManager::Instance()->CurrencyCoinEarn(FOREST_PRICE + 5, "test");
        ASSERT_TRUE(scene.Game.TapNode(TOGGLE));
        scene.Game.StepSeconds(1);
        ASSERT_TRUE(scene.Game.TapNode(std::string(SHOP) + "/Panel/Fit/TabTheme"));
        // The test steps no time between this tap and the copy, so the saved files cannot depend
        // on the payment's animation.
        ASSERT_TRUE(scene.Game.TapNode(Card("Theme", FOREST, "BtnCoin")));
        // What a kill now would leave: the files as they are.
        std::filesystem::copy(scene.Game.DataFolder(), saved.Path(),
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
    }
    // Starts a second game on the copied files, put in its data folder by PrepareData, as a
    // player's restart would find them.
    GameHarness restarted{{.Game = true,
                           .Options = [](CommandLineOptions& o) { o.Offline = true; },
                           .PrepareData =
                               [&](const std::filesystem::path& folder) {
                                   std::filesystem::copy(
                                       saved.Path(), folder,
                                       std::filesystem::copy_options::recursive |
                                           std::filesystem::copy_options::overwrite_existing);
                               }}};
    restarted.StepFrames(1);
    const ProfileManager* profile = ProfileManager::Instance();
    EXPECT_EQ(profile->Coin(), 5);
    // The kitchen every new player owns comes first and the bought forest is added after it.
    EXPECT_EQ(profile->UserData().ListMewtuneThemeUnlocked, "5,2");
    EXPECT_EQ(profile->CurrentMewtuneTheme(), FOREST);
}

} // namespace
} // namespace Quillfen::Purrvale::Mewtune
