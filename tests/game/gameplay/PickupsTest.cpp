/*
 * Covers what a player picks up besides ordinary tiles: reward keys, the coins laid after a song,
 * and the food that falls from a missed group. Saved progress is written to the profile first,
 * then the play field is attached and its pool, registry and key manager are prepared from it. Key
 * tests feed chart events through CreateGroup and watch the shared progress count, the spawned key
 * and the HUD bar. Coin tests collect what the reward passes to a callback, and food tests step
 * the game to see where things end up.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/io/ObjectPool.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/RectTransform.h"
#include "game/cosmetics/MT_Theme.h"
#include "game/cosmetics/ThemeManager.h"
#include "game/data/ProfileManager.h"
#include "game/gameplay/MT_EndgameReward.h"
#include "game/gameplay/MT_FoodDrop.h"
#include "game/gameplay/MT_PoolItem.h"
#include "game/gameplay/MT_RewardKeyManager.h"
#include "game/gameplay/NoteManager.h"
#include "game/gameplay/TileController.h"
#include "game/gameplay/TileGroup.h"
#include "game/gameplay/UIKeyCollected.h"
#include "tests/game/gameplay/CatScene.h"

namespace Quillfen::Purrvale::Mewtune {
namespace {

using Engine::Node;

// The tiles' pool and registry, a container for groups, the key manager and the HUD's key
// bar, wired as the gameplay scene wires them.
constexpr const char* PLAY_FIELD = R"json({
  "name": "PlayField",
  "children": [
    {"prefab": "Mewtune/Prefabs/Notes"},
    {"name": "Container"},
    {"name": "Hud", "components": [{"type": "Canvas"}], "children": [{"prefab": "Mewtune/Prefabs/KeyBar"}]},
    {"name": "Keys", "components": [{"type": "MT_RewardKeyManager", "m_keyPref": "Mewtune/Prefabs/Key",
                                      "m_notes": "@../Notes", "m_keyCollected": "@../Hud/KeyBar"}]},
    {"prefab": "Mewtune/Prefabs/EndgameReward"}
  ]
})json";

// Fixture for a run with keys. Prepare must be called before the helpers, because it sets the
// pointers they use.
class PickupsTest : public CatScene {
  protected:
    // A run prepared from this saved key progress, as the gameplay scene prepares it.
    void Prepare(int savedNoteCount, int savedKeys) {
        // The profile is filled before PrepareNewGame, which starts the run from these saved
        // values. The pool is initialised before the registry, and both before the key manager,
        // which spawns into groups the registry made.
        ProfileManager::Instance()->SetMT_NoteCount(savedNoteCount);
        ProfileManager::Instance()->SetMT_KeyCollected(savedKeys);
        ASSERT_TRUE(Attach(PLAY_FIELD));
        Get<MT_PoolItem>("Notes")->Init();
        notes = Get<NoteManager>("Notes");
        notes->Prepare();
        keys = Get<MT_RewardKeyManager>("Keys");
        keys->PrepareNewGame();
        bar = Get<UIKeyCollected>("Hud/KeyBar");
        container = Find("Container");
    }

    // One chart event laid out as the run controller lays it: counted, then given a group
    // that holds a key when one is due. Returns the key, or null.
    Node* CreateGroup(int noteCount) {
        // Counting comes first, so SpawnKey judges progress with the current event included: a
        // saved 85 stands at 90 on the fifth call.
        MT_RewardKeyManager::TakeNote();
        TileGroup* group = notes->NewGroup(container, {});
        Node* key = keys->SpawnKey(noteCount, group->GetNode());
        // A group with a key is worth 0 and holds no ordinary tile. Without a key the group stays
        // empty, since these tests look no further than whether a key appeared.
        if (key) {
            group->Setup(0);
            notes->AddKeyTile(key);
        }
        return key;
    }

    // Reads the icon's own active flag, so the result does not depend on whether its parents are
    // shown.
    bool IconShown(int index) const {
        return Find("Hud/KeyBar/Slot" + std::to_string(index) + "/Key")->ActiveSelf();
    }

    NoteManager* notes = nullptr;
    MT_RewardKeyManager* keys = nullptr;
    UIKeyCollected* bar = nullptr;
    Node* container = nullptr;
};

TEST_F(PickupsTest, AKeyTakesTheFirstSingleTileOnceProgressIsDueAndStacksNeverHoldOne) {
    Prepare(85, 0);
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(CreateGroup(1), nullptr) << "group " << i;
    // The fifth group is due but is a stack; the next single tile (a count of 2 shows as one)
    // takes the key.
    EXPECT_EQ(CreateGroup(3), nullptr);
    // Progress is 91 by now, because the stack before it was counted but could not take the key.
    Node* key = CreateGroup(2);
    ASSERT_NE(key, nullptr);
    EXPECT_TRUE(notes->Pool()->IsSpawned(key));
    EXPECT_EQ(key->Parent()->GetComponent<TileGroup>()->TotalScore, 0);
    EXPECT_EQ(key->LocalPosition(), Engine::Vec3{});
    EXPECT_EQ(key->LocalScale(), Engine::Vec3::One());
    EXPECT_TRUE(notes->IsKey(*key));
    // The surplus is not carried over: progress restarts at 0, so the next single tile gets
    // nothing.
    EXPECT_EQ(MT_RewardKeyManager::NoteCount, 0);
    EXPECT_EQ(CreateGroup(1), nullptr);
}

TEST_F(PickupsTest, ThreeKeysHeldFreezeProgressAndSpawnNoKey) {
    // One more event would bring 89 to 90, so a count that was not frozen would show up at once.
    Prepare(89, 3);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(CreateGroup(1), nullptr);
    EXPECT_EQ(MT_RewardKeyManager::NoteCount, 89);
}

TEST_F(PickupsTest, ARequirementOfZeroOrBelowSpawnsNoKey) {
    Prepare(0, 0);
    for (int require : {0, -1, -5}) {
        // After one event the count is at least 1, so a plain "count has reached the requirement"
        // test would pass for each of these values. The requirement is static and is set after
        // Prepare.
        MT_RewardKeyManager::RewardNoteRequire = require;
        EXPECT_EQ(CreateGroup(1), nullptr) << "requirement " << require;
    }
}

TEST(KeyProgress, CarriesOverFromTheSavedProgressAndTheGroupsThatLeftPlay) {
    struct Case {
        int groupsLeftPlay, saved, require, expected;
    };
    // The sum wraps at the requirement: 120 + 30 = 150 leaves 60 under 90, 10 + 30 stays 40, and
    // an exact 90 becomes 0. The two special requirements keep the full 150 or drop it to 0.
    for (const Case& c : std::vector<Case>{{120, 30, 90, 60},
                                           {10, 30, 90, 40},
                                           {60, 30, 90, 0},
                                           {120, 30, MT_RewardKeyManager::REQUIRE_NO_WRAP, 150},
                                           {120, 30, MT_RewardKeyManager::REQUIRE_RESET, 0}})
        EXPECT_EQ(MT_RewardKeyManager::ProgressAfterRun(c.groupsLeftPlay, c.saved, c.require), c.expected)
            << c.groupsLeftPlay << " + " << c.saved << " under " << c.require;
}

TEST_F(PickupsTest, AnEatenKeyIsCountedAndPopsInOnTheBarWhichSlidesOutAndBack) {
    Prepare(0, 1);
    Engine::RectTransform& rect = *Find("Hud/KeyBar")->GetComponent<Engine::RectTransform>();
    const float restX = rect.AnchoredPosition().x;
    EXPECT_TRUE(IconShown(0));
    EXPECT_FALSE(IconShown(1));

    // One key was held, so the new one belongs to the icon at index 1. That icon is active at once
    // but at scale 0, so it can grow from nothing.
    keys->CollectKey();
    EXPECT_EQ(MT_RewardKeyManager::KeyCollected, 2);
    Node* icon = Find("Hud/KeyBar/Slot1/Key");
    EXPECT_TRUE(icon->ActiveSelf());
    EXPECT_EQ(icon->LocalScale().x, 0.0f);
    // Slid out, and the key growing past its size before settling.
    Game.StepSeconds(0.3);
    // Sampled mid-animation: changing the slide or pop timing may move these states away from 0.3
    // seconds.
    EXPECT_FLOAT_EQ(rect.AnchoredPosition().x, 60.0f);
    EXPECT_GT(icon->LocalScale().x, 1.0f);
    Game.StepSeconds(2.0);
    EXPECT_FLOAT_EQ(rect.AnchoredPosition().x, restX);
    EXPECT_FLOAT_EQ(icon->LocalScale().x, 1.0f);
    EXPECT_FALSE(IconShown(2));
}

TEST_F(PickupsTest, MoreKeysThanIconsShowEveryIcon) {
    Prepare(0, 5);
    for (int i = 0; i < bar->IconCount(); ++i)
        EXPECT_TRUE(IconShown(i));
    // The total is already above the number of icons, so this key has no slot of its own. The bar
    // must neither index past its icons nor leave one partly scaled.
    keys->CollectKey();
    Game.StepSeconds(2.0);
    for (int i = 0; i < bar->IconCount(); ++i)
        EXPECT_TRUE(IconShown(i));
    EXPECT_FLOAT_EQ(Find("Hud/KeyBar/Slot2/Key")->LocalScale().x, 1.0f);
}

TEST_F(PickupsTest, OpeningAChestPackSpendsAKeyFromTheProfileAndHidesItsIcon) {
    Prepare(0, 3);
    // Going from 3 keys to 2 hides the icon at index 2, the index equal to the new count. Of the
    // three later calls, two bring the profile to 0 and the last must leave it there, not at -1.
    bar->DecreaseKey();
    EXPECT_EQ(ProfileManager::Instance()->MT_KeyCollected(), 2);
    EXPECT_FALSE(IconShown(2));
    EXPECT_TRUE(IconShown(1));
    bar->DecreaseKey();
    bar->DecreaseKey();
    bar->DecreaseKey();
    EXPECT_EQ(ProfileManager::Instance()->MT_KeyCollected(), 0);
}

TEST_F(PickupsTest, TheCoinTrailZigZagsAcrossTheFiveColumnsAndTurnsAtTheEdges) {
    Prepare(0, 0);
    auto* reward = Get<MT_EndgameReward>("EndgameReward");
    EXPECT_NE(reward->CoinTile(), nullptr);
    // Guards the fixed loop below, which reads the first eight coins.
    ASSERT_GE(reward->AmountCoin(), 8);
    struct Coin {
        float Time, X;
    };
    std::vector<Coin> coins;
    // The arguments are the first coin's time, its starting column and the callback. The callback
    // has run for every coin by the time the call returns, so the vector can be checked straight
    // away.
    reward->CreateEndgameReward(10.0f, 2, [&coins](float time, float x) { coins.push_back({time, x}); });
    ASSERT_EQ(static_cast<int>(coins.size()), reward->AmountCoin());

    const float columns[] = {-2.2f, -1.2f, 0.0f, 1.2f, 2.2f};
    const int expected[] = {2, 3, 4, 3, 2, 1, 0, 1};
    for (int i = 0; i < 8; ++i) {
        EXPECT_FLOAT_EQ(coins[i].X, columns[expected[i]]) << "coin " << i;
        EXPECT_NEAR(coins[i].Time, 10.0f + i * reward->CoinNoteTime(), 1e-4f) << "coin " << i;
    }
    // The first coin falls two seconds behind the top of the last group.
    EXPECT_FLOAT_EQ(MT_EndgameReward::FirstCoinTime(23.5f, 3.5f, 8.0f), 4.5f);
}

TEST_F(CatScene, TheCoinTrailStartsInOneOfTheLanesAndNoCoinsMeansNoTrail) {
    ASSERT_TRUE(Attach(R"json({"name": "Trails", "children": [
        {"prefab": "Mewtune/Prefabs/EndgameReward", "name": "None",
         "components": [{"type": "MT_EndgameReward", "m_amountCoin": 0}]},
        {"prefab": "Mewtune/Prefabs/EndgameReward", "name": "One",
         "components": [{"type": "MT_EndgameReward", "m_amountCoin": 1}]}]})json"));
    int laid = 0;
    // This overload takes no column and picks the start itself.
    Get<MT_EndgameReward>("None")->CreateEndgameReward(1.0f, [&laid](float, float) { ++laid; });
    EXPECT_EQ(laid, 0);

    // With a single coin per run, the x passed on is the starting lane itself. Forty runs make it
    // very unlikely that one of the three lanes never comes up. The set compares floats exactly,
    // so the lane values must match these literals.
    std::set<float> starts;
    for (int run = 0; run < 40; ++run)
        Get<MT_EndgameReward>("One")->CreateEndgameReward(1.0f,
                                                          [&starts](float, float x) { starts.insert(x); });
    EXPECT_EQ(starts, (std::set<float>{-2.2f, -1.2f, 0.0f}));
}

// Adds a loaded theme to the pickup fixture, so that sprites can be compared by identity.
class FoodDropTest : public PickupsTest {
  protected:
    void SetUp() override {
        Prepare(0, 0);
        MT_Theme kitchen;
        kitchen.name = "kitchen";
        theme = ThemeManager::GetThemeAsset(kitchen);
        // If either sprite were null, the comparisons in the tests could match null with null and
        // prove nothing.
        ASSERT_TRUE(theme.tileSpriteDrop && theme.tileSpriteLongDrop);
    }
    // Stacks tiles as the game does but gives them all the same sorting order, as drawing order
    // plays no part here.
    TileGroup* Group(int tiles, int score, Engine::Vec3 at = {}) {
        TileGroup* group = notes->NewGroup(container, at);
        for (int k = 0; k < tiles; ++k)
            notes->NewTile(group->GetNode(), {0, 0.45f * k, 0})->Setup(0, score, theme.tileSprite, -90);
        group->Setup(tiles * score);
        return group;
    }

    MT_ThemeAsset theme;
};

TEST_F(FoodDropTest, ALongSingleTileDropsLongFoodAndEverythingElseTheNormalOne) {
    // Both conditions count: one tile and the long score. The next two cases change the score,
    // then the number of tiles as well.
    EXPECT_EQ(MT_FoodDrop::FoodDropSprite(*Group(1, TileController::SCORE_LONG), theme),
              theme.tileSpriteLongDrop);
    EXPECT_EQ(MT_FoodDrop::FoodDropSprite(*Group(1, TileController::SCORE_NORMAL), theme),
              theme.tileSpriteDrop);
    EXPECT_EQ(MT_FoodDrop::FoodDropSprite(*Group(3, TileController::SCORE_NORMAL), theme),
              theme.tileSpriteDrop);
}

TEST_F(FoodDropTest, TheMissedGroupFallsAndVanishesLeavingItsFoodWhereItFell) {
    TileGroup* group = Group(1, TileController::SCORE_LONG, {2.2f, 3.0f, 0});
    Node* tile = group->GetNode()->Child(0);
    // The food starts as a child of the tile, so it would be hidden along with the group if the
    // drop did not move it to the container.
    Node* food = notes->Pool()->Spawn("FoodDrop", tile, tile->WorldPosition());
    ASSERT_NE(food, nullptr);

    MT_FoodDrop::DoDropFood(*group, *food, 3.0f, *container, theme);
    EXPECT_FALSE(food->ActiveSelf());
    Game.StepSeconds(0.1);
    // The group started at height 3, the same value passed to the drop, so both it and the food
    // must end DROP_DISTANCE below that.
    EXPECT_FLOAT_EQ(group->GetNode()->LocalPosition().y, 3.0f - MT_FoodDrop::DROP_DISTANCE);
    EXPECT_FALSE(group->GetNode()->ActiveSelf());
    EXPECT_TRUE(food->ActiveInHierarchy());
    EXPECT_EQ(food->Parent(), container);
    EXPECT_EQ(food->GetComponent<Engine::SpriteRenderer>()->GetSprite(), theme.tileSpriteLongDrop);
    EXPECT_FLOAT_EQ(food->WorldPosition().x, 2.2f);
    EXPECT_FLOAT_EQ(food->WorldPosition().y, 3.0f - MT_FoodDrop::DROP_DISTANCE);
}

} // namespace
} // namespace Quillfen::Purrvale::Mewtune
