/*
 * Checks how a SingletonMono manager is created on demand, found when a scene places one, kept
 * across scene loads and replaced after its destruction. The fixture registers two scenes that
 * build the same tree, so loading the second while the first manager lives produces a duplicate.
 * Tests load a scene or call Instance(), step a frame where a destruction has to take effect, and
 * compare nodes, scenes and the shared init counter.
 */
#include <gtest/gtest.h>

#include "engine/core/FrameLoop.h"
#include "engine/core/Node.h"
#include "engine/core/SceneManager.h"
#include "game/core/SingletonMono.h"

using namespace Engine;
using Quillfen::SingletonMono;

namespace {

class TestManager : public SingletonMono<TestManager> {
  public:
    static constexpr const char* CLASS_NAME = "TestManager";
    // Static, so it counts initialisations across instances: a second manager made after the first
    // is destroyed raises it to 2.
    static inline int InitCount = 0;

  protected:
    void InitSingleton() override { ++InitCount; }
};

// Asks for the manager from its Awake, before a manager on the same node has run its own.
class EarlyAsker : public Behaviour {
  public:
    TestManager* Seen = nullptr;

  protected:
    void Awake() override { Seen = TestManager::Instance(); }
};

constexpr int FIRST_SCENE = 0;
constexpr int SECOND_SCENE = 1;

// Both scenes carry a "Managers" tree with the manager on a child, as a managers prefab would.
void BuildManagers(Scene&) {
    // The inner Create runs first and its node becomes the parent, which gives the path
    // "Managers/Game" that the tests look up.
    Node::Create("Game", Node::Create("Managers"))->AddComponent<TestManager>();
}

class SingletonMonoTest : public ::testing::Test {
  protected:
    void SetUp() override {
        FrameLoop::Reset();
        // The counter outlives a test, so a count left by the previous one would break the exact
        // comparisons below.
        TestManager::InitCount = 0;
        SceneManager::Register(FIRST_SCENE, {"First", {}, BuildManagers});
        SceneManager::Register(SECOND_SCENE, {"Second", {}, BuildManagers});
    }
    void TearDown() override { FrameLoop::Reset(); }
    static void Frame() { FrameLoop::Step(1.0 / 60); }
};

TEST_F(SingletonMonoTest, InstanceCreatesANodeNamedAfterTheClassAndReturnsItAgain) {
    TestManager* manager = TestManager::Instance();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->GetNode()->Name(), "TestManager");
    EXPECT_EQ(manager->GetNode()->GetScene(), SceneManager::KeepAliveScene());
    EXPECT_EQ(TestManager::Instance(), manager);
    EXPECT_EQ(TestManager::InitCount, 1);

    // A NodeRef turns false once its node is destroyed, so survival can be tested without reading
    // through a dangling pointer.
    NodeRef node = manager->GetNode();
    SceneManager::LoadScene(FIRST_SCENE);
    Frame();
    EXPECT_TRUE(node) << "a registered manager survives scene loads";
    EXPECT_EQ(TestManager::Instance(), manager);
    EXPECT_EQ(TestManager::InitCount, 1) << "the scene's copy must not initialise";
}

TEST_F(SingletonMonoTest, PlacedManagerRegistersItselfAndItsTreeSurvivesLoads) {
    SceneManager::LoadScene(FIRST_SCENE);
    Node* placed = SceneManager::FindNode("Managers/Game");
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(TestManager::Instance(), placed->GetComponent<TestManager>());
    EXPECT_EQ(SceneManager::FindNode("TestManager"), nullptr) << "no second node is made";
    // It is the parent that must have moved: keeping only the manager's own node would tear it out
    // of its tree.
    EXPECT_EQ(placed->Parent()->GetScene(), SceneManager::KeepAliveScene());

    // The ASSERT on this handle guards the raw placed pointer, which is dereferenced again after
    // the second load.
    NodeRef placedRef = placed;
    SceneManager::LoadScene(SECOND_SCENE);
    Frame();
    ASSERT_TRUE(placedRef);
    EXPECT_EQ(TestManager::Instance(), placed->GetComponent<TestManager>());
    EXPECT_EQ(TestManager::InitCount, 1);
}

TEST_F(SingletonMonoTest, ACopyInALaterSceneDestroysItsOwnNodeAndTheFirstStaysRegistered) {
    SceneManager::LoadScene(FIRST_SCENE);
    TestManager* first = TestManager::Instance();
    SceneManager::LoadScene(SECOND_SCENE);
    // The search starts at the active scene because the first manager's tree, by now in the
    // keep-alive scene, has the same path.
    NodeRef copy = SceneManager::ActiveScene()->Find("Managers/Game");
    ASSERT_TRUE(copy);
    Frame();
    EXPECT_FALSE(copy) << "the copy's node is destroyed at the end of the frame";
    EXPECT_NE(SceneManager::ActiveScene()->Find("Managers"), nullptr) << "only the copy's own node goes";
    EXPECT_EQ(TestManager::Instance(), first);
    EXPECT_TRUE(NodeRef(first->GetNode()));
}

TEST_F(SingletonMonoTest, DestroyingTheInstanceFreesTheSlotForANewOne) {
    NodeRef oldNode = TestManager::Instance()->GetNode();
    Node::Destroy(oldNode.Get());
    // Destruction takes effect at the end of the frame, so the handle is checked only after a
    // step.
    Frame();
    ASSERT_FALSE(oldNode);
    TestManager* fresh = TestManager::Instance();
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(NodeRef(fresh->GetNode()));
    EXPECT_EQ(TestManager::InitCount, 2);
}

TEST_F(SingletonMonoTest, InstanceAskedBeforeTheCreationStepFindsTheLiveManager) {
    // Building the tree detached lets both components exist before either wakes. The asker is
    // added first, so on Attach its Awake calls Instance() while the manager's own has yet to run.
    std::unique_ptr<Node> tree = Node::CreateDetached("Boot");
    auto* asker = tree->AddComponent<EarlyAsker>();
    auto* manager = tree->AddComponent<TestManager>();
    Node* boot = Node::Attach(std::move(tree), nullptr);

    EXPECT_EQ(asker->Seen, manager);
    EXPECT_EQ(TestManager::Instance(), manager);
    EXPECT_EQ(SceneManager::FindNode("TestManager"), nullptr);
    EXPECT_EQ(boot->GetScene(), SceneManager::KeepAliveScene()) << "its own creation step still runs";
    // The manager is reached twice, through the asker's call and through its own creation step,
    // yet it initialises once.
    EXPECT_EQ(TestManager::InitCount, 1);
}

} // namespace
