#pragma once
#include "engine/core/Signal.h"
#include "engine/ui/Selectable.h"

namespace Engine {

// A control that reports clicks: the pointer went down and up on it (or on the graphics
// inside it) without dragging something else in between, while it was interactable.
// Listeners are connected to OnClick and can be disconnected by their token or all cleared:
//
//     button->OnClick().Connect([this] { ClosePopUp(); });
//
// Prefab fields: those of Selectable.
class Button final : public Selectable, public PointerClickHandler {
  public:
    template <class V> void Reflect(V& v) { ReflectSelectable(v); }
    const char* TypeName() const override { return "Button"; }

    Signal<>& OnClick() { return m_onClick; }

    void OnPointerClick(PointerEventData& event) override;

  private:
    Signal<> m_onClick;
};

} // namespace Engine
