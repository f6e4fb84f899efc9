/*
 * Plays named animator states on a small popup in quarter-second frames. Each test triggers a
 * state, steps the frame loop and then compares the board's transform, the current state and the
 * Events log, which the fixture fills from the animator's state-ended signal. A half-second step
 * therefore stands half way after one frame and is done after two, which is where most of the
 * expected numbers come from. Later tests take the animation from a code-built tween, a rig or
 * fields set before the node is attached.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/RigData.h"
#include "engine/anim/RigRenderer.h"
#include "engine/anim/Tween.h"
#include "engine/core/Json.h"
#include "engine/core/Node.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/engine/anim/AnimFixture.h"

using namespace Engine;

namespace {

// The linear ease keeps expected values simple: a scale from 0 to 1 over 0.5 s is 0.5 after one
// frame of 0.25 s.
AnimatorStep Step(const char* kind, float value, float duration, const char* target = "Board") {
    AnimatorStep step;
    step.Kind = kind;
    step.Target = target;
    step.Value = value;
    step.Duration = duration;
    step.Ease = "Linear";
    return step;
}

// With an empty next the animator stays in the ended state but no longer plays, as "close" shows
// below.
AnimatorState State(const char* name, std::vector<AnimatorStep> steps, const char* next = "") {
    AnimatorState state;
    state.Name = name;
    state.Steps = std::move(steps);
    state.Next = next;
    return state;
}

// A popup: a root with the animator and a board that its states scale, popping in from
// nothing over half a second and shrinking away likewise.
class AnimatorTest : public AnimFixture {
  protected:
    // The base setup resets the frame loop, so it runs before any node is made.
    void SetUp() override {
        AnimFixture::SetUp();
        Popup = Node::Create("Popup");
        Board = Node::Create("Board", Popup);
        Anim = Popup->AddComponent<Animator>();
        // The step of zero duration puts the scale at 0 at once, which gives the second step its
        // starting value.
        Anim->AddState(State("open", {Step("scale", 0, 0), Step("scale", 1, 0.5f)}, "idle"));
        AnimatorState idle = State("idle", {});
        idle.Loop = true;
        Anim->AddState(idle);
        Anim->AddState(State("close", {Step("scale", 0, 0.5f)}));
        Anim->StateEnded().Connect([this](const std::string& state) { Events.push_back(state); });
    }

    float BoardScale() const { return Board->LocalScale().x; }

    Node* Popup = nullptr;
    Node* Board = nullptr;
    Animator* Anim = nullptr;
    std::vector<std::string> Events;
};

TEST_F(AnimatorTest, TriggerPlaysTheStateThenCallsBackInOrder) {
    // The fixture's signal handler logs "close" before this callback logs "hide", so the log shows
    // the order of the two.
    Anim->OnStateEnd("close", [this] {
        Events.push_back("hide");
        Popup->SetActive(false);
    });
    Anim->SetTrigger("open");
    EXPECT_TRUE(Anim->IsInState("open"));
    Frames(1);
    EXPECT_FLOAT_EQ(BoardScale(), 0.5f);
    EXPECT_TRUE(Events.empty());
    Frames(1);
    EXPECT_EQ(Events, std::vector<std::string>{"open"});
    EXPECT_TRUE(Anim->IsInState("idle")) << "an ended state moves on to its next";

    // A whole second passes in "idle", which has no steps and would end after one frame if it did
    // not loop.
    Frames(4);
    EXPECT_EQ(Events.size(), 1u) << "a looping state never ends";
    Anim->SetTrigger("close");
    Frames(1);
    EXPECT_TRUE(Popup->ActiveSelf()) << "the popup hides only when its close animation has played";
    Frames(1);
    EXPECT_EQ(Events, (std::vector<std::string>{"open", "close", "hide"}));
    EXPECT_FLOAT_EQ(BoardScale(), 0.0f);
    EXPECT_FALSE(Popup->ActiveSelf());
}

TEST_F(AnimatorTest, TriggerDuringAStateCutsItShort) {
    Anim->SetTrigger("open");
    Frames(1);
    Anim->SetTrigger("close");
    Frames(1);
    // Opening had reached 0.5, and closing takes that to 0 over two frames, so one frame leaves
    // 0.25. A close that began from full size would be at 0.5 here.
    EXPECT_FLOAT_EQ(BoardScale(), 0.25f) << "closing starts from where opening was";
    Frames(1);
    EXPECT_EQ(Events, std::vector<std::string>{"close"}) << "the cut state never ends";
    EXPECT_TRUE(Anim->IsInState("close"));
    EXPECT_FALSE(Anim->IsPlaying());
}

TEST_F(AnimatorTest, FinishFirstStateKeepsTheTriggerUntilItEnds) {
    AnimatorState open = State("open", {Step("scale", 0, 0), Step("scale", 1, 0.5f)}, "idle");
    open.FinishFirst = true;
    // This takes the place of the fixture's "open", since states are looked up by name.
    Anim->AddState(open);
    Anim->SetTrigger("open");
    Frames(1);
    Anim->SetTrigger("close");
    EXPECT_TRUE(Anim->IsInState("open"));
    Frames(1);
    EXPECT_EQ(Events, std::vector<std::string>{"open"});
    EXPECT_TRUE(Anim->IsInState("close")) << "the waiting trigger goes before the state's next";
    // "close" began only when "open" ended, so it needs two frames of its own.
    Frames(2);
    EXPECT_EQ(Events, (std::vector<std::string>{"open", "close"}));
}

TEST_F(AnimatorTest, TriggeringThePlayingStateStartsItOver) {
    // As praise texts do on "on": each trigger plays the whole pop again.
    Anim->SetTrigger("open");
    Frames(1);
    Anim->SetTrigger("open");
    Frames(1);
    // Without a restart the second frame would have brought the scale to 1 and ended the state.
    // Starting over sets it back to 0 first, so it is again half way.
    EXPECT_FLOAT_EQ(BoardScale(), 0.5f);
    EXPECT_TRUE(Events.empty());
    Frames(1);
    EXPECT_EQ(Events, std::vector<std::string>{"open"});
}

TEST_F(AnimatorTest, UnknownTriggersAndStepsThatCannotPlayChangeNothingElse) {
    Anim->SetTrigger("open");
    Anim->SetTrigger("explode");
    EXPECT_TRUE(Anim->IsInState("open"));

    AnimatorStep wobble = Step("wobble", 1, 0.5f);
    AnimatorStep lost = Step("scale", 3, 0.5f, "Nowhere");
    AnimatorStep faded = Step("fade", 0, 0.5f); // the board shows nothing to fade
    AnimatorStep eased = Step("scale", 3, 0.5f);
    eased.Ease = "Sideways";
    // The four steps before the rotation have an unknown kind, a missing target, nothing to fade
    // and an unknown ease. They must also take no time: if each held its half second, the rotation
    // would not be finished after two frames.
    Anim->AddState(State("odd", {wobble, lost, faded, eased, Step("rotate", 90, 0.5f)}));
    Anim->SetTrigger("odd");
    Frames(2);
    EXPECT_FLOAT_EQ(Board->LocalRotation(), 90.0f) << "the steps that can play do";
    EXPECT_NE(BoardScale(), 3.0f);
    EXPECT_EQ(Events, std::vector<std::string>{"odd"});
}

TEST_F(AnimatorTest, StatesWithNothingToPlayEndAFrameLater) {
    // Two states that name each other: each ends in the frame after it began, never inside
    // the call that entered it.
    Anim->AddState(State("ping", {}, "pong"));
    Anim->AddState(State("pong", {}, "ping"));
    Anim->SetTrigger("ping");
    EXPECT_TRUE(Events.empty());
    // One state ends in each frame: "ping", then "pong", then "ping" again.
    Frames(3);
    EXPECT_EQ(Events, (std::vector<std::string>{"ping", "pong", "ping"}));
}

TEST_F(AnimatorTest, CodeMadeStatePlaysItsTweenBeforeItsSteps) {
    AnimatorState spin = State("spin", {Step("scale", 2, 0.5f)});
    // The function is handed the animator's own node, here the popup, and looks up the board below
    // it. Its tween fills the first half second, so the scale is still 1 after two frames and
    // reaches 2 after four.
    spin.Build = [](Node& owner) {
        return Tween::Rotate(owner.Find("Board"), 90, 0.5f).SetEase(Ease::Linear);
    };
    Anim->AddState(spin);
    Anim->SetTrigger("spin");
    Frames(2);
    EXPECT_FLOAT_EQ(Board->LocalRotation(), 90.0f);
    EXPECT_FLOAT_EQ(BoardScale(), 1.0f);
    Frames(2);
    EXPECT_FLOAT_EQ(BoardScale(), 2.0f);
    EXPECT_EQ(Events, std::vector<std::string>{"spin"});
}

TEST_F(AnimatorTest, FadeStepsFadeRigsAndSprites) {
    auto* rig = Board->AddComponent<RigRenderer>();
    rig->SetRig(Resources::Load<RigData>("Puppet"));
    auto* glow = Node::Create("Glow", Popup)->AddComponent<SpriteRenderer>();
    AnimatorStep glowFade = Step("fade", 0, 0.5f, "Glow");
    // Steps follow one another unless joined; without this the glow would still be at full alpha
    // after the first frame.
    glowFade.Join = true;
    Anim->AddState(State("fadeOut", {Step("fade", 0, 0.5f), glowFade}));
    Anim->SetTrigger("fadeOut");
    Frames(1);
    EXPECT_FLOAT_EQ(rig->Alpha(), 0.5f);
    EXPECT_FLOAT_EQ(glow->GetColor().a, 0.5f) << "a joined step plays alongside";
    Frames(1);
    EXPECT_FLOAT_EQ(rig->Alpha(), 0.0f);
    // The rig's alpha has to reach the sprites of its parts, not just the value the rig reports.
    EXPECT_FLOAT_EQ(Board->Find("body")->GetComponent<SpriteRenderer>()->GetColor().a, 0.0f);
}

TEST_F(AnimatorTest, RigStateEndsWhenItsAnimationCompletes) {
    auto* rig = Popup->AddComponent<RigRenderer>();
    rig->SetRig(Resources::Load<RigData>("Puppet"));
    // With no steps of its own, the state gets its length from the rig animation: half a second,
    // or two frames.
    AnimatorState eat = State("eat", {}, "idle");
    eat.RigAnimation = "blink"; // 0.5 s
    AnimatorState idle = State("idle", {});
    idle.RigAnimation = "nod";
    idle.Loop = true;
    Anim->AddState(eat);
    Anim->AddState(idle);

    Anim->SetTrigger("eat");
    EXPECT_EQ(rig->CurrentAnimation(), "blink");
    Frames(1);
    EXPECT_TRUE(Events.empty());
    Frames(1);
    EXPECT_EQ(Events, std::vector<std::string>{"eat"});
    EXPECT_EQ(rig->CurrentAnimation(), "nod");
    // Two seconds go by, so a looping state that did end would have added to the log.
    Frames(8);
    EXPECT_EQ(Events.size(), 1u) << "the looping rig state never ends";
}

// The fields are set while the node is detached, because attaching enables the animator and enters
// the entry state at once, before any frame runs.
TEST_F(AnimatorTest, PrefabStatesPlayTheEntryStateEachTimeItIsEnabled) {
    auto detached = Node::CreateDetached("Praise");
    Node::Attach(Node::CreateDetached("Board"), detached.get());
    auto* anim = detached->AddComponent<Animator>();
    const Json states = Json::parse(R"([
        {"name": "on", "steps": [{"kind": "scale", "target": "Board", "value": 0, "duration": 0},
                                 {"kind": "scale", "target": "Board", "value": 2, "duration": 1, "ease": "Linear"}]}
    ])");
    ASSERT_EQ(SetField(*anim, "states", states), FieldSetResult::Set);
    ASSERT_EQ(SetField(*anim, "entryState", Json("on")), FieldSetResult::Set);
    Node* praise = Node::Attach(std::move(detached), nullptr);
    Node* board = praise->Find("Board");
    EXPECT_TRUE(anim->IsInState("on"));
    // Half of the one-second step has played, so the scale is half of 2.
    Frames(2);
    EXPECT_FLOAT_EQ(board->LocalScale().x, 1.0f);

    praise->SetActive(false);
    // Disabling leaves the current state, and the trigger that follows is ignored and not kept for
    // later.
    EXPECT_EQ(anim->CurrentState(), "");
    anim->SetTrigger("on");
    Frames(4);
    EXPECT_FLOAT_EQ(board->LocalScale().x, 1.0f) << "a disabled animator stays where it was stopped";

    praise->SetActive(true);
    // A quarter of the way from 0 to 2 is 0.5; going on from the old scale of 1 would give more.
    Frames(1);
    EXPECT_FLOAT_EQ(board->LocalScale().x, 0.5f) << "enabled again, the entry state starts over";
}

} // namespace
