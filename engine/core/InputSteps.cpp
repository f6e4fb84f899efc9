/*
 * Converts scripted input steps between JSON and InputStep values, checking each step strictly on
 * the way in. Read walks the array and hands every item to ReadStep along with the time of the
 * step before it, stopping at the first problem with a message that carries the step's position.
 * Write handles a single step and leaves out members that ReadStep would refuse for that kind of
 * action. Both directions take the action names from one table, so reading and writing stay in
 * agreement.
 */
#include "engine/core/InputSteps.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Json.h"

namespace Engine {
namespace {

using Action = InputStep::Action;

// Pairs the JSON member that names an action with its kind. A new kind needs a row here, a case in
// the switches of both ReadStep and Write, and a mention in the "no action" message, which lists
// the names by hand.
struct ActionName {
    const char* Key;
    Action Kind;
};
constexpr ActionName ACTIONS[] = {{"tap", Action::Tap},         {"tap_node", Action::TapNode},
                                  {"drag", Action::Drag},       {"background", Action::Background},
                                  {"key", Action::Key},         {"pad", Action::Pad},
                                  {"press", Action::Press},     {"move", Action::Move},
                                  {"release", Action::Release}, {"drop", Action::Drop}};

// These three kinds are the ones that may carry "finger"; ReadStep and Write both ask here, so the
// rule cannot differ between them.
bool IsFingerStep(Action kind) {
    return kind == Action::Press || kind == Action::Move || kind == Action::Release;
}

// The type is tested first, so get is reached only for a number; infinities and NaN are refused.
bool IsNumber(const Json& value) {
    return value.is_number() && std::isfinite(value.get<double>());
}

// Exactly two numbers are accepted: [10] and [10, 20, 30] both give nullopt. The size is checked
// before the elements are touched.
std::optional<Vec2> Point(const Json& value) {
    if (!value.is_array() || value.size() != 2 || !IsNumber(value[0]) || !IsNumber(value[1]))
        return std::nullopt;
    return Vec2{value[0].get<float>(), value[1].get<float>()};
}

// Reads one step; false with the problem in `error`.
bool ReadStep(const Json& item, double previousT, InputStep& step, std::string& error) {
    if (!item.is_object()) {
        error = "a step is an object";
        return false;
    }
    const Json* t = FindMember(item, "t");
    if (!t || !IsNumber(*t) || t->get<double>() < 0) {
        error = "\"t\" must be a time in seconds, 0 or more";
        return false;
    }
    step.T = t->get<double>();
    // Equal times pass, so several steps may share one moment: 0.5 after 0.5 is fine, 0.4 after
    // 0.5 is an error.
    if (step.T < previousT) {
        error = "the steps are not in time order";
        return false;
    }
    const ActionName* action = nullptr;
    for (const auto& [key, value] : item.items()) {
        // Finds whether this member names an action. A second action in the same step is an error,
        // since a step holds a single kind.
        const ActionName* named = nullptr;
        for (const ActionName& a : ACTIONS)
            if (key == a.Key)
                named = &a;
        if (named && action) {
            error =
                "a step has one action, not both \"" + std::string(action->Key) + "\" and \"" + key + "\"";
            return false;
        }
        // Any other member must be one of the known extras, so a misspelt "duraton" is reported
        // instead of being silently ignored. Whether an extra suits the action is checked after
        // the loop, once the kind is known.
        if (named)
            action = named;
        else if (key != "t" && key != "duration" && key != "hold" && key != "finger") {
            error = "unknown key \"" + key + "\"";
            return false;
        }
    }
    if (!action) {
        error =
            "no action: give one of tap, tap_node, drag, press, move, release, background, key, pad, drop";
        return false;
    }
    step.Kind = action->Kind;
    // The member exists, because `action` was set only on meeting its name in this item.
    const Json& value = item[action->Key];
    // Only the pairing with a drag is checked here; the value itself is checked in the Drag case.
    const Json* duration = FindMember(item, "duration");
    if (duration && step.Kind != Action::Drag) {
        error = "\"duration\" belongs to a drag";
        return false;
    }
    const Json* hold = FindMember(item, "hold");
    if (hold && step.Kind != Action::Key && step.Kind != Action::Pad) {
        error = "\"hold\" belongs to a key or pad step";
        return false;
    }
    if (hold && (!IsNumber(*hold) || hold->get<double>() < 0)) {
        error = "\"hold\" must be seconds, 0 or more";
        return false;
    }
    // A key or pad step without "hold" gets 0, as do the kinds that cannot have one.
    step.Hold = hold ? hold->get<double>() : 0.0;
    const Json* finger = FindMember(item, "finger");
    if (finger && !IsFingerStep(step.Kind)) {
        error = "\"finger\" belongs to a press, move or release";
        return false;
    }
    // The integer test comes first, so 1.5 or a string is refused before get<int> is called. With
    // MAX_TOUCHES at 10 the accepted fingers are 0 to 9.
    if (finger && (!finger->is_number_integer() || finger->get<int>() < 0 ||
                   finger->get<int>() >= Input::MAX_TOUCHES)) {
        error = "\"finger\" must be a touch number from 0 to " + std::to_string(Input::MAX_TOUCHES - 1);
        return false;
    }
    step.Finger = finger ? finger->get<int>() : 0;
    switch (step.Kind) {
    case Action::Press:
    case Action::Move:
    case Action::Release:
        if (auto p = Point(value)) {
            // A single point fills both ends, so From and To agree for every kind but a drag;
            // Write relies on this when it stores From alone.
            step.From = step.To = *p;
            return true;
        }
        error = "\"" + std::string(action->Key) + "\" must be a screen point [x, y]";
        return false;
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
        // The outer pair is checked before it is indexed, then Point checks each end. [[0, 0],
        // [10, 5]] is a drag, while the flat [10, 5] fails because its elements are numbers, not
        // points.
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
        // All paths are checked before the first is stored, so one empty or non-string entry
        // refuses the whole list. An empty list is refused as well.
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
        // A value that is not a string becomes Unknown and so shares the error for an unrecognized
        // name.
        step.KeyCode = value.is_string() ? Input::KeyFromName(value.get<std::string>()) : Key::Unknown;
        if (step.KeyCode != Key::Unknown)
            return true;
        error = "\"key\" must name a key: Escape, Space, Return, Tab, Backspace, Left, Right, Up, Down, "
                "LeftShift, RightShift, F11, A to Z or 0 to 9";
        return false;
    case Action::Pad:
        step.Button =
            value.is_string() ? Input::PadButtonFromName(value.get<std::string>()) : PadButton::Count;
        if (step.Button != PadButton::Count)
            return true;
        error = "\"pad\" must name a controller button: A, B, X, Y, Back, Start, LeftShoulder, "
                "RightShoulder, DPadUp, DPadDown, DPadLeft, DPadRight, StickLeft, StickRight, StickUp "
                "or StickDown";
        return false;
    }
    return false;
}

} // namespace

bool InputSteps::Read(const Json& json, std::vector<InputStep>& steps, std::string& error) {
    if (!json.is_array()) {
        error = "a script is a JSON array of steps";
        return false;
    }
    // Earlier contents are dropped only once the input is known to be an array. If a later step
    // fails, `steps` keeps those read before it, so the caller must go by the return value.
    steps.clear();
    steps.reserve(json.size());
    double previousT = 0;
    std::string why;
    for (std::size_t i = 0; i < json.size(); ++i) {
        InputStep step;
        if (!ReadStep(json[i], previousT, step, why)) {
            // Positions in messages count from 1: a fault in json[0] is reported as "step 1".
            error = "step " + std::to_string(i + 1) + ": " + why;
            return false;
        }
        // Carries the time forward for the order check; starting from 0 lets the first step have
        // any time that is not negative.
        previousT = step.T;
        steps.push_back(std::move(step));
    }
    return true;
}

Json InputSteps::Write(const InputStep& step) {
    Json item = Json::object();
    item["t"] = DoubleToJson(step.T);
    const auto point = [](Vec2 p) { return Json::array({FloatToJson(p.x), FloatToJson(p.y)}); };
    const char* name = "tap";
    // Looks the name up by kind, so the order of the rows in ACTIONS does not matter.
    for (const ActionName& a : ACTIONS)
        if (a.Kind == step.Kind)
            name = a.Key;
    switch (step.Kind) {
    case Action::Tap:
    case Action::Press:
    case Action::Move:
    case Action::Release:
        item[name] = point(step.From);
        break;
    case Action::TapNode:
        item[name] = step.Node;
        break;
    case Action::Drag:
        item[name] = Json::array({point(step.From), point(step.To)});
        // Written even when 0, which ReadStep accepts and would also assume if it were absent.
        item["duration"] = DoubleToJson(step.Duration);
        break;
    case Action::Background:
        item[name] = step.Background;
        break;
    case Action::Drop:
        item[name] = step.Paths;
        break;
    case Action::Key:
        item[name] = std::string(Input::KeyName(step.KeyCode));
        break;
    case Action::Pad:
        item[name] = std::string(Input::PadButtonName(step.Button));
        break;
    }
    // ReadStep refuses "hold" on other kinds, so it must not be written for them.
    if (step.Kind == Action::Key || step.Kind == Action::Pad)
        item["hold"] = DoubleToJson(step.Hold);
    // Finger 0 is left out because ReadStep assumes it: a press by finger 2 gets "finger", one by
    // finger 0 does not.
    if (IsFingerStep(step.Kind) && step.Finger != 0)
        item["finger"] = step.Finger;
    return item;
}

} // namespace Engine
