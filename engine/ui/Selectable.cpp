/*
 * Keeps track of whether a control is pressed and may respond, and shows it by tint or scale.
 * Pointer events and SetInteractable change the flags and then call ShowState, which derives the
 * look from them; disabling resets the look directly, because ShowState does nothing on an
 * inactive control.
 */
#include "engine/ui/Selectable.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace Engine {

void Selectable::SetInteractable(bool interactable) {
    if (m_interactable == interactable)
        return;
    m_interactable = interactable;
    // Ends the press, so ShowState also brings a shrunken control back to size.
    if (!interactable)
        m_pressed = false;
    ShowState();
}

bool Selectable::IsInteractable() const {
    if (!m_interactable)
        return false;
    // Starts at the control's own node; one enabled group that refuses is enough, and disabled
    // groups are passed over.
    for (const Node* n = GetNode(); n; n = n->Parent())
        if (const CanvasGroup* group = n->GetComponent<CanvasGroup>();
            group && group->IsActiveAndEnabled() && !group->Interactable())
            return false;
    return true;
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable())
        return;
    m_pressed = true;
    ShowState();
}

void Selectable::OnPointerUp(PointerEventData&) {
    // Tests the press rather than IsInteractable, so a press still ends if a group began to refuse
    // meanwhile.
    if (!m_pressed)
        return;
    m_pressed = false;
    ShowState();
}

void Selectable::OnEnable() {
    ShowState();
}

void Selectable::OnDisable() {
    m_pressed = false;
    // A control hidden while held must come back at its normal size.
    if (m_scaledDown) {
        // Killed first, or the running tween could overwrite the restored scale.
        m_scaleTween.Kill();
        GetNode()->SetLocalScale(m_restScale);
        m_scaledDown = false;
    }
    if (Graphic* graphic = TargetGraphic())
        graphic->SetTint(Color::White());
}

Graphic* Selectable::TargetGraphic() const {
    const Node* node = m_targetGraphic ? m_targetGraphic.Get() : GetNode();
    return node ? node->GetComponent<Graphic>() : nullptr;
}

void Selectable::ShowState() {
    if (!IsActiveAndEnabled())
        return;
    const bool interactable = IsInteractable();
    if (m_transition == SelectionTransition::ColorTint) {
        // Disabled wins over pressed.
        if (Graphic* graphic = TargetGraphic())
            graphic->SetTint(!interactable ? m_disabledColor : (m_pressed ? m_pressedColor : m_normalColor));
    } else if (m_transition == SelectionTransition::Scale) {
        if (m_pressed && !m_scaledDown) {
            // The size to come back to is the one before the first press, not a half-way one.
            if (!m_scaleTween.IsActive())
                m_restScale = GetNode()->LocalScale();
            // Lets repeated calls during one press shrink the node once; at 0.92 a rest scale of 1
            // becomes 0.92, with z unchanged.
            m_scaledDown = true;
            ScaleTo({m_restScale.x * m_pressedScale, m_restScale.y * m_pressedScale, m_restScale.z});
        } else if (!m_pressed && m_scaledDown) {
            m_scaledDown = false;
            ScaleTo(m_restScale);
        }
    }
}

void Selectable::ScaleTo(Vec3 scale) {
    // The previous tween would otherwise go on writing the same scale.
    m_scaleTween.Kill();
    m_scaleTween = Tween::Scale(GetNode(), scale, m_transitionDuration).SetUnscaled();
}

} // namespace Engine
