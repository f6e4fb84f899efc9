/*
 * Plays a list of timed input steps into the engine, frame by frame. Load and Parse turn JSON text
 * into the steps. Each Play call first moves or lifts the current touch, then releases keys and
 * buttons whose hold has run out, then begins the steps that have come due. Between frames, m_next
 * marks the first step not yet begun, m_touch holds the one touch of a tap or drag, and m_held
 * lists what is pressed. The clock given to Play must not run backwards, since m_next never
 * rewinds.
 */
#include "app/InputScript.h"

#include <algorithm>
#include <cmath>

#include "app/NodeLocator.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/InputSteps.h"
#include "engine/core/Json.h"
#include "engine/io/WholeFile.h"
#include "engine/platform/Gamepads.h"

namespace Quillfen {
namespace {

using Engine::Json;
using Action = InputScript::Step::Action;

// Frame steps add up with rounding error, so a step is due when the clock is this close
// below its time.
constexpr double CLOCK_TOLERANCE = 1e-9;

} // namespace

std::optional<InputScript> InputScript::Load(const std::filesystem::path& file, std::string& error) {
    std::string text;
    if (!Engine::WholeFile::Read(file, text, error))
        return std::nullopt;
    std::optional<InputScript> script = Parse(text, error);
    // Parse knows only the text, so the file name is put in front here; a read failure is passed
    // on as it came.
    if (!script)
        error = file.string() + ": " + error;
    return script;
}

std::optional<InputScript> InputScript::Parse(std::string_view text, std::string& error) {
    std::string why;
    std::optional<Json> json = Engine::ParseJson(text, &why);
    if (!json) {
        error = "not valid JSON: " + why;
        return std::nullopt;
    }
    InputScript script;
    if (!Engine::InputSteps::Read(*json, script.m_steps, error))
        return std::nullopt;
    return script;
}

bool InputScript::UsesPad() const {
    return std::any_of(m_steps.begin(), m_steps.end(), [](const Step& s) { return s.Kind == Action::Pad; });
}

bool InputScript::Play(double time, const NodeLocator& nodes, std::string& error) {
    // Old input ends before new input begins, so a tap from the last frame is already up when a
    // step due now presses again.
    Follow(time);
    ReleaseDue(time);
    // A long frame can make several steps due, and they begin in list order. m_next moves on
    // before Begin runs, so a step that fails is not tried again.
    while (m_next < m_steps.size() && m_steps[m_next].T <= time + CLOCK_TOLERANCE)
        if (!Begin(m_steps[m_next++], time, nodes, error))
            return false;
    return true;
}

bool InputScript::Begin(const Step& step, double time, const NodeLocator& nodes, std::string& error) {
    switch (step.Kind) {
    case Action::Tap:
    case Action::Drag:
        Press(step.From, step.To, time, step.Duration);
        return true;
    case Action::TapNode: {
        std::string why;
        // The node is looked up when the step begins, so the tap goes where the node is at that
        // moment.
        std::optional<Engine::Vec2> centre = nodes.ScreenCentreOf(step.Node, why);
        if (!centre) {
            error = "--script: the tap_node step at " + Engine::DumpJson(Engine::DoubleToJson(step.T)) +
                    " s cannot be done: " + why;
            return false;
        }
        Press(*centre, *centre, time, 0);
        return true;
    }
    // Press, move and release steps bypass m_touch, so no later frame lifts such a finger; the
    // script needs its own release step.
    case Action::Press:
        Engine::Input::InjectPointerDown(step.Finger, step.From);
        return true;
    case Action::Move:
        Engine::Input::InjectPointerMove(step.Finger, step.From);
        return true;
    case Action::Release:
        Engine::Input::InjectPointerUp(step.Finger, step.From);
        return true;
    case Action::Background:
        Engine::FrameLoop::SetApplicationPaused(step.Background);
        return true;
    case Action::Drop:
        for (const std::string& path : step.Paths)
            Engine::Input::InjectDrop(path);
        return true;
    case Action::Key:
    case Action::Pad:
        return PressKeyOrButton(step, time, error);
    }
    return true;
}

bool InputScript::PressKeyOrButton(const Step& step, double time, std::string& error) {
    if (step.Kind == Action::Pad) {
        std::string why;
        // Done before m_held changes, so a failure leaves no button recorded as held.
        if (!Engine::Gamepads::AttachVirtual(why)) {
            error = "--script: the pad step at " + Engine::DumpJson(Engine::DoubleToJson(step.T)) +
                    " s cannot be done: " + why;
            return false;
        }
    }
    // Pressing what is still held lets it go first, so the press is a press of its own.
    for (auto it = m_held.begin(); it != m_held.end(); ++it)
        if (it->Kind == step.Kind && it->Key == step.KeyCode && it->Button == step.Button) {
            Release(*it);
            m_held.erase(it);
            // The erase invalidates the iterator, so the loop must stop here; one match is enough,
            // as each press removes its predecessor.
            break;
        }
    if (step.Kind == Action::Key)
        Engine::Input::InjectKeyDown(step.KeyCode);
    else
        Engine::Gamepads::SetVirtualButton(step.Button, true);
    // The hold counts from this frame's clock, not the step's time: begun at 8.01 with a hold of
    // 0.3, it ends at 8.31.
    m_held.push_back({step.Kind, step.KeyCode, step.Button, time, time + step.Hold});
    return true;
}

void InputScript::ReleaseDue(double time) {
    // A press without a hold lasts one frame: it goes up in the frame after it went down.
    std::erase_if(m_held, [&](const Held& held) {
        // Without a hold Until equals Start, so the first test alone keeps the press down for its
        // own frame.
        if (time <= held.Start || time + CLOCK_TOLERANCE < held.Until)
            return false;
        Release(held);
        return true;
    });
}

void InputScript::Release(const Held& held) {
    if (held.Kind == Action::Key)
        Engine::Input::InjectKeyUp(held.Key);
    else
        Engine::Gamepads::SetVirtualButton(held.Button, false);
}

void InputScript::Press(Engine::Vec2 from, Engine::Vec2 to, double time, double duration) {
    if (m_touch)
        Lift();
    Engine::Input::InjectPointerDown(FINGER, from);
    m_touch = Touch{from, to, time, duration};
}

void InputScript::Follow(double time) {
    if (!m_touch || time <= m_touch->Start)
        return;
    const double elapsed = time - m_touch->Start;
    // A tap with duration 0 leaves here, which also keeps the division below from seeing zero.
    if (elapsed + CLOCK_TOLERANCE >= m_touch->Duration) {
        Lift();
        return;
    }
    // Halfway through a 0.3 s drag from x 270 to 100, progress is 0.5 and the finger is at 185.
    const float progress = static_cast<float>(elapsed / m_touch->Duration);
    Engine::Input::InjectPointerMove(FINGER, m_touch->From + (m_touch->To - m_touch->From) * progress);
}

void InputScript::Lift() {
    // Needs a held touch. The finger goes up at the end point even when a new press cuts a drag
    // short.
    Engine::Input::InjectPointerUp(FINGER, m_touch->To);
    m_touch.reset();
}

} // namespace Quillfen
