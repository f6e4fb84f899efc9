/*
 * Plays the free-trial offer of the gameplay scene through a row of visits: when it comes up,
 * which theme it lends, how it returns as an expired sale, and how closing, coins, ads or earlier
 * ownership end it. The fixture keeps one booted game per test, so profile, prefs and play count
 * carry over while the scene is loaded afresh. A test sets the hint flag and the owned themes
 * first and then starts the scene up to the wanted count, because the offer is decided at a start.
 * After that it taps the popup's buttons and compares the theme on screen with the saved one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/SceneManager.h"
#include "engine/io/PrefsStore.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "game/cosmetics/MT_ThemeAsset.h"
#include "game/cosmetics/ThemeManager.h"
#include "game/data/ProfileManager.h"
#include "game/data/QFPrefsDefine.h"
#include "game/gameplay/GameController.h"
#include "game/gameplay/MT_TrialThemeManager.h"
#include "game/gameplay/MT_UIPopUpFreeTrial.h"
#include "game/gameplay/NoteManager.h"
#include "game/scenes/SceneID.h"
#include "tests/game/gameplay/GameplayScene.h"
#include "tests/game/services/ads/AdsTest.h"

using namespace Quillfen;
using namespace Quillfen::Purrvale;
using namespace Quillfen::Purrvale::Mewtune;

namespace {

constexpr const char* POPUP = "PopupLayer/Popups/MT_UI_PopUp_TrialTheme";
constexpr const char* NOT_ENOUGH_COIN = "PopupLayer/Popups/UI_PopUp_NotEnoughCoin";
// The shipped catalogue: theme 5 (kitchen) is the one a new player owns.
constexpr int DEFAULT_THEME = 5;
// Ids run from 0 to 5, so the default theme is also the last id, and loops over the lockable
// themes stop one short of it.
constexpr int THEME_COUNT = 6;

std::string In(const char* child) {
    return std::string(POPUP) + "/" + child;
}

// The gameplay scene opened again and again in one life of the game, as a player's visits
// follow one another; the first visit is made before the first-run skin hint.
class FreeTrialTest : public ::testing::Test {
  protected:
    // A failed assertion inside the scene's constructor only leaves its Open(), so the liveness
    // check here is what stops a test from running on a scene that did not open.
    void SetUp() override {
        m_scene = std::make_unique<GameplayScene>(GameplayScene::EvenChart(12),
                                                  GameplayScene::Settings{.ChangedSkin = false});
        ASSERT_TRUE(m_scene->IsLive());
    }

    void TearDown() override { m_scene.reset(); }

    GameHarness& Game() { return m_scene->Game; }
    static ProfileManager& Profile() { return *ProfileManager::Instance(); }
    static Engine::PrefsStore& Prefs() { return Engine::PrefsStore::Instance(); }

    static void FinishSkinHint() { Prefs().SetInt(QFPrefsDefine::MT_CHANGED_SKIN, 1); }
    // Every theme of the catalogue owned except these.
    static void OwnAllBut(const std::vector<int>& locked) {
        // Builds the comma-separated id list the profile stores: with {2} locked it is
        // "0,1,3,4,5", and with nothing locked "0,1,2,3,4,5". The comma goes in only once an id is
        // there, so the list has no leading one.
        std::string owned;
        for (int id = 0; id < THEME_COUNT; ++id)
            if (std::find(locked.begin(), locked.end(), id) == locked.end())
                owned += (owned.empty() ? "" : ",") + std::to_string(id);
        Profile().SetListMewtuneThemeUnlocked(owned);
    }

    // The next visit of the gameplay scene, to its first frame.
    void StartAgain() {
        // m_scene->Run and Notes are filled once, for the first visit, and are not refreshed here;
        // that is why the helpers below look nodes up by path.
        ASSERT_TRUE(Engine::SceneManager::LoadScene(static_cast<int>(SceneID::MainGame)));
        Game().StepFrames(1);
    }
    // Visits until the scene has been started `count` times in all.
    void StartUntilPlayCount(int count) {
        // Makes no visit when the count has already reached the target, so later passes of a
        // looping test can call it again without harm.
        while (Profile().MT_PlaySoungCount() < count)
            StartAgain();
    }

    static Engine::Node* Find(const std::string& path) { return Engine::SceneManager::FindNode(path); }
    // A path that leads to no node counts as not shown, just like a node that is inactive itself
    // or through a parent.
    static bool Shown(const std::string& path) {
        Engine::Node* node = Find(path);
        return node && node->ActiveInHierarchy();
    }
    // The node must exist and carry a Text, since neither is checked; assert that the popup is
    // shown first.
    static std::string TextOf(const std::string& path) {
        return Find(path)->GetComponent<Engine::Text>()->GetText();
    }
    // Null when the popup node or its component is missing, so callers assert Shown(POPUP) before
    // they use the result.
    static MT_UIPopUpFreeTrial* PopUp() {
        Engine::Node* node = Find(POPUP);
        return node ? node->GetComponent<MT_UIPopUpFreeTrial>() : nullptr;
    }
    static ThemeManager& Themes() { return *Find("Cosmetics")->GetComponent<ThemeManager>(); }
    // The oldest live tile is drawn with the food of the theme on screen.
    static bool TilesShowTheThemeOnScreen() {
        GameController* run = Find("MainGame/GameController")->GetComponent<GameController>();
        Engine::Node* tile = run->FirstTile();
        if (!tile)
            return false;
        // A tile may carry the short or the long sprite of the theme, so either one counts. The
        // null check comes first so that a tile without a sprite cannot match an asset that lacks
        // one.
        const auto& sprite = tile->GetComponent<Engine::SpriteRenderer>()->GetSprite();
        const MT_ThemeAsset& asset = Themes().CurrentAsset();
        return sprite && (sprite == asset.tileSprite || sprite == asset.tileSpriteLong);
    }
    // Reads the events back from the game's own analytics database in id order and keeps those
    // that begin with the prefix. The list covers the whole test so far, not just the current
    // visit.
    std::vector<std::string> Logged(const char* prefix) {
        std::vector<std::string> names;
        for (const std::string& name : AdsTesting::Names(Game().DataFolder() / "analytics.sqlite",
                                                         "SELECT name FROM events ORDER BY id"))
            if (name.rfind(prefix, 0) == 0)
                names.push_back(name);
        return names;
    }
    // Lets the popup's entry animation end, so a tap finds its buttons where they rest.
    void Settle() { Game().StepSeconds(0.5); }
    // Taps a button of the popup and lets its close animation end.
    void TapAndClose(const char* child) {
        // The waits before and after the tap move the game clock by a second in all, and the run
        // behind the popup gets those frames too.
        Settle();
        ASSERT_TRUE(Game().TapNode(In(child))) << child;
        Game().StepSeconds(0.5);
    }

    std::unique_ptr<GameplayScene> m_scene;
};

TEST_F(FreeTrialTest, NoOfferIsMadeBeforeTheSkinHintHowEverManyStarts) {
    // Six starts go past the fourth, where the tests with a finished hint get their offer, so the
    // unfinished hint is what holds it back here.
    StartUntilPlayCount(6);
    EXPECT_FALSE(Shown(POPUP));
    EXPECT_EQ(Profile().MT_TrialThemeID(), MT_TrialThemeManager::NO_TRIAL_THEME);

    // Once the hint is done, the next start makes the offer: the count is past four already.
    FinishSkinHint();
    StartAgain();
    EXPECT_TRUE(Shown(POPUP));
}

// Follows one trial through eight starts: nothing up to the third, the loan at the fourth, the
// expired sale at the fifth, and silence from the sixth to the eighth.
TEST_F(FreeTrialTest, TheFourthStartLendsATheme_TheNextOffersItExpired_DeclineEndsTheTrial) {
    FinishSkinHint();
    StartUntilPlayCount(3);
    EXPECT_FALSE(Shown(POPUP)) << "three starts give no offer";

    StartAgain();
    ASSERT_EQ(Profile().MT_PlaySoungCount(), 4);
    ASSERT_TRUE(Shown(POPUP));
    // A new player lacks themes 0 to 4 and the test does not rely on which of them is lent, so the
    // id is read from the profile and compared from here on.
    const int trial = Profile().MT_TrialThemeID();
    ASSERT_TRUE(MT_TrialThemeManager::IsTrialTheme(trial));
    EXPECT_NE(trial, DEFAULT_THEME) << "a theme the player does not own";
    EXPECT_EQ(PopUp()->TrialTheme().itemBase.id, trial);
    EXPECT_EQ(TextOf(In("Content/Panel/Ribbon/Title")), "FREE TRIAL");
    EXPECT_EQ(TextOf(In("Content/Panel/Message")), "You have a trial theme offer\nYou'll love it!");
    EXPECT_FALSE(Shown(In("Content/BtnClose")));
    EXPECT_FALSE(Shown(In("Content/Panel/BtnFree")));
    EXPECT_FALSE(Shown(In("Content/Panel/BtnAds")));
    EXPECT_TRUE(Shown(In("Content/Panel/TrialFx")));
    EXPECT_EQ(Themes().CurrentThemeId(), DEFAULT_THEME) << "the applied theme shows until the player tries";
    Game().StepSeconds(MT_UIPopUpFreeTrial::TRIAL_FX_SECONDS);
    EXPECT_FALSE(Shown(In("Content/Panel/TrialFx")));

    EXPECT_TRUE(TilesShowTheThemeOnScreen());
    TapAndClose("Content/Panel/BtnTrial");
    EXPECT_FALSE(Shown(POPUP));
    // Three things that usually agree part here: the screen shows the trial theme, the profile
    // still names theme 5 as applied, and the trial theme stays locked.
    EXPECT_EQ(Themes().CurrentThemeId(), trial) << "the view switched to the trial theme";
    EXPECT_TRUE(TilesShowTheThemeOnScreen()) << "and its tiles";
    EXPECT_EQ(Profile().CurrentMewtuneTheme(), DEFAULT_THEME) << "lent, not applied";
    EXPECT_FALSE(Themes().IsUnlockedTheme(trial));
    // An exact match of the whole list also proves that the three starts without an offer logged
    // no event of this popup.
    EXPECT_EQ(Logged("popup_mewtune_freetheme"),
              (std::vector<std::string>{"popup_mewtune_freetheme_show", "popup_mewtune_freetheme_close"}));

    // The next start shows the trial theme once more, behind the offer to buy it.
    StartAgain();
    ASSERT_TRUE(Shown(POPUP));
    EXPECT_EQ(Themes().CurrentThemeId(), trial);
    EXPECT_EQ(TextOf(In("Content/Panel/Ribbon/Title")), "EXPIRED");
    EXPECT_EQ(TextOf(In("Content/Panel/Message")),
              "You free trial theme has ended\nBuy to use this theme permarnently");
    EXPECT_TRUE(Shown(In("Content/BtnClose")));
    EXPECT_FALSE(Shown(In("Content/Panel/BtnTrial")));
    EXPECT_FALSE(Shown(In("Content/Panel/TrialFx")));
    // Unequal flags mean exactly one button is up. Which one depends on the price of the lent
    // theme, and that theme is not fixed in this test.
    EXPECT_NE(Shown(In("Content/Panel/BtnFree")), Shown(In("Content/Panel/BtnAds"))) << "one way to pay";
    // The profile forgets the trial while the offer is still open; the popup holds the theme
    // itself, so buying or closing does not need the saved id.
    EXPECT_EQ(Profile().MT_TrialThemeID(), MT_TrialThemeManager::NO_TRIAL_THEME) << "used up on sight";
    // This flag outlives the trial and marks it as used; tests that want another trial from the
    // same profile set it back to 0.
    EXPECT_EQ(Prefs().GetInt(QFPrefsDefine::MT_IS_TRIED_THEME, 0), 1);

    TapAndClose("Content/BtnClose");
    EXPECT_FALSE(Shown(POPUP));
    EXPECT_EQ(Themes().CurrentThemeId(), DEFAULT_THEME) << "the view is back on the applied theme";
    EXPECT_FALSE(Themes().IsUnlockedTheme(trial));

    for (int i = 0; i < 3; ++i) {
        StartAgain();
        EXPECT_FALSE(Shown(POPUP)) << "the offer never comes back";
        EXPECT_EQ(Themes().CurrentThemeId(), DEFAULT_THEME);
    }
}

// Theme 0 is a real theme: lent as the last one locked, it comes back expired at the next
// start like any other.
TEST_F(FreeTrialTest, WithOneThemeLeftThatThemeIsTheTrial) {
    // Covers themes 0 to 4, each as the only locked one, which forces the choice of the trial
    // theme.
    for (int locked = 0; locked < THEME_COUNT - 1; ++locked) {
        SCOPED_TRACE("theme " + std::to_string(locked));
        // Both marks of the previous trial are cleared, or the pass would find the trial already
        // used and get no offer.
        Prefs().SetInt(QFPrefsDefine::MT_IS_TRIED_THEME, 0);
        Profile().SetMT_TrialThemeID(MT_TrialThemeManager::NO_TRIAL_THEME);
        FinishSkinHint();
        OwnAllBut({locked});
        StartUntilPlayCount(3);
        StartAgain();
        ASSERT_TRUE(Shown(POPUP));
        EXPECT_EQ(Profile().MT_TrialThemeID(), locked);
        TapAndClose("Content/Panel/BtnTrial");

        StartAgain();
        ASSERT_TRUE(Shown(POPUP));
        EXPECT_EQ(TextOf(In("Content/Panel/Ribbon/Title")), "EXPIRED");
        EXPECT_EQ(PopUp()->TrialTheme().itemBase.id, locked);
        EXPECT_EQ(Themes().CurrentThemeId(), locked);
        // Closing leaves the theme locked; the next pass hands it over through OwnAllBut and locks
        // the following one instead.
        TapAndClose("Content/BtnClose");
    }
}

TEST_F(FreeTrialTest, TheExpiredOfferIsBoughtWithExactlyItsPrice) {
    // Theme 2 costs 600 coins.
    constexpr int THEME = 2, PRICE = 600;
    FinishSkinHint();
    OwnAllBut({THEME});
    StartUntilPlayCount(4);
    ASSERT_EQ(Profile().MT_TrialThemeID(), THEME);
    TapAndClose("Content/Panel/BtnTrial");
    // Brings the balance to 599 whatever the profile holds: with 100 coins the amount is 600 - 1 -
    // 100 = 499.
    Profile().CurrencyCoinEarn(PRICE - 1 - Profile().Coin(), "test");

    StartAgain();
    ASSERT_TRUE(Shown(In("Content/Panel/BtnFree")));
    EXPECT_FALSE(Shown(In("Content/Panel/BtnAds")));
    EXPECT_EQ(TextOf(In("Content/Panel/BtnFree/Price")), "600");

    // One coin short: the not-enough-coins board, and nothing is spent.
    Settle();
    // A plain tap is used because the offer has to stay open after the refused purchase.
    ASSERT_TRUE(Game().TapNode(In("Content/Panel/BtnFree")));
    EXPECT_TRUE(Shown(NOT_ENOUGH_COIN));
    EXPECT_EQ(Profile().Coin(), PRICE - 1);
    EXPECT_FALSE(Themes().IsUnlockedTheme(THEME));
    // The board is put away before the next tap on the price button, which belongs to the same
    // offer and not to a new visit.
    ASSERT_TRUE(Game().TapNode(std::string(NOT_ENOUGH_COIN) + "/Board/BtnOk"));

    // 599 + 1 meets the price exactly, so the purchase must accept an equal balance and leave 0.
    Profile().CurrencyCoinEarn(1, "test");
    TapAndClose("Content/Panel/BtnFree");
    EXPECT_FALSE(Shown(POPUP));
    EXPECT_EQ(Profile().Coin(), 0);
    EXPECT_TRUE(Themes().IsUnlockedTheme(THEME));
    EXPECT_EQ(Profile().CurrentMewtuneTheme(), THEME) << "bought and applied";
    EXPECT_EQ(Themes().CurrentThemeId(), THEME);

    StartAgain();
    EXPECT_FALSE(Shown(POPUP));
    EXPECT_EQ(Themes().CurrentThemeId(), THEME) << "the next visit starts with it";
}

TEST_F(FreeTrialTest, AnExpiredThemeNotPricedInCoinsIsUnlockedByAds) {
    // Theme 3 costs 20 stars, which the offer asks for as 20 ads; theme 1, 3 ads.
    struct Case {
        int theme;
        int ads;
    };
    for (const Case c : {Case{1, 3}, Case{3, 20}}) {
        SCOPED_TRACE("theme " + std::to_string(c.theme));
        // Only the flag needs resetting between the passes, as the expired offer of the pass
        // before has already cleared the trial id.
        Prefs().SetInt(QFPrefsDefine::MT_IS_TRIED_THEME, 0);
        FinishSkinHint();
        OwnAllBut({c.theme});
        StartUntilPlayCount(3);
        StartAgain();
        ASSERT_EQ(Profile().MT_TrialThemeID(), c.theme);
        TapAndClose("Content/Panel/BtnTrial");

        StartAgain();
        ASSERT_TRUE(Shown(In("Content/Panel/BtnAds")));
        EXPECT_FALSE(Shown(In("Content/Panel/BtnFree")));
        EXPECT_EQ(TextOf(In("Content/Panel/BtnAds/Progress")), "0/" + std::to_string(c.ads));
        // Free-skip tickets stand in for the videos.
        Profile().CurrencyFreeskipEarn(c.ads, "test");
        Settle();
        ASSERT_TRUE(Game().TapNode(In("Content/Panel/BtnAds")));
        EXPECT_EQ(TextOf(In("Content/Panel/BtnAds/Progress")), "1/" + std::to_string(c.ads));
        // The first tap is counted already, so the loop starts at 1: two more taps for theme 1,
        // nineteen more for theme 3. The last one completes the unlock and closes the popup
        // without a tap on the close button.
        for (int i = 1; i < c.ads; ++i)
            ASSERT_TRUE(Game().TapNode(In("Content/Panel/BtnAds")));
        Game().StepSeconds(0.5);
        EXPECT_FALSE(Shown(POPUP));
        EXPECT_TRUE(Themes().IsUnlockedTheme(c.theme));
        EXPECT_EQ(Profile().CurrentMewtuneTheme(), c.theme);
        EXPECT_EQ(Themes().CurrentThemeId(), c.theme);
    }
}

TEST_F(FreeTrialTest, OwningEveryThemeEndsATrialWithoutAnOffer) {
    FinishSkinHint();
    StartUntilPlayCount(4);
    ASSERT_TRUE(Shown(POPUP));
    const int trial = Profile().MT_TrialThemeID();
    TapAndClose("Content/Panel/BtnTrial");
    // Rewrites the owned list without applying anything, so the saved theme is still 5 and the
    // next visit has to fall back to it from the trial theme.
    OwnAllBut({});

    StartAgain();
    EXPECT_FALSE(Shown(POPUP));
    EXPECT_EQ(Profile().MT_TrialThemeID(), MT_TrialThemeManager::NO_TRIAL_THEME);
    EXPECT_EQ(Prefs().GetInt(QFPrefsDefine::MT_IS_TRIED_THEME, 0), 1);
    EXPECT_EQ(Themes().CurrentThemeId(), DEFAULT_THEME);
    // Shows that a trial was really running; otherwise the check for a cleared id above would hold
    // without proving anything.
    EXPECT_NE(trial, MT_TrialThemeManager::NO_TRIAL_THEME);
}

TEST_F(FreeTrialTest, ATrialThemeBoughtDuringTheTrialIsNotOfferedForSaleAgain) {
    FinishSkinHint();
    StartUntilPlayCount(4);
    ASSERT_TRUE(Shown(POPUP));
    const int trial = Profile().MT_TrialThemeID();
    TapAndClose("Content/Panel/BtnTrial");
    // Bought in the shop during the visit, which applies it too.
    Themes().UnlockTheme(trial);

    // Other themes are still locked at this start, yet none of them is offered in place of the
    // bought one, because the trial counts as used.
    StartAgain();
    EXPECT_FALSE(Shown(POPUP));
    EXPECT_EQ(Profile().MT_TrialThemeID(), MT_TrialThemeManager::NO_TRIAL_THEME);
    EXPECT_EQ(Prefs().GetInt(QFPrefsDefine::MT_IS_TRIED_THEME, 0), 1);
    EXPECT_EQ(Themes().CurrentThemeId(), trial);
}

} // namespace
