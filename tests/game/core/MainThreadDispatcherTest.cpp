/*
 * Tests the queue that carries work onto the main thread: callables and routines that are enqueued
 * run when a later frame is stepped. The tests enqueue, step frames by hand and check what ran, on
 * which thread or in which frame. The fixture and the restart test both fetch the dispatcher again
 * after resetting the engine, before they step a frame.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "game/core/MainThreadDispatcher.h"

using Quillfen::MainThreadDispatcher;

namespace {

class MainThreadDispatcherTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Engine::FrameLoop::Reset();
        MainThreadDispatcher::Instance();
    }
    void TearDown() override { Engine::FrameLoop::Reset(); }
    static void Frame() { Engine::FrameLoop::Step(1.0 / 60); }
};

TEST_F(MainThreadDispatcherTest, WorkFromAnotherThreadRunsOnTheMainThreadInALaterFrame) {
    const std::thread::id mainThread = std::this_thread::get_id();
    Frame();
    const std::int64_t enqueuedAfterFrame = Engine::Time::FrameCount();
    std::thread::id ranOn;
    std::int64_t ranInFrame = -1;
    std::thread worker([&] {
        // An empty function goes in ahead of the real action; the drain has to get past it,
        // although calling an empty std::function throws.
        MainThreadDispatcher::Enqueue(std::function<void()>{});
        MainThreadDispatcher::Enqueue([&] {
            ranOn = std::this_thread::get_id();
            ranInFrame = Engine::Time::FrameCount();
        });
    });
    worker.join();
    EXPECT_EQ(ranInFrame, -1) << "nothing runs on the enqueuing thread";

    Frame();
    EXPECT_EQ(ranOn, mainThread);
    EXPECT_EQ(ranInFrame, enqueuedAfterFrame + 1);
}

TEST_F(MainThreadDispatcherTest, AnActionThatEnqueuesMoreWorkDoesNotBlockAndTheNewWorkRunsNextFrame) {
    std::vector<std::string> ran;
    MainThreadDispatcher::Enqueue([&] {
        ran.push_back("outer");
        // Enqueues while the queue is being drained, which would deadlock if a non-recursive lock
        // were held while actions run.
        MainThreadDispatcher::Enqueue([&] { ran.push_back("inner"); });
    });
    Frame();
    EXPECT_EQ(ran, (std::vector<std::string>{"outer"}));
    Frame();
    EXPECT_EQ(ran, (std::vector<std::string>{"outer", "inner"}));
}

TEST_F(MainThreadDispatcherTest, AQueuedRoutineStartsInTheDrainAndGoesOnOverFrames) {
    std::vector<std::int64_t> steps;
    auto routine = [](std::vector<std::int64_t>& log) -> Engine::Routine {
        log.push_back(Engine::Time::FrameCount());
        co_await Engine::NextFrame();
        log.push_back(Engine::Time::FrameCount());
    };
    MainThreadDispatcher::Enqueue(routine(steps));
    Frame();
    Frame();
    // Counting starts afresh after the reset: the routine begins in the drain of frame 1 and
    // resumes in frame 2.
    EXPECT_EQ(steps, (std::vector<std::int64_t>{1, 2}));
}

TEST_F(MainThreadDispatcherTest, WorkFromManyThreadsRunsOnceEachInEachThreadsOrder) {
    constexpr int THREADS = 4;
    constexpr int ACTIONS = 200;
    // One log per worker, but the actions that write to them run in the main thread's drain, so
    // the logs need no lock.
    std::vector<std::vector<int>> ran(THREADS);
    std::vector<std::thread> workers;
    for (int t = 0; t < THREADS; ++t)
        workers.emplace_back([&ran, t] {
            for (int i = 0; i < ACTIONS; ++i)
                MainThreadDispatcher::Enqueue([&ran, t, i] { ran[t].push_back(i); });
        });
    // The main thread keeps draining while the workers enqueue.
    std::atomic<bool> done{false};
    // Joining happens on a thread of its own, because the main thread would stop stepping frames
    // while it waited.
    std::thread joiner([&] {
        for (auto& w : workers)
            w.join();
        done = true;
    });
    while (!done)
        Frame();
    joiner.join();
    // The last actions may have arrived after the loop's final drain; this frame runs them.
    Frame();

    std::vector<int> expected(ACTIONS);
    for (int i = 0; i < ACTIONS; ++i)
        expected[i] = i;
    for (int t = 0; t < THREADS; ++t)
        EXPECT_EQ(ran[t], expected) << "thread " << t;
}

TEST_F(MainThreadDispatcherTest, WorkStillQueuedWhenTheEngineRestartsIsDropped) {
    bool ran = false;
    MainThreadDispatcher::Enqueue([&] { ran = true; });
    Engine::FrameLoop::Reset();
    MainThreadDispatcher::Instance();
    Frame();
    EXPECT_FALSE(ran);
}

} // namespace
