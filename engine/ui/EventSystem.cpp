#include "engine/ui/EventSystem.h"

#include <array>

#include "engine/core/Input.h"
#include "engine/core/Node.h"
#include "engine/ui/CanvasRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"

namespace Engine {
namespace {

// What one pointer is doing. Handlers are remembered by their node, and found on it again
// when an event is sent, so a handler destroyed meanwhile is simply not called.
struct Pointer {
    bool Down = false;
    bool Seen = false;
    bool EligibleForClick = false;
    PointerEventData Event;
    NodeRef Press;
    NodeRef Click;
    NodeRef Drag;
};

struct SystemState {
    std::array<Pointer, Input::MAX_TOUCHES> Pointers;
    std::vector<RaycastHit> Hits;
    SystemState() { Hits.reserve(16); }
};

SystemState& State() {
    static SystemState state;
    return state;
}

template <class Handler> Handler* HandlerOn(const Node* node) {
    if (!node)
        return nullptr;
    for (const auto& behaviour : node->Behaviours())
        if (auto* handler = dynamic_cast<Handler*>(behaviour.get());
            handler && behaviour->IsActiveAndEnabled())
            return handler;
    return nullptr;
}

// The node of the first handler at or above `node`.
template <class Handler> Node* HandlerNodeFrom(Node* node) {
    for (Node* n = node; n; n = n->Parent())
        if (HandlerOn<Handler>(n))
            return n;
    return nullptr;
}

// The node whose graphic is topmost under the point, or null.
Node* TopmostAt(Vec2 screen) {
    std::vector<RaycastHit>& hits = State().Hits;
    hits.clear();
    CanvasRegistry::RaycastAll(screen, hits, true);
    return hits.empty() ? nullptr : hits.front().Target->GetNode();
}

// Every enabled handler on the node hears the event, as a scroll view and a fling helper on
// one node both follow a drag. A handler that destroys the node ends the round.
template <class Handler, class Call> void Send(const NodeRef& target, Call&& call) {
    const Node* node = target.Get();
    if (!node)
        return;
    const std::size_t count = node->Behaviours().size();
    for (std::size_t i = 0; i < count && target.Get(); ++i) {
        Behaviour* behaviour = node->Behaviours()[i].get();
        if (auto* handler = dynamic_cast<Handler*>(behaviour); handler && behaviour->IsActiveAndEnabled())
            call(*handler);
    }
}

void Press(Pointer& p, int pointerId, Vec2 position) {
    p = Pointer{};
    p.Down = p.Seen = true;
    p.Event.PointerId = pointerId;
    p.Event.Position = p.Event.PressPosition = position;
    Node* hit = TopmostAt(position);
    p.Click = HandlerNodeFrom<PointerClickHandler>(hit);
    // The pressed object is the one that takes the press, else the one that would take the click.
    Node* press = HandlerNodeFrom<PointerDownHandler>(hit);
    p.Press = press ? press : p.Click.Get();
    p.EligibleForClick = true;
    p.Drag = HandlerNodeFrom<DragHandler>(hit);
    Send<PointerDownHandler>(p.Press, [&p](PointerDownHandler& h) { h.OnPointerDown(p.Event); });
    Send<DragHandler>(p.Drag, [&p](DragHandler& h) { h.OnInitializePotentialDrag(p.Event); });
}

void Move(Pointer& p, Vec2 position) {
    p.Event.Delta = position - p.Event.Position;
    p.Event.Position = position;
    if (!p.Drag)
        return;
    if (!p.Event.Dragging) {
        const bool farEnough = (position - p.Event.PressPosition).Length() >= EventSystem::DRAG_THRESHOLD;
        if (!farEnough && p.Event.UseDragThreshold)
            return;
        if (position == p.Event.PressPosition)
            return;
        p.Event.Dragging = true;
        Send<DragHandler>(p.Drag, [&p](DragHandler& h) { h.OnBeginDrag(p.Event); });
        // Another handler took the drag: the press ends here and no click will follow.
        if (p.Press.Get() != p.Drag.Get()) {
            Send<PointerUpHandler>(p.Press, [&p](PointerUpHandler& h) { h.OnPointerUp(p.Event); });
            p.Press = {};
            p.EligibleForClick = false;
        }
    }
    if (p.Event.Delta.x != 0 || p.Event.Delta.y != 0)
        Send<DragHandler>(p.Drag, [&p](DragHandler& h) { h.OnDrag(p.Event); });
}

void Release(Pointer& p, Vec2 position) {
    Move(p, position);
    Send<PointerUpHandler>(p.Press, [&p](PointerUpHandler& h) { h.OnPointerUp(p.Event); });
    if (p.EligibleForClick && p.Click &&
        HandlerNodeFrom<PointerClickHandler>(TopmostAt(position)) == p.Click.Get())
        Send<PointerClickHandler>(p.Click, [&p](PointerClickHandler& h) { h.OnPointerClick(p.Event); });
    if (p.Event.Dragging) {
        p.Event.Dragging = false;
        Send<DragHandler>(p.Drag, [&p](DragHandler& h) { h.OnEndDrag(p.Event); });
    }
    p = Pointer{};
}

} // namespace

void EventSystem::Process() {
    SystemState& s = State();
    for (Pointer& p : s.Pointers)
        p.Seen = false;
    for (int i = 0; i < Input::TouchCount(); ++i) {
        const Touch& touch = Input::GetTouch(i);
        if (touch.FingerId < 0 || touch.FingerId >= Input::MAX_TOUCHES)
            continue;
        Pointer& p = s.Pointers[touch.FingerId];
        p.Seen = true;
        switch (touch.Phase) {
        case TouchPhase::Began:
            if (p.Down)
                Release(p, p.Event.Position);
            Press(p, touch.FingerId, touch.Position);
            break;
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
            if (p.Down)
                Move(p, touch.Position);
            break;
        case TouchPhase::Ended:
        case TouchPhase::Canceled:
            if (p.Down)
                Release(p, touch.Position);
            break;
        }
    }
    // A touch that went down and up within one frame shows only as begun; it is gone the
    // frame after, which is when it is released.
    for (Pointer& p : s.Pointers)
        if (p.Down && !p.Seen)
            Release(p, p.Event.Position);
}

bool EventSystem::IsPointerOverUI(int pointerId) {
    for (int i = 0; i < Input::TouchCount(); ++i) {
        const Touch& touch = Input::GetTouch(i);
        if (touch.FingerId == pointerId)
            return TopmostAt(touch.Position) != nullptr;
    }
    return false;
}

void EventSystem::RaycastAll(Vec2 screen, std::vector<RaycastHit>& hits) {
    hits.clear();
    CanvasRegistry::RaycastAll(screen, hits);
}

} // namespace Engine
