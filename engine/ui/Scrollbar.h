#pragma once
#include <optional>

#include "engine/core/Node.h"
#include "engine/core/Signal.h"
#include "engine/ui/Selectable.h"

namespace Engine {

class RectTransform;

// Which way a scrollbar's value grows.
enum class ScrollbarDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

// A bar with a handle that slides along it: the value (0…1) places the handle, the size
// (0…1) is the handle's share of the bar, as a scroll view sets them from how much of its
// content shows. The handle is a child of the sliding area, its parent; its anchors along
// the bar are set from the value and size, across the bar they are left as they are.
// Dragging anywhere on the bar moves the handle with the pointer, from where it was grabbed.
// Prefab fields: "handle" (a node reference), "direction" (0 left to right, 1 right to left,
// 2 bottom to top, 3 top to bottom), "value", "size" and those of Selectable.
class Scrollbar final : public Selectable, public DragHandler {
  public:
    template <class V> void Reflect(V& v) {
        v("handle", m_handle);
        v("direction", m_direction);
        v("value", m_value);
        v("size", m_size);
        ReflectSelectable(v);
    }
    const char* TypeName() const override { return "Scrollbar"; }

    float Value() const { return m_value; }
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    float Size() const { return m_size; }
    void SetSize(float size);
    ScrollbarDirection Direction() const { return m_direction; }
    void SetDirection(ScrollbarDirection direction);
    void SetHandle(Node* handle);
    Signal<float>& OnValueChanged() { return m_onValueChanged; }

    void OnInitializePotentialDrag(PointerEventData& event) override;
    void OnBeginDrag(PointerEventData& event) override;
    void OnDrag(PointerEventData& event) override;
    void OnEndDrag(PointerEventData& event) override;

  protected:
    void OnEnable() override;

  private:
    int Axis() const;
    bool Reversed() const;
    RectTransform* Handle() const;
    RectTransform* SlidingArea() const;
    // The pointer in the sliding area's units; nothing when it cannot be placed.
    std::optional<Vec2> PointerInArea(Vec2 screen) const;
    void ShowValue();

    NodeRef m_handle;
    ScrollbarDirection m_direction = ScrollbarDirection::LeftToRight;
    float m_value = 0;
    float m_size = 0.2f;
    Signal<float> m_onValueChanged;
    bool m_dragging = false;
    Vec2 m_grabOffset;
};

} // namespace Engine
