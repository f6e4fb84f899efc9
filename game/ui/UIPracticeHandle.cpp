#include "game/ui/UIPracticeHandle.h"

namespace Quillfen::Purrvale::UI {

void UIPracticeHandle::OnInitializePotentialDrag(Engine::PointerEventData& event) {
    // A handle follows the finger from the first pixel; a threshold would make it jump.
    event.UseDragThreshold = false;
}

void UIPracticeHandle::OnBeginDrag(Engine::PointerEventData& event) {
    OnDrag(event);
}

void UIPracticeHandle::OnDrag(Engine::PointerEventData& event) {
    if (OnDragTo)
        OnDragTo(event.Position.x);
}

void UIPracticeHandle::OnEndDrag(Engine::PointerEventData& event) {
    OnDrag(event);
}

void UIPracticeHandle::OnFocusAdjust(int direction) {
    if (OnStep)
        OnStep(direction);
}

} // namespace Quillfen::Purrvale::UI
