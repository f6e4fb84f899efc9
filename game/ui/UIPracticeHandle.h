#pragma once
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/PointerEvents.h"

namespace Quillfen::Purrvale::UI {

// One of the practice picker's two handles. Dragged by touch or mouse it reports where the
// pointer is along the screen; with the keyboard or a pad it takes the focus (its node also
// holds a Button) and left and right move it a step. The picker does the moving.
class UIPracticeHandle : public Engine::Behaviour,
                         public Engine::DragHandler,
                         public Engine::FocusAdjustHandler {
  public:
    static constexpr const char* CLASS_NAME = "UIPracticeHandle";
    const char* TypeName() const override { return CLASS_NAME; }
    template <class V> void Reflect(V&) {}

    // The pointer's x in screen pixels while dragging.
    std::function<void(float screenX)> OnDragTo;
    // -1 or +1 from left or right while it has the focus.
    std::function<void(int direction)> OnStep;

    void OnInitializePotentialDrag(Engine::PointerEventData& event) override;
    void OnBeginDrag(Engine::PointerEventData& event) override;
    void OnDrag(Engine::PointerEventData& event) override;
    void OnEndDrag(Engine::PointerEventData& event) override;
    void OnFocusAdjust(int direction) override;
};

} // namespace Quillfen::Purrvale::UI
