#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/AllocCounter.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Node.h"
#include "engine/core/SceneManager.h"
#include "engine/io/ObjectPool.h"

using namespace Engine;

namespace {

// Counts its lifecycle, so a test can see what activation and destruction reached.
struct Probe : Behaviour {
    // Shared by all instances and not reset by the fixture, so a test compares it with a value
    // taken beforehand and not with zero.
    static inline int Alive = 0;
    int Enables = 0, Disables = 0;
    Probe() { ++Alive; }
    ~Probe() override { --Alive; }
    void OnEnable() override { ++Enables; }
    void OnDisable() override { ++Disables; }
};

std::unique_ptr<Node> MakeTile() {
    auto tile = Node::CreateDetached("tile");
    tile->AddComponent<Probe>();
    tile->SetLocalScale({0.5f, 0.5f, 1});
    return tile;
}

PoolTemplate Template(std::string name, int pre, int max, bool more, std::string category) {
    return {.Name = std::move(name),
            .Factory = MakeTile,
            .PreInstantiate = pre,
            .AllowInstantiateMore = more,
            .MaxInstantiate = max,
            .Category = std::move(category)};
}

class ObjectPoolTest : public ::testing::Test {
  protected:
    void SetUp() override {
        FrameLoop::Reset();
        poolNode = Node::Create("Pool");
        pool = poolNode->AddComponent<ObjectPool>();
    }
    void TearDown() override { FrameLoop::Reset(); }

    static PoolTemplate Tile(int pre, int max, bool more = true) {
        return Template("Tile", pre, max, more, "MT_Items");
    }

