/*
 * Pins down when a behaviour's callbacks run as nodes are created, switched on and off, attached,
 * destroyed and carried across scene loads. Probe components append their callbacks to one shared
 * log, and the tests compare that log with the expected order. Creation and activation act at
 * once, while Start, Update and the end of a destroyed node wait for a frame step. The log and the
 * frame loop are global, so the fixture resets both before a test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/Node.h"
#include "engine/core/SceneManager.h"

using namespace Engine;

namespace {

std::vector<std::string> g_log;

// Logs its callbacks under a tag, so that several probes can be told apart in one log. Update is
// counted instead of logged, which keeps the expected logs independent of how many frames a test
// runs.
class Probe : public Behaviour {
  public:
    explicit Probe(std::string tag = "p") : m_tag(std::move(tag)) {}
    int Updates = 0;

  protected:
    void Awake() override { g_log.push_back(m_tag + ".Awake"); }
    void OnEnable() override { g_log.push_back(m_tag + ".OnEnable"); }
    void Start() override { g_log.push_back(m_tag + ".Start"); }
    void Update() override { ++Updates; }
    void OnDisable() override { g_log.push_back(m_tag + ".OnDisable"); }
    void OnDestroy() override { g_log.push_back(m_tag + ".OnDestroy"); }
    void OnApplicationPause(bool paused) override {
        g_log.push_back(m_tag + (paused ? ".Pause" : ".Resume"));
    }

  private:
    std::string m_tag;
};

class LifecycleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        FrameLoop::Reset();
        // Cleared after the reset, so that callbacks from nodes the reset may tear down do not
        // leak into this test's log.
        g_log.clear();
    }
    void TearDown() override { FrameLoop::Reset(); }
    static void Frame() { FrameLoop::Step(1.0 / 60); }
};

using Log = std::vector<std::string>;

TEST_F(LifecycleTest, CreationRunsAwakeAndOnEnableThenStartBeforeFirstUpdate) {
    Node* n = Node::Create("n");
    auto* p = n->AddComponent<Probe>();
    // On an active node both callbacks have run by the time AddComponent returns. Start waits for
    // the next step, and the first Update follows in that same step.
    EXPECT_EQ(g_log, (Log{"p.Awake", "p.OnEnable"}));
    Frame();
    EXPECT_EQ(g_log, (Log{"p.Awake", "p.OnEnable", "p.Start"}));
    EXPECT_EQ(p->Updates, 1);
    Frame();
    EXPECT_EQ(p->Updates, 2);
    EXPECT_EQ(g_log.size(), 3u) << "Start runs once";
}

TEST_F(LifecycleTest, InactiveNodeDefersAwakeUntilFirstActivation) {
    Node* n = Node::Create("n");
    n->SetActive(false);
    auto* p = n->AddComponent<Probe>();
    Frame();
    EXPECT_TRUE(g_log.empty());
    EXPECT_EQ(p->Updates, 0);
    n->SetActive(true);
    // Activation runs the postponed Awake and OnEnable inside SetActive, with no frame in between.
    EXPECT_EQ(g_log, (Log{"p.Awake", "p.OnEnable"}));
}

TEST_F(LifecycleTest, ActivatingAnActiveNodeRunsNothingAgain) {
    Node* n = Node::Create("n");
    n->AddComponent<Probe>();
    g_log.clear();
    n->SetActive(true);
    EXPECT_TRUE(g_log.empty());
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesChildrenAndStopsUpdates) {
    Node* parent = Node::Create("parent");
    Node* child = Node::Create("child", parent);
    auto* p = child->AddComponent<Probe>("c");
    Frame();
    parent->SetActive(false);
    // ActiveSelf is the node's own flag, which the parent does not touch; ActiveInHierarchy also
    // takes the ancestors into account. That is how the child comes back by itself when the parent
    // does.
    EXPECT_FALSE(child->ActiveInHierarchy());
    EXPECT_TRUE(child->ActiveSelf());
    EXPECT_EQ(g_log.back(), "c.OnDisable");
    Frame();
    EXPECT_EQ(p->Updates, 1);
    parent->SetActive(true);
    EXPECT_EQ(g_log.back(), "c.OnEnable");
    Frame();
    EXPECT_EQ(p->Updates, 2);
}

TEST_F(LifecycleTest, DisabledBehaviourGetsNoUpdateButStaysAwake) {
    Node* n = Node::Create("n");
    auto* p = n->AddComponent<Probe>();
    p->SetEnabled(false);
    Frame();
    EXPECT_EQ(p->Updates, 0);
    // No Start in the log: the probe was disabled before its first frame, so Start is held back
    // along with Update.
    EXPECT_EQ(g_log, (Log{"p.Awake", "p.OnEnable", "p.OnDisable"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrame) {
    // Destroys its target from inside Update and at once looks it up again. The lookup goes by
    // serial because the pointer itself cannot tell whether the node still exists.
    struct Destroyer : Behaviour {
        Node* Target = nullptr;
        void Update() override {
            Node::Destroy(Target);
            StillThere = Node::FromSerial(TargetSerial) != nullptr;
        }
        std::uint64_t TargetSerial = 0;
        bool StillThere = false;
    };
    Node* victim = Node::Create("victim");
    victim->AddComponent<Probe>("v");
    Node* killer = Node::Create("killer");
    auto* d = killer->AddComponent<Destroyer>();
    d->Target = victim;
    // Taken before the step, since the victim is gone after it and must not be dereferenced.
    d->TargetSerial = victim->Serial();
    Frame();
    EXPECT_TRUE(d->StillThere);
    EXPECT_EQ(Node::FromSerial(d->TargetSerial), nullptr);
    ASSERT_GE(g_log.size(), 2u);
    EXPECT_EQ(g_log[g_log.size() - 2], "v.OnDisable");
    EXPECT_EQ(g_log.back(), "v.OnDestroy");
}

TEST_F(LifecycleTest, NeverActivatedBehaviourGetsNoOnDestroy) {
    Node* n = Node::Create("n");
    n->SetActive(false);
    n->AddComponent<Probe>();
    Node::Destroy(n);
    Frame();
    // OnDestroy is paired with Awake: a behaviour that never woke up has nothing to undo and hears
    // nothing.
    EXPECT_TRUE(g_log.empty());
}

TEST_F(LifecycleTest, DetachedTreeRunsNoLifecycleUntilAttached) {
    auto tree = Node::CreateDetached("prefab");
    Node* child = Node::Create("child", tree.get());
    child->AddComponent<Probe>("c");
    EXPECT_TRUE(g_log.empty());
    // Attach takes over ownership of the tree and wakes it. The nodes are not copied, so the child
    // pointer taken earlier still names the same node.
    Node* root = Node::Attach(std::move(tree), nullptr);
    EXPECT_EQ(g_log, (Log{"c.Awake", "c.OnEnable"}));
    EXPECT_EQ(root->Find("child"), child);
}

TEST_F(LifecycleTest, ApplicationPauseReachesLiveBehavioursOnly) {
    Node::Create("a")->AddComponent<Probe>("a");
    Node* b = Node::Create("b");
    b->AddComponent<Probe>("b");
    b->SetActive(false);
    g_log.clear();
    FrameLoop::SetApplicationPaused(true);
    FrameLoop::SetApplicationPaused(false);
    // The log was cleared after b was switched off, so an entry from b here could come only from
    // the pause itself.
    EXPECT_EQ(g_log, (Log{"a.Pause", "a.Resume"}));
}

TEST_F(LifecycleTest, HierarchyPathsSiblingsAndWorldTransform) {
    Node* root = Node::Create("root");
    Node* a = Node::Create("a", root);
    Node* b = Node::Create("b", root);
    Node* leaf = Node::Create("leaf", b);
    EXPECT_EQ(root->Find("b/leaf"), leaf);
    EXPECT_EQ(root->Find("b/missing"), nullptr);
    EXPECT_EQ(leaf->Path(), "root/b/leaf");
    // b moves to the front and pushes a from index 0 to 1.
    b->SetAsFirstSibling();
    EXPECT_EQ(root->Child(0), b);
    EXPECT_EQ(a->SiblingIndex(), 1);

    root->SetLocalPosition({10, 0});
    root->SetLocalScale({2, 2, 1});
    b->SetLocalPosition({1, 1});
    leaf->SetLocalPosition({0, 1});
    // Leaf (0, 1) plus b's (1, 1) is (1, 2); root's scale of 2 makes it (2, 4), and root's
    // position of (10, 0) gives (12, 4).
    EXPECT_EQ(leaf->WorldPosition(), (Vec3{12, 4, 0}));
    // Passing true keeps the world position, so the local position is worked out again under a.
    // That calculation may round, hence the tolerance.
    leaf->SetParent(a, true);
    EXPECT_NEAR(leaf->WorldPosition().x, 12, 1e-5);
    EXPECT_NEAR(leaf->WorldPosition().y, 4, 1e-5);
    EXPECT_EQ(leaf->Parent(), a);
}

TEST_F(LifecycleTest, KeepAliveNodesSurviveASceneLoad) {
    SceneManager::Register(0, {"First", {}, [](Scene&) {
                                   Node::Create("keeper")->AddComponent<Probe>("k");
                                   Node::Create("local")->AddComponent<Probe>("l");
                               }});
    SceneManager::Register(1, {"Second", {}, {}});
    SceneManager::LoadScene(0);
    // Marked before the second load, which would otherwise destroy the node together with its
    // scene.
    SceneManager::KeepAlive(SceneManager::ActiveScene()->Find("keeper"));
    g_log.clear();
    SceneManager::LoadScene(1);
    // No frame is stepped here: the old scene is torn down within LoadScene. The keeper logs
    // nothing, not even a disable and enable pair.
    EXPECT_EQ(g_log, (Log{"l.OnDisable", "l.OnDestroy"}));
    EXPECT_NE(SceneManager::FindNode("keeper"), nullptr);
    EXPECT_EQ(SceneManager::ActiveScene()->Find("local"), nullptr);
}

} // namespace
