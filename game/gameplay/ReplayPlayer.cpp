/*
 * Drives the frame loop and the input system from a stored run. Begin installs two hooks: Step,
 * which supplies frame lengths, and OnFrame, which adds up those lengths in m_runTime and sends
 * the input that has come due. Recorded presses of keys and pad buttons carry a hold time, so they
 * wait in m_held until ReleaseDue lets them go. NextClock is pulled by the caller and has its own
 * cursor, apart from the input's. Stop undoes the hooks and can be called at any time.
 */
#include "game/gameplay/ReplayPlayer.h"

#include <limits>

#include "engine/core/Input.h"
#include "engine/core/Time.h"

namespace Quillfen::Purrvale::Mewtune {

using Engine::InputRecord;
using Engine::InputStep;

namespace {
// The run clock adds up the same recorded steps as the recording did, so a step is due at
// its frame exactly; this only absorbs a hold's rounding.
constexpr double CLOCK_TOLERANCE = 1e-9;
} // namespace

// Both hooks capture `this`, so they have to be gone before the object is.
ReplayPlayer::~ReplayPlayer() {
    Stop();
}

void ReplayPlayer::Begin(std::shared_ptr<const ReplayDataModel> replay) {
    // Ends a playback still under way, so its hooks are not left behind. With a null replay that
    // is all Begin does.
    Stop();
    m_replay = std::move(replay);
    if (!m_replay)
        return;
    m_stepRun = 0;
    m_stepInRun = 0;
    m_nextClock = 0;
    m_nextInput = 0;
    m_runTime = 0;
    m_held.clear();
    m_held.reserve(16);
    m_pad = 0;
    Engine::Input::SetLiveInput(false);
    Engine::Input::ReleaseAll();
    Engine::FrameLoop::SetStepSource([this](double clockDelta) { return Step(clockDelta); });
    m_frameToken = Engine::FrameLoop::AddSystem(Engine::FramePhase::Input, [this] { OnFrame(); });
    m_playing = true;
}

void ReplayPlayer::Stop() {
    // Without this check, stopping an idle player would clear a step source and turn on live input
    // that it had not set.
    if (!m_playing)
        return;
    m_playing = false;
    Engine::FrameLoop::SetStepSource({});
    Engine::FrameLoop::RemoveSystem(Engine::FramePhase::Input, m_frameToken);
    // What the recording still held goes with it.
    Engine::Input::ReleaseAll();
    Engine::Input::SetLiveInput(true);
}

// Steps are stored as runs of (count, length): {3, 0.016} answers three calls with 0.016 before
// the next run starts. Past the last run the clock's own step passes through, but live input stays
// off until Stop.
double ReplayPlayer::Step(double clockDelta) {
    const auto& steps = m_replay->Steps;
    if (m_stepRun >= steps.size())
        return clockDelta;
    const double step = steps[m_stepRun].second;
    if (++m_stepInRun >= steps[m_stepRun].first) {
        ++m_stepRun;
        m_stepInRun = 0;
    }
    return step;
}

double ReplayPlayer::NextClock() {
    if (!m_playing || m_nextClock >= m_replay->Clock.size())
        return std::numeric_limits<double>::quiet_NaN();
    return m_replay->Clock[m_nextClock++];
}

void ReplayPlayer::OnFrame() {
    m_runTime += Engine::Time::UnscaledDeltaTime();
    // Releases go first, so a key whose hold ends in this frame is up before a new press of it
    // goes down.
    ReleaseDue();
    const auto& input = m_replay->Input;
    bool padChanged = false;
    while (m_nextInput < input.size() && input[m_nextInput].T <= m_runTime + CLOCK_TOLERANCE) {
        const InputStep& step = input[m_nextInput++];
        InputRecord record;
        record.Id = step.Finger;
        record.Position = step.From;
        switch (step.Kind) {
        case InputStep::Action::Press:
            record.What = InputRecord::Kind::PointerDown;
            Engine::Input::Replay(record);
            break;
        case InputStep::Action::Move:
            record.What = InputRecord::Kind::PointerMove;
            Engine::Input::Replay(record);
            break;
        case InputStep::Action::Release:
            record.What = InputRecord::Kind::PointerUp;
            Engine::Input::Replay(record);
            break;
        case InputStep::Action::Key:
            record.What = InputRecord::Kind::KeyDown;
            record.KeyCode = step.KeyCode;
            Engine::Input::Replay(record);
            // Start is the frame that took the press and Until comes from the recorded time. The
            // two can differ, and ReleaseDue tests both.
            m_held.push_back({false, step.KeyCode, Engine::PadButton::Count, m_runTime, step.T + step.Hold});
            break;
        case InputStep::Action::Pad:
            m_pad |= 1u << static_cast<unsigned>(step.Button);
            // Buttons pressed in the same frame are gathered in m_pad and sent as one record after
            // the loop.
            padChanged = true;
            m_held.push_back({true, Engine::Key::Unknown, step.Button, m_runTime, step.T + step.Hold});
            break;
        case InputStep::Action::Background:
            Engine::FrameLoop::SetApplicationPaused(step.Background);
            break;
        default:
            // A recording holds none of the scripted kinds (taps, drags, node taps).
            break;
        }
    }
    if (padChanged)
        SendPad();
}

void ReplayPlayer::ReleaseDue() {
    bool padChanged = false;
    std::erase_if(m_held, [&](const Held& held) {
        // A press lasts at least its own frame, as it did when it was recorded.
        if (m_runTime <= held.Start || m_runTime + CLOCK_TOLERANCE < held.Until)
            return false;
        if (held.IsPad) {
            m_pad &= ~(1u << static_cast<unsigned>(held.Button));
            padChanged = true;
        } else {
            InputRecord record;
            record.What = InputRecord::Kind::KeyUp;
            record.KeyCode = held.KeyCode;
            Engine::Input::Replay(record);
        }
        return true;
    });
    if (padChanged)
        SendPad();
}

void ReplayPlayer::SendPad() {
    InputRecord record;
    record.What = InputRecord::Kind::Pad;
    record.Buttons = m_pad;
    Engine::Input::Replay(record);
}

} // namespace Quillfen::Purrvale::Mewtune
