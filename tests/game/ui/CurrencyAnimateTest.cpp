/*
 * Drives the currency animations against a real profile and checks what the player sees: the
 * numbers on the bar, the price tag's pop and the effect's flight. The fixture builds a small
 * prefab under the menu's canvas, next to the menu's own bar. Tests change the profile first and
 * start the animation after, because the animation counts up or down to a balance that is already
 * stored. Helpers step the clock frame by frame and collect each number shown together with the
 * time the callback came.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/SceneManager.h"
#include "engine/io/Prefab.h"
#include "engine/ui/Text.h"
#include "game/core/EventDispatcher.h"
#include "game/data/ProfileManager.h"
#include "game/ui/CurrencyAnimateMove.h"
#include "game/ui/CurrencyAnimateScale.h"
#include "game/ui/CurrencyAnimateTxt.h"
#include "game/ui/UIEffectMove.h"
#include "game/ui/UIMoveCurve.h"
#include "game/ui/UIUserInformation.h"
#include "tests/game/ui/PopupFixture.h"
#include "tests/support/GameHarness.h"

namespace Quillfen::Purrvale::UI {
namespace {

using Engine::Node;
using Engine::Vec3;

// A currency bar driven by the three animations, as a shop or a continue offer sets them up:
// a price tag that pops, a flying effect that starts at it, and a target up at the bar.
constexpr const char* FIXTURE = R"({
  "name": "CurrencyFixture",
  "components": [{"type": "RectTransform", "anchorMin": {"x": 0, "y": 0}, "anchorMax": {"x": 1, "y": 1}}],
  "children": [
    {"prefab": "Prefabs/UIUserInformation", "components": [{"type": "UIUserInformation", "m_isCurrencyAnimate": true}]},
    {"name": "Text", "components": [{"type": "CurrencyAnimateTxt", "m_userInfo": "@../UIUserInformation"}]},
    {"name": "Scale", "components": [{"type": "CurrencyAnimateScale", "m_scaleObject": "@../PriceTag",
                                      "m_animateTxt": "@../Text"}]},
    {"name": "Move", "components": [{"type": "CurrencyAnimateMove", "m_animateTxt": "@../Text", "m_uiMove": "@../Curve",
                                     "m_scaleObject": "@../PriceTag", "m_effectMove": "@../Effect",
                                     "m_curveDirection": 1, "m_endScaleValue": 0.5}]},
    {"name": "Curve", "components": [{"type": "UIMoveCurve"}]},
    {"name": "PriceTag", "components": [{"type": "RectTransform", "anchoredPosition": {"x": 0, "y": -400},
                                         "sizeDelta": {"x": 300, "y": 120}}]},
    {"name": "Effect", "components": [{"type": "RectTransform", "sizeDelta": {"x": 80, "y": 80}},
                                      {"type": "UIEffectMove", "m_startPos": "@../PriceTag", "m_content": "@Content"}],
     "children": [{"name": "Content", "components": [{"type": "RectTransform", "sizeDelta": {"x": 80, "y": 80}},
                                                     {"type": "Image", "sprite": "UI/Icons/icon_coin"}]}]},
    {"name": "Target", "components": [{"type": "RectTransform", "anchoredPosition": {"x": -300, "y": 700},
                                       "sizeDelta": {"x": 80, "y": 80}}]}
  ]
})";

// The fixture on the menu's canvas, stepped at 200 frames a second so the quarter-second
// count's steps land on frames.
class CurrencyAnimateTest : public ::testing::Test {
  protected:
    // The first frame comes before the canvas is looked up, the second gives the new components a
    // frame before a test calls them. A failed ASSERT here keeps the test body from running, so
    // tests use Root unchecked.
    void SetUp() override {
        Game.StepFrames(1);
        Node* canvas = Engine::SceneManager::FindNode("Canvas");
        ASSERT_NE(canvas, nullptr);
        m_prefab = BuildPrefab("Tests/CurrencyFixture", FIXTURE);
        std::string error;
        Root = Engine::Prefab::Instantiate(*m_prefab, canvas, &error);
        ASSERT_NE(Root, nullptr) << error;
        Game.StepFrames(1);
    }

    // Steps the whole frames that cover `seconds`.
    void Step(double seconds) { Game.StepFrames(static_cast<int>(std::ceil(seconds / Game.Dt() - 1e-6))); }
    // The node and its component must exist, as the result is dereferenced unchecked. Names are
    // paths below the fixture's root, which keeps its bar apart from the menu's bar of the same
    // name.
    template <class T> T& Part(const char* name) { return *Root->Find(name)->GetComponent<T>(); }
    std::string CoinShown() const {
        return Root->Find("UIUserInformation/Coin/Value")->GetComponent<Engine::Text>()->GetText();
    }
    static ProfileManager& Profile() { return *ProfileManager::Instance(); }

    // The coin numbers the bar shows, frame by frame, until `done` is set or `seconds` pass;
    // each change once. Also when it was set.
    struct Watch {
        std::vector<std::string> Shown;
        // Seconds from the start of the watch; stays -1 when the callback was not seen, which
        // fails the time checks.
        double DoneAt = -1;
    };
    // Takes `done` by reference because the callback sets it while the frames are being stepped.
    // The number already on the bar is the first entry, so a count whose first step shows at once
    // starts with that step.
    Watch WatchCoins(const bool& done, double seconds) {
        Watch watch;
        watch.Shown.push_back(CoinShown());
        for (double t = 0; t < seconds; t += Game.Dt()) {
            // Looked at before each step, so a callback that ran inside Execute gives 0, and one
            // that ran during a step gives the time at that step's end.
            if (done && watch.DoneAt < 0)
                watch.DoneAt = t;
            Game.StepFrames(1);
            if (CoinShown() != watch.Shown.back())
                watch.Shown.push_back(CoinShown());
        }
        return watch;
    }
    // Sets the balance and shows it on the bar.
    void SetCoins(int coins) {
        // The balance is moved by the difference through the ordinary earn and spend calls; an
        // equal balance needs neither.
        if (coins > Profile().Coin())
            Profile().CurrencyCoinEarn(coins - Profile().Coin(), "test");
        else if (coins < Profile().Coin())
            Profile().CurrencyCoinSpend(Profile().Coin() - coins, "test");
        // The fixture's bar is an animated one and does not follow the profile by itself, so it is
        // told to read the new balance.
        Part<UIUserInformation>("UIUserInformation").SetupUI();
    }
    // from + step, from + 2 step, … from + steps × step, then last when that is not it.
    static std::vector<std::string> Counting(int from, int step, int steps, int last) {
        // Needs at least one step, since back() on an empty list is undefined. Counting(300, 2,
        // 10, 325) gives 302, 304 and so on to 320, then 325.
        std::vector<std::string> shown;
        for (int i = 1; i <= steps; ++i)
            shown.push_back(std::to_string(from + i * step));
        if (shown.back() != std::to_string(last))
            shown.push_back(std::to_string(last));
        return shown;
    }

    // At 200 frames a second a frame is 5 ms, so a quarter second is 50 frames and each of ten
    // steps takes 5.
    GameHarness Game{
        {.Dt = 1.0 / 200, .Game = true, .Options = [](CommandLineOptions& o) { o.Offline = true; }}};
    Node* Root = nullptr;

  private:
    // Keeps the built prefab for the length of the test. Declared after Game, it is released
    // before the harness goes.
    std::shared_ptr<const Engine::Prefab> m_prefab;
};

TEST_F(CurrencyAnimateTest, TheBarCountsToTheProfileInAtMostTenStepsOverAQuarterSecond) {
    struct Case {
        // The signed change. Its tenth, rounded towards zero, is the step, and the last number
        // makes up the rest: 25 counts by 2 to 320 and then jumps to 325, while 7 goes up by ones
        // in 7 steps.
        int Amount;
        std::vector<std::string> Shown;
        double Seconds; // until the callback
    };
    // Each case changes a balance of 300 by the amount; the first step shows at once.
    const Case cases[] = {
        {200, Counting(300, 20, 10, 500), 0.25},
        {25, Counting(300, 2, 10, 325), 0.25},
        {7, Counting(300, 1, 7, 307), 0.25},
        {-200, Counting(300, -20, 10, 100), 0.25},
        {-23, Counting(300, -2, 10, 277), 0.25},
        // One coin or none shows the new value at once, the callback with it.
        {1, {"301"}, 0},
        {0, {"300"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Amount);
        // Puts profile and bar back to 300, so no case depends on the one before.
        SetCoins(300);
        const std::string before = CoinShown();
        if (c.Amount > 0)
            Profile().CurrencyCoinEarn(c.Amount, "test");
        else if (c.Amount < 0)
            Profile().CurrencyCoinSpend(-c.Amount, "test");
        EXPECT_EQ(CoinShown(), before) << "an animated bar leaves the change to its animation";

        bool done = false;
        Part<CurrencyAnimateTxt>("Text").Execute(CurrencyType::Coin, c.Amount, [&done] { done = true; });
        // Watching for 0.3 s leaves ten frames beyond the expected quarter second for waits that
        // end late.
        const Watch watch = WatchCoins(done, 0.3);
        EXPECT_EQ(watch.Shown, c.Shown);
        // Each step's wait ends on a frame, so it may run up to a frame long.
        EXPECT_NEAR(watch.DoneAt, c.Seconds, static_cast<double>(c.Shown.size() + 1) * Game.Dt());
    }
}

TEST_F(CurrencyAnimateTest, StarsAndTicketsCountOnTheirOwnNumbersAndOtherTypesStillFinish) {
    Profile().SetStarCollected(40);
    // The profile's 40 already includes the 5, so the count must end at 40 and not at 45.
    Part<CurrencyAnimateTxt>("Text").Execute(CurrencyType::Star, 5);
    Game.StepSeconds(0.3);
    EXPECT_EQ(Root->Find("UIUserInformation/Star/Value")->GetComponent<Engine::Text>()->GetText(), "40");

    const std::string coins = CoinShown();
    int finished = 0;
    // No number on the bar belongs to this type, so there is nothing to count, yet both components
    // must still call back, once each.
    Part<CurrencyAnimateTxt>("Text").Execute(CurrencyType::None, 50, [&finished] { ++finished; });
    Part<CurrencyAnimateScale>("Scale").Execute(CurrencyType::None, 50, [&finished] { ++finished; });
    Game.StepSeconds(1.0);
    EXPECT_EQ(finished, 2) << "a caller waiting on the callback is never left hanging";
    EXPECT_EQ(CoinShown(), coins);
}

TEST_F(CurrencyAnimateTest, PayingPopsThePriceTagCountsDownWhileItSettlesAndFinishesAfterIt) {
    SetCoins(500);
    Profile().CurrencyCoinSpend(200, "test");
    bool done = false;
    // The price is passed as a positive 200 and counted down. CurrencyAnimateTxt on its own takes
    // the signed change, -200 for the same payment.
    Part<CurrencyAnimateScale>("Scale").Execute(CurrencyType::Coin, 200, [&done] { done = true; });
    Node* tag = Root->Find("PriceTag");

    Game.StepSeconds(0.1);
    EXPECT_GT(tag->LocalScale().x, 1.05f);
    EXPECT_EQ(CoinShown(), "500") << "the count starts as the tag settles";
    // The watch records the number on show when it starts, so the old balance leads the expected
    // list.
    std::vector<std::string> shown{"500"};
    for (const std::string& value : Counting(500, -20, 10, 300))
        shown.push_back(value);
    const Watch watch = WatchCoins(done, 0.6);
    EXPECT_EQ(watch.Shown, shown) << "10 steps of 20";
    // The watch starts 0.1 s after Execute, so 0.52 s on its clock is 0.62 s after the payment.
    EXPECT_NEAR(watch.DoneAt, 0.52, 3 * Game.Dt()) << "0.62 s after the payment";
    EXPECT_FLOAT_EQ(tag->LocalScale().x, 1.0f);
}

TEST_F(CurrencyAnimateTest, AFlightBendsToTheSideItsDirectionPicksAndTakesDistanceOverSpeed) {
    // Nodes outside the canvas: their positions are world units.
    Node* item = Node::Create("Item");
    Node* target = Node::Create("Target");
    UIMoveCurve& curve = Part<UIMoveCurve>("Curve");
    for (int direction : {1, -1}) {
        SCOPED_TRACE(direction);
        item->SetWorldPosition({0, 0});
        target->SetWorldPosition({16, 0});
        ASSERT_FLOAT_EQ(curve.MoveDuration(item, target), 1.0f) << "16 units at 16 a second";
        bool landed = false;
        curve.Move(
            item, target, 0, [&landed] { landed = true; }, direction);
        float farthest = 0;
        double landedAt = -1;
        for (double t = 0; t < 1.2; t += Game.Dt()) {
            Game.StepFrames(1);
            // Keeps the sign of the widest swing, so that the check below sees the side as well as
            // the size.
            farthest =
                std::abs(item->WorldPosition().y) > std::abs(farthest) ? item->WorldPosition().y : farthest;
            if (landed && landedAt < 0)
                landedAt = t;
        }
        // On a way along +x the anticlockwise side is +y. Multiplying by the direction makes both
        // cases positive, and the bend must pass 16 * 0.22 * 0.4, about 1.4 units.
        EXPECT_GT(farthest * direction, 16 * 0.22f * 0.4f)
            << "anticlockwise of the way for 1, clockwise for -1";
        EXPECT_NEAR(landedAt, 1.0, 2 * Game.Dt());
        // Exact equality: the flight has to end on the target itself, not merely close to it.
        EXPECT_EQ(item->WorldPosition(), target->WorldPosition());
    }
    // On the canvas a world unit is the camera's: a tenth of the canvas height here.
    Node* tag = Root->Find("PriceTag");
    Node* effect = Root->Find("Effect");
    const float units = UIMoveCurve::UnitsPerWorldUnit(*tag);
    EXPECT_FLOAT_EQ(units, 192.0f);
    // 16 * 192 = 3072 canvas units, which must take the same second as 16 world units did off the
    // canvas.
    effect->SetWorldPosition(tag->WorldPosition() + Vec3(16 * units, 0));
    EXPECT_NEAR(curve.MoveDuration(tag, effect), 1.0f, 1e-4);
}

TEST_F(CurrencyAnimateTest, AFlightOfNoLengthOrWithNothingToMoveStillLandsAndCallsBack) {
    UIMoveCurve& curve = Part<UIMoveCurve>("Curve");
    Node* item = Node::Create("Item");
    item->SetWorldPosition({3, 4});
    // Start and end coincide, so the way has no direction to bend from. A division by its zero
    // length would give NaN, which compares unequal to everything and would fail here.
    const auto points = curve.PosList({3, 4}, {3, 4}, 0, 1);
    for (const Vec3& p : points)
        EXPECT_EQ(p, Vec3(3, 4));
    // A counter rather than a flag, so a callback that ran twice would show too.
    int landed = 0;
    curve.Move(
        item, item, 0.1f, [&landed] { ++landed; }, 1);
    curve.Move(
        nullptr, item, 0, [&landed] { ++landed; }, 1);
    curve.Move(
        item, nullptr, 0, [&landed] { ++landed; }, -1);
    // Longer than the 0.1 s given to the first move, so all three have had time to call back.
    Game.StepSeconds(0.2);
    EXPECT_EQ(landed, 3);
    EXPECT_EQ(item->WorldPosition(), Vec3(3, 4));
    EXPECT_FLOAT_EQ(curve.MoveDuration(item, nullptr), 0.0f);
}

TEST_F(CurrencyAnimateTest, APurchaseFliesTheEffectToTheTargetAndPutsItAwayAfterItLands) {
    SetCoins(400);
    Profile().CurrencyCoinSpend(150, "test");
    Node* effect = Root->Find("Effect");
    Node* target = Root->Find("Target");
    Node* tag = Root->Find("PriceTag");
    UIMoveCurve& curve = Part<UIMoveCurve>("Curve");
    // About 0.37 s: the tag and the target lie 300 by 1100 canvas units apart, some 1140 in all,
    // which is 5.9 world units at 16 a second.
    const float flight = curve.MoveDuration(tag, target);
    ASSERT_GT(flight, 0.1f);

    bool done = false;
    Part<CurrencyAnimateMove>("Move").Execute(
        CurrencyType::Coin, 150, [&done] { done = true; }, target);
    EXPECT_EQ(effect->WorldPosition(), tag->WorldPosition()) << "every flight starts at the start marker";
    // The 0.12 s allows for the time before the effect sets off, so this looks at it near the
    // middle of its way: it has left the tag but must not have called back.
    Step(0.12 + flight / 2);
    EXPECT_TRUE(effect->ActiveSelf());
    EXPECT_NE(effect->WorldPosition(), tag->WorldPosition());
    EXPECT_FALSE(done);
    Step(flight / 2 + 0.01);
    EXPECT_TRUE(done);
    EXPECT_EQ(CoinShown(), "250");
    EXPECT_FALSE(effect->Find("Content")->ActiveSelf()) << "the content goes at once";
    EXPECT_TRUE(effect->ActiveSelf()) << "the particles may finish";
    // The fixture's m_endScaleValue is 0.5, so the content has shrunk to half its size by the
    // landing.
    EXPECT_NEAR(effect->Find("Content")->LocalScale().x, 0.5f, 0.01f);
    Game.StepSeconds(UIEffectMove::DISABLE_DELAY);
    EXPECT_FALSE(effect->ActiveSelf());

    // The next purchase finds it back at the start, whole.
    done = false;
    // No frame is stepped after this call, so Execute itself has to put the effect back, show the
    // content and restore its scale. An amount of 0 must not stop the flight from being prepared.
    Part<CurrencyAnimateMove>("Move").Execute(
        CurrencyType::Coin, 0, [&done] { done = true; }, target);
    EXPECT_EQ(effect->WorldPosition(), tag->WorldPosition());
    EXPECT_TRUE(effect->Find("Content")->ActiveSelf());
    EXPECT_FLOAT_EQ(effect->Find("Content")->LocalScale().x, 1.0f);
}

TEST_F(CurrencyAnimateTest, TheBarFollowsTheProfileUnlessAnimatedAndAlwaysTakesAForcedValue) {
    // The menu's own bar follows the profile.
    Node* menuBar = Engine::SceneManager::FindNode("Canvas/UIUserInformation");
    ASSERT_NE(menuBar, nullptr) << "the menu has a currency bar";
    auto shown = [](Node* bar, const char* number) {
        return bar->Find(std::string(number) + "/Value")->GetComponent<Engine::Text>()->GetText();
    };
    Node* animated = Root->Find("UIUserInformation");
    // Tops the balance up to exactly 1000, whatever the profile started with.
    Profile().CurrencyCoinEarn(1000 - Profile().Coin(), "test");
    Profile().CurrencyFreeskipEarn(2, "test");
    Profile().SetStarCollected(9);
    EXPECT_EQ(shown(menuBar, "Coin"), "1000");
    // Compared with the profile, not a fixed number, because the test adds 2 tickets to a count it
    // did not set.
    EXPECT_EQ(shown(menuBar, "Ticket"), std::to_string(Profile().FreeSkipAds()));
    EXPECT_EQ(shown(menuBar, "Star"), "9");
    EXPECT_NE(shown(animated, "Coin"), "1000");

    // The payload is a pair of currency type and value. It changes only what the bars display; the
    // profile still holds 1000.
    EventDispatcher::Instance()->PostEvent(UIUserInformation::FORCE_DISPLAY_CURRENCY,
                                           std::pair(CurrencyType::Coin, 1050));
    // A type without a number on the bar must be ignored, so 7 may not turn up in any of the
    // numbers checked below.
    EventDispatcher::Instance()->PostEvent(UIUserInformation::FORCE_DISPLAY_CURRENCY,
                                           std::pair(CurrencyType::None, 7));
    EXPECT_EQ(shown(animated, "Coin"), "1050");
    EXPECT_EQ(shown(menuBar, "Coin"), "1050");
    EXPECT_EQ(shown(menuBar, "Star"), "9");

    // A hidden bar stops listening and catches up when shown again.
    menuBar->SetActive(false);
    Profile().CurrencyCoinEarn(5, "test");
    EXPECT_EQ(shown(menuBar, "Coin"), "1050");
    menuBar->SetActive(true);
    // The profile's 1000 plus 5. A bar that had added the 5 to the forced 1050 would show 1055, so
    // this proves it reads the balance afresh.
    EXPECT_EQ(shown(menuBar, "Coin"), "1005");
}

} // namespace
} // namespace Quillfen::Purrvale::UI
