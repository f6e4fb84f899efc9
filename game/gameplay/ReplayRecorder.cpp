/*
 * Listens to the frame loop and the input system during a run and turns what it heard into a
 * replay at the end. OnFrame keeps the run clock, m_runTime, and OnInput and OnPause stamp their
 * events with it, so the times match the clock a playback builds from the same steps. The raw
 * events stay in m_events until Finish has WriteSteps turn them into input steps. Begin clears the
 * replay, so the run's starting state has to be filled in after it.
 */
#include "game/gameplay/ReplayRecorder.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/Time.h"
#include "game/data/ReplayStore.h"

namespace Quillfen::Purrvale::Mewtune {

using Engine::InputRecord;
using Engine::InputStep;

// The system and the observers capture `this`, so they have to be removed before the object goes.
ReplayRecorder::~ReplayRecorder() {
    Stop();
}

void ReplayRecorder::Begin(double songSeconds) {
    Stop();
    m_replay = {};
    m_events.clear();
    m_runTime = 0;
    // A 180 s song reserves (180 + 120) * 144 = 43,200 frames. A negative, infinite or NaN length
    // counts as 0, which leaves the slack: 17,280 frames.
    const double seconds = std::max(0.0, std::isfinite(songSeconds) ? songSeconds : 0.0) + SLACK_SECONDS;
    const auto frames = static_cast<std::size_t>(seconds * MAX_FPS);
    m_replay.Steps.reserve(frames);
    m_replay.Clock.reserve(frames);
    // A finger held on the screen moves every frame: one move a frame, and room for the rest.
    m_events.reserve(frames + 1024);
    // Nothing is held as the recording starts, so the replay starts from the same input.
    Engine::Input::ReleaseAll();
    m_frameToken = Engine::FrameLoop::AddSystem(Engine::FramePhase::Input, [this] { OnFrame(); });
    Engine::Input::SetObserver([this](const InputRecord& input) { OnInput(input); });
    Engine::FrameLoop::SetPauseObserver([this](bool paused) { OnPause(paused); });
    m_recording = true;
}

void ReplayRecorder::Stop() {
    if (!m_recording)
        return;
    m_recording = false;
    Engine::FrameLoop::RemoveSystem(Engine::FramePhase::Input, m_frameToken);
    Engine::Input::SetObserver({});
    Engine::FrameLoop::SetPauseObserver({});
}

void ReplayRecorder::OnFrame() {
    const double step = Engine::Time::UnscaledDeltaTime();
    m_runTime += step;
    m_frame = Engine::Time::FrameCount();
    auto& steps = m_replay.Steps;
    // Equal steps in a row share one entry: 0.016, 0.016, 0.02 is stored as {2, 0.016}, {1, 0.02}.
    // The comparison is exact on purpose: merging steps that are merely close would make the
    // playback's clock drift from the recorded times.
    if (!steps.empty() && steps.back().second == step)
        ++steps.back().first;
    else
        steps.emplace_back(1, step);
}

void ReplayRecorder::OnInput(const InputRecord& input) {
    m_events.push_back({m_runTime, input});
}

void ReplayRecorder::OnPause(bool paused) {
    // A playback takes its steps in its frames' input phase. A trip heard there before this
    // frame was counted belongs to this frame; one between frames to the next, which any
    // step of it reaches (steps are at least MIN_DT).
    double t = m_runTime;
    // With the run clock at 10.0 and a step of 0.016, a trip between frames is timed 10.000001,
    // one in a frame not yet counted 10.016, and one after the count 10.0.
    if (!Engine::FrameLoop::InFrame())
        t += BETWEEN_FRAMES;
    else if (m_frame != Engine::Time::FrameCount())
        t += Engine::Time::UnscaledDeltaTime();
    Event event{t, {}};
    event.IsPause = true;
    event.Paused = paused;
    m_events.push_back(event);
}

void ReplayRecorder::RecordClock(double chartTime) {
    if (m_recording)
        m_replay.Clock.push_back(chartTime);
}

void ReplayRecorder::WriteSteps() {
    auto& steps = m_replay.Input;
    steps.clear();
    steps.reserve(m_events.size());
    // Where each held key's or button's step is, to give it its hold when it goes up.
    std::array<int, static_cast<std::size_t>(Engine::Key::Count)> keyStep;
    std::array<int, static_cast<std::size_t>(Engine::PadButton::Count)> padStep;
    keyStep.fill(-1);
    padStep.fill(-1);
    std::uint32_t pad = 0;
    for (const Event& e : m_events) {
        InputStep step;
        step.T = e.T;
        if (e.IsPause) {
            step.Kind = InputStep::Action::Background;
            step.Background = e.Paused;
            steps.push_back(step);
            continue;
        }
        const InputRecord& in = e.Input;
        switch (in.What) {
        case InputRecord::Kind::PointerDown:
        case InputRecord::Kind::PointerMove:
        case InputRecord::Kind::PointerUp:
            step.Kind = in.What == InputRecord::Kind::PointerDown   ? InputStep::Action::Press
                        : in.What == InputRecord::Kind::PointerMove ? InputStep::Action::Move
                                                                    : InputStep::Action::Release;
            step.From = step.To = in.Position;
            step.Finger = in.Id;
            steps.push_back(step);
            break;
        case InputRecord::Kind::KeyDown: {
            const auto k = static_cast<std::size_t>(in.KeyCode);
            // A repeated down for a key already held is dropped; a second step would take over the
            // index and leave the first without its hold.
            if (k >= keyStep.size() || in.KeyCode == Engine::Key::Unknown || keyStep[k] >= 0)
                break;
            step.Kind = InputStep::Action::Key;
            step.KeyCode = in.KeyCode;
            keyStep[k] = static_cast<int>(steps.size());
            steps.push_back(step);
            break;
        }
        case InputRecord::Kind::KeyUp: {
            const auto k = static_cast<std::size_t>(in.KeyCode);
            // An up whose down was not recorded has no step to close and is ignored.
            if (k < keyStep.size() && keyStep[k] >= 0) {
                InputStep& down = steps[static_cast<std::size_t>(keyStep[k])];
                down.Hold = e.T - down.T;
                keyStep[k] = -1;
            }
            break;
        }
        case InputRecord::Kind::Pad:
            // A pad record holds the state of all the buttons, so presses and releases are found
            // by comparing it with the previous mask. Going from 01 to 11 adds a step for button
            // 1; going on to 10 closes button 0. With one bit a button in a 32-bit mask, there can
            // be at most 32 buttons.
            for (std::size_t b = 0; b < padStep.size(); ++b) {
                const std::uint32_t bit = 1u << b;
                const bool was = pad & bit;
                const bool now = in.Buttons & bit;
                if (now && !was) {
                    step.Kind = InputStep::Action::Pad;
                    step.Button = static_cast<Engine::PadButton>(b);
                    padStep[b] = static_cast<int>(steps.size());
                    steps.push_back(step);
                } else if (was && !now && padStep[b] >= 0) {
                    InputStep& down = steps[static_cast<std::size_t>(padStep[b])];
                    down.Hold = e.T - down.T;
                    padStep[b] = -1;
                }
            }
            pad = in.Buttons;
            break;
        }
    }
    // Still held at the end: held to the end.
    for (int index : keyStep)
        if (index >= 0)
            steps[static_cast<std::size_t>(index)].Hold =
                m_runTime - steps[static_cast<std::size_t>(index)].T;
    // A button pressed at 58 in a run that ends at 60 gets a hold of 2.
    for (int index : padStep)
        if (index >= 0)
            steps[static_cast<std::size_t>(index)].Hold =
                m_runTime - steps[static_cast<std::size_t>(index)].T;
}

std::shared_ptr<const ReplayDataModel> ReplayRecorder::Finish(int score, int stars, int misses,
                                                              int groupsLeftPlay) {
    if (!m_recording)
        return nullptr;
    // Stop comes first so that nothing is added to the events while they are turned into steps. It
    // also makes a second Finish return null.
    Stop();
    if (m_replay.Steps.empty())
        return nullptr;
    WriteSteps();
    m_replay.Score = score;
    m_replay.Stars = stars;
    m_replay.Misses = misses;
    m_replay.GroupsLeftPlay = groupsLeftPlay;
    auto replay = std::make_shared<ReplayDataModel>(std::move(m_replay));
    // A moved-from replay has no state to rely on, so it is set back to an empty one.
    m_replay = {};
    m_events = {};
    ReplayStore::Save(*replay);
    return replay;
}

} // namespace Quillfen::Purrvale::Mewtune
