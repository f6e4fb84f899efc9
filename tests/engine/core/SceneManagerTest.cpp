/*
 * Checks when scene loads take effect relative to the frame, how background loading advances, and
 * how injected input turns into per-frame state. The fixture registers three scenes, the last with
 * eight preparation steps that count themselves in prepared, and logs the build index of each
 * newly active scene. A load requested between frames acts at once or starts in the next Frame(),
 * while one requested from Update is put off, so where a test calls from matters as much as what
 * it calls.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/Input.h"
#include "engine/core/Node.h"
#include "engine/core/SceneManager.h"

using namespace Engine;

namespace {

class SceneManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        FrameLoop::Reset();
        SceneManager::Register(0, {"Start", {}, [](Scene&) { Node::Create("StartRoot"); }});
        SceneManager::Register(1, {"Loading", {}, [](Scene&) { Node::Create("LoadingRoot"); }});
        SceneManager::Register(2, {"Heavy",
                                   [this] {
                                       std::vector<std::function<void()>> steps;
                                       for (int i = 0; i < 8; ++i)
                                           steps.push_back([this] { ++prepared; });
                                       return steps;
                                   },
                                   [](Scene&) { Node::Create("HeavyRoot"); }});
        // The handler writes into the fixture through this, so it must not be called once the
        // fixture is gone.
        SceneManager::ActiveSceneChanged().Connect(
            [this](int, Scene& s) { activated.push_back(s.BuildIndex()); });
    }
    void TearDown() override { FrameLoop::Reset(); }
    static void Frame() { FrameLoop::Step(1.0 / 60); }
    int prepared = 0;
    std::vector<int> activated;
};

TEST_F(SceneManagerTest, LoadReplacesTheSceneAndNotifies) {
    EXPECT_TRUE(SceneManager::LoadScene("Start"));
    EXPECT_NE(SceneManager::FindNode("StartRoot"), nullptr);
    EXPECT_TRUE(SceneManager::LoadScene(1));
    EXPECT_EQ(SceneManager::FindNode("StartRoot"), nullptr);
    EXPECT_EQ(SceneManager::ActiveScene()->Name(), "Loading");
    EXPECT_EQ(activated, (std::vector<int>{0, 1}));
    EXPECT_FALSE(SceneManager::LoadScene(9));
    EXPECT_EQ(SceneManager::BuildIndexOf("Heavy"), 2);
    EXPECT_EQ(SceneManager::NameOf(7), "");
}

TEST_F(SceneManagerTest, AsyncLoadRequestedInsideAFrameStartsWorkNextFrame) {
    struct Requester : Behaviour {
        std::shared_ptr<AsyncOperation> Op;
        void Update() override {
            if (!Op)
                Op = SceneManager::LoadSceneAsync(2);
        }
    };
    Node* keep = Node::Create("keeper");
    // Op is read after the scene switch, so the node holding the component must survive it.
    SceneManager::KeepAlive(keep);
    auto* r = keep->AddComponent<Requester>();
    Frame();
    EXPECT_EQ(prepared, 0);
    Frame();
    // Frame 1 only takes the request, frame 2 runs four of the eight steps, and frame 3 runs the
    // rest and activates the scene.
    EXPECT_EQ(prepared, 4);
    Frame();
    EXPECT_TRUE(r->Op->IsDone());
}

TEST_F(SceneManagerTest, LoadRequestedInsideAFrameHappensAtItsEnd) {
    struct Loader : Behaviour {
        bool SawOldScene = false;
        void Update() override {
            SceneManager::LoadScene(1);
            // LoadScene has already been called here, yet scene 0 must still be active: replacing
            // it in mid-frame could destroy nodes while they are being updated.
            SawOldScene = SceneManager::ActiveScene()->BuildIndex() == 0;
        }
    };
    SceneManager::LoadScene(0);
    Node* keep = Node::Create("keeper");
    SceneManager::KeepAlive(keep);
    auto* loader = keep->AddComponent<Loader>();
    Frame();
    EXPECT_TRUE(loader->SawOldScene);
    EXPECT_EQ(SceneManager::ActiveScene()->BuildIndex(), 1);
}

TEST_F(SceneManagerTest, AsyncLoadStopsAtNinetyPercentWhileActivationIsHeld) {
    SceneManager::SetBackgroundLoadingPriority(LoadPriority::Low); // one step a frame
    auto op = SceneManager::LoadSceneAsync(2);
    op->AllowSceneActivation = false;
    bool completed = false;
    op->OnCompleted = [&] { completed = true; };
    Frame();
    EXPECT_EQ(prepared, 1);
    // Preparation covers the first 0.9 of progress, so one step of eight gives 0.9 * 1/8 = 0.1125.
    EXPECT_FLOAT_EQ(op->Progress(), 0.9f / 8);
    // Far more frames than the seven steps left, so progress stops because activation is held and
    // not for want of time.
    for (int i = 0; i < 20; ++i)
        Frame();
    EXPECT_EQ(prepared, 8);
    EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
    EXPECT_FALSE(op->IsDone());
    EXPECT_EQ(SceneManager::FindNode("HeavyRoot"), nullptr);
    op->AllowSceneActivation = true;
    Frame();
    EXPECT_TRUE(op->IsDone());
    EXPECT_TRUE(completed);
    EXPECT_FLOAT_EQ(op->Progress(), 1.0f);
    EXPECT_NE(SceneManager::FindNode("HeavyRoot"), nullptr);
}

TEST_F(SceneManagerTest, PreparedProgressIsExactlyNinetyPercentForAnyStepCount) {
    for (int steps : {3, 7, 11, 13}) {
        SceneManager::Register(
            5, {"Steps", [steps] { return std::vector<std::function<void()>>(steps, [] {}); }, {}});
        // High has to get through as many as 13 steps in the single frame below.
        SceneManager::SetBackgroundLoadingPriority(LoadPriority::High);
        auto op = SceneManager::LoadSceneAsync(5);
        op->AllowSceneActivation = false;
        Frame();
        // Compared with EXPECT_EQ, not EXPECT_FLOAT_EQ: adding 0.9/steps once per step could land
        // a rounding error away from 0.9f, and that is not accepted.
        EXPECT_EQ(op->Progress(), 0.9f) << steps << " steps";
        op->AllowSceneActivation = true;
        Frame();
        EXPECT_TRUE(op->IsDone());
    }
}

TEST_F(SceneManagerTest, HigherPriorityPreparesMoreEachFrame) {
    SceneManager::SetBackgroundLoadingPriority(LoadPriority::Normal);
    auto op = SceneManager::LoadSceneAsync(2);
    Frame();
    EXPECT_EQ(prepared, 4);
    EXPECT_FALSE(op->IsDone());
    Frame();
    EXPECT_TRUE(op->IsDone());
}

TEST(InputTest, TapsBecomeTouchesAndKeysLastOneFrame) {
    FrameLoop::Reset();
    Input::InjectPointerDown(0, {10, 20});
    Input::InjectKeyDown(Input::KeyFromName("Escape"));
    // Injected events wait for the next Step, which turns them into the state seen during that
    // frame.
    FrameLoop::Step(1.0 / 60);
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).Phase, TouchPhase::Began);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
    Input::InjectPointerMove(0, {15, 20});
    FrameLoop::Step(1.0 / 60);
    EXPECT_EQ(Input::GetTouch(0).Phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).DeltaPosition, (Vec2{5, 0}));
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetKeyDown(Key::Escape));
    FrameLoop::Step(1.0 / 60);
    EXPECT_EQ(Input::GetTouch(0).Phase, TouchPhase::Stationary);
    Input::InjectPointerUp(0, {15, 20});
    FrameLoop::Step(1.0 / 60);
    // A lifted touch is still listed for the frame in which it ended and is gone one Step later.
    EXPECT_EQ(Input::GetTouch(0).Phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    FrameLoop::Step(1.0 / 60);
    EXPECT_EQ(Input::TouchCount(), 0);
    FrameLoop::Reset();
}

} // namespace
