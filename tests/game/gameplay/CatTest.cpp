#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleEffect.h"
#include "engine/anim/RigRenderer.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/io/PrefsStore.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "game/cosmetics/ThemeManager.h"
#include "game/data/GameManager.h"
#include "game/data/ProfileManager.h"
#include "game/data/QFPrefsDefine.h"
#include "game/data/RemoteConfigStore.h"
#include "game/gameplay/CatAnim.h"
#include "game/gameplay/CatFeedback.h"
#include "game/gameplay/MT_RewardKeyManager.h"
#include "game/gameplay/NoteManager.h"
#include "game/gameplay/TileGroup.h"
#include "game/ui/PopUpAppearType.h"
#include "game/ui/UIPopUpManager.h"
#include "tests/game/gameplay/CatPlayField.h"

namespace Quillfen::Purrvale::Mewtune {
namespace {

using Engine::Node;

// Ten single tiles two seconds (eight units) apart: only one is ever near the cat.
std::vector<ChartEvent> SpacedSingles() {
    std::vector<ChartEvent> chart;
    for (int i = 0; i < 10; ++i)
        chart.push_back({2.0f * i});
    return chart;
}

// The first event is a stack of three; the rest are spaced singles.
std::vector<ChartEvent> StackFirst() {
    std::vector<ChartEvent> chart = SpacedSingles();
    // The stack ends at 1.32 s, before the next event at 2 s, so it is still the only thing near
    // the cat.
    chart[0].Length = 1.32f;
    return chart;
}

float DistanceY(const Node& tile, Engine::Vec3 mouth) {
    return std::abs(tile.WorldPosition().y - mouth.y);
}

class CatTest : public CatPlayField {
  protected:
    // A tile's parent is its group's node, and the controller finds the group by that node's name,
    // so the tile must still hang in its group.
    TileGroup* GroupOf(const Node& tile) const { return Controller->FindGroup(tile.Parent()->Name()); }
    // The praise text on show, or null.
    Engine::Animator* ShownPraise() const {
        // Goes through Praise0 to Praise4 and returns the first active one. The nodes have to
        // exist, as each is used without a null check.
        for (int i = 0; i < 5; ++i)
            if (Node* text = Find("MainGame/Cat/Praise/Praise" + std::to_string(i)); text->ActiveSelf())
                return text->GetComponent<Engine::Animator>();
        return nullptr;
    }
};

TEST_F(CatTest, ATileHalfAUnitAsideIsBittenPulledUnderTheMouthAndEatenWithinTheEatRadius) {
    Open(SpacedSingles());
    StartPlay();
    // From the lane at -2.2 this puts the cat at -1.7, near enough to bite but far enough aside
    // for the pull to be seen.
    PutCatAt(FIRST_LANE_X + 0.5f);
    Node* tile = FirstTile();

    ASSERT_TRUE(StepUntil([&] { return Player->EngagedGroup() != nullptr; }));
    // The bite must come on the first frame inside 1.38 units. A tile falls 4 / 60, about 0.067
    // units a frame, so on that frame its distance lies between about 1.313 and 1.38; a lower
    // value would mean a late bite.
    EXPECT_LT(DistanceY(*tile, Mouth()), 1.38f);
    EXPECT_GT(DistanceY(*tile, Mouth()), 1.38f - FALL_SPEED / 60);
    EXPECT_FLOAT_EQ(tile->WorldPosition().x, FIRST_LANE_X) << "not pulled before it is within a unit";

    ASSERT_TRUE(
        StepUntil([&] { return std::abs(tile->WorldPosition().x - Cat()->WorldPosition().x) < 1e-4f; }));
    EXPECT_GT(DistanceY(*tile, Mouth()), 0.35f) << "pulled under the mouth before it is eaten";

    // Both local heights are taken while the tile is still there. Only the container moves as the
    // field falls, so adding its height later gives the tile's position on the frame it was eaten
    // without touching the tile.
    const float tileHeight = tile->Parent()->LocalPosition().y + tile->LocalPosition().y;
    ASSERT_TRUE(StepUntil([&] { return Score() == 1; }));
    const float eatenAt = std::abs(Controller->Container()->LocalPosition().y + tileHeight - Mouth().y);
    // The same one-frame window as for the bite, now around the eat radius: between about 0.283
    // and 0.35 units.
    EXPECT_LE(eatenAt, 0.35f);
    EXPECT_GT(eatenAt, 0.35f - FALL_SPEED / 60);
    EXPECT_EQ(Controller->GroupsLeftPlay(), 1);
    EXPECT_EQ(Player->EngagedGroup(), nullptr);
    EXPECT_EQ(Sounds, (std::vector<std::string_view>{"event:/Mewtune/eat_1"}));
    EXPECT_EQ(Vibrations.size(), 1u);
    ASSERT_NE(ShownPraise(), nullptr);
    EXPECT_TRUE(ShownPraise()->IsInState("on"));
}

TEST_F(CatTest, AStackIsEatenATileAPointAtATimeAndLeavingItFinishesItWithoutTheRest) {
    struct Case {
        bool MoveAway;
        int Score;
    };
    for (const Case& c : {Case{false, 3}, Case{true, 1}}) {
        Open(StackFirst());
        StartPlay();
        PutCatAt(FIRST_LANE_X);
        auto* rig = Get<Engine::RigRenderer>("MainGame/Cat/Player/Anim/Rig");

        ASSERT_TRUE(StepUntil([&] { return Score() == 1; }));
        EXPECT_EQ(rig->CurrentAnimation(), "eat_long");
        if (c.MoveAway)
            PutCatAt(2.0f);
        ASSERT_TRUE(StepUntil([&] { return Controller->GroupsLeftPlay() == 1; }));
        EXPECT_EQ(Score(), c.Score) << (c.MoveAway ? "moved away" : "stayed");
        EXPECT_EQ(Sounds.size(), static_cast<std::size_t>(c.Score));
        EXPECT_EQ(rig->CurrentAnimation(), "eat_long_end");
        EXPECT_NE(ShownPraise(), nullptr);
        Sounds.clear();
    }
}

TEST_F(CatTest, AKeyGivesNoScoreCountsAKeyAndFinishesItsGroup) {
    // The counts go into the profile before Open, since the run is prepared there. With 89 notes
    // stored the first tile comes as a key, which is asserted below before anything depends on it.
    ProfileManager::Instance()->SetMT_NoteCount(89);
    ProfileManager::Instance()->SetMT_KeyCollected(1);
    Open(SpacedSingles());
    Node* key = FirstTile();
    ASSERT_TRUE(Controller->Notes()->IsKey(*key));
    StartPlay();
    PutCatAt(FIRST_LANE_X);

    ASSERT_TRUE(StepUntil([&] { return Controller->GroupsLeftPlay() == 1; }));
    EXPECT_EQ(Score(), 0);
    // One key was stored and one is taken, so the total is two; the only sound is the key's own,
    // with no bite sound beside it.
    EXPECT_EQ(MT_RewardKeyManager::KeyCollected, 2);
    EXPECT_TRUE(Find("Canvas/KeyBar/Slot1/Key")->ActiveSelf());
    EXPECT_EQ(Sounds, (std::vector<std::string_view>{PlayerController::TAKE_KEY_SOUND}));
}

// The cat lets go of a group that left play without it (a key that passed the line and was
// cleared) or whose tiles left the first-tile order, instead of eating the next tile on its
// behalf from wherever it is.
TEST_F(CatTest, TheCatLetsGoOfAGroupThatIsNoLongerInPlay) {
    // The first round destroys the bitten group outright; the second leaves it in the scene and
    // only takes its tiles out of the order.
    for (bool destroyed : {true, false}) {
        Open(SpacedSingles());
        StartPlay();
        PutCatAt(FIRST_LANE_X);
        Node* tile = FirstTile();
        ASSERT_TRUE(StepUntil([&] { return Player->EngagedGroup() != nullptr; }));
        TileGroup* bitten = GroupOf(*tile);
        if (destroyed)
            Controller->DestroyGroup(bitten);
        else
            Controller->Notes()->RemoveMissingTile(bitten->GetNode());

        Node* next = FirstTile();
        ASSERT_NE(next->Parent(), bitten->GetNode());
        // One frame is all the cat gets: it has to notice the loss on its very next update, with
        // the score still at 0 and the following tile untouched.
        Game.StepFrames(1);
        EXPECT_EQ(Player->EngagedGroup(), nullptr) << (destroyed ? "destroyed" : "out of the order");
        EXPECT_EQ(Score(), 0);
        EXPECT_NE(Controller->FindTile(next->Name()), nullptr);
    }
}

// A coin the cat was pulling in can be cleared at the coin line first (the field rewound
// after a pause): it never counts, and the cat goes on to the rest of the trail.
TEST_F(CatTest, ACoinClearedBeforeItIsEatenNeverCountsAndTheRestOfTheTrailIsEaten) {
    std::vector<ChartEvent> chart;
    for (int i = 0; i < 10; ++i)
        chart.push_back({0.6f * i});
    Open(chart, 8);
    StartPlay();
    auto followFirstTile = [this] {
        if (Node* tile = FirstTile())
            PutCatAt(tile->WorldPosition().x);
    };
    ASSERT_TRUE(StepUntil([&] { return Player->EngagedCoin() != nullptr; }, 1200, followFirstTile));
    Node* cleared = Player->EngagedCoin();
    Controller->Notes()->DestroyTile(cleared);
    Game.StepFrames(1);
    EXPECT_NE(Player->EngagedCoin(), cleared);

    ASSERT_TRUE(StepUntil([&] { return Controller->Outcome() == GameController::RunOutcome::Won; }, 1200,
                          followFirstTile));
    EXPECT_EQ(GameController::BonusCoin, 7);
    EXPECT_EQ(std::count(Sounds.begin(), Sounds.end(), std::string_view(PlayerController::TAKE_COIN_SOUND)),
              7);
}

class CatTouchTest : public CatTest {
  protected:
    void UseTouchMode(int moveAtFirst) {
        RemoteConfigDataModel settings = RemoteConfigStore::Instance()->RemoteConfigData();
        settings.Mewtune_MoveAtFirst = moveAtFirst;
        RemoteConfigStore::Instance()->UpdateNewRemoteconfig(settings, false);
        Open(SpacedSingles());
    }
    // Screen pixels per world unit, as the gameplay camera fits the screen.
    static float PixelsPerUnit() { return Engine::Camera::Main().PixelsPerUnit(); }
    static float Middle() { return Engine::Screen::Width() * 0.5f; }
    static float Right() { return static_cast<float>(Engine::Screen::Width()); }
    float CatX() const { return Cat()->WorldPosition().x; }
    void Down(float x) {
        Engine::Input::InjectPointerDown(0, {x, Y()});
        Game.StepFrames(1);
    }
    void MoveFinger(float x) {
        Engine::Input::InjectPointerMove(0, {x, Y()});
        Game.StepFrames(1);
    }
    static float Y() { return Engine::Screen::Height() * 0.75f; }
};

TEST_F(CatTouchTest, DraggingFromTheCatStopsAtTheLimitAndTurningBackMovesItBackAtOnce) {
    UseTouchMode(PlayerController::MOVE_FROM_CAT);
    Down(Middle() - PixelsPerUnit());
    EXPECT_FLOAT_EQ(CatX(), 0.0f);
    MoveFinger(Middle());
    EXPECT_NEAR(CatX(), 1.68f, 1e-5f);
    EXPECT_TRUE(Player->IsFacingRight());
    MoveFinger(Right());
    EXPECT_FLOAT_EQ(Player->MaxMoveX(), 2.4f);
    EXPECT_FLOAT_EQ(CatX(), 2.4f);
    MoveFinger(Right() - PixelsPerUnit() * 0.5f);
    EXPECT_NEAR(CatX(), 2.4f - 0.84f, 1e-5f);
    EXPECT_FALSE(Player->IsFacingRight());
    EXPECT_EQ(Find("MainGame/Cat/Player/Anim")->LocalScale(), PlayerController::VectorLeft);
    MoveFinger(0);
    EXPECT_FLOAT_EQ(CatX(), -2.4f);
}

TEST_F(CatTouchTest, TouchingFirstPutsTheCatUnderTheFingerThenDragsIt) {
    UseTouchMode(PlayerController::MOVE_AT_FIRST);
    Down(Middle() - PixelsPerUnit());
    EXPECT_FLOAT_EQ(CatX(), -1.0f);
    MoveFinger(Middle() - PixelsPerUnit() * 0.5f);
    EXPECT_NEAR(CatX(), -1.0f + 0.84f, 1e-5f);
    // The cat stays on the screen however far the finger goes.
    MoveFinger(Right());
    EXPECT_FLOAT_EQ(CatX(), 2.4f);
}

TEST_F(CatTest, ATouchOnTheInterfaceNeitherStartsPlayNorMovesTheCat) {
    Open(SpacedSingles());
    // The image is stretched over the whole canvas, so both the tap and the drag land on it. The
    // overlay is added with Instantiate and not Attach: Attach would make it the tree that Find
    // searches, and the cat would no longer be found.
    Instantiate(R"json({"name": "Overlay", "components": [{"type": "Canvas", "sortOrder": 10}],
      "children": [{"name": "Button", "components": [
        {"type": "RectTransform", "anchorMin": {"x": 0, "y": 0}, "anchorMax": {"x": 1, "y": 1}},
        {"type": "Image"}]}]})json");
    // The overlay gets one frame in the scene before it is touched.
    Game.StepFrames(1);
    const Engine::Vec2 middle{Engine::Screen::Width() * 0.5f, Engine::Screen::Height() * 0.5f};
    Game.Tap(middle);
    Game.Drag(middle, {middle.x * 1.5f, middle.y}, 0.2);
    // Still waiting for the first touch, with the cat in the middle, although both a tap and a
    // drag have gone by.
    EXPECT_EQ(Controller->CurrentState(), GameController::GameState::Initialize);
    EXPECT_FLOAT_EQ(Cat()->WorldPosition().x, 0.0f);
}

TEST_F(CatTest, WhileAPopupIsOpenTheFirstTouchAnywhereDoesNotStartPlay) {
    Open(SpacedSingles());
    Instantiate(R"json({"name": "Layer", "children": [{"prefab": "Prefabs/PopupLayer"}]})json");
    UI::UIPopUpManager* popups = UI::UIPopUpManager::Instance();
    ASSERT_NE(popups, nullptr);
    Node* popup = popups->CreatePopUp("Mewtune/Popup/UI_PopUp_Notification", UI::PopUpAppearType::None,
                                      UI::UIPopUpManager::DEFAULT_APPEAR_SECONDS, {}, true, false);
    ASSERT_NE(popup, nullptr);
    Game.StepFrames(1);
    // A spot the popup leaves bare: only the open popup keeps the touch from starting play.
    const Engine::Vec2 bare{Engine::Screen::Width() * 0.5f, Engine::Screen::Height() * 0.97f};
    std::vector<Engine::RaycastHit> hits;
    Engine::EventSystem::RaycastAll(bare, hits);
    // The precondition of the test: if something were hit here, the touch would be held back as a
    // touch on the interface and the popup rule would not be tested.
    ASSERT_TRUE(hits.empty());

    Game.Tap(bare);
    EXPECT_EQ(Controller->CurrentState(), GameController::GameState::Initialize);
    // The same tap at the same spot now starts play, which shows that the open popup was the only
    // thing in the way.
    popups->DisablePopUp(popup);
    Game.StepFrames(1);
    Game.Tap(bare);
    EXPECT_EQ(Controller->CurrentState(), GameController::GameState::Playing);
}

TEST_F(CatTest, TheCatSitsLowerOnTallerScreensAndTheMissLineFollowsItButNotOnTablets) {
    struct Case {
        int Width, Height;
        float CatY;
    };
    // The camera's size the gameplay scene fits to each screen: 3.5 world units either side of
    // the middle on a phone, the scene's 5 on a tablet.
    const float phone = 3.5f * 16 / 9;
    const std::vector<Case> cases = {
        Case{1080, 1920, 2.07f - 0.427f * phone},
        Case{1080, 2340, 2.07f - 0.427f * phone * std::pow((2340.0f * 9) / (1080.0f * 16), 2.0f)},
        Case{1536, 2048, 0.0f}};
    const int width = Engine::Screen::Width(), height = Engine::Screen::Height();
    // Each screen from the start, then each one reached by resizing the window mid-run (the
    // tablet last, so its return to the scene's height is checked after a phone's).
    for (const bool resize : {false, true}) {
        float missLineBelowCat = 0;
        if (resize) {
            Engine::Screen::SetSize(cases[0].Width, cases[0].Height);
            Open(SpacedSingles());
            StartPlay();
        }
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.Width) + " x " + std::to_string(c.Height) +
                         (resize ? " resized" : ""));
            Engine::Screen::SetSize(c.Width, c.Height);
            if (resize)
                Game.StepFrames(1);
            else
                Open(SpacedSingles());
            const float catY = Cat()->LocalPosition().y;
            EXPECT_NEAR(catY, c.CatY, 1e-3f);
            const float below = catY - Find("MainGame/PosDie")->LocalPosition().y;
            if (missLineBelowCat != 0) {
                EXPECT_NEAR(below, missLineBelowCat, 1e-4f);
            }
            missLineBelowCat = below;
        }
    }
    Engine::Screen::SetSize(width, height);
}

