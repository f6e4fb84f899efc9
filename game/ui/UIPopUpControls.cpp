/*
 * Turns a press on a row into a wait for input, then writes what is pressed into the shared
 * InputActions bindings, saves them and redraws the rows. StartListening records the action and
 * the frame and suspends the focus navigator; Update polls for a press on later frames, and
 * StopListening lifts the suspension one frame after a press is taken, or at once when the popup
 * closes or is disabled. The static text functions turn bindings into localised labels, falling
 * back to the engine's own name where a key or button has no term.
 */
#include "game/ui/UIPopUpControls.h"

#include <cctype>
#include <string>
#include <string_view>

#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundManager.h"
#include "game/core/ScriptLocalization.h"
#include "game/data/GameManager.h"
#include "game/ui/ReferencedComponent.h"

namespace Quillfen::Purrvale::UI {
namespace {

using Engine::InputAction;
using Engine::InputActions;

void SetTextOf(Engine::Node* node, const std::string& text) {
    if (auto* label = node ? node->GetComponent<Engine::Text>() : nullptr)
        label->SetText(text);
}

std::string Upper(std::string_view name) {
    std::string upper(name);
    // The cast to unsigned char comes first because toupper is undefined for negative values,
    // which a plain char can hold.
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

} // namespace

void UIPopUpControls::OnPrefabLoaded(Engine::ComponentLoadContext& context) {
    UIPopUp::OnPrefabLoaded(context);
    // Rows carry no action of their own: a row's place in the list is its InputAction value. A
    // missing or extra row would therefore leave an action without a row or a row without an
    // action.
    if (m_rows.size() != InputActions::COUNT)
        context.Fail("field 'm_rows' must name one row for each of the " +
                     std::to_string(InputActions::COUNT) + " actions");
    for (const Engine::NodeRef& row : m_rows)
        CheckReferencedComponent<Engine::Button>(row, "m_rows", "Button", context);
    CheckReferencedComponent<Engine::Button>(m_btnReset, "m_btnReset", "Button", context);
    CheckReferencedComponent<Engine::Text>(m_txtTitle, "m_txtTitle", "Text", context);
    for (const Engine::NodeRef& label : m_txtReset)
        CheckReferencedComponent<Engine::Text>(label, "m_txtReset", "Text", context);
}

void UIPopUpControls::Awake() {
    UIPopUp::Awake();
    // The lambda captures the index by value, so each button keeps its own action after the loop
    // ends.
    for (std::size_t i = 0; i < m_rows.size() && i < InputActions::COUNT; ++i)
        if (auto* button = ReferencedComponent<Engine::Button>(m_rows[i]))
            button->OnClick().Connect([this, i] { StartListening(static_cast<InputAction>(i)); });
    if (auto* button = ReferencedComponent<Engine::Button>(m_btnReset))
        button->OnClick().Connect([this] { OnBtnReset(); });
}

std::string UIPopUpControls::KeyTerm(Engine::Key key) {
    const std::string_view name = Engine::Input::KeyName(key);
    // Letters, digits and F11 are what is printed on the key.
    if (name.size() <= 1 || key == Engine::Key::F11)
        return {};
    // A key whose engine name is "Space" would give the term "KEY_SPACE". An empty result, as
    // returned above, tells KeyText to show the engine's name unchanged.
    return "KEY_" + Upper(name);
}

std::string UIPopUpControls::ButtonTerm(Engine::PadButton button) {
    using B = Engine::PadButton;
    switch (button) {
    case B::DPadUp:
        return "PAD_DPAD_UP";
    case B::DPadDown:
        return "PAD_DPAD_DOWN";
    case B::DPadLeft:
        return "PAD_DPAD_LEFT";
    case B::DPadRight:
        return "PAD_DPAD_RIGHT";
    case B::StickUp:
        return "PAD_STICK_UP";
    case B::StickDown:
        return "PAD_STICK_DOWN";
    case B::StickLeft:
        return "PAD_STICK_LEFT";
    case B::StickRight:
        return "PAD_STICK_RIGHT";
    // An empty term sends ButtonText on to the general pad button pattern, filled with the
    // engine's button name.
    default:
        return {};
    }
}

namespace {

std::string KeyText(Engine::Key key) {
    const std::string term = UIPopUpControls::KeyTerm(key);
    return term.empty() ? std::string(Engine::Input::KeyName(key)) : ScriptLocalization::Get(term);
}

// Controller buttons as the player reads them on the pad.
std::string ButtonText(Engine::PadButton button) {
    // The shoulders are answered before the term lookup, as ButtonTerm has no term for them and
    // they would otherwise be shown through the general pattern.
    if (button == Engine::PadButton::LeftShoulder)
        return "LB";
    if (button == Engine::PadButton::RightShoulder)
        return "RB";
    if (const std::string term = UIPopUpControls::ButtonTerm(button); !term.empty())
        return ScriptLocalization::Get(term);
    return ScriptLocalization::Fill(ScriptLocalization::PAD_BUTTON(), Engine::Input::PadButtonName(button));
}

} // namespace

std::string UIPopUpControls::ActionText(InputAction action) {
    switch (action) {
    case InputAction::MoveLeft:
        return ScriptLocalization::MOVE_LEFT();
    case InputAction::MoveRight:
        return ScriptLocalization::MOVE_RIGHT();
    case InputAction::Up:
        return ScriptLocalization::UP();
    case InputAction::Down:
        return ScriptLocalization::DOWN();
    case InputAction::Next:
        return ScriptLocalization::NEXT();
    case InputAction::Previous:
        return ScriptLocalization::PREVIOUS();
    case InputAction::Confirm:
        return ScriptLocalization::CONFIRM();
    case InputAction::Back:
        return ScriptLocalization::BACK();
    case InputAction::Count:
        break;
    }
    return {};
}

std::string UIPopUpControls::WaitingText() {
    return ScriptLocalization::PRESS_A_KEY_OR_BUTTON();
}

// Shows one key at most: the first slot, or the second when the first is empty. Of the buttons
// only the first slot is read. The separator appears only when both halves exist, so a button
// alone shows without a leading " / ", and a binding with neither shows "-".
std::string UIPopUpControls::BindingText(const InputActions::Binding& binding) {
    std::string text;
    if (binding.Keys[0] != Engine::Key::Unknown)
        text = KeyText(binding.Keys[0]);
    else if (binding.Keys[1] != Engine::Key::Unknown)
        text = KeyText(binding.Keys[1]);
    if (binding.Buttons[0] != Engine::PadButton::Count)
        text += (text.empty() ? "" : " / ") + ButtonText(binding.Buttons[0]);
    return text.empty() ? "-" : text;
}

void UIPopUpControls::UpdateView() {
    SetTextOf(m_txtTitle.Get(), ScriptLocalization::CONTROLS());
    for (const Engine::NodeRef& label : m_txtReset)
        SetTextOf(label.Get(), ScriptLocalization::RESET());
    const InputActions::Bindings& bindings = InputActions::Current();
    for (std::size_t i = 0; i < m_rows.size() && i < InputActions::COUNT; ++i) {
        Engine::Node* row = m_rows[i].Get();
        if (!row)
            continue;
        const auto action = static_cast<InputAction>(i);
        SetTextOf(row->Find(LABEL_NODE), ActionText(action));
        // While nothing is waiting, m_listening is Count, which no row index reaches, so every row
        // shows its binding.
        SetTextOf(row->Find(VALUE_NODE), action == m_listening ? WaitingText() : BindingText(bindings[i]));
    }
}

void UIPopUpControls::StartListening(InputAction action) {
    if (action >= InputAction::Count)
        return;
    SoundManager::Instance()->PlayButtonSound();
    m_listening = action;
    // Update compares against this frame number, so the press that opened the wait cannot also end
    // it.
    m_listeningSince = Engine::Time::FrameCount();
    m_releaseNextFrame = false;
    Engine::FocusNavigator::SetSuspended(true);
    UpdateView();
}

// Runs in three stages: release the keys if a press was taken last frame, do nothing if no row
// waits, otherwise look for a press. A key is tried before a controller button, and a button
// before a tap. Shift is not accepted as a key, so pressing it alone leaves the row waiting.
void UIPopUpControls::Update() {
    if (m_releaseNextFrame) {
        StopListening();
        return;
    }
    // The press that started the wait is not the key to bind.
    if (!IsListening() || Engine::Time::FrameCount() == m_listeningSince)
        return;
    const Engine::Key key = Engine::Input::FirstKeyDown();
    const Engine::PadButton button = Engine::Input::FirstPadButtonDown();
    if (key != Engine::Key::Unknown && key != Engine::Key::LeftShift && key != Engine::Key::RightShift)
        InputActions::SetKey(m_listening, key);
    else if (button != Engine::PadButton::Count)
        InputActions::SetButton(m_listening, button);
    else if (Engine::Input::GetMouseButtonDown(0))
        ; // a tap elsewhere gives up
    else
        return;
    GameManager::Instance()->SaveInputBindings();
    // The row stops waiting now, but the navigator stays suspended until the next Update. Lifting
    // it here would let the key just bound also move the focus or close the popup in this same
    // frame.
    m_listening = InputAction::Count;
    m_releaseNextFrame = true;
    UpdateView();
}

void UIPopUpControls::StopListening() {
    m_listening = InputAction::Count;
    m_releaseNextFrame = false;
    Engine::FocusNavigator::SetSuspended(false);
    UpdateView();
}

void UIPopUpControls::OnDisable() {
    // Both flags are tested because for one frame after a press IsListening is already false while
    // the navigator is still suspended. Leaving then without StopListening would keep focus
    // movement blocked after the popup is gone.
    if (IsListening() || m_releaseNextFrame)
        StopListening();
}

void UIPopUpControls::ClosePopUp(bool hasSound, bool closeByButtonBack) {
    if (IsListening() || m_releaseNextFrame)
        StopListening();
    UIPopUp::ClosePopUp(hasSound, closeByButtonBack);
}

void UIPopUpControls::OnBtnReset() {
    SoundManager::Instance()->PlayButtonSound();
    // The defaults have to be in place before the save and the redraw, as both work from the
    // current bindings.
    InputActions::ResetToDefaults();
    GameManager::Instance()->SaveInputBindings();
    UpdateView();
}

} // namespace Quillfen::Purrvale::UI
