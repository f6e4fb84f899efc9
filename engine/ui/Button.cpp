/*
 * Passes a click on only while active, enabled and interactable.
 */
#include "engine/ui/Button.h"

namespace Engine {

void Button::OnPointerClick(PointerEventData&) {
    if (IsActiveAndEnabled() && IsInteractable())
        m_onClick.Emit();
}

} // namespace Engine
