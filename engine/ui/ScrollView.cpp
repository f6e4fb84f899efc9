/*
 * Moves a content rectangle behind a viewport by writing its anchored position, in answer to
 * drags, scrollbars, direct calls and its own glide or spring. The drag handlers and setters act
 * at once; LateUpdate runs the motion between them, measures the drag speed, refreshes the
 * scrollbars and reports changes. All of them share two boxes in the viewport's local units, which
 * UpdateBounds must measure again before CalculateOffset relies on them. Scrollbars are listened
 * to while the view is enabled and are written back without notification, so view and bar do not
 * drive each other in a loop.
 */
#include "engine/ui/ScrollView.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/ui/RectMath.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/SmoothDamp.h"

namespace Engine {
namespace {

// Offsets smaller than this are rounding, not content out of place.
constexpr float OFFSET_EPSILON = 0.001f;
// Speeds below this many units per second stop.
constexpr float MIN_SPEED = 1;
// How quickly the measured drag speed takes over from the previous one.
constexpr float DRAG_SPEED_SMOOTHING = 10;

// Axis 0 is x and anything else is y. The reference lets loops over both axes write a component as
// well as read it.
float& AxisOf(Vec2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
float AxisOf(const Vec2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}

// How far content dragged `overStretch` past an edge shows: less and less the further it goes.
float RubberDelta(float overStretch, float viewSize) {
    // A view without size would divide by zero below, so it shows no stretch.
    if (viewSize <= 0)
        return 0;
    // The result stays below the view size however far the pull goes: 100 past the edge of a view
    // 200 wide gives (1 - 1 / 1.275) * 200, about 43. The last factor restores the direction that
    // abs removed.
    return (1 - 1 / (std::abs(overStretch) * 0.55f / viewSize + 1)) * viewSize *
           (overStretch < 0 ? -1.0f : 1.0f);
}

} // namespace

// Looked up on each call rather than kept; null when there is no node or it has no RectTransform,
// which callers have to check.
RectTransform* ScrollView::Content() const {
    const Node* content = m_content.Get();
    return content ? content->GetComponent<RectTransform>() : nullptr;
}

RectTransform* ScrollView::Viewport() const {
    const Node* viewport = m_viewport ? m_viewport.Get() : GetNode();
    return viewport ? viewport->GetComponent<RectTransform>() : nullptr;
}

void ScrollView::SetScrollbars(Node* horizontal, Node* vertical) {
    // Must come before the references change, because DisconnectScrollbars compares them with the
    // connected scrollbars to decide whether a listener can still be removed.
    DisconnectScrollbars();
    m_horizontalScrollbar = horizontal;
    m_verticalScrollbar = vertical;
    if (IsActiveAndEnabled())
        ConnectScrollbars();
}

void ScrollView::OnEnable() {
    ConnectScrollbars();
}

void ScrollView::OnDisable() {
    DisconnectScrollbars();
    // A drag cut off here is over: OnDrag ignores further events until a new OnBeginDrag, and no
    // speed is left to glide with when the view is enabled again.
    m_dragging = false;
    m_velocity = {};
}

Scrollbar* ScrollView::ScrollbarOn(const NodeRef& node) const {
    const Node* n = node.Get();
    return n ? n->GetComponent<Scrollbar>() : nullptr;
}

// The listeners capture `this`, so each connection has to be undone by DisconnectScrollbars before
// the view goes away. A reference without a scrollbar leaves its pointer null, and that axis
// simply has no bar.
void ScrollView::ConnectScrollbars() {
    m_scrollbarsStale = true;
    if ((m_connectedHorizontal = ScrollbarOn(m_horizontalScrollbar)))
        m_horizontalToken = m_connectedHorizontal->OnValueChanged().Connect(
            [this](float value) { SetHorizontalNormalizedPosition(value); });
    if ((m_connectedVertical = ScrollbarOn(m_verticalScrollbar)))
        m_verticalToken = m_connectedVertical->OnValueChanged().Connect(
            [this](float value) { SetVerticalNormalizedPosition(value); });
}

void ScrollView::DisconnectScrollbars() {
    // A scrollbar destroyed meanwhile took its listeners with it.
    if (m_connectedHorizontal && ScrollbarOn(m_horizontalScrollbar) == m_connectedHorizontal)
        m_connectedHorizontal->OnValueChanged().Disconnect(m_horizontalToken);
    if (m_connectedVertical && ScrollbarOn(m_verticalScrollbar) == m_connectedVertical)
        m_connectedVertical->OnValueChanged().Disconnect(m_verticalToken);
    // With the pointers cleared, a second call finds nothing to disconnect.
    m_connectedHorizontal = m_connectedVertical = nullptr;
}

void ScrollView::MeasureBounds(Bounds& view, Bounds& content) const {
    const RectTransform* viewport = Viewport();
    const RectTransform* contentRect = Content();
    const std::optional<RectFrame> viewFrame = viewport ? viewport->ComputeFrame() : std::nullopt;
    const std::optional<RectFrame> contentFrame = contentRect ? contentRect->ComputeFrame() : std::nullopt;
    if (!viewFrame || !contentFrame) {
        // Without both rectangles the boxes are empty, so sizes and offsets come out as zero and
        // nothing is pulled anywhere.
        view = content = {};
        return;
    }
    const RectF& viewRect = viewFrame->Rect;
    view = {{viewRect.X, viewRect.Y}, {viewRect.Right(), viewRect.Bottom()}};
    // Content units go to canvas units and from there back into the viewport's. The enclosing box
    // is taken, so a scaled or rotated content is still compared edge by edge with the view.
    const RectF box =
        TransformedBounds(viewFrame->ToCanvas.Inverse() * contentFrame->ToCanvas, contentFrame->Rect);
    content = {{box.X, box.Y}, {box.Right(), box.Bottom()}};
    // Content smaller than the view counts as the view's size, grown around its pivot, so it
    // rests where its pivot says rather than anywhere inside.
    const Vec2 pivot = contentRect->Pivot();
    for (int axis = 0; axis < 2; ++axis) {
        // For a view from 0 to 100 and content from 30 to 70 the excess is 60. Pivot 0.5 gives a
        // box from 0 to 100, so the content rests centred; pivot 0 gives 30 to 130, which
        // CalculateOffset then moves by -30 to the view's start.
        const float excess = AxisOf(view.Size(), axis) - AxisOf(content.Size(), axis);
        if (excess <= 0)
            continue;
        AxisOf(content.Min, axis) -= excess * AxisOf(pivot, axis);
        AxisOf(content.Max, axis) += excess * (1 - AxisOf(pivot, axis));
    }
}

void ScrollView::UpdateBounds() {
    MeasureBounds(m_viewBounds, m_contentBounds);
}

Vec2 ScrollView::CalculateOffset(Vec2 delta) const {
    Vec2 offset;
    if (m_movementType == MovementType::Unrestricted)
        return offset;
    for (int axis = 0; axis < 2; ++axis) {
        if (!(axis == 0 ? m_horizontal : m_vertical))
            continue;
        // The boxes are those last measured, so `delta` has to be relative to the content's
        // position at that moment.
        const float min = AxisOf(m_contentBounds.Min, axis) + AxisOf(delta, axis);
        const float max = AxisOf(m_contentBounds.Max, axis) + AxisOf(delta, axis);
        const float minOffset = AxisOf(m_viewBounds.Min, axis) - min;
        const float maxOffset = AxisOf(m_viewBounds.Max, axis) - max;
        // With a view from 0 to 100 and content from 0 to 300, a delta of 20 opens a gap at the
        // low edge and gives -20; a delta of -230 leaves the high edge at 70 and gives 30. Content
        // is at least as large as the view here, so one correction closes the gap.
        if (minOffset < -OFFSET_EPSILON)
            AxisOf(offset, axis) = minOffset;
        else if (maxOffset > OFFSET_EPSILON)
            AxisOf(offset, axis) = maxOffset;
    }
    return offset;
}

float ScrollView::NormalizedOnAxis(const Bounds& view, const Bounds& content, int axis) {
    const float hidden = AxisOf(content.Size(), axis) - AxisOf(view.Size(), axis);
    const float fromMin = AxisOf(view.Min, axis) - AxisOf(content.Min, axis);
    // Nothing is hidden, so there is no range to divide by; the answer is one end or the other.
    if (hidden <= OFFSET_EPSILON)
        return fromMin > OFFSET_EPSILON ? 1 : 0;
    // A view from 0 to 100 over content from -50 to 250 hides 200 and lies 50 from the low edge,
    // giving 0.25. Content pulled past an edge gives values outside 0 to 1.
    return fromMin / hidden;
}

Vec2 ScrollView::NormalizedPosition() const {
    Bounds view, content;
    MeasureBounds(view, content);
    return {NormalizedOnAxis(view, content, 0), NormalizedOnAxis(view, content, 1)};
}

void ScrollView::SetNormalizedPosition(Vec2 position) {
    SetNormalizedOnAxis(0, position.x);
    SetNormalizedOnAxis(1, position.y);
}

void ScrollView::SetHorizontalNormalizedPosition(float position) {
    SetNormalizedOnAxis(0, position);
}

void ScrollView::SetVerticalNormalizedPosition(float position) {
    SetNormalizedOnAxis(1, position);
}

void ScrollView::SetNormalizedOnAxis(int axis, float position) {
    RectTransform* content = Content();
    if (!content)
        return;
    UpdateBounds();
    const float hidden = AxisOf(m_contentBounds.Size(), axis) - AxisOf(m_viewBounds.Size(), axis);
    // The inverse of NormalizedOnAxis: position 0.25 with 200 hidden puts the content's low edge
    // 50 below the view's.
    const float wantedMin = AxisOf(m_viewBounds.Min, axis) - position * hidden;
    const float move = wantedMin - AxisOf(m_contentBounds.Min, axis);
    if (std::abs(move) <= OFFSET_EPSILON)
        return;
    Vec2 anchored = content->AnchoredPosition();
    AxisOf(anchored, axis) += move;
    content->SetAnchoredPosition(anchored);
    // A glide still running would carry the content away from the place just asked for. The other
    // axis keeps its speed.
    AxisOf(m_velocity, axis) = 0;
    UpdateBounds();
}

void ScrollView::RevealScreenRect(const RectF& target) {
    RectTransform* content = Content();
    const RectTransform* viewport = Viewport();
    if (!content || !viewport)
        return;
    const RectF view = viewport->ScreenRect();
    const RectF local = viewport->Rect();
    if (view.Empty() || local.Empty())
        return;
    // Screen pixels the content moves, y down.
    auto moveOnAxis = [](float targetMin, float targetSize, float viewMin, float viewSize) {
        // A target larger than the view is lined up by its low edge, which on the y-down screen is
        // its top, even if its far end sticks out.
        if (targetSize > viewSize || targetMin < viewMin)
            return viewMin - targetMin;
        if (targetMin + targetSize > viewMin + viewSize)
            return viewMin + viewSize - (targetMin + targetSize);
        return 0.0f;
    };
    const Vec2 move{m_horizontal ? moveOnAxis(target.X, target.W, view.X, view.W) : 0.0f,
                    m_vertical ? moveOnAxis(target.Y, target.H, view.Y, view.H) : 0.0f};
    if (std::abs(move.x) <= OFFSET_EPSILON && std::abs(move.y) <= OFFSET_EPSILON)
        return;
    Vec2 anchored = content->AnchoredPosition();
    // Pixels become local units by the ratio of the two viewport sizes, and y changes sign because
    // local y points up. A target 60 pixels below a view 400 pixels high and 200 units tall gives
    // a move of -60, so the content rises by 30.
    anchored.x += move.x * local.W / view.W;
    anchored.y -= move.y * local.H / view.H;
    content->SetAnchoredPosition(anchored);
    m_velocity = {};
    UpdateBounds();
    if (m_movementType == MovementType::Unrestricted)
        return;
    // A target near the content's end can ask for more than the edges allow. The excess is taken
    // back at once, for elastic views too, rather than left to the spring.
    const Vec2 offset = CalculateOffset({});
    if (offset.x != 0 || offset.y != 0) {
        content->SetAnchoredPosition(content->AnchoredPosition() + offset);
        UpdateBounds();
    }
}

void ScrollView::SetContentPosition(Vec2 position) {
    RectTransform* content = Content();
    if (!content)
        return;
    // Starting from the current position keeps a disabled axis where it is, whatever the caller
    // worked out for it. Edges are not checked here; callers correct for them first.
    Vec2 anchored = content->AnchoredPosition();
    if (m_horizontal)
        anchored.x = position.x;
    if (m_vertical)
        anchored.y = position.y;
    if (anchored != content->AnchoredPosition()) {
        content->SetAnchoredPosition(anchored);
        UpdateBounds();
    }
}

void ScrollView::OnInitializePotentialDrag(PointerEventData&) {
    m_velocity = {};
}

void ScrollView::OnBeginDrag(PointerEventData& event) {
    const RectTransform* viewport = Viewport();
    const RectTransform* content = Content();
    // A second pointer cannot take over a drag in progress.
    if (m_dragging || !viewport || !content || !IsActiveAndEnabled())
        return;
    // From where the finger went down, so the content keeps exactly under it.
    const std::optional<Vec2> pointer = viewport->ScreenToLocal(event.PressPosition);
    if (!pointer)
        return;
    UpdateBounds();
    m_dragging = true;
    m_dragPointer = event.PointerId;
    m_pointerStart = *pointer;
    m_contentStart = content->AnchoredPosition();
}

void ScrollView::OnDrag(PointerEventData& event) {
    const RectTransform* viewport = Viewport();
    const RectTransform* content = Content();
    if (!m_dragging || event.PointerId != m_dragPointer || !viewport || !content)
        return;
    const std::optional<Vec2> pointer = viewport->ScreenToLocal(event.Position);
    if (!pointer)
        return;
    UpdateBounds();
    // Worked out from the start of the drag, not added up event by event, so rounding and edge
    // corrections do not build up and the content meets the finger again when it comes back.
    Vec2 position = m_contentStart + (*pointer - m_pointerStart);
    const Vec2 offset = CalculateOffset(position - content->AnchoredPosition());
    // Puts the content exactly at the edge, which is all a clamped view needs. An elastic one is
    // then let out again by the shortened stretch: 100 too far in a view of 200 shows as about 43.
    position += offset;
    if (m_movementType == MovementType::Elastic)
        for (int axis = 0; axis < 2; ++axis)
            if (AxisOf(offset, axis) != 0)
                AxisOf(position, axis) -=
                    RubberDelta(AxisOf(offset, axis), AxisOf(m_viewBounds.Size(), axis));
    SetContentPosition(position);
}

void ScrollView::OnEndDrag(PointerEventData& event) {
    // The speed measured while dragging is kept, and LateUpdate glides on with it.
    if (event.PointerId == m_dragPointer)
        m_dragging = false;
}

void ScrollView::LateUpdate() {
    RectTransform* content = Content();
    if (!content)
        return;
    UpdateBounds();
    const float dt = static_cast<float>(Time::UnscaledDeltaTime());
    Vec2 offset = CalculateOffset({});
    if (dt > 0) {
        if (!m_dragging && (offset != Vec2{} || m_velocity != Vec2{})) {
            Vec2 position = content->AnchoredPosition();
            for (int axis = 0; axis < 2; ++axis) {
                float& speed = AxisOf(m_velocity, axis);
                // The spring takes precedence over the glide on an axis that is out of place,
                // starting from the speed the glide had.
                if (m_movementType == MovementType::Elastic && AxisOf(offset, axis) != 0) {
                    const float current = AxisOf(position, axis);
                    const float target = current + AxisOf(offset, axis);
                    AxisOf(position, axis) = SmoothDamp(current, target, speed, m_elasticity, dt);
                    if (std::abs(speed) < MIN_SPEED)
                        speed = 0;
                } else if (m_inertia) {
                    // The power makes the slowing independent of frame rate: at a rate of 0.135, a
                    // speed of 1000 falls to about 367 after half a second, in however many steps.
                    speed *= std::pow(m_decelerationRate, dt);
                    if (std::abs(speed) < MIN_SPEED)
                        speed = 0;
                    AxisOf(position, axis) += speed * dt;
                } else {
                    speed = 0;
                }
            }
            // The glide may have overshot within this step. An elastic view lets it, and the
            // spring takes hold on the next frame.
            if (m_movementType == MovementType::Clamped)
                position += CalculateOffset(position - content->AnchoredPosition());
            SetContentPosition(position);
        }
        if (m_dragging && m_inertia) {
            // Needs the position of the previous update, so it must run before m_prevPosition is
            // overwritten below. A finger held still measures zero and lets the speed die away, so
            // a late release does not fling the content.
            const Vec2 measured = (content->AnchoredPosition() - m_prevPosition) / dt;
            // A frame of 0.02 seconds takes over a fifth of the measured speed; from 0.1 seconds
            // on it takes over all of it.
            const float t = std::min(1.0f, dt * DRAG_SPEED_SMOOTHING);
            m_velocity = {Lerp(m_velocity.x, measured.x, t), Lerp(m_velocity.y, measured.y, t)};
        }
    }
    const Vec2 position = content->AnchoredPosition();
    const bool moved = m_viewBounds != m_prevViewBounds || m_contentBounds != m_prevContentBounds ||
                       position != m_prevPosition;
    if (moved || m_scrollbarsStale)
        UpdateScrollbars();
    m_scrollbarsStale = false;
    if (!moved)
        return;
    // Stored before the signal goes out, so a listener that moves the content is noticed as a new
    // change on the next update.
    m_prevViewBounds = m_viewBounds;
    m_prevContentBounds = m_contentBounds;
    m_prevPosition = position;
    m_onValueChanged.Emit({NormalizedOnAxis(m_viewBounds, m_contentBounds, 0),
                           NormalizedOnAxis(m_viewBounds, m_contentBounds, 1)});
}

void ScrollView::UpdateScrollbars() {
    auto show = [this](Scrollbar* bar, int axis) {
        if (!bar)
            return;
        const float content = AxisOf(m_contentBounds.Size(), axis);
        // A view of 100 over content of 300 gives a handle a third of the bar long; content
        // without size fills the bar.
        bar->SetSize(content > 0 ? Clamp01(AxisOf(m_viewBounds.Size(), axis) / content) : 1);
        // SetValue would call back into SetNormalizedOnAxis and stop the movement being shown. The
        // bar clamps values from content past an edge.
        bar->SetValueWithoutNotify(NormalizedOnAxis(m_viewBounds, m_contentBounds, axis));
    };
    show(m_connectedHorizontal, 0);
    show(m_connectedVertical, 1);
}

} // namespace Engine