// The whole run with the cat always under the oldest tile: every group is eaten, the coin
// phase swaps the eat effect for the coin effect, and each coin eaten, without a heap
// allocation, is a bonus coin. With no trail the run is won as soon as the last group is gone.
TEST_F(CatTest, ThePerfectRunEatsEveryCoinOfTheTrailAndNoTrailWinsAtOnce) {
    for (int coins : {8, 0}) {
        std::vector<ChartEvent> chart;
        for (int i = 0; i < 10; ++i)
            chart.push_back({0.6f * i});
        Open(chart, coins);
        Sounds.reserve(64);
        Vibrations.reserve(64);
        StartPlay();
        auto followFirstTile = [this] {
            if (Node* tile = FirstTile())
                PutCatAt(tile->WorldPosition().x);
        };
        ASSERT_TRUE(
            StepUntil([&] { return Controller->IsCollectingEndgameReward(); }, 1200, followFirstTile));
        EXPECT_EQ(Score(), 10);
        auto* holder = Find("MainGame/Cat/TakeNoteFx");
        EXPECT_EQ(holder->Child(holder->ChildCount() - 1)->GetComponent<Engine::ParticleEffect>()->Template(),
                  ThemeManager::GetTakeCoinFx());

        int frames = 0;
        std::uint64_t allocations = 0;
        ASSERT_TRUE(StepUntil([&] { return Controller->Outcome() == GameController::RunOutcome::Won; }, 1200,
                              [&] {
                                  // The frame the first coin is eaten warms the effect's draw list; the frame
                                  // the run is won starts its routine.
                                  if (frames > 0 && GameController::BonusCoin > 0 &&
                                      Controller->CurrentState() == GameController::GameState::Playing)
                                      allocations += Engine::FrameLoop::LastFrameAllocations();
                                  followFirstTile();
                                  ++frames;
                              }));
        EXPECT_EQ(GameController::BonusCoin, coins) << coins << " coins";
        EXPECT_EQ(
            std::count(Sounds.begin(), Sounds.end(), std::string_view(PlayerController::TAKE_COIN_SOUND)),
            coins);
        EXPECT_EQ(allocations, 0u);
        if (coins == 0) {
            EXPECT_EQ(frames, 1) << "won on the frame after the third star";
        }
        Sounds.clear();
    }
}

