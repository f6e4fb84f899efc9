#include "app/InputScript.h"

#include <algorithm>
#include <cmath>

#include "app/NodeLocator.h"
#include "engine/core/FrameLoop.h"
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

struct ActionName {
    const char* Key;
    Action Kind;
};
constexpr ActionName ACTIONS[] = {{"tap", Action::Tap},   {"tap_node", Action::TapNode},
                                  {"drag", Action::Drag}, {"background", Action::Background},
                                  {"key", Action::Key},   {"pad", Action::Pad},
                                  {"drop", Action::Drop}};

bool IsNumber(const Json& value) {
    return value.is_number() && std::isfinite(value.get<double>());
}

std::optional<Engine::Vec2> Point(const Json& value) {
    if (!value.is_array() || value.size() != 2 || !IsNumber(value[0]) || !IsNumber(value[1]))
        return std::nullopt;
    return Engine::Vec2{value[0].get<float>(), value[1].get<float>()};
}

// Reads one step; false with the problem in `error`.
bool ReadStep(const Json& item, double previousT, InputScript::Step& step, std::string& error) {
    if (!item.is_object()) {
        error = "a step is an object";
        return false;
    }
    const Json* t = Engine::FindMember(item, "t");
    if (!t || !IsNumber(*t) || t->get<double>() < 0) {
        error = "\"t\" must be a time in seconds, 0 or more";
        return false;
    }
    step.T = t->get<double>();
    if (step.T < previousT) {
        error = "the steps are not in time order";
        return false;
    }
    const ActionName* action = nullptr;
    for (const auto& [key, value] : item.items()) {
        const ActionName* named = nullptr;
        for (const ActionName& a : ACTIONS)
            if (key == a.Key)
                named = &a;
        if (named && action) {
            error =
                "a step has one action, not both \"" + std::string(action->Key) + "\" and \"" + key + "\"";
            return false;
        }
        if (named)
            action = named;
        else if (key != "t" && key != "duration" && key != "hold") {
            error = "unknown key \"" + key + "\"";
            return false;
        }
    }
    if (!action) {
        error = "no action: give one of tap, tap_node, drag, background, key, pad, drop";
        return false;
    }
    step.Kind = action->Kind;
    const Json& value = item[action->Key];
    const Json* duration = Engine::FindMember(item, "duration");
    if (duration && step.Kind != Action::Drag) {
        error = "\"duration\" belongs to a drag";
        return false;
    }
    const Json* hold = Engine::FindMember(item, "hold");
    if (hold && step.Kind != Action::Key && step.Kind != Action::Pad) {
        error = "\"hold\" belongs to a key or pad step";
        return false;
    }
    if (hold && (!IsNumber(*hold) || hold->get<double>() < 0)) {
        error = "\"hold\" must be seconds, 0 or more";
        return false;
    }
    step.Hold = hold ? hold->get<double>() : 0.0;
    switch (step.Kind) {
    case Action::Tap:
        if (auto p = Point(value)) {
            step.From = step.To = *p;
            return true;
        }
        error = "\"tap\" must be a screen point [x, y]";
        return false;
    case Action::TapNode:
        if (value.is_string() && !value.get<std::string>().empty()) {
            step.Node = value.get<std::string>();
            return true;
        }
        error = "\"tap_node\" must be a node path";
        return false;
    case Action::Drag: {
        auto from = value.is_array() && value.size() == 2 ? Point(value[0]) : std::nullopt;
        auto to = value.is_array() && value.size() == 2 ? Point(value[1]) : std::nullopt;
        if (!from || !to) {
            error = "\"drag\" must be two screen points [[x0, y0], [x1, y1]]";
            return false;
        }
        if (duration && (!IsNumber(*duration) || duration->get<double>() < 0)) {
            error = "\"duration\" must be seconds, 0 or more";
            return false;
        }
        step.From = *from;
        step.To = *to;
        step.Duration = duration ? duration->get<double>() : 0.0;
        return true;
    }
    case Action::Drop:
        if (value.is_array() && !value.empty() &&
            std::all_of(value.begin(), value.end(), [](const Json& path) {
                return path.is_string() && !path.get<std::string>().empty();
            })) {
            for (const Json& path : value)
                step.Paths.push_back(path.get<std::string>());
            return true;
        }
        error = "\"drop\" must be a list of file or folder paths";
        return false;
    case Action::Background:
        if (value.is_boolean()) {
            step.Background = value.get<bool>();
            return true;
        }
        error = "\"background\" must be true (leave the app) or false (come back)";
        return false;
    case Action::Key:
        step.Key =
            value.is_string() ? Engine::Input::KeyFromName(value.get<std::string>()) : Engine::Key::Unknown;
        if (step.Key != Engine::Key::Unknown)
            return true;
        error = "\"key\" must name a key: Escape, Space, Return, Tab, Backspace, Left, Right, Up, Down, "
                "LeftShift, RightShift, F11, A to Z or 0 to 9";
        return false;
    case Action::Pad:
        step.Button = value.is_string() ? Engine::Input::PadButtonFromName(value.get<std::string>())
                                        : Engine::PadButton::Count;
        if (step.Button != Engine::PadButton::Count)
            return true;
        error = "\"pad\" must name a controller button: A, B, X, Y, Back, Start, LeftShoulder, "
                "RightShoulder, DPadUp, DPadDown, DPadLeft, DPadRight, StickLeft, StickRight, StickUp "
                "or StickDown";
        return false;
    }
    return false;
}

} // namespace

