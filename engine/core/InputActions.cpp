/*
 * Maps player actions to keys and controller buttons, answers whether an action is pressed, held
 * or released this frame, and turns bindings into text and back. The setters and the queries share
 * one table, held by CurrentBindings; the queries go through Test, which reads key and button
 * state from Input, so they describe whatever frame Input last began. Serialize and Parse work on
 * tables passed in and out instead, so parsed bindings take effect only once they are handed to
 * Set. Enum values serve as row numbers throughout, which ties the order of both constant tables
 * to InputAction.
 */
#include "engine/core/InputActions.h"

#include <algorithm>

namespace Engine {
namespace {

// Row n names the action whose enum value is n. Parse looks saved names up here, so after a
// spelling changes, entries stored under the old one are ignored. The check below catches a wrong
// number of names but not two swapped ones.
constexpr std::string_view ACTION_NAMES[] = {"MoveLeft", "MoveRight", "Up",      "Down",
                                             "Next",     "Previous",  "Confirm", "Back"};
static_assert(std::size(ACTION_NAMES) == InputActions::COUNT);

using Binding = InputActions::Binding;
using Bindings = InputActions::Bindings;
// An empty button slot is Count while an empty key slot is Unknown, because value 0 of PadButton
// is a real button.
constexpr PadButton NO_BUTTON = PadButton::Count;

// Rows follow InputAction: row 5 is Previous, which has no key of its own and relies on the
// Shift+Tab case in Test.
constexpr Bindings DEFAULTS = {{
    {{Key::A, Key::Left}, {PadButton::DPadLeft, PadButton::StickLeft}},
    {{LetterKey('D'), Key::Right}, {PadButton::DPadRight, PadButton::StickRight}},
    {{LetterKey('W'), Key::Up}, {PadButton::DPadUp, PadButton::StickUp}},
    {{LetterKey('S'), Key::Down}, {PadButton::DPadDown, PadButton::StickDown}},
    {{Key::Tab, Key::Unknown}, {PadButton::RightShoulder, NO_BUTTON}},
    {{Key::Unknown, Key::Unknown}, {PadButton::LeftShoulder, NO_BUTTON}},
    {{Key::Return, Key::Space}, {PadButton::A, NO_BUTTON}},
    {{Key::Escape, Key::Backspace}, {PadButton::B, NO_BUTTON}},
}};

Bindings& CurrentBindings() {
    // Built on the first call and then kept, so a reference obtained from Current shows later
    // changes too.
    static Bindings current = DEFAULTS;
    return current;
}

const Binding& Of(InputAction action) {
    return CurrentBindings()[static_cast<std::size_t>(action)];
}

bool ShiftHeld() {
    return Input::GetKey(Key::LeftShift) || Input::GetKey(Key::RightShift);
}

// Tab with Shift goes back: it is Previous and not Next.
template <class KeyTest, class ButtonTest>
bool Test(InputAction action, KeyTest keyTest, ButtonTest buttonTest) {
    const Binding& b = Of(action);
    // Shift is read as held now for all three questions, so the release of Tab counts for Next or
    // Previous by whether Shift is down in that frame.
    const bool shift = ShiftHeld();
    for (Key key : b.Keys) {
        if (key == Key::Unknown || !keyTest(key))
            continue;
        // Passes over this one key only: with Shift down, the action can still answer through its
        // other key or a button.
        if (key == Key::Tab && shift && action != InputAction::Previous)
            continue;
        return true;
    }
    if (action == InputAction::Previous && shift && keyTest(Key::Tab))
        return true;
    return std::any_of(b.Buttons.begin(), b.Buttons.end(),
                       [&](PadButton button) { return button != NO_BUTTON && buttonTest(button); });
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

// Splits `text` at each `separator`, calling `part` with each piece.
template <class F> void Split(std::string_view text, char separator, F&& part) {
    while (true) {
        const std::size_t at = text.find(separator);
        // For the last piece `at` is npos and substr takes the rest, so `part` runs at least once,
        // with an empty piece for empty text.
        part(Trim(text.substr(0, at)));
        if (at == std::string_view::npos)
            return;
        text.remove_prefix(at + 1);
    }
}

// One action's "Key,Key|Button,Button"; false when any name is unknown or the key slot 0 is empty.
bool ParseBinding(std::string_view text, Binding& out) {
    // Filled apart from `out`, which stays untouched when a name turns out to be bad.
    Binding b;
    const std::size_t bar = text.find('|');
    std::size_t slot = 0;
    bool ok = true;
    Split(text.substr(0, bar), ',', [&](std::string_view name) {
        if (name.empty())
            return;
        const Key key = Input::KeyFromName(name);
        // A third key fails the whole binding, not just itself. Empty names use up no slot, so
        // ",Left" puts Left in slot 0.
        if (key == Key::Unknown || slot >= InputActions::MAX_KEYS)
            ok = false;
        else
            b.Keys[slot++] = key;
    });
    if (bar != std::string_view::npos) {
        slot = 0;
        Split(text.substr(bar + 1), ',', [&](std::string_view name) {
            if (name.empty())
                return;
            const PadButton button = Input::PadButtonFromName(name);
            if (button == NO_BUTTON || slot >= InputActions::MAX_BUTTONS)
                ok = false;
            else
                b.Buttons[slot++] = button;
        });
    }
    // An empty key list passes here; Parse decides whether the action may go without one.
    if (!ok)
        return false;
    out = b;
    return true;
}

} // namespace

const Bindings& InputActions::Defaults() {
    return DEFAULTS;
}
const Bindings& InputActions::Current() {
    return CurrentBindings();
}
void InputActions::Set(const Bindings& bindings) {
    CurrentBindings() = bindings;
}

void InputActions::SetKey(InputAction action, Key key) {
    if (action >= InputAction::Count || key == Key::Unknown || key >= Key::Count)
        return;
    Bindings& all = CurrentBindings();
    Binding& mine = all[static_cast<std::size_t>(action)];
    // The exchange needs the old key, so it runs before slot 0 is overwritten. With MoveLeft on A
    // and MoveRight on D, giving D to MoveLeft hands A to MoveRight. Only slot 0 of the other
    // actions is compared.
    for (Binding& other : all)
        if (&other != &mine && other.Keys[0] == key)
            other.Keys[0] = mine.Keys[0];
    // A fixed alternative equal to the new key would only count it twice.
    for (std::size_t i = 1; i < MAX_KEYS; ++i)
        if (mine.Keys[i] == key)
            mine.Keys[i] = Key::Unknown;
    mine.Keys[0] = key;
}

void InputActions::SetButton(InputAction action, PadButton button) {
    if (action >= InputAction::Count || button >= PadButton::Count)
        return;
    Bindings& all = CurrentBindings();
    Binding& mine = all[static_cast<std::size_t>(action)];
    for (Binding& other : all)
        if (&other != &mine && other.Buttons[0] == button)
            other.Buttons[0] = mine.Buttons[0];
    for (std::size_t i = 1; i < MAX_BUTTONS; ++i)
        if (mine.Buttons[i] == button)
            mine.Buttons[i] = NO_BUTTON;
    mine.Buttons[0] = button;
}

// The range check comes first because Test uses the action as an array index; Count answers false.
bool InputActions::Pressed(InputAction action) {
    return action < InputAction::Count && Test(action, Input::GetKeyDown, Input::GetPadButtonDown);
}
bool InputActions::Held(InputAction action) {
    return action < InputAction::Count && Test(action, Input::GetKey, Input::GetPadButton);
}
bool InputActions::Released(InputAction action) {
    return action < InputAction::Count && Test(action, Input::GetKeyUp, Input::GetPadButtonUp);
}

std::string_view InputActions::ActionName(InputAction action) {
    return action < InputAction::Count ? ACTION_NAMES[static_cast<std::size_t>(action)] : std::string_view{};
}

// Empty slots are left out but the bar is always written: the default Next gives
// "Next=Tab|RightShoulder" and Previous gives "Previous=|LeftShoulder".
std::string InputActions::Serialize(const Bindings& bindings) {
    std::string text;
    for (std::size_t a = 0; a < COUNT; ++a) {
        if (a > 0)
            text += ';';
        text += ACTION_NAMES[a];
        text += '=';
        bool first = true;
        for (Key key : bindings[a].Keys)
            if (key != Key::Unknown) {
                text += first ? "" : ",";
                text += Input::KeyName(key);
                first = false;
            }
        text += '|';
        first = true;
        for (PadButton button : bindings[a].Buttons)
            if (button != NO_BUTTON) {
                text += first ? "" : ",";
                text += Input::PadButtonName(button);
                first = false;
            }
    }
    return text;
}

Bindings InputActions::Parse(std::string_view text) {
    Bindings result = DEFAULTS;
    std::array<bool, COUNT> taken{};
    Split(text, ';', [&](std::string_view entry) {
        const std::size_t equals = entry.find('=');
        if (equals == std::string_view::npos)
            return;
        const std::string_view name = Trim(entry.substr(0, equals));
        const auto* it = std::find(std::begin(ACTION_NAMES), std::end(ACTION_NAMES), name);
        if (it == std::end(ACTION_NAMES))
            return;
        const auto index = static_cast<std::size_t>(it - std::begin(ACTION_NAMES));
        Binding binding;
        // The first valid entry for an action wins. A rejected one does not mark the action as
        // taken, so a later entry may still set it.
        if (taken[index] || !ParseBinding(entry.substr(equals + 1), binding))
            return;
        // Previous may be left without a key: Shift+Tab always goes back.
        if (binding.Keys[0] == Key::Unknown && DEFAULTS[index].Keys[0] != Key::Unknown)
            return;
        taken[index] = true;
        // Replaces the whole row, so an alternative or button absent from the text ends up empty,
        // not at its default.
        result[index] = binding;
    });
    // Two actions on one player key would make one of them unreachable: the later one keeps
    // its default.
    for (std::size_t a = 0; a < COUNT; ++a)
        for (std::size_t b = 0; b < a; ++b)
            if (result[a].Keys[0] != Key::Unknown && result[a].Keys[0] == result[b].Keys[0]) {
                // Later means later in InputAction, not in the text: "Up=F|;MoveLeft=F|" leaves F
                // with MoveLeft and puts Up back on W. Buttons are not compared.
                result[a] = DEFAULTS[a];
                break;
            }
    return result;
}

} // namespace Engine
