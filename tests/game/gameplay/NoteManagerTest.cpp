/*
 * Drives NoteManager through groups, tiles and keys drawn from the real object pool, inside a
 * scene that holds just the Notes prefab and an empty container. The fixture boots that scene,
 * readies the pool and then the registry, and the tests build stacks through its helpers. They
 * then compare two views of the same objects: what the registry still lists or finds by name, and
 * how many instances the pool counts as spawned. The last test repeats the make-and-return cycle
 * while watching the allocation counter.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/AllocCounter.h"
#include "engine/core/Node.h"
#include "engine/core/SceneManager.h"
#include "engine/io/ObjectPool.h"
#include "engine/io/Prefab.h"
#include "engine/io/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/gameplay/MT_PoolItem.h"
#include "game/gameplay/NoteManager.h"
#include "game/gameplay/TileController.h"
#include "game/gameplay/TileGroup.h"
#include "game/startup/ComponentTypes.h"
#include "tests/support/GameHarness.h"

using namespace Quillfen;
using namespace Quillfen::Purrvale::Mewtune;
using Engine::Node;
using Engine::Vec3;

namespace {

// The shipped tile pool and registry, with a container for groups, in a scene of their own.
bool BootNotes(Application&, std::string& error) {
    RegisterComponentTypes();
    Engine::SceneManager::Register(0, {"Notes", {}, [](Engine::Scene&) {
                                           Engine::Prefab::Instantiate("Mewtune/Prefabs/Notes");
                                           Node::Create("Container");
                                       }});
    if (Engine::SceneManager::LoadScene(0))
        return true;
    error = "the notes scene did not load";
    return false;
}

class NoteManagerTest : public ::testing::Test {
  protected:
    // By the time this body runs, the member initializers have finished, so `game` has already
    // loaded the scene and FindNode has something to search. The pool is initialised before the
    // registry is prepared, and the pool pointer is read after both.
    NoteManagerTest() {
        Node* node = Engine::SceneManager::FindNode("Notes");
        node->GetComponent<MT_PoolItem>()->Init();
        notes = node->GetComponent<NoteManager>();
        notes->Prepare();
        pool = notes->Pool();
        container = Engine::SceneManager::FindNode("Container");
    }

    // A group of `count` tiles stacked as the chart lays them out.
    TileGroup* Group(int count, int score = TileController::SCORE_NORMAL, float y = 0) {
        // Group(3) puts tiles at local heights 0, 0.45 and 0.9 with sorting orders -90, -89 and
        // -88, then gives the group the sum of their scores. A score of 0 makes a group worth
        // nothing, which suits the tests that look at position alone.
        TileGroup* group = notes->NewGroup(container, {0, y, 0});
        for (int k = 0; k < count; ++k)
            notes->NewTile(group->GetNode(), {0, 0.45f * k, 0})->Setup(1.0f, score, nullptr, -90 + k);
        group->Setup(count * score);
        return group;
    }
    // Stands in for a key: any pooled object registered through AddKeyTile.
    Node* Key(TileGroup* group) {
        // The key is spawned under the group's node but never goes through NewTile, so AddKeyTile
        // is what makes the registry aware of it.
        Node* key = pool->Spawn("FoodDrop", group->GetNode());
        notes->AddKeyTile(key);
        return key;
    }
    int LiveTiles() const { return pool->SpawnedCount("Tile"); }
    int LiveGroups() const { return pool->SpawnedCount("TileGroup"); }

    // Declared first on purpose: members are initialised in this order and destroyed in reverse,
    // so the harness exists before the constructor body looks up nodes. The three pointers below
    // are borrowed from its scene.
    GameHarness game{{.Boot = BootNotes}};
    NoteManager* notes = nullptr;
    Engine::ObjectPool* pool = nullptr;
    Node* container = nullptr;
};

TEST_F(NoteManagerTest, AnEmptyRegistryHasNoFirstTileAndKnowsNoName) {
    EXPECT_EQ(notes->FirstTile(), nullptr);
    EXPECT_EQ(notes->CountTileActive(), 0);
    EXPECT_EQ(notes->FindTile("Tile_0"), nullptr);
    EXPECT_EQ(notes->FindGroup("TileGroup_0"), nullptr);
    EXPECT_EQ(notes->FindGroup("no such group"), nullptr);
}

TEST_F(NoteManagerTest, TilesAreFirstInCreationOrderAndFoundByNameAndParent) {
    TileGroup* first = Group(1);
    TileGroup* second = Group(2);
    ASSERT_EQ(notes->CountTileActive(), 3);
    Node* oldest = notes->FirstTile();
    EXPECT_EQ(oldest->Parent(), first->GetNode());
    EXPECT_EQ(notes->FindGroup(oldest->Parent()->Name()), first);
    EXPECT_EQ(notes->FindTile(oldest->Name()), oldest->GetComponent<TileController>());
    // Index 0 is the single tile of the first group, so index 1 must be the lower tile of the
    // second.
    EXPECT_EQ(notes->ListActiveTile()[1]->Parent(), second->GetNode());
}

TEST_F(NoteManagerTest, DestroyingATileTwiceReturnsItOnce) {
    Group(2);
    Node* tile = notes->FirstTile();
    notes->DestroyTile(tile);
    // The node went back to the pool and was not freed, so the pointer and its name can still be
    // used. Two tiles were made, so a second return that counted would leave 0 live tiles instead
    // of 1.
    notes->DestroyTile(tile);
    EXPECT_EQ(LiveTiles(), 1);
    EXPECT_EQ(notes->FindTile(tile->Name()), nullptr);
    EXPECT_NE(notes->FirstTile(), tile);
}

TEST_F(NoteManagerTest, AGroupGoesBackWithEveryTileItStillHoldsAndOnlyOnce) {
    TileGroup* stack = Group(3);
    // Copied before the group goes back, so the later lookup uses the name the group had while it
    // was registered.
    const std::string name = stack->GetNode()->Name();
    EXPECT_TRUE(notes->DestroyGroup(stack));
    EXPECT_EQ(LiveTiles(), 0);
    EXPECT_EQ(LiveGroups(), 0);
    EXPECT_EQ(notes->CountTileActive(), 0);
    EXPECT_EQ(notes->FindGroup(name), nullptr);
    EXPECT_FALSE(notes->DestroyGroup(stack));
}

TEST_F(NoteManagerTest, APassedKeyLeavesTheOrderButStaysRegisteredUntilItsGroupGoes) {
    TileGroup* keyGroup = notes->NewGroup(container, {});
    keyGroup->Setup(0);
    Node* key = Key(keyGroup);
    TileGroup* next = Group(1);
    EXPECT_TRUE(notes->IsKey(*key));
    EXPECT_EQ(notes->FindTile(key->Name()), nullptr);

    // Takes the group's node, not the key's. Ordering and registration are separate: the key stops
    // being the first tile here, yet IsKey holds until DestroyGroup returns the key to the pool
    // with its group.
    notes->RemoveMissingTile(keyGroup->GetNode());
    EXPECT_EQ(notes->FirstTile()->Parent(), next->GetNode());
    EXPECT_TRUE(notes->IsKey(*key));
    EXPECT_TRUE(notes->DestroyGroup(keyGroup));
    EXPECT_FALSE(notes->IsKey(*key));
    EXPECT_FALSE(pool->IsSpawned(key));
}

TEST_F(NoteManagerTest, CoinPhaseClearsTheCoinLineThenPicksTheFirstTileAboveTheMouth) {
    Group(1, 0, -6.0f); // at the coin line
    Group(1, 0, -2.0f); // below the mouth
    TileGroup* above = Group(1, 0, 1.0f);
    // The first argument is the mouth's height and the second the coin line. The tile at -6 is
    // dropped from the registry, the one at -2 is passed over but kept, and the one at 1 is
    // returned, so the count goes from 3 to 2. The second call, with the mouth at 5 and the line
    // at -10, finds nothing to return and nothing to drop.
    EXPECT_EQ(notes->TileCanEat(-1.0f, -6.0f), above->GetNode()->Child(0));
    EXPECT_EQ(notes->CountTileActive(), 2);
    EXPECT_EQ(notes->TileCanEat(5.0f, -10.0f), nullptr);
    EXPECT_EQ(notes->CountTileActive(), 2);
}

TEST_F(NoteManagerTest, ReskinGivesALongSingleTheLongSpriteKeepsKeysAndRunsTheOrderAcrossGroups) {
    const auto tile = Engine::Resources::Load<Engine::Sprite>("Mewtune/Textures/Tiles/tile_space");
    const auto longTile = Engine::Resources::Load<Engine::Sprite>("Mewtune/Textures/Tiles/tile_space_long");
    ASSERT_TRUE(tile && longTile);
    TileGroup* longSingle = Group(1, TileController::SCORE_LONG);
    TileGroup* keyGroup = notes->NewGroup(container, {});
    keyGroup->Setup(0);
    Node* key = Key(keyGroup);
    const auto keyLook = key->GetComponent<Engine::SpriteRenderer>()->GetSprite();
    // Stacks registered out of the pool's order: the first one made goes back, so its
    // instance is given out again after the others.
    notes->DestroyGroup(Group(2));
    std::vector<TileGroup*> stacks;
    for (int i = 0; i < 6; ++i)
        stacks.push_back(Group(i % 2 == 0 ? 1 : 3));

    // The last two arguments are the step between sorting orders and the order to start from.
    notes->ChangeTheme(tile, longTile, 1, -90);

    auto renderer = [](TileGroup* group, std::size_t i) {
        return group->GetNode()->Child(i)->GetComponent<Engine::SpriteRenderer>();
    };
    EXPECT_EQ(renderer(longSingle, 0)->GetSprite(), longTile);
    EXPECT_EQ(key->GetComponent<Engine::SpriteRenderer>()->GetSprite(), keyLook);
    // Every stack tile steps by the offset, in the order the groups were registered.
    int expected = renderer(stacks.front(), 0)->SortingOrder();
    // The stacks hold 1, 3, 1, 3, 1 and 3 tiles, so the twelve orders must run without a gap or
    // repeat from wherever the first stack starts. `expected` carries on from one stack to the
    // next.
    for (TileGroup* stack : stacks) {
        for (std::size_t i = 0; i < stack->GetNode()->ChildCount(); ++i, ++expected) {
            EXPECT_EQ(renderer(stack, i)->GetSprite(), tile);
            EXPECT_EQ(renderer(stack, i)->SortingOrder(), expected)
                << stack->GetNode()->Name() << " tile " << i;
        }
    }
}

TEST_F(NoteManagerTest, AWarmRegistryMakesAndReturnsGroupsWithoutAllocating) {
    // Warms the registry and pool with 12 groups and 36 tiles at once, far more than the one group
    // of up to four tiles that a measured round holds.
    for (int i = 0; i < 12; ++i)
        Group(3);
    // Returning a group also returns its tiles, so the first tile changes on each pass and the
    // loop ends when none is left.
    while (Node* tile = notes->FirstTile())
        notes->DestroyGroup(notes->FindGroup(tile->Parent()->Name()));

    const std::uint64_t before = Engine::AllocCounter::Total();
    for (int round = 0; round < 50; ++round) {
        TileGroup* group = Group(round % 4 + 1);
        notes->FindTile(group->GetNode()->Child(0)->Name());
        notes->DestroyGroup(group);
    }
    EXPECT_EQ(Engine::AllocCounter::Total() - before, 0u);
}

} // namespace