std::optional<InputScript> InputScript::Load(const std::filesystem::path& file, std::string& error) {
    std::string text;
    if (!Engine::WholeFile::Read(file, text, error))
        return std::nullopt;
    std::optional<InputScript> script = Parse(text, error);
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
    if (!json->is_array()) {
        error = "a script is a JSON array of steps";
        return std::nullopt;
    }
    InputScript script;
    double previousT = 0;
    for (std::size_t i = 0; i < json->size(); ++i) {
        Step step;
        if (!ReadStep((*json)[i], previousT, step, why)) {
            error = "step " + std::to_string(i + 1) + ": " + why;
            return std::nullopt;
        }
        previousT = step.T;
        script.m_steps.push_back(std::move(step));
    }
    return script;
}

bool InputScript::UsesPad() const {
    return std::any_of(m_steps.begin(), m_steps.end(), [](const Step& s) { return s.Kind == Action::Pad; });
}

bool InputScript::Play(double time, const NodeLocator& nodes, std::string& error) {
    Follow(time);
    ReleaseDue(time);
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
        std::optional<Engine::Vec2> centre = nodes.ScreenCentreOf(step.Node, why);
        if (!centre) {
            error = "--script: the tap_node step at " + Engine::DumpJson(Engine::DoubleToJson(step.T)) +
                    " s cannot be done: " + why;
            return false;
        }
        Press(*centre, *centre, time, 0);
        return true;
    }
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
        if (!Engine::Gamepads::AttachVirtual(why)) {
            error = "--script: the pad step at " + Engine::DumpJson(Engine::DoubleToJson(step.T)) +
                    " s cannot be done: " + why;
            return false;
        }
    }
    // Pressing what is still held lets it go first, so the press is a press of its own.
    for (auto it = m_held.begin(); it != m_held.end(); ++it)
        if (it->Kind == step.Kind && it->Key == step.Key && it->Button == step.Button) {
            Release(*it);
            m_held.erase(it);
            break;
        }
    if (step.Kind == Action::Key)
        Engine::Input::InjectKeyDown(step.Key);
    else
        Engine::Gamepads::SetVirtualButton(step.Button, true);
    m_held.push_back({step.Kind, step.Key, step.Button, time, time + step.Hold});
    return true;
}

void InputScript::ReleaseDue(double time) {
    // A press without a hold lasts one frame: it goes up in the frame after it went down.
    std::erase_if(m_held, [&](const Held& held) {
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
    if (elapsed + CLOCK_TOLERANCE >= m_touch->Duration) {
        Lift();
        return;
    }
    const float progress = static_cast<float>(elapsed / m_touch->Duration);
    Engine::Input::InjectPointerMove(FINGER, m_touch->From + (m_touch->To - m_touch->From) * progress);
}

void InputScript::Lift() {
    Engine::Input::InjectPointerUp(FINGER, m_touch->To);
    m_touch.reset();
}

} // namespace Quillfen
