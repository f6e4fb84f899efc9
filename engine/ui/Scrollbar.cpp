/*
 * Turns a value and a size into the handle's anchors, and a drag on the bar back into a value.
 * Setters store their field and call ShowValue, which is the one place the handle is moved.
 * Dragging works in the units of the handle's parent and ends in SetValue, so listeners hear drags
 * and SetValue calls but not SetValueWithoutNotify.
 */
#include "engine/ui/Scrollbar.h"

#include "engine/ui/RectMath.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

void Scrollbar::SetValue(float value) {
    // Clamped before the comparison, so pushing further past an end already reached does not
    // notify again.
    value = Clamp01(value);
    if (value == m_value)
        return;
    SetValueWithoutNotify(value);
    m_onValueChanged.Emit(m_value);
}

void Scrollbar::SetValueWithoutNotify(float value) {
    m_value = Clamp01(value);
    ShowValue();
}

void Scrollbar::SetSize(float size) {
    m_size = Clamp01(size);
    ShowValue();
}

void Scrollbar::SetDirection(ScrollbarDirection direction) {
    m_direction = direction;
    ShowValue();
}

void Scrollbar::SetHandle(Node* handle) {
    m_handle = handle;
    ShowValue();
}

int Scrollbar::Axis() const {
    return m_direction == ScrollbarDirection::LeftToRight || m_direction == ScrollbarDirection::RightToLeft
               ? 0
               : 1;
}

bool Scrollbar::Reversed() const {
    return m_direction == ScrollbarDirection::RightToLeft || m_direction == ScrollbarDirection::TopToBottom;
}

RectTransform* Scrollbar::Handle() const {
    const Node* handle = m_handle.Get();
    return handle ? handle->GetComponent<RectTransform>() : nullptr;
}

RectTransform* Scrollbar::SlidingArea() const {
    const RectTransform* handle = Handle();
    // The handle's parent serves as the sliding area, so without a handle there is none either.
    const Node* area = handle ? handle->GetNode()->Parent() : nullptr;
    return area ? area->GetComponent<RectTransform>() : nullptr;
}

void Scrollbar::OnEnable() {
    Selectable::OnEnable();
    // Reflect hands out the fields themselves, without the setters, so the handle is put in its
    // place here.
    ShowValue();
}

void Scrollbar::ShowValue() {
    RectTransform* handle = Handle();
    if (!handle)
        return;
    // Value 0.25 and size 0.2 give a travel of 0.2, so the handle spans 0.2 to 0.4 of the bar;
    // reversed it spans 0.6 to 0.8. At value 1 it ends exactly at the bar's end.
    const float travel = m_value * (1 - m_size);
    const float from = Reversed() ? 1 - travel - m_size : travel;
    Vec2 min = handle->AnchorMin(), max = handle->AnchorMax();
    (Axis() == 0 ? min.x : min.y) = from;
    (Axis() == 0 ? max.x : max.y) = from + m_size;
    handle->SetAnchors(min, max);
}

std::optional<Vec2> Scrollbar::PointerInArea(Vec2 screen) const {
    const RectTransform* area = SlidingArea();
    return area ? area->ScreenToLocal(screen) : std::nullopt;
}

// Follows the pointer at once: a scrollbar has no click to tell apart from a drag.
void Scrollbar::OnInitializePotentialDrag(PointerEventData& event) {
    event.UseDragThreshold = false;
}

void Scrollbar::OnBeginDrag(PointerEventData& event) {
    // Cleared first, so that OnDrag ignores the rest of a drag refused below.
    m_dragging = false;
    const RectTransform* handle = Handle();
    const RectTransform* area = SlidingArea();
    const std::optional<Vec2> pointer = PointerInArea(event.PressPosition);
    if (!IsInteractable() || !handle || !area || !pointer)
        return;
    m_dragging = true;
    m_grabOffset = {};
    // Grabbed on the handle, the handle keeps its place under the pointer; elsewhere on the
    // bar its centre jumps to the pointer.
    const std::optional<RectFrame> handleFrame = handle->ComputeFrame();
    const std::optional<RectFrame> areaFrame = area->ComputeFrame();
    if (!handleFrame || !areaFrame)
        return;
    // Brings the handle into the area's units, the ones the pointer is in.
    const Affine2 handleToArea = areaFrame->ToCanvas.Inverse() * handleFrame->ToCanvas;
    const RectF handleRect = TransformedBounds(handleToArea, handleFrame->Rect);
    // With the handle's centre at 50 and the press at 56 the offset is 6, so a pointer at 76 later
    // puts the centre at 70.
    if (Contains(handleRect, *pointer))
        m_grabOffset = *pointer - Vec2{handleRect.X + handleRect.W / 2, handleRect.Y + handleRect.H / 2};
    // Applies the way the pointer has already gone since the press; m_dragging and the offset must
    // be set by now.
    OnDrag(event);
}

void Scrollbar::OnDrag(PointerEventData& event) {
    const RectTransform* area = SlidingArea();
    const std::optional<Vec2> pointer = PointerInArea(event.Position);
    if (!m_dragging || !area || !pointer)
        return;
    const RectF rect = area->Rect();
    const int axis = Axis();
    const float length = axis == 0 ? rect.W : rect.H;
    const float travel = length * (1 - m_size);
    // A handle as long as the bar has nowhere to go, and the division below would be by zero.
    if (travel <= 0)
        return;
    // Where the handle's lower edge would be with its centre at the pointer.
    const Vec2 centre = *pointer - m_grabOffset;
    // On a bar 200 long with size 0.2 the travel is 160; a centre at 100 puts the edge at 80,
    // which is value 0.5. Beyond the ends SetValue clamps.
    const float edge = (axis == 0 ? centre.x - rect.X : centre.y - rect.Y) - length * m_size / 2;
    const float value = edge / travel;
    SetValue(Reversed() ? 1 - value : value);
}

void Scrollbar::OnEndDrag(PointerEventData&) {
    m_dragging = false;
}

} // namespace Engine