// The miss line and the coin line are the miss marker's wherever the play field stands (a
// shop slides it off the world origin): a tile the cat leaves alone is missed, and a coin
// cleared, as it passes the marker's world height, less the coin offset for a coin.
TEST_F(CatTest, TheMissAndCoinLinesFollowTheFieldOffTheWorldOrigin) {
    std::vector<ChartEvent> chart;
    for (int i = 0; i < 10; ++i)
        chart.push_back({0.6f * i});
    const float fall = FALL_SPEED * static_cast<float>(Game.Dt());
    // Scrolls `food` to half a unit above `line` at once, then steps until `passed`, the cat
    // kept far from every lane and coin column; answers the food's height before the frame
    // in which it passed.
    auto heightWhenPassed = [&](Node* food, float line, const std::function<bool()>& passed) {
        Node* container = Controller->Container();
        Engine::Vec3 at = container->LocalPosition();
        at.y += line + 0.5f - food->WorldPosition().y;
        container->SetLocalPosition(at);
        float lastY = food->WorldPosition().y;
        EXPECT_TRUE(StepUntil(passed, 60, [&] {
            PutCatAt(10.0f);
            lastY = food->WorldPosition().y;
        }));
        return lastY;
    };
    for (float fieldY : {6.0f, -6.0f}) {
        SCOPED_TRACE(fieldY);
        Open(chart);
        Find("MainGame")->SetLocalPosition({0, fieldY, 0});
        const float missLine = Find("MainGame/PosDie")->WorldPosition().y;
        StartPlay();
        // With a score the miss is staged and the scene stays.
        Controller->UpdateScore(1);
        const float missedAt = heightWhenPassed(FirstTile(), missLine, [&] {
            return Controller->CurrentState() != GameController::GameState::Playing;
        });
        EXPECT_GE(missedAt, missLine);
        EXPECT_LT(missedAt - fall, missLine + 1e-4f);

        Open(chart);
        Find("MainGame")->SetLocalPosition({0, fieldY, 0});
        StartPlay();
        while (!Controller->IsCollectingEndgameReward())
            Controller->DestroyGroup(GroupOf(*FirstTile()));
        Node* coin = FirstTile();
        ASSERT_NE(coin, nullptr);
        const float coinLine = missLine - GameController::COIN_LINE_OFFSET;
        const float clearedAt = heightWhenPassed(coin, coinLine, [&] { return FirstTile() != coin; });
        EXPECT_GT(clearedAt, coinLine);
        EXPECT_LE(clearedAt - fall, coinLine + 1e-4f);
        EXPECT_EQ(GameController::BonusCoin, 0);
    }
}

