/*
 * Holds an on/off flag and mirrors it in two optional nodes, activating one and deactivating the
 * other.
 */
#include "engine/ui/Toggle.h"

namespace Engine {

void Toggle::SetIsOn(bool on) {
    if (m_isOn == on)
        return;
    // State and graphics change before the signal goes out, so a listener reading IsOn gets the
    // new value.
    SetIsOnWithoutNotify(on);
    m_onValueChanged.Emit(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    m_isOn = on;
    ShowIsOn();
}

void Toggle::SetGraphics(Node* on, Node* off) {
    m_onGraphic = on;
    m_offGraphic = off;
    ShowIsOn();
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (IsActiveAndEnabled() && IsInteractable())
        SetIsOn(!m_isOn);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    ShowIsOn();
}

void Toggle::ShowIsOn() {
    if (Node* on = m_onGraphic.Get())
        on->SetActive(m_isOn);
    if (Node* off = m_offGraphic.Get())
        off->SetActive(!m_isOn);
}

} // namespace Engine
