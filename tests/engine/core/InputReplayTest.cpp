/*
 * Checks that input can be recorded and played back frame by frame, that the frame step can be
 * overridden, and that scripted input steps survive a trip through JSON text. The replay test
 * captures records through an observer over two frames, resets the loop, shuts live input out and
 * feeds the same records back in the same two groups. The step tests need no frame loop: they
 * write, parse and compare plain values.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/Input.h"
#include "engine/core/InputSteps.h"
#include "engine/core/Json.h"
#include "engine/core/Time.h"

using namespace Engine;

namespace {

class InputReplayTest : public ::testing::Test {
  protected:
    void SetUp() override { FrameLoop::Reset(); }
    void TearDown() override { FrameLoop::Reset(); }
};

// What a recording hears, and that a playback with live input shut out reproduces the same
// frame state from the records alone.
TEST_F(InputReplayTest, RecordedInputFedBackWithLiveInputShutOutGivesTheSameFrames) {
    std::vector<InputRecord> heard;
    Input::SetObserver([&](const InputRecord& r) { heard.push_back(r); });
    Input::InjectPointerDown(0, {10, 20});
    Input::InjectKeyDown(Key::Left);
    Input::SetPadState(1u << static_cast<unsigned>(PadButton::A), {-0.9f, 0});
    FrameLoop::Step(1.0 / 60);
    Input::InjectPointerMove(0, {30, 20});
    Input::InjectKeyUp(Key::Left);
    Input::SetPadState(0, {});
    FrameLoop::Step(1.0 / 60);
    // The observer holds a reference to the local vector, so it is removed before the replay,
    // which could otherwise append to the list being read, and before the vector goes out of
    // scope.
    Input::SetObserver({});
    // Three records for each of the two frames. The pad's record leads the first group although
    // the pad was set last.
    ASSERT_EQ(heard.size(), 6u);
    EXPECT_EQ(heard[0].What, InputRecord::Kind::Pad);
    // The lean of -0.9 adds the StickLeft bit to the A bit, so a playback needs no threshold of
    // its own to know the direction.
    EXPECT_EQ(heard[0].Buttons, (1u << static_cast<unsigned>(PadButton::A)) |
                                    (1u << static_cast<unsigned>(PadButton::StickLeft)))
        << "the stick's lean is heard as the direction it holds";
    EXPECT_EQ(heard[1].What, InputRecord::Kind::PointerDown);
    EXPECT_EQ(heard[2].What, InputRecord::Kind::KeyDown);

    FrameLoop::Reset();
    Input::SetLiveInput(false);
    // Live input is dropped; only the records arrive.
    Input::InjectPointerDown(1, {500, 500});
    Input::SetPadState(1u << static_cast<unsigned>(PadButton::B), {});
    // Records 0 to 2 belong to the first frame and 3 to 5 to the second. Feeding all six before
    // one step would put the press and the release of Left in the same frame.
    for (int i = 0; i < 3; ++i)
        Input::Replay(heard[static_cast<std::size_t>(i)]);
    FrameLoop::Step(1.0 / 60);
    EXPECT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).Position, (Vec2{10, 20}));
    EXPECT_TRUE(Input::GetKeyDown(Key::Left));
    EXPECT_TRUE(Input::GetPadButtonDown(PadButton::A));
    EXPECT_TRUE(Input::GetPadButton(PadButton::StickLeft));
    // B was set only through live input, so its absence shows that the pad state was dropped and
    // not merged with the replayed one.
    EXPECT_FALSE(Input::GetPadButton(PadButton::B));
    for (int i = 3; i < 6; ++i)
        Input::Replay(heard[static_cast<std::size_t>(i)]);
    FrameLoop::Step(1.0 / 60);
    EXPECT_EQ(Input::GetTouch(0).Phase, TouchPhase::Moved);
    EXPECT_TRUE(Input::GetKeyUp(Key::Left));
    EXPECT_TRUE(Input::GetPadButtonUp(PadButton::StickLeft));
    // The switch is static, so it is turned back on for the tests that run afterwards in the same
    // process.
    Input::SetLiveInput(true);
}

TEST_F(InputReplayTest, AStepSourceDecidesEachFrameStepUntilItIsTakenAway) {
    // The source receives the step that was passed in and returns the one to use: 0.1 becomes
    // 0.05. An empty function takes it away, and the next 0.1 passes unchanged.
    FrameLoop::SetStepSource([](double clock) { return clock / 2; });
    FrameLoop::Step(0.1);
    EXPECT_DOUBLE_EQ(Time::UnscaledDeltaTime(), 0.05);
    FrameLoop::SetStepSource({});
    FrameLoop::Step(0.1);
    EXPECT_DOUBLE_EQ(Time::UnscaledDeltaTime(), 0.1);
}

TEST(InputStepsTest, PressMoveReleaseKeyAndPadStepsWriteAndReadBackExactly) {
    const auto step = [](double t, InputStep::Action kind) {
        InputStep s;
        s.T = t;
        s.Kind = kind;
        return s;
    };
    // In doubles 0.1 + 0.2 is 0.30000000000000004, not 0.3, so a writer that rounds its digits
    // fails the exact comparison below. Two steps share the time 0.5, which the reader accepts.
    std::vector<InputStep> steps = {step(0.1 + 0.2, InputStep::Action::Press),
                                    step(0.4, InputStep::Action::Move), step(0.5, InputStep::Action::Release),
                                    step(0.5, InputStep::Action::Key), step(0.6, InputStep::Action::Pad)};
    steps[0].From = {12.5f, 700.25f};
    steps[0].Finger = 2;
    steps[1].From = {13, 701};
    steps[2].From = {14, 702};
    steps[3].KeyCode = Key::Left;
    // A third has no finite decimal form, which puts the same demand on Hold as on the times.
    steps[3].Hold = 1.0 / 3;
    steps[4].Button = PadButton::DPadLeft;
    Json json = Json::array();
    for (const InputStep& step : steps)
        json.push_back(InputSteps::Write(step));
    std::vector<InputStep> read;
    std::string error;
    // Going through text rather than handing over the Json value brings number formatting and
    // parsing into the round trip.
    ASSERT_TRUE(InputSteps::Read(*ParseJson(DumpJson(json)), read, error)) << error;
    ASSERT_EQ(read.size(), steps.size());
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(read[i].T, steps[i].T) << "times come back to the bit";
        EXPECT_EQ(read[i].Kind, steps[i].Kind);
        // Fields that a step's kind does not use are compared too; they must come back at the
        // defaults of InputStep.
        EXPECT_EQ(read[i].From, steps[i].From);
        EXPECT_EQ(read[i].Finger, steps[i].Finger);
        EXPECT_EQ(read[i].KeyCode, steps[i].KeyCode);
        EXPECT_EQ(read[i].Button, steps[i].Button);
        EXPECT_EQ(read[i].Hold, steps[i].Hold);
    }
}

TEST(InputStepsTest, AFingerStepIsRefusedWithItsFault) {
    struct Case {
        const char* Json;
        const char* Error;
    };
    // A finger is allowed on a press or a move but not on a tap, and 10 is already past the last
    // touch number.
    for (const Case& c :
         {Case{R"([{"t": 1, "press": [1]}])", "\"press\" must be a screen point"},
          Case{R"([{"t": 1, "move": [1, 2], "finger": 10}])", "\"finger\" must be a touch number"},
          Case{R"([{"t": 1, "tap": [1, 2], "finger": 1}])", "\"finger\" belongs to a press"}}) {
        std::vector<InputStep> steps;
        std::string error;
        EXPECT_FALSE(InputSteps::Read(*ParseJson(c.Json), steps, error)) << c.Json;
        // A substring match, so the message may carry more text around the fault.
        EXPECT_NE(error.find(c.Error), std::string::npos) << error;
    }
}

} // namespace