// Bite sounds take turns; effects and vibrations keep a pause between them, however quickly
// tiles come.
class CatFeedbackTest : public CatScene {
  protected:
    void SetUp() override {
        Attach(R"json({"name": "Fx", "children": [{"name": "Holder", "children": [
            {"name": "Old", "components": [{"type": "ParticleEffect", "effect": "Mewtune/Effects/main_fx_kitchen"}]},
            {"name": "New", "components": [{"type": "ParticleEffect", "effect": "Mewtune/Effects/main_fx_space"}]}]}]})json");
        feedback.SetOutputs([this](std::string_view path) { sounds.emplace_back(path); },
                            [this](int ms) {
                                vibrations.push_back({Engine::Time::TimeSinceStart(), ms});
                            });
        feedback.Prepare(10);
    }
    struct Vibration {
        double At;
        int Milliseconds;
    };

    CatFeedback feedback;
    std::vector<std::string> sounds;
    std::vector<Vibration> vibrations;
};

TEST_F(CatFeedbackTest, BiteSoundsCycleThroughTheirFourVariants) {
    for (int i = 0; i < 6; ++i)
        feedback.PlayEatSound();
    EXPECT_EQ(sounds, (std::vector<std::string>{"event:/Mewtune/eat_1", "event:/Mewtune/eat_2",
                                                "event:/Mewtune/eat_3", "event:/Mewtune/eat_4",
                                                "event:/Mewtune/eat_1", "event:/Mewtune/eat_2"}));
}

