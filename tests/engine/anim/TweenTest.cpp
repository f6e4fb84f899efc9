/*
 * Checks single tweens by stepping frames of 1/60 s and reading the node or value they drive. The
 * tests cover end values, delays, loops, time scale, ending by handle or by target, handles that
 * outlive their tween, callbacks that start or end other tweens, and tweens whose node is
 * destroyed. As 0.1 s is six frames, a check can fall exactly on a tween's last frame. Where a
 * value halfway is checked, the ease is linear.
 */
#include <gtest/gtest.h>

#include <vector>

#include "TweenFixture.h"
#include "engine/anim/Tween.h"
#include "engine/core/AllocCounter.h"
#include "engine/core/Motion.h"
#include "engine/core/Time.h"

using namespace Engine;

namespace {

class TweenTest : public TweenFixture {};

TEST_F(TweenTest, MoveEndsExactlyOnTargetOnTheFrameItsDurationIsUp) {
    Node* node = Node::Create("n");
    int completions = 0;
    Tween tween =
        Tween::Move(node, {3, -6, 0}, 0.3f).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
    // 0.3 s is 18 frames. Nine reach the middle, eight more stop one short of the end, and the
    // next must both land on the target and complete.
    Frames(9);
    ExpectNear(node->WorldPosition(), {1.5f, -3, 0});
    Frames(8);
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(tween.IsActive());
    Frames(1);
    EXPECT_EQ(node->WorldPosition(), (Vec3{3, -6, 0}));
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(tween.IsActive());
    Frames(5);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, EachPropertyTweenReachesItsTarget) {
    Node* parent = Node::Create("parent");
    // The shifted and scaled parent tells world targets from local ones: local (4, 4) lies at 10 +
    // 2 x 4 = 18 and 2 x 4 = 8 in the world, while the node moved in world space must reach (4, 4)
    // itself.
    parent->SetLocalPosition({10, 0, 0});
    parent->SetLocalScale({2, 2, 1});
    Node* world = Node::Create("world", parent);
    Node* local = Node::Create("local", parent);
    Node* axes = Node::Create("axes", parent);
    axes->SetLocalPosition({1, 1, 0});
    Node* other = Node::Create("other");
    float alpha = 1.0f, value = 0.0f;

    Tween::Move(world, {4, 4, 0}, 0.2f);
    Tween::LocalMove(local, {4, 4, 0}, 0.2f);
    // One-axis moves leave the other axes alone, so two of them can share a node.
    Tween::LocalMoveX(axes, 5, 0.2f);
    Tween::LocalMoveY(axes, -5, 0.1f);
    Tween::Scale(other, 0.5f, 0.2f);
    // Turns past a full circle, and the node must keep 450 rather than wrap it to 90.
    Tween::Rotate(other, 450, 0.2f);
    // The address given first names the tween's target, while the lambdas do the reading and
    // writing. Fade gets its start, here 1, through the getter, where Value is told both ends.
    Tween::Fade(
        &alpha, [&] { return alpha; }, [&](float a) { alpha = a; }, 0.25f, 0.2f);
    Tween::Value(&value, 10, 20, 0.2f, [&](float v) { value = v; });
    Frames(12);

    ExpectNear(world->WorldPosition(), {4, 4, 0});
    ExpectNear(local->LocalPosition(), {4, 4, 0});
    ExpectNear(local->WorldPosition(), {18, 8, 0});
    ExpectNear(axes->LocalPosition(), {5, -5, 0});
    ExpectNear(other->LocalScale(), {0.5f, 0.5f, 0.5f});
    EXPECT_FLOAT_EQ(other->LocalRotation(), 450);
    EXPECT_FLOAT_EQ(alpha, 0.25f);
    EXPECT_FLOAT_EQ(value, 20);
    // Finished tweens stop counting as active by themselves, as none here turned auto-kill off.
    EXPECT_EQ(TweenManager::ActiveCount(), 0u);
}

TEST_F(TweenTest, DelayedTweenWaitsAndStartsFromTheValueAtItsStart) {
    Node* node = Node::Create("n");
    Tween::LocalMoveX(node, 10, 0.2f).SetEase(Ease::Linear).SetDelay(0.5f);
    // The delay is 30 frames. The node is moved to 4 one frame before it runs out, so the tween
    // goes from 4 to 10, and after six of its twelve frames it stands at 7.
    Frames(29);
    node->SetLocalPosition({4, 0, 0}); // moved by someone else while the tween waits
    Frames(1);
    EXPECT_FLOAT_EQ(node->LocalPosition().x, 4);
    Frames(6);
    EXPECT_NEAR(node->LocalPosition().x, 7, 1e-4f);
}

TEST_F(TweenTest, UnscaledTweenIgnoresTheTimeScale) {
    Node* scaled = Node::Create("scaled");
    Node* unscaled = Node::Create("unscaled");
    Time::SetTimeScale(0);
    Tween::LocalMoveX(scaled, 1, 0.5f);
    Tween::LocalMoveX(unscaled, 1, 0.5f).SetUnscaled();
    Frames(30);
    EXPECT_EQ(scaled->LocalPosition().x, 0);
    EXPECT_EQ(unscaled->LocalPosition().x, 1);
}

TEST_F(TweenTest, LoopsRestartOrPlayBackAndEndlessLoopsCompleteAtTheEndOfTheirLoop) {
    Node* restart = Node::Create("restart");
    Node* yoyo = Node::Create("yoyo");
    Node* endless = Node::Create("endless");
    int restartDone = 0;
    Tween::LocalMoveX(restart, 1, 0.1f).SetEase(Ease::Linear).SetLoops(3).OnComplete([&] { ++restartDone; });
    Tween::LocalMoveX(yoyo, 1, 0.1f).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
    Tween forever = Tween::LocalMoveX(endless, 1, 0.1f).SetEase(Ease::Linear).SetLoops(-1);
    Frames(9); // 1.5 loops
    // Both nodes read 0.5 here for different reasons: restart is halfway up its second run, and
    // yoyo is halfway back down.
    EXPECT_NEAR(restart->LocalPosition().x, 0.5f, 1e-4f);
    EXPECT_NEAR(yoyo->LocalPosition().x, 0.5f, 1e-4f);
    Frames(3);
    EXPECT_NEAR(yoyo->LocalPosition().x, 0, 1e-4f) << "an even yoyo ends where it began";
    // Three loops take 18 frames, and OnComplete waits for the last of them instead of running
    // once a loop.
    EXPECT_EQ(restartDone, 0);
    Frames(6);
    EXPECT_EQ(restartDone, 1);
    EXPECT_FLOAT_EQ(restart->LocalPosition().x, 1);

    Frames(2);
    EXPECT_TRUE(forever.IsActive());
    // An endless tween does not complete by itself. Complete takes it to the end value of its
    // loop.
    forever.Complete();
    EXPECT_FLOAT_EQ(endless->LocalPosition().x, 1);
    EXPECT_FALSE(forever.IsActive());
}

TEST_F(TweenTest, CompleteJumpsToTheEndAndRunsOnCompleteWhileKillDoesNeither) {
    Node* completed = Node::Create("completed");
    Node* killed = Node::Create("killed");
    int completedCalls = 0, killedCalls = 0;
    Tween a = Tween::LocalMove(completed, {2, 2, 0}, 1.0f).OnComplete([&] { ++completedCalls; });
    Tween b = Tween::LocalMove(killed, {2, 2, 0}, 1.0f).OnComplete([&] { ++killedCalls; });
    Frames(6);
    // A killed tween leaves its node where the last frame put it, neither back at the start nor on
    // the target.
    const Vec3 killedAt = killed->LocalPosition();
    a.Complete();
    b.Kill();
    Frames(60);
    EXPECT_EQ(completed->LocalPosition(), (Vec3{2, 2, 0}));
    EXPECT_EQ(completedCalls, 1);
    EXPECT_EQ(killed->LocalPosition(), killedAt);
    EXPECT_EQ(killedCalls, 0);
}

TEST_F(TweenTest, KillAndCompleteByTargetTouchOnlyThatTargetsTweens) {
    Node* tile = Node::Create("tile");
    Node* other = Node::Create("other");
    float value = 0;
    int calls = 0;
    auto count = [&] { ++calls; };
    Tween::LocalMoveX(tile, 1, 1.0f).OnComplete(count);
    Tween::Scale(tile, 2.0f, 1.0f).OnComplete(count);
    // SetTarget makes this tween belong to tile instead of the address of value, so it is ended
    // along with the node's own tweens.
    Tween::Value(&value, 0, 5, 1.0f, [&](float v) { value = v; }).SetTarget(tile).OnComplete(count);
    Tween untouched = Tween::LocalMoveX(other, 1, 1.0f);

    TweenManager::Complete(tile);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(tile->LocalPosition().x, 1);
    EXPECT_EQ(tile->LocalScale(), (Vec3{2, 2, 2}));
    EXPECT_EQ(value, 5);
    EXPECT_FALSE(TweenManager::IsTweening(tile));
    EXPECT_TRUE(untouched.IsActive());

    Tween::LocalMoveX(tile, 3, 1.0f).OnComplete(count);
    Tween::LocalMoveY(tile, 3, 1.0f).OnComplete(count);
    // A plain kill runs no callbacks, so calls stays at 3. With true as the second argument the
    // tween is completed first, which jumps to 7 and counts one more.
    TweenManager::Kill(tile);
    EXPECT_EQ(calls, 3);
    Tween::LocalMoveX(tile, 7, 1.0f).OnComplete(count);
    TweenManager::Kill(tile, true);
    EXPECT_EQ(calls, 4);
    EXPECT_EQ(tile->LocalPosition().x, 7);
    EXPECT_FALSE(TweenManager::IsTweening(tile));
    EXPECT_TRUE(TweenManager::IsTweening(other));
}

TEST_F(TweenTest, AStaleHandleNeverReachesTheTweenThatReusedItsSlot) {
    Node* node = Node::Create("n");
    Tween first = Tween::LocalMoveX(node, 1, 0.1f);
    Frames(6);
    ASSERT_FALSE(first.IsActive());
    const std::size_t pool = TweenManager::PoolSize();
    Tween second = Tween::LocalMoveY(node, 1, 0.1f);
    // The unchanged size shows that second took the slot that first still refers to, so the calls
    // on first below would hit it if the handle did not know that its tween is gone.
    EXPECT_EQ(TweenManager::PoolSize(), pool) << "the finished tween's slot is reused";
    first.Kill();
    first.Complete();
    // Had the 5 s delay reached the new tween, it could not arrive within the six frames stepped
    // below.
    first.SetDelay(5).OnComplete([] { FAIL() << "a stale handle configured the new tween"; });
    EXPECT_TRUE(second.IsActive());
    Frames(6);
    EXPECT_EQ(node->LocalPosition().y, 1);
}

TEST_F(TweenTest, CallbacksMayStartKillAndCompleteTweens) {
    Node* node = Node::Create("n");
    Node* other = Node::Create("other");
    std::vector<int> order;
    Tween follower;
    Tween::LocalMoveX(node, 1, 0.1f).OnComplete([&] {
        order.push_back(1);
        // Started inside a callback: it begins on the next frame, from where the first ended.
        follower =
            Tween::LocalMoveX(node, 3, 0.1f).SetEase(Ease::Linear).OnComplete([&] { order.push_back(2); });
    });
    // Declared before the tween is made because the tween's own update callback captures the
    // handle by reference. It is filled by the time a frame runs.
    Tween selfKilling;
    selfKilling = Tween::LocalMoveY(other, 10, 1.0f).OnUpdate([&] {
        if (other->LocalPosition().y > 1)
            selfKilling.Kill();
    });
    Tween completedByOther = Tween::Scale(other, 3.0f, 1.0f).OnComplete([&] { order.push_back(3); });
    // Ends after three frames, and completing the other tween from its callback logs 3 first. The
    // move logs 1 on frame 6, and the follower it starts needs six frames more to log 2.
    Tween::Rotate(other, 90, 0.05f).OnComplete([&] { completedByOther.Complete(); });

    Frames(6);
    EXPECT_EQ(node->LocalPosition().x, 1);
    EXPECT_TRUE(follower.IsActive());
    // Three of the follower's six frames take it halfway from 1 to 3. Had it already moved on the
    // frame that started it, it would be further along.
    Frames(3);
    EXPECT_NEAR(node->LocalPosition().x, 2, 1e-4f);
    Frames(3);
    EXPECT_EQ(node->LocalPosition().x, 3);
    EXPECT_EQ(order, (std::vector<int>{3, 1, 2}));
    EXPECT_FALSE(selfKilling.IsActive());
    EXPECT_LT(other->LocalPosition().y, 2);
    EXPECT_EQ(other->LocalScale().x, 3);
}

TEST_F(TweenTest, TweensOfADestroyedNodeDieWithItAndCallNothing) {
    Node* parent = Node::Create("parent");
    Node* child = Node::Create("child", parent);
    int calls = 0;
    struct Fader {
        float Alpha = 1;
    };
    auto* fader = new Fader; // stands in for a component that goes away with the node
    Tween::LocalMoveX(parent, 1, 1.0f).OnComplete([&] { ++calls; });
    Tween::Scale(child, 2.0f, 1.0f).OnUpdate([&] { ++calls; });
    Tween::Fade(
        child, [fader] { return fader->Alpha; }, [fader](float a) { fader->Alpha = a; }, 0, 1.0f)
        .OnComplete([&] { ++calls; });
    Frames(2);
    const int callsBefore = calls;
    // Destroying the parent has to end the tweens on its child too. The tweens update once more in
    // the next frame before the node is gone, hence the one extra call.
    Node::Destroy(parent);
    Frames(1);
    delete fader; // after the node is gone nothing may write here
    EXPECT_EQ(TweenManager::ActiveCount(), 0u);
    // Runs well past the tweens' 1 s, so that one still alive would write to the deleted fader or
    // add a call.
    Frames(120);
    EXPECT_EQ(calls, callsBefore + 1) << "only the update of the frame before the destroy ran";
}

TEST_F(TweenTest, PunchSwingsBothWaysAndReturnsExactlyToRest) {
    Node* elastic = Node::Create("elastic");
    Node* stiff = Node::Create("stiff");
    elastic->SetLocalScale({1, 1, 1});
    stiff->SetLocalPosition({5, 5, 0});
    float lowest = 1, highest = 1, stiffLowest = 5;
    // The last argument is the elasticity: at 1 the swing goes past rest to the other side, at 0
    // it stays on the side of the punch. The extremes are gathered on each update because the
    // swings peak between the checks.
    Tween::PunchScale(elastic, {0.1f, 0.1f, 0}, 0.2f, 10, 1.0f).SetEase(Ease::Linear).OnUpdate([&] {
        lowest = std::min(lowest, elastic->LocalScale().x);
        highest = std::max(highest, elastic->LocalScale().x);
    });
    Tween::PunchPosition(stiff, {0, 2, 0}, 0.5f, 10, 0.0f).OnUpdate([&] {
        stiffLowest = std::min(stiffLowest, stiff->LocalPosition().y);
    });
    Frames(30);
    EXPECT_GT(highest, 1.08f);
    EXPECT_LT(lowest, 0.97f) << "an elastic punch swings back past rest";
    EXPECT_GE(stiffLowest, 5.0f) << "without elasticity it never passes rest";
    // Compared exactly, so the end has to put the rest value itself back, not a sum that comes
    // close to it.
    EXPECT_EQ(elastic->LocalScale(), (Vec3{1, 1, 1}));
    EXPECT_EQ(stiff->LocalPosition(), (Vec3{5, 5, 0}));
}

TEST_F(TweenTest, CalmMotionSoftensPunchesAlreadyBuiltAndTheyStillEndAtRest) {
    Node* score = Node::Create("score");
    Tween punch = Tween::PunchScale(score, {0.5f, 0.5f, 0}, 0.2f).SetAutoKill(false);
    float highest = 1;
    punch.OnUpdate([&] { highest = std::max(highest, score->LocalScale().x); });
    // Switched on after the punch was built, so its strength has to be read while it plays. The
    // peak is then at most 1 + 0.5 x CALM_PUNCH, with a small tolerance.
    Motion::SetCalm(true);
    Frames(12);
    Motion::SetCalm(false);
    EXPECT_GT(highest, 1.0f);
    EXPECT_LE(highest, 1.0f + 0.5f * Motion::CALM_PUNCH + 1e-4f);
    EXPECT_EQ(score->LocalScale(), (Vec3{1, 1, 1}));
    highest = 1;
    punch.Restart();
    Frames(12);
    EXPECT_GT(highest, 1.0f + 0.5f * Motion::CALM_PUNCH) << "full strength once calm is off";
}

TEST_F(TweenTest, AKeptPunchCanBeRestartedWhileRunningOrAfterItEnded) {
    Node* score = Node::Create("score");
    Tween punch = Tween::PunchScale(score, {0.1f, 0.1f, 0}, 0.2f).SetAutoKill(false);
    Frames(12);
    // With auto-kill off, a finished tween is active and complete at once. Its handle stays usable
    // for Restart until Kill.
    EXPECT_TRUE(punch.IsActive());
    EXPECT_TRUE(punch.IsComplete());
    EXPECT_EQ(score->LocalScale(), (Vec3{1, 1, 1}));
    punch.Restart();
    Frames(1);
    EXPECT_GT(score->LocalScale().x, 1.0f);
    punch.Restart(); // mid-swing: back to rest, not a new rest at the swollen scale
    EXPECT_EQ(score->LocalScale(), (Vec3{1, 1, 1}));
    Frames(12);
    EXPECT_EQ(score->LocalScale(), (Vec3{1, 1, 1}));
    punch.Kill();
    EXPECT_FALSE(punch.IsActive());
}

TEST_F(TweenTest, PathStartsAtTheNodeEndsOnTheLastPointAndTravelsAtEvenSpeed) {
    Node* coin = Node::Create("coin");
    coin->SetWorldPosition({0, 0, 0});
    // The node's own position is the start of the path, so only the points after it are listed.
    const Vec3 points[] = {{4, 3, 0}, {8, 0, 2}};
    std::vector<Vec3> trail;
    Tween::Path(coin, points, 1.0f).SetEase(Ease::Linear).OnUpdate([&] {
        trail.push_back(coin->WorldPosition());
    });
    Frames(60);
    ASSERT_EQ(trail.size(), 60u);
    EXPECT_EQ(trail.back(), points[1]);
    float shortest = 1e9f, longest = 0;
    // Begins at (0, 0, 0), where the coin starts, so the first step is measured like the others.
    Vec3 previous{};
    for (const Vec3& p : trail) {
        const float step = (p - previous).Length();
        shortest = std::min(shortest, step);
        longest = std::max(longest, step);
        previous = p;
    }
    EXPECT_LT(longest / shortest, 1.1f) << "the speed is even up to the path's resolution";
}

TEST_F(TweenTest, SteadyTweeningAllocatesNothing) {
    std::vector<Node*> nodes;
    for (int i = 0; i < 50; ++i)
        nodes.push_back(Node::Create("n"));
    // The moves last 0.05 to 0.09 s and each sets off a punch of 0.1 s, so punches on one node
    // overlap. The pool must hold them beside the fifty moves, or it would grow while allocations
    // are counted.
    TweenManager::Reserve(256);
    // Warm-up: every tween restarts itself or a successor when it ends, as gameplay does.
    std::vector<Tween> tweens(nodes.size());
    for (std::size_t i = 0; i < nodes.size(); ++i)
        tweens[i] =
            Tween::LocalMoveX(nodes[i], 1, 0.05f + 0.01f * (i % 5)).SetAutoKill(false).OnComplete([&, i] {
                // i is captured by value because the loop variable is gone when this runs. tweens
                // already has its full size, so the entry it refers to stays in place.
                tweens[i].Restart();
                Tween::PunchScale(nodes[i], {0.1f, 0.1f, 0}, 0.1f);
            });
    Frames(30);
    // Counting starts after half a second, by which time even the longest move has restarted
    // several times.
    const std::uint64_t before = AllocCounter::Total();
    Frames(120);
    EXPECT_EQ(AllocCounter::Total() - before, 0u);
}

} // namespace