    Node* poolNode = nullptr;
    ObjectPool* pool = nullptr;
};

TEST_F(ObjectPoolTest, RegisterMakesThePreCreatedInstancesIdleUnderThePool) {
    ASSERT_TRUE(pool->Register(Tile(3, 10)));
    EXPECT_EQ(pool->CreatedCount("Tile"), 3);
    EXPECT_EQ(pool->SpawnedCount("Tile"), 0);
    // Instances hang under the pool in creation order, so child i carries the suffix i: Tile_0,
    // Tile_1, Tile_2.
    ASSERT_EQ(poolNode->ChildCount(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        Node* instance = poolNode->Child(i);
        EXPECT_EQ(instance->Name(), "Tile_" + std::to_string(i));
        EXPECT_FALSE(instance->ActiveSelf());
        // Zero shows that the instance was never active, not that it was switched on and off
        // again.
        EXPECT_EQ(instance->GetComponent<Probe>()->Enables, 0);
    }
}

TEST_F(ObjectPoolTest, SpawnPlacesAndActivatesAndDespawnBringsTheSameObjectBack) {
    ASSERT_TRUE(pool->Register(Tile(1, 10)));
    Node* group = Node::Create("Group");
    // A moved and turned parent separates world values from local ones. The spawn asks for world
    // (12, 3) at 90 degrees; under a group turned by 30 the local rotation has to become 60, and
    // writing the arguments as local values would fail the checks.
    group->SetLocalPosition({10, 0, 0});
    group->SetLocalRotation(30);

    Node* tile = pool->Spawn("Tile", group, {12, 3, 0}, 90);
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->Parent(), group);
    EXPECT_TRUE(tile->ActiveInHierarchy());
    EXPECT_EQ(tile->GetComponent<Probe>()->Enables, 1);
    EXPECT_NEAR(tile->WorldPosition().x, 12, 1e-4f);
    EXPECT_NEAR(tile->WorldPosition().y, 3, 1e-4f);
    EXPECT_NEAR(tile->WorldRotation(), 90, 1e-3f);
    EXPECT_TRUE(pool->IsSpawned(tile));

    tile->SetLocalScale({0, 0, 0}); // shrunk away by gameplay before it goes back
    EXPECT_TRUE(pool->Despawn(tile));
    EXPECT_EQ(tile->Parent(), poolNode);
    EXPECT_FALSE(tile->ActiveSelf());
    EXPECT_EQ(tile->GetComponent<Probe>()->Disables, 1);
    EXPECT_FALSE(pool->IsSpawned(tile));

    // The one idle instance has to be reused, so the pointer, the name and the created count all
    // stay as they were. A null group makes the tile a root.
    Node* again = pool->Spawn("Tile", nullptr);
    EXPECT_EQ(again, tile);
    EXPECT_EQ(again->Name(), "Tile_0");
    EXPECT_EQ(again->Parent(), nullptr);
    EXPECT_EQ(again->LocalScale(), (Vec3{0.5f, 0.5f, 1})) << "it comes back at the scale it was made with";
    EXPECT_EQ(pool->CreatedCount("Tile"), 1);
}

TEST_F(ObjectPoolTest, GrowsOnlyWhenEveryInstanceIsOutAndStopsAtTheHardLimit) {
    ASSERT_TRUE(pool->Register(Tile(2, 4)));
    std::set<std::string> names;
    std::vector<Node*> out;
    for (int i = 0; i < 4; ++i) {
        Node* n = pool->Spawn("Tile", nullptr);
        ASSERT_NE(n, nullptr);
        out.push_back(n);
        names.insert(n->Name());
        EXPECT_EQ(pool->CreatedCount("Tile"), std::max(2, i + 1));
    }
    EXPECT_EQ(names.size(), 4u);
    EXPECT_EQ(pool->Spawn("Tile", nullptr), nullptr);
    EXPECT_EQ(pool->CreatedCount("Tile"), 4);
    pool->Despawn(out[1]);
    EXPECT_EQ(pool->Spawn("Tile", nullptr), out[1]);

    ObjectPool* fixed = Node::Create("Fixed")->AddComponent<ObjectPool>();
    ASSERT_TRUE(fixed->Register(Tile(1, 0, /*more=*/false)));
    EXPECT_NE(fixed->Spawn("Tile", nullptr), nullptr);
    EXPECT_EQ(fixed->Spawn("Tile", nullptr), nullptr)
        << "a pool that may not grow stops at its pre-created count";
}

TEST_F(ObjectPoolTest, RefusesWhatItDoesNotOwnOrKnow) {
    ASSERT_TRUE(pool->Register(Tile(1, 5)));
    EXPECT_FALSE(pool->Register(Tile(1, 5))) << "a template name is registered once";
    PoolTemplate noFactory = Tile(1, 5);
    noFactory.Name = "NoFactory";
    noFactory.Factory = nullptr;
    EXPECT_FALSE(pool->Register(noFactory));
    EXPECT_EQ(pool->Spawn("Unknown", nullptr), nullptr);

    Node* stranger = Node::Create("Stranger");
    EXPECT_FALSE(pool->Despawn(stranger));
    EXPECT_FALSE(pool->Despawn(nullptr));
    EXPECT_EQ(stranger->Parent(), nullptr);
    EXPECT_TRUE(stranger->ActiveSelf());

    Node* tile = pool->Spawn("Tile", nullptr);
    EXPECT_TRUE(pool->Despawn(tile));
    EXPECT_FALSE(pool->Despawn(tile)) << "a second return does nothing";
    EXPECT_EQ(pool->Spawn("Tile", nullptr), tile);
    EXPECT_EQ(pool->Spawn("Tile", nullptr)->Name(), "Tile_1")
        << "the double return did not free a second slot";
}

TEST_F(ObjectPoolTest, InstancesDestroyedElsewhereAreForgottenAndNamesNeverRepeat) {
    // Nothing is pre-created, so the first two spawns build Tile_0 and Tile_1 on demand and fill
    // the limit of 2.
    ASSERT_TRUE(pool->Register(Tile(0, 2)));
    Node* group = Node::Create("Group");
    ASSERT_NE(pool->Spawn("Tile", group), nullptr);
    ASSERT_NE(pool->Spawn("Tile", group), nullptr);
    EXPECT_EQ(pool->Spawn("Tile", group), nullptr);
    Node::Destroy(group); // takes both spawned tiles with it
    // The counts are read after a full frame, once the destruction has gone through.
    FrameLoop::Step(1.0 / 60);
    EXPECT_EQ(pool->CreatedCount("Tile"), 0);
    EXPECT_EQ(pool->SpawnedCount("Tile"), 0);
    Node* fresh = pool->Spawn("Tile", nullptr);
    ASSERT_NE(fresh, nullptr);
    // Both places are free again, yet the numbering goes on at 2: the suffix counts instances made
    // so far, not those alive.
    EXPECT_EQ(fresh->Name(), "Tile_2");
}

TEST_F(ObjectPoolTest, DespawnAllReturnsOneCategoryOrEverything) {
    ASSERT_TRUE(pool->Register(Tile(2, 0)));
    ASSERT_TRUE(pool->Register(Template("Coin", 2, 0, true, "Fx")));
    Node* tile = pool->Spawn("Tile", nullptr);
    Node* coin = pool->Spawn("Coin", nullptr);
    // Naming a category reaches the coin and leaves the tile out; the later call without an
    // argument takes whatever is still spawned.
    pool->DespawnAll("Fx");
    EXPECT_FALSE(pool->IsSpawned(coin));
    EXPECT_TRUE(pool->IsSpawned(tile));
    pool->DespawnAll();
    EXPECT_FALSE(pool->IsSpawned(tile));
    EXPECT_EQ(tile->Parent(), poolNode);
}

TEST_F(ObjectPoolTest, SpawningAndDespawningAWarmPoolAllocatesNothing) {
    ASSERT_TRUE(pool->Register(Tile(8, 8)));
    std::vector<Node*> groups;
    for (int i = 0; i < 4; ++i)
        groups.push_back(Node::Create("Group"));
    std::vector<Node*> out;
    out.reserve(8);
    auto cycle = [&] {
        for (int i = 0; i < 8; ++i)
            out.push_back(pool->Spawn("Tile", groups[i % 4], {float(i), 0, 0}, 0));
        for (Node* n : out)
            pool->Despawn(n);
        out.clear();
    };
    cycle(); // the groups' child lists grow once
    const std::uint64_t before = AllocCounter::Total();
    for (int i = 0; i < 50; ++i)
        cycle();
    EXPECT_EQ(AllocCounter::Total() - before, 0u);
}

TEST_F(ObjectPoolTest, APoolEndsWithItsSceneAndEverythingItMade) {
    // Both nodes are made inside the scene's build callback and so belong to that scene. Of the
    // three instances one ends up under the group and two stay idle under the pool.
    SceneManager::Register(0, {"Field", {}, [](Scene&) {
                                   auto* p = Node::Create("Pool")->AddComponent<ObjectPool>();
                                   p->Register(Template("Tile", 3, 0, true, ""));
                                   p->Spawn("Tile", Node::Create("Group"));
                               }});
    SceneManager::Register(1, {"Empty", {}, [](Scene&) {}});
    const int before = Probe::Alive;
    ASSERT_TRUE(SceneManager::LoadScene(0));
    EXPECT_EQ(Probe::Alive, before + 3);
    // Leaving the scene has to destroy the spawned instance as well as the idle ones, which brings
    // the count back to its start.
    ASSERT_TRUE(SceneManager::LoadScene(1));
    EXPECT_EQ(Probe::Alive, before);
    Node::Destroy(Node::Create("after")); // the pool's destroy hook is gone with it
    FrameLoop::Step(1.0 / 60);
}

} // namespace
