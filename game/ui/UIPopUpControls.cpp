#include "game/ui/UIPopUpControls.h"

#include <string>

#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundManager.h"
#include "game/data/GameManager.h"
#include "game/ui/ReferencedComponent.h"

namespace Quillfen::Purrvale::UI {
namespace {

using Engine::InputAction;
using Engine::InputActions;

// Controller buttons as the player reads them on the pad.
std::string ButtonText(Engine::PadButton button) {
    using B = Engine::PadButton;
    switch (button) {
    case B::LeftShoulder:
        return "LB";
    case B::RightShoulder:
        return "RB";
    case B::DPadUp:
        return "D-pad Up";
    case B::DPadDown:
        return "D-pad Down";
    case B::DPadLeft:
        return "D-pad Left";
    case B::DPadRight:
        return "D-pad Right";
    case B::StickLeft:
        return "Stick Left";
    case B::StickRight:
        return "Stick Right";
    case B::StickUp:
        return "Stick Up";
    case B::StickDown:
        return "Stick Down";
    default:
        return "Pad " + std::string(Engine::Input::PadButtonName(button));
    }
}

} // namespace

void UIPopUpControls::OnPrefabLoaded(Engine::ComponentLoadContext& context) {
    UIPopUp::OnPrefabLoaded(context);
    if (m_rows.size() != InputActions::COUNT)
        context.Fail("field 'm_rows' must name one row for each of the " +
                     std::to_string(InputActions::COUNT) + " actions");
    for (const Engine::NodeRef& row : m_rows)
        CheckReferencedComponent<Engine::Button>(row, "m_rows", "Button", context);
    CheckReferencedComponent<Engine::Button>(m_btnReset, "m_btnReset", "Button", context);
}

void UIPopUpControls::Awake() {
    UIPopUp::Awake();
    for (std::size_t i = 0; i < m_rows.size() && i < InputActions::COUNT; ++i)
        if (auto* button = ReferencedComponent<Engine::Button>(m_rows[i]))
            button->OnClick().Connect([this, i] { StartListening(static_cast<InputAction>(i)); });
    if (auto* button = ReferencedComponent<Engine::Button>(m_btnReset))
        button->OnClick().Connect([this] { OnBtnReset(); });
}

std::string UIPopUpControls::BindingText(const InputActions::Binding& binding) {
    std::string text;
    if (binding.Keys[0] != Engine::Key::Unknown)
        text = std::string(Engine::Input::KeyName(binding.Keys[0]));
    else if (binding.Keys[1] != Engine::Key::Unknown)
        text = std::string(Engine::Input::KeyName(binding.Keys[1]));
    if (binding.Buttons[0] != Engine::PadButton::Count)
        text += (text.empty() ? "" : " / ") + ButtonText(binding.Buttons[0]);
    return text.empty() ? "-" : text;
}

void UIPopUpControls::UpdateView() {
    const InputActions::Bindings& bindings = InputActions::Current();
    for (std::size_t i = 0; i < m_rows.size() && i < InputActions::COUNT; ++i) {
        Engine::Node* row = m_rows[i].Get();
        Engine::Node* value = row ? row->Find(VALUE_NODE) : nullptr;
        if (auto* text = value ? value->GetComponent<Engine::Text>() : nullptr)
            text->SetText(static_cast<InputAction>(i) == m_listening ? WAITING_TEXT
                                                                     : BindingText(bindings[i]));
    }
}

void UIPopUpControls::StartListening(InputAction action) {
    if (action >= InputAction::Count)
        return;
    SoundManager::Instance()->PlayButtonSound();
    m_listening = action;
    m_listeningSince = Engine::Time::FrameCount();
    m_releaseNextFrame = false;
    Engine::FocusNavigator::SetSuspended(true);
    UpdateView();
}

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
    InputActions::ResetToDefaults();
    GameManager::Instance()->SaveInputBindings();
    UpdateView();
}

} // namespace Quillfen::Purrvale::UI
