/*
 * Checks how steps placed on a sequence's timeline run, by stepping frames of 1/60 s and comparing
 * a log of callbacks. Mark stamps each entry with the frame on which it ran, so one comparison
 * covers both order and timing; 0.1 s is six frames. The tests also cover who controls a step once
 * a sequence owns it, what ends a sequence early, and the allocations made while building one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TweenFixture.h"
#include "engine/anim/Sequence.h"
#include "engine/core/AllocCounter.h"
#include "engine/core/Time.h"

using namespace Engine;

namespace {

class SequenceTest : public TweenFixture {
  protected:
    // Records what happened and on which frame.
    std::function<void()> Mark(std::string what) {
        // The frame count is read when the callback runs, so "a@12" says that it ran in the
        // twelfth frame. The callback captures this, and the base's TearDown kills the tweens
        // before the fixture goes away.
        return [this, what] { events.push_back(what + "@" + std::to_string(Time::FrameCount())); };
    }
    std::vector<std::string> events;
};

TEST_F(SequenceTest, PlaysAppendedStepsInOrderAtTheirTimes) {
    Node* a = Node::Create("a");
    Node* b = Node::Create("b");
    Sequence seq = Sequence::Create();
    // The first step takes 0 to 0.2 s and the joined one starts with it. The second append takes
    // 0.2 to 0.5 s and the interval ends at 0.6 s. Insert places its step at an absolute time, and
    // as that one ends at 0.1 s it adds nothing to the duration.
    seq.Append(Tween::LocalMoveX(a, 1, 0.2f).OnComplete(Mark("a")))
        .Join(Tween::LocalMoveY(b, 1, 0.1f).OnComplete(Mark("joined")))
        .Append(Tween::LocalMoveX(b, 1, 0.3f).OnComplete(Mark("b")))
        .AppendInterval(0.1f)
        .AppendCallback(Mark("callback"))
        .Insert(0.05f, Tween::Scale(a, 2.0f, 0.05f).OnComplete(Mark("inserted")));
    seq.OnComplete(Mark("sequence"));
    EXPECT_NEAR(seq.Duration(), 0.6, 1e-6);
    Frames(60);
    EXPECT_EQ(events, (std::vector<std::string>{"joined@6", "inserted@6", "a@12", "b@30", "callback@36",
                                                "sequence@36"}));
    EXPECT_EQ(a->LocalPosition().x, 1);
    EXPECT_EQ(b->LocalPosition(), (Vec3{1, 1, 0}));
    EXPECT_EQ(a->LocalScale(), (Vec3{2, 2, 2}));
}

TEST_F(SequenceTest, EachStepStartsFromWhereThePreviousOneLeftTheValue) {
    Node* icon = Node::Create("icon");
    std::vector<float> atHalfway;
    Sequence::Create()
        .Append(Tween::Scale(icon, 1.2f, 0.1f).SetEase(Ease::Linear))
        .Append(Tween::Scale(icon, 1.0f, 0.1f).SetEase(Ease::Linear))
        .InsertCallback(0.15f, [&] { atHalfway.push_back(icon->LocalScale().x); });
    // Three frames are 0.05 s, half of the first step, so 1 to 1.2 gives 1.1. The callback at 0.15
    // s falls halfway through the second step, which must start from 1.2 to give 1.1 again.
    Frames(3);
    EXPECT_NEAR(icon->LocalScale().x, 1.1f, 1e-4f);
    Frames(6);
    ASSERT_EQ(atHalfway.size(), 1u);
    EXPECT_NEAR(atHalfway[0], 1.1f, 1e-4f);
    Frames(3);
    EXPECT_EQ(icon->LocalScale().x, 1.0f);
}

TEST_F(SequenceTest, CompleteRunsEverythingLeftAndKillRunsNothing) {
    Node* node = Node::Create("n");
    Sequence completed = Sequence::Create();
    completed.Append(Tween::LocalMoveX(node, 4, 1.0f).OnComplete(Mark("move")))
        .AppendCallback(Mark("callback"))
        .Append(Tween::Scale(node, 3.0f, 1.0f));
    completed.OnComplete(Mark("sequence"));
    Node* other = Node::Create("other");
    Sequence killed = Sequence::Create();
    killed.Append(Tween::LocalMoveX(other, 4, 1.0f)).AppendCallback(Mark("killed"));
    killed.OnComplete(Mark("killed sequence"));
    Frames(3);

    // The log is read before another frame runs, so everything left has to happen inside Complete
    // itself, stamped with frame 3.
    completed.Complete();
    killed.Kill();
    EXPECT_EQ(events, (std::vector<std::string>{"move@3", "callback@3", "sequence@3"}));
    EXPECT_EQ(node->LocalPosition().x, 4);
    EXPECT_EQ(node->LocalScale(), (Vec3{3, 3, 3}));
    EXPECT_FALSE(completed.IsActive());
    EXPECT_FALSE(killed.IsActive());
    const float stoppedAt = other->LocalPosition().x;
    Frames(120);
    EXPECT_EQ(other->LocalPosition().x, stoppedAt);
    EXPECT_EQ(events.size(), 3u);
}

TEST_F(SequenceTest, ALoopingSequenceReplaysItsStepsAndCallbacks) {
    Node* node = Node::Create("n");
    Sequence::Create()
        .AppendCallback(Mark("start"))
        .Append(Tween::LocalMoveX(node, 2, 0.1f).SetEase(Ease::Linear))
        .AppendCallback(Mark("end"))
        .SetLoops(3);
    // Nine frames are one loop of six and half of the next. A callback at the start of a loop runs
    // on that loop's first frame, hence 7 after the end at 6.
    Frames(9);
    EXPECT_NEAR(node->LocalPosition().x, 1, 1e-4f) << "the second loop starts again from 0";
    Frames(9);
    EXPECT_EQ(events,
              (std::vector<std::string>{"start@1", "end@6", "start@7", "end@12", "start@13", "end@18"}));
    EXPECT_EQ(node->LocalPosition().x, 2);
}

TEST_F(SequenceTest, ANestedSequenceAndAnUnscaledOneRunLikeTheirTweens) {
    Node* node = Node::Create("n");
    Sequence inner = Sequence::Create();
    inner.Append(Tween::LocalMoveX(node, 1, 0.1f)).AppendCallback(Mark("inner"));
    Sequence outer = Sequence::Create();
    outer.AppendInterval(0.1f).Append(inner).AppendCallback(Mark("outer"));
    // Only the outer sequence is unscaled. With the time scale at 0, the inner one moves only
    // because the outer drives it.
    outer.SetUnscaled();
    Time::SetTimeScale(0);
    Frames(12);
    EXPECT_EQ(events, (std::vector<std::string>{"inner@12", "outer@12"}));
    EXPECT_EQ(node->LocalPosition().x, 1);
}

TEST_F(SequenceTest, StepsOwnedByASequenceCannotBeControlledOrReusedAlone) {
    Node* node = Node::Create("n");
    Tween step = Tween::LocalMoveX(node, 1, 0.1f);
    Sequence seq = Sequence::Create();
    seq.Append(step);
    Sequence other = Sequence::Create();
    other.Append(step); // already owned by `seq`
    EXPECT_DOUBLE_EQ(other.Duration(), 0.0);
    // Neither the step's own handle nor a kill by target reaches a step that seq owns, so the move
    // still ends on 1.
    step.Kill();
    TweenManager::Kill(node);
    Frames(6);
    EXPECT_EQ(node->LocalPosition().x, 1);
    EXPECT_FALSE(step.IsActive());

    Tween running = Tween::LocalMoveY(node, 1, 0.5f);
    Frames(1);
    Sequence late = Sequence::Create();
    late.Append(running); // already playing on its own
    EXPECT_DOUBLE_EQ(late.Duration(), 0.0);
}

TEST_F(SequenceTest, AStepOnADestroyedNodeFallsSilentWhileTheSequenceCarriesOn) {
    Node* doomed = Node::Create("doomed");
    Node* survivor = Node::Create("survivor");
    Sequence::Create()
        .Append(Tween::LocalMoveX(doomed, 5, 0.2f).OnComplete(Mark("doomed")))
        .Join(Tween::LocalMoveX(survivor, 5, 0.2f))
        .AppendCallback(Mark("after"));
    Frames(2);
    // The callback keeps its place at 0.2 s, frame 12, and the doomed step's completion is never
    // logged.
    Node::Destroy(doomed);
    Frames(20);
    EXPECT_EQ(events, (std::vector<std::string>{"after@12"}));
    EXPECT_EQ(survivor->LocalPosition().x, 5);
}

// The first sequence a pooled slot ever holds, as a praise or a key pickup builds in play,
// finds its timeline room already there.
TEST_F(SequenceTest, BuildingASequenceOnFreshSlotsAllocatesNothing) {
    Node* icon = Node::Create("icon");
    // The manager joins the frame loop with its first tween.
    Tween::Scale(icon, 1.0f, 0.1f);
    Frames(10);
    // Eight sequences of four tweens need 32 slots, and 40 with one for each sequence, so the 64
    // added cover the loop below.
    TweenManager::Reserve(TweenManager::PoolSize() + 64);
    int called = 0;
    const std::uint64_t before = AllocCounter::Total();
    for (int i = 0; i < 8; ++i)
        Sequence::Create()
            .Append(Tween::Scale(icon, 1.2f, 0.1f))
            .Join(Tween::LocalMoveX(icon, 1, 0.1f))
            .AppendCallback([&called] { ++called; })
            .Append(Tween::Scale(icon, 1.0f, 0.1f))
            .AppendInterval(0.1f)
            .Append(Tween::LocalMoveX(icon, 0, 0.1f));
    EXPECT_EQ(AllocCounter::Total() - before, 0u);
    // Each timeline is 0.4 s or 24 frames long, so 30 frames finish all eight.
    Frames(30);
    EXPECT_EQ(called, 8);
}

} // namespace