TEST_F(CatFeedbackTest, TheEatEffectPlaysTheThemesNewestEffectAtMostEveryEighthOfASecond) {
    Node* holder = Find("Holder");
    std::vector<double> played;
    for (int frame = 0; frame < 30; ++frame) {
        const Engine::Vec3 at{static_cast<float>(frame), 0, 0};
        feedback.PlayTakeNoteFx(holder, at);
        if (holder->WorldPosition() == at)
            played.push_back(Engine::Time::TimeSinceStart());
        if (frame == 0) {
            EXPECT_TRUE(Find("Holder/New")->GetComponent<Engine::ParticleEffect>()->IsPlaying());
            EXPECT_FALSE(Find("Holder/Old")->GetComponent<Engine::ParticleEffect>()->IsPlaying());
        }
        Game.StepFrames(1);
    }
    ASSERT_EQ(played.size(), 4u);
    for (std::size_t i = 1; i < played.size(); ++i)
        EXPECT_GE(played[i] - played[i - 1], 0.125 - 1e-9);
}

TEST_F(CatFeedbackTest, VibrationsKeepATenthOfASecondApartAndFollowTheSettings) {
    for (int frame = 0; frame < 30; ++frame) {
        feedback.Vibrate();
        Game.StepFrames(1);
    }
    // A tenth of a second is six frames and the gap has to be longer than that, so a vibration
    // comes every seventh frame: 0, 7, 14, 21 and 28.
    ASSERT_EQ(vibrations.size(), 5u);
    for (std::size_t i = 1; i < vibrations.size(); ++i)
        EXPECT_GT(vibrations[i].At - vibrations[i - 1].At, 0.1);
    EXPECT_EQ(vibrations[0].Milliseconds, 10);

    vibrations.clear();
    Engine::PrefsStore::Instance().SetInt(QFPrefsDefine::VIBRATION_STATUS, 0);
    // Called for its effect, not its result: it makes the manager read the changed setting again.
    GameManager::Instance()->GetCurrentVibrationSetting();
    // Ten frames are longer than the pause, so only the setting can be what keeps the next
    // vibration back.
    Game.StepFrames(10);
    feedback.Vibrate();
    Engine::PrefsStore::Instance().SetInt(QFPrefsDefine::VIBRATION_STATUS, 1);
    GameManager::Instance()->GetCurrentVibrationSetting();
    // With vibration switched on again, a length of 0 has to silence it as well. Nothing has
    // vibrated since the list was cleared, so the pause plays no part here either.
    feedback.Prepare(0);
    feedback.Vibrate();
    EXPECT_TRUE(vibrations.empty());
}

} // namespace
} // namespace Quillfen::Purrvale::Mewtune
