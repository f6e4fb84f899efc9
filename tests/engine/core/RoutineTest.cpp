/*
 * Checks on which frame a suspended coroutine resumes and what ends it early. The fixture resets
 * the engine's shared state and builds one node with a Behaviour; tests start coroutines on it and
 * advance time by hand in steps of 1/60 s. Nothing moves between steps, so expectations can name
 * exact frames. Coroutines report through references to locals of the test, which have to outlive
 * the last step that can resume them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"

using namespace Engine;

namespace {

class RoutineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        FrameLoop::Reset();
        host = Node::Create("host");
        owner = host->AddComponent<Behaviour>();
    }
    void TearDown() override { FrameLoop::Reset(); }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i)
            FrameLoop::Step(1.0 / 60);
    }
    Node* host = nullptr;
    Behaviour* owner = nullptr;
};

Routine Record(std::vector<std::int64_t>& frames, double seconds, bool realtime) {
    frames.push_back(Time::FrameCount());
    if (realtime)
        co_await WaitForSecondsRealtime(seconds);
    else
        co_await WaitForSeconds(seconds);
    frames.push_back(Time::FrameCount());
}

// At 1/60 s a frame, 0.5 s is 30 frames: 29 frames give 0.483 s and must not end the wait, the
// 30th must. Thirty additions of 1.0/60 need not total exactly 0.5 in floating point, yet no extra
// frame is allowed.
TEST_F(RoutineTest, FirstStepRunsAtOnceAndTimedWaitsEndOnTheExactFrame) {
    std::vector<std::int64_t> frames;
    owner->StartRoutine(Record(frames, 0.5, false));
    ASSERT_EQ(frames.size(), 1u);
    Frames(29);
    EXPECT_EQ(frames.size(), 1u);
    Frames(1);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[1], 30);
}

TEST_F(RoutineTest, ScaledWaitsFollowTimeScaleAndRealtimeWaitsDoNot) {
    std::vector<std::int64_t> scaled, real;
    // At half speed 30 frames are 0.5 s of real time but 0.25 s of scaled time, so the scaled wait
    // needs 60 frames.
    Time::SetTimeScale(0.5);
    owner->StartRoutine(Record(scaled, 0.5, false));
    owner->StartRoutine(Record(real, 0.5, true));
    Frames(30);
    EXPECT_EQ(real.size(), 2u);
    EXPECT_EQ(scaled.size(), 1u);
    Frames(30);
    EXPECT_EQ(scaled.size(), 2u);
}

TEST_F(RoutineTest, ZeroWaitAndNextFrameResumeOnTheFollowingFrame) {
    int step = 0;
    auto r = [](int& s) -> Routine {
        s = 1;
        co_await NextFrame();
        s = 2;
        // A wait of zero seconds still gives up the frame. If it fell through, step would already
        // be 3 after the first Frames(1).
        co_await WaitForSeconds(0);
        s = 3;
    };
    owner->StartRoutine(r(step));
    EXPECT_EQ(step, 1);
    Frames(1);
    EXPECT_EQ(step, 2);
    Frames(1);
    EXPECT_EQ(step, 3);
}

TEST_F(RoutineTest, WaitUntilWhileAndAwaitingAnotherRoutine) {
    bool flag = false;
    std::vector<int> order;
    auto child = [](std::vector<int>& o) -> Routine {
        o.push_back(2);
        co_await NextFrame();
        o.push_back(3);
    };
    auto parent = [&](std::vector<int>& o) -> Routine {
        o.push_back(1);
        // The child runs to its first suspension inside this await, so 2 is logged before
        // StartRoutine returns. When it ends in frame 1, the parent goes on in that same frame and
        // logs 4.
        co_await child(o);
        o.push_back(4);
        co_await WaitUntil([&] { return flag; });
        o.push_back(5);
        co_await WaitWhile([&] { return flag; });
        o.push_back(6);
    };
    owner->StartRoutine(parent(order));
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    Frames(1);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
    Frames(3);
    EXPECT_EQ(order.size(), 4u);
    flag = true;
    Frames(1);
    EXPECT_EQ(order.back(), 5);
    flag = false;
    Frames(1);
    EXPECT_EQ(order.back(), 6);
    EXPECT_EQ(RoutineScheduler::Count(), 0u);
}

TEST_F(RoutineTest, EndOfFrameResumesInTheSameFrame) {
    std::int64_t resumed = -1;
    struct Starter : Behaviour {
        std::int64_t* Out = nullptr;
        bool Done = false;
        static Routine R(std::int64_t& out) {
            co_await WaitForEndOfFrame();
            out = Time::FrameCount();
        }
        void Update() override {
            if (!Done)
                StartRoutine(R(*Out));
            Done = true;
        }
    };
    auto* s = host->AddComponent<Starter>();
    s->Out = &resumed;
    Frames(1);
    EXPECT_EQ(resumed, 1);
}

TEST_F(RoutineTest, StopAndDeactivationEndRoutinesForGood) {
    int ticks = 0;
    auto loop = [](int& t) -> Routine {
        for (;;) {
            ++t;
            co_await NextFrame();
        }
    };
    RoutineHandle h = owner->StartRoutine(loop(ticks));
    Frames(2);
    EXPECT_EQ(ticks, 3);
    owner->StopRoutine(h);
    Frames(2);
    EXPECT_EQ(ticks, 3);

    owner->StartRoutine(loop(ticks));
    host->SetActive(false);
    host->SetActive(true);
    Frames(3);
    EXPECT_EQ(ticks, 4) << "deactivation stopped it; reactivation does not resume it";
    EXPECT_FALSE(owner->StartRoutine(loop(ticks)) && !host->ActiveInHierarchy());
}

TEST_F(RoutineTest, ARoutineMayStopItselfAndDestroyingTheNodeStopsIt) {
    int after = 0;
    RoutineHandle self;
    // self is captured by reference because the handle exists only once StartRoutine has returned.
    // The first NextFrame puts the read of self after that assignment.
    auto selfStop = [&](int& a) -> Routine {
        co_await NextFrame();
        owner->StopRoutine(self);
        co_await NextFrame();
        a = 1;
    };
    self = owner->StartRoutine(selfStop(after));
    Frames(3);
    EXPECT_EQ(after, 0);

    auto forever = [](int& a) -> Routine {
        for (;;) {
            co_await NextFrame();
            ++a;
        }
    };
    owner->StartRoutine(forever(after));
    Node::Destroy(host);
    Frames(3);
    EXPECT_EQ(after, 1) << "it runs in the frame of the Destroy call, then never again";
    EXPECT_EQ(RoutineScheduler::Count(), 0u);
}

TEST_F(RoutineTest, InactiveBehaviourCannotStartARoutine) {
    host->SetActive(false);
    int ran = 0;
    auto r = [](int& x) -> Routine {
        x = 1;
        co_return;
    };
    // The body would set x before any suspension, so ran staying 0 shows that calling r merely
    // creates the coroutine and that a refused start does not enter it.
    EXPECT_FALSE(owner->StartRoutine(r(ran)));
    EXPECT_EQ(ran, 0);
}

} // namespace
